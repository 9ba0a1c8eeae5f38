// Where a grid cell puts its text and its images: the one home of the painting rule's numbers, for the
// detail grids and the differences view's grids.
#pragma once

#include <optional>

namespace orvo {

enum class CellAlign { Left = 0, Centre = 1, Right = 2 };

/// The normal text margin of a cell.
inline constexpr int kCellMargin = 5;
/// The text margin of a column that may show a kind icon, whether or not it does.
inline constexpr int kKindIconTextMargin = 26;
/// A kind icon stands this far right of the cell's left edge, at the cell top.
inline constexpr int kKindIconOffset = 5;
/// The width of a flag or marker image.
inline constexpr int kFlagImageWidth = 14;
/// The text's top below the cell top.
inline constexpr int kCellTextTop = 2;
/// The text's top below a header cell's top in the differences view's grids.
inline constexpr int kHeaderTextTop = 4;
/// The width and height of a cell's kind icon, state image or check image.
inline constexpr int kCellImageSize = 16;
/// The header row height of every detail grid.
inline constexpr int kGridHeaderHeight = 18;
/// The data row height of every grid.
inline constexpr int kGridRowHeight = 17;

struct CellTextPlacement {
    /// The text's start, from the cell's left edge.
    int x = 0;
    /// The text gives way to as many "#" as it has characters.
    bool hashes = false;

    bool operator==(const CellTextPlacement&) const = default;
};

/// False for a cell narrower than 15 or lower than 10 pixels: such a cell shows nothing at all.
bool isCellPaintable(int cellWidth, int cellHeight);

/// Nothing when the cell is narrower than twice the margin plus 5 or lower than 10 pixels; else where
/// the text starts and whether it is replaced by "#" (right alignment without room).
std::optional<CellTextPlacement> layoutCellText(int cellWidth, int cellHeight, int margin, int textWidth, int charCount,
                                                CellAlign align);

/// The left of a flag or marker image from the cell's left edge: centred, or 0 in a cell of 14 pixels or less.
int flagImageX(int cellWidth);

} // namespace orvo
