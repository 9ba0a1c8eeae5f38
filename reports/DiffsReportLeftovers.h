// What failed differences reports of earlier runs left in the temporary folder, removed at start-up.
#pragma once

#include <ctime>
#include <string>

namespace orvo {

class TApplicationSettings;

/// Removes from `tempFolder` the intermediate XML files ("~" + hexadecimal number + ".TMP", a differences
/// document or empty) and the stylesheet folders (the same names, marked by CreateUniqueFolder for themselves and
/// holding only .xsl files) that a run of
/// the differences report left, unless `keepXml` or `keepFolder` asks to keep them. Only entries of this
/// user, of the modes the report makes them with, changed before `before` (a folder and every file in it), and
/// that no running report holds (each holds a lock on its file and folder) are removed; anything else is kept.
void removeDiffsReportLeftovers(const std::wstring& tempFolder, bool keepXml, bool keepFolder,
                                const std::timespec& before) noexcept;

/// The start-up clean-up: the leftovers older than the running program, as KeepInterimXML and
/// KeepInterimFolder allow.
void removeDiffsReportLeftovers(const TApplicationSettings& settings) noexcept;

} // namespace orvo
