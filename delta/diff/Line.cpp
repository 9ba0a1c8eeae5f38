/*
 * Turns a line index into a pointer at its table entry, refusing indexes outside the valid range.
 */
#include "delta/diff/Line.h"

#include "delta/diff/TextLines.h"

#include <stdexcept>

namespace diff {

Line::Line(const TextLines& lines, std::int32_t index)
{
    if (index < -lines.base_ || index >= lines.validLines_)
        throw std::out_of_range("Line: index outside the line table");
    entry_ = lines.entry(index);
}

} // namespace diff
