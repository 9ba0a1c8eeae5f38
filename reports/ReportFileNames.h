// The file names of the schema report: identifiers escaped into file-name pieces.
#pragma once

#include <string>

namespace orvo::sql {
class Identifier;
}

namespace orvo {

/// The identifier as a file-name piece, one UTF-16 code unit at a time: a to z get a "~" before them,
/// characters that a file name cannot hold or that would clash become entity-like texts ("&#47;",
/// "&quote;" ...), control characters and every unit from U+0080 up become "&#<decimal>;".
std::wstring escapeNameForFile(const sql::Identifier& name);

/// folder, a "/" when it does not end with one, base and extension; an empty folder gives base and
/// extension alone. A null extension means ".xml".
std::wstring makeReportFileName(const std::wstring& folder, const std::wstring& base,
                                const wchar_t* extension = nullptr);

} // namespace orvo
