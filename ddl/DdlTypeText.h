// The formatted spelling of a data type, written in the keyword case.
#pragma once

#include <iosfwd>

namespace orvo::schema {

class DdlGenerator;

/// Replaces the first "%d" of the format by `first` and the second by `second`, then writes the text
/// through the generator's writeKeyword; returns the number of characters written.
int writeTypeText(DdlGenerator& generator, std::wostream& out, const wchar_t* format, int first = 0, int second = 0);

} // namespace orvo::schema
