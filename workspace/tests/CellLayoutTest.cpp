// The painting rule of the detail grids: where a cell's text and images go, and when nothing is drawn.
#include "app/CellLayout.h"
#include "app/CommonResources.h"
#include "workspace/DetailGridDelegate.h"
#include "workspace/DetailGridModel.h"

#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace orvo {
namespace {

// Checks the layout functions by number first, then the delegate that draws the cells. The table
// feeds sizes, margin and alignment to layoutCellText and compares the whole optional, so an
// expected nullopt means that no text is drawn. The last test paints a real model item into an
// image through DetailGridDelegate and asks which pixel columns changed, which shows icon and text
// apart by their position.
struct LayoutCase {
    std::string name;
    int width;
    int height;
    int margin;
    int textWidth;
    int chars;
    CellAlign align;
    std::optional<CellTextPlacement> expected;
};

class LayoutCellText : public testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutCellText, placesTheTextByTheRule)
{
    const LayoutCase& c = GetParam();
    EXPECT_EQ(layoutCellText(c.width, c.height, c.margin, c.textWidth, c.chars, c.align), c.expected);
}

// Worked values: centred text starts at (101 - 30) / 2 = 35, the half dropped, and right-aligned
// text at 100 - 30 - 5 = 65. In a 25 pixel cell the same sum gives 0, left of the margin, so the
// start is 5 and the hash flag is set. A margin of 26 needs 2 * 26 + 5 = 57 pixels, so 57 draws
// and 50 does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutCellText,
    testing::Values(
        LayoutCase{"leftStartsAtTheMargin", 100, 17, 5, 30, 4, CellAlign::Left, CellTextPlacement{5, false}},
        LayoutCase{"leftAtTheIconMargin", 221, 17, 26, 40, 5, CellAlign::Left, CellTextPlacement{26, false}},
        LayoutCase{"centreDropsTheFraction", 101, 17, 5, 30, 4, CellAlign::Centre, CellTextPlacement{35, false}},
        LayoutCase{"centreWithoutRoomStartsAtTheMargin", 40, 17, 5, 30, 4, CellAlign::Centre,
                   CellTextPlacement{5, false}},
        LayoutCase{"rightEndsOneMarginBeforeTheEdge", 100, 17, 5, 30, 3, CellAlign::Right,
                   CellTextPlacement{65, false}},
        LayoutCase{"rightWithoutRoomForThreeDigitsShowsHashes", 25, 17, 5, 20, 3, CellAlign::Right,
                   CellTextPlacement{5, true}},
        LayoutCase{"exactlyTwiceTheMarginPlusFiveDraws", 57, 17, 26, 10, 2, CellAlign::Left,
                   CellTextPlacement{26, false}},
        LayoutCase{"narrowerThanTwiceTheMarginPlusFiveDrawsNothing", 50, 17, 26, 10, 2, CellAlign::Left, std::nullopt},
        LayoutCase{"nineHighDrawsNothing", 100, 9, 5, 10, 2, CellAlign::Left, std::nullopt}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

TEST(CellImages, flagsAndMarkersAreCentredUnlessTheCellIsFourteenOrLess)
{
    // Up to 14 the offset stays 0 instead of going negative. Above that it is half the rest,
    // rounded down: (15 - 14) / 2 = 0 and (55 - 14) / 2 = 20.
    EXPECT_EQ(flagImageX(14), 0);
    EXPECT_EQ(flagImageX(10), 0);
    EXPECT_EQ(flagImageX(15), 0);
    EXPECT_EQ(flagImageX(16), 1);
    EXPECT_EQ(flagImageX(55), 20);
}

TEST(CellImages, cellsNarrowerThanFifteenOrLowerThanTenShowNothing)
{
    // Each refused cell breaks just one limit, so both are tested on their own; 15 by 10 is the
    // smallest cell accepted.
    EXPECT_FALSE(isCellPaintable(14, 17));
    EXPECT_FALSE(isCellPaintable(100, 9));
    EXPECT_TRUE(isCellPaintable(15, 10));
}

// Paints one cell of a key column onto white and tells which columns of pixels were drawn on.
std::vector<bool> paintedColumns(int width)
{
    CommonResources resources;
    DetailGridDelegate delegate(&resources);
    QStandardItemModel model(1, 1);
    QStandardItem* item = new QStandardItem(QStringLiteral("EMPLOYEE_ID"));
    item->setData(kKindIconTextMargin, gridrole::kMargin);
    item->setData(-1, gridrole::kFlag);
    item->setData(25, gridrole::kKindIcon);
    item->setData(0, gridrole::kCellAlign);
    model.setItem(0, 0, item);
    QImage image(width, 17, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so without the fill the comparison with white would
    // mean nothing.
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, width, 17);
        option.palette.setColor(QPalette::Text, Qt::black);
        delegate.paint(&painter, option, model.index(0, 0));
    }
    std::vector<bool> painted(static_cast<std::size_t>(width), false);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < 17; ++y)
            if (image.pixel(x, y) != QColor(Qt::white).rgb())
                painted[static_cast<std::size_t>(x)] = true;
    return painted;
}

bool anyPainted(const std::vector<bool>& painted, int from, int to)
{
    // The range is half open, and `to` must not exceed the vector's size, as the index is
    // unchecked.
    for (int x = from; x < to; ++x)
        if (painted[static_cast<std::size_t>(x)])
            return true;
    return false;
}

TEST(DetailGridDelegate, aFiftyPixelKeyCellShowsTheIconButNoName)
{
    const std::vector<bool> narrow = paintedColumns(50);
    EXPECT_TRUE(anyPainted(narrow, 5, 21));
    EXPECT_FALSE(anyPainted(narrow, 0, 5));
    EXPECT_FALSE(anyPainted(narrow, 26, 50));
    // The wide cell holds the same item, so it proves that the name can be drawn and that only the
    // width removed it above.
    const std::vector<bool> wide = paintedColumns(150);
    EXPECT_TRUE(anyPainted(wide, 26, 150));
}

} // namespace
} // namespace orvo
