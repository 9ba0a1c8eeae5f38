// Filling %NAME% parameters into SQL and script templates.
#pragma once

#include <cstddef>
#include <map>
#include <ostream>
#include <string>

namespace orvo::util {

/// Parameter name to value.
using paramMap = std::map<std::wstring, std::wstring>;

/// Writes the template with every %NAME% found in params replaced by its value; a name not in
/// params stays as written and %% gives %. Values are not expanded again. Returns the UTF-16
/// code units written. A name without its closing % raises std::runtime_error; what was
/// written before stays written.
std::size_t expandTemplate(std::wostream& out, const std::wstring& templateText, const paramMap& params);
std::wstring expandTemplate(const std::wstring& templateText, const paramMap& params);

} // namespace orvo::util
