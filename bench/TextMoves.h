// A package body whose procedures were moved around, and a plain histogram diff of two texts, for the text
// comparison benchmark and its instruction count.
#pragma once

#include <cstddef>
#include <string>
#include <utility>

namespace orvo::bench {

/// The old and the new text of about `lines` lines each: the same procedures, in a shuffled order in the new one.
/// Built once per size.
const std::pair<std::wstring, std::wstring>& reorderedProcedures(int lines);

/// Lines deleted plus lines inserted by a histogram diff of the two texts, which splits them into lines, hashes
/// every line into a class and matches the classes.
std::size_t histogramDiff(const std::wstring& oldText, const std::wstring& newText);

/// Lines deleted plus lines inserted by the program's text comparison, exact.
std::size_t textCompareDiff(const std::wstring& oldText, const std::wstring& newText);

} // namespace orvo::bench
