// The formatted spelling of a data type, written in the keyword case.
#pragma once

#include <iosfwd>

namespace orvo::schema {

class DdlGen_Base;

/// Replaces the first "%d" of the format by `first` and the second by `second`, then writes the text in the
/// generator's keyword case, as its writeKeyword does; returns the number of characters written. The format
/// is a constant text (a literal): a spelling is kept by the format's address between calls.
int writeTypeText(DdlGen_Base& generator, std::wostream& out, const wchar_t* format, int first = 0, int second = 0);

} // namespace orvo::schema
