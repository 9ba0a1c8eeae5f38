// The network service names of a TNSNAMES file.
#pragma once

#include <ostream>
#include <string>
#include <vector>

class QComboBox;

namespace orvo {

/// Appends the name of every line that starts with an ASCII letter and returns their count; -1 for
/// an empty path. A file that cannot be read counts as empty. Diagnostics go to log when given.
int readTnsNamesEntries(std::wostream* log, const std::wstring& path, std::vector<std::wstring>& names);

/// Replaces the box's items with the file's names, in alphabetical order.
void loadNetServiceNames(std::wostream* log, const std::wstring& path, QComboBox& box);

} // namespace orvo
