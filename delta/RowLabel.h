// Row labels with an optional suffix, for the segment attribute rows.
#pragma once

#include <string>

namespace orvo::delta {

/// The label, followed by the suffix when one is given; the suffix is ASCII.
std::wstring rowLabel(const wchar_t* label, const char* suffix);

} // namespace orvo::delta
