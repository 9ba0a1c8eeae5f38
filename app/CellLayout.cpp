/*
 * Decides whether a grid cell is painted and where its text or image starts, in pixels from the
 * cell's left edge.
 */
#include "app/CellLayout.h"

namespace orvo {

namespace {

constexpr int kMinPaintWidth = 15;
constexpr int kMinHeight = 10;
constexpr int kMinTextExtra = 5;

} // namespace

bool isCellPaintable(int cellWidth, int cellHeight)
{
    return cellWidth >= kMinPaintWidth && cellHeight >= kMinHeight;
}

std::optional<CellTextPlacement> layoutCellText(int cellWidth, int cellHeight, int margin, int textWidth, int charCount,
                                                CellAlign align)
{
    if (cellWidth < 2 * margin + kMinTextExtra || cellHeight < kMinHeight)
        return std::nullopt;
    // Strictly greater: at width 100 and margin 5, a text of 90 has no room. A text of 40 starts
    // at 30 centred, or at 55 right-aligned.
    const bool room = cellWidth - 2 * margin > textWidth;
    switch (align) {
    case CellAlign::Centre:
        return CellTextPlacement{room ? (cellWidth - textWidth) / 2 : margin, false};
    case CellAlign::Right:
        if (room)
            return CellTextPlacement{cellWidth - textWidth - margin, false};
        // An empty text has nothing to replace, so it gets no hashes.
        return CellTextPlacement{margin, charCount > 0};
    case CellAlign::Left:
        break;
    }
    return CellTextPlacement{margin, false};
}

int flagImageX(int cellWidth)
{
    // A cell 20 wide gives (20 - 14) / 2 = 3.
    return cellWidth <= kFlagImageWidth ? 0 : (cellWidth - kFlagImageWidth) / 2;
}

} // namespace orvo
