// The shared image lists: every index the windows use holds a drawn image.
#include "app/CommonResources.h"
#include "testsupport/Screenshot.h"

#include <QGridLayout>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(CommonResources, everyListHoldsDrawnImagesAtItsFixedIndexes)
{
    const orvo::CommonResources resources;
    EXPECT_GE(resources.ilDbObjects.size(), 27u);
    EXPECT_EQ(resources.ilSpecial.size(), 3u);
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
    EXPECT_FALSE(orvo::test::saveScreenshot(sheet, QStringLiteral("ui-01"), QStringLiteral("image-lists")).isEmpty());
}

} // namespace
