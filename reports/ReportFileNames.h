// The file names of the schema report: identifiers escaped into file-name pieces.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace orvo::sql {
class Identifier;
}

namespace orvo {

/// The identifier as a file-name piece, one UTF-16 code unit at a time: a to z get a "~" before them,
/// characters that a file name cannot hold or that would clash (the separator ".") become entity-like texts ("&#47;",
/// "&quote;" ...), control characters and every unit from U+0080 up become "&#<decimal>;".
std::wstring escapeNameForFile(const sql::Identifier& name);

/// The longest base of a report file: with its extension and the temporary suffix of a replacement
/// beside it, the name stays within the 255 bytes a file system allows.
inline constexpr std::size_t kMaxReportFileBase = 196;

/// The base as it stands when it fits kMaxReportFileBase; else cut (never inside an escape) and followed
/// by "~" and 16 hexadecimal digits of a hash of the whole base plus attempt, which no escaped name holds.
/// A later attempt gives another cut name, for a cut name that another page of the run holds already.
std::wstring fitReportFileBase(std::wstring base, std::uint64_t attempt = 0);
/// "<prefix>.<owner>.<name>", both names escaped: a different name for every object of a prefix.
std::wstring objectFileWhole(const std::wstring& prefix, const sql::Identifier& owner, const sql::Identifier& name);
/// "<prefix>-summary.<schema>", the name escaped.
std::wstring summaryFileWhole(const std::wstring& prefix, const sql::Identifier& schema);
/// objectFileWhole fitted: the page's base unless the run's index gives it another (SchemaReportIndex).
std::wstring objectFileBase(const std::wstring& prefix, const sql::Identifier& owner, const sql::Identifier& name);
/// summaryFileWhole fitted: the page's base unless the run's index gives it another.
std::wstring summaryFileBase(const std::wstring& prefix, const sql::Identifier& schema);

/// folder, a "/" when it does not end with one, base and extension; an empty folder gives base and
/// extension alone. A null extension means ".xml".
std::wstring makeReportFileName(const std::wstring& folder, const std::wstring& base,
                                const wchar_t* extension = nullptr);

} // namespace orvo
