// The shared image lists: every index the windows use holds a drawn image.
#include "app/CommonResources.h"
#include "testsupport/Screenshot.h"

#include <QColor>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(CommonResources, everyListHoldsDrawnImagesAtItsFixedIndexes)
{
    const orvo::CommonResources resources;
    // The differences tree's kind codes reach 30 and its state images 5.
    EXPECT_GE(resources.ilDbObjects.size(), 31u);
    EXPECT_GE(resources.ilDeltaState.size(), 6u);
    EXPECT_EQ(resources.ilSpecial.size(), 3u);
    // An unticked and a ticked image per delta state; the working and reference images at 23 and 24.
    EXPECT_GE(resources.ilDeltaChecks.size(), 8u);
    EXPECT_GE(resources.ilButtons.size(), 25u);
    const std::pair<const char*, const std::vector<QIcon>*> lists[] = {
        {"ilButtons", &resources.ilButtons},         {"ilDbObjects", &resources.ilDbObjects},
        {"ilSpecial", &resources.ilSpecial},         {"ilDeltaState", &resources.ilDeltaState},
        {"ilDeltaChecks", &resources.ilDeltaChecks}, {"ilCompareTree", &resources.ilCompareTree},
    };
    QWidget sheet;
    sheet.setStyleSheet(QStringLiteral("background: white"));
    auto* grid = new QGridLayout(&sheet);
    int row = 0;
    for (const auto& [name, icons] : lists) {
        EXPECT_FALSE(icons->empty()) << name;
        grid->addWidget(new QLabel(QString::fromLatin1(name)), row, 0);
        for (std::size_t idx = 0; idx < icons->size(); ++idx) {
            EXPECT_FALSE((*icons)[idx].isNull()) << name << " " << idx;
            auto* image = new QLabel;
            image->setPixmap((*icons)[idx].pixmap(16, 16));
            image->setToolTip(QString::number(idx));
            grid->addWidget(image, row, static_cast<int>(idx) + 1);
        }
        ++row;
    }
    EXPECT_FALSE(
        orvo::test::saveScreenshot(sheet, QStringLiteral("image-lists"), QStringLiteral("image-lists")).isEmpty());
}

/// The pixels of the image that are clearly green.
int greenPixels(const QIcon& icon)
{
    const QImage image = icon.pixmap(16, 16).toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            if (colour.alpha() > 128 && colour.green() > colour.red() + 40 && colour.green() > colour.blue() + 40)
                ++count;
        }
    return count;
}

TEST(CommonResources, drawsTheCompareTreeStatesAsAnUncheckedBoxAtOneAndACheckedBoxAtTwo)
{
    const orvo::CommonResources resources;
    ASSERT_GE(resources.ilCompareTree.size(), 3u);
    const QImage unchecked = resources.ilCompareTree[1].pixmap(16, 16).toImage();
    const QImage checked = resources.ilCompareTree[2].pixmap(16, 16).toImage();
    // Both are a white box with a frame; only the checked one holds a mark.
    for (const QImage* image : {&unchecked, &checked}) {
        EXPECT_EQ(image->pixelColor(8, 3).alpha(), 255);
        EXPECT_LT(image->pixelColor(8, 2).lightness(), 128) << "the frame";
        EXPECT_EQ(image->pixelColor(12, 12), QColor(Qt::white));
    }
    EXPECT_EQ(greenPixels(resources.ilCompareTree[1]), 0);
    EXPECT_GT(greenPixels(resources.ilCompareTree[2]), 10);
}

} // namespace
