// The keys every dialog shares, and the tab stop of a radio group.
#include "app/DialogKeys.h"
#include "app/RadioGroup.h"
#include "testsupport/KeyPresses.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

TEST(DialogKeys, returnPressesTheDefaultButtonAfterAnotherWasClickedAndF1PressesHelp)
{
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* edit = new QLineEdit(&dialog);
    auto* browse = new QPushButton(QStringLiteral("Browse"), &dialog);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    auto* help = new QPushButton(QStringLiteral("Help"), &dialog);
    for (QWidget* widget : {static_cast<QWidget*>(edit), static_cast<QWidget*>(browse), static_cast<QWidget*>(ok),
                            static_cast<QWidget*>(help)})
        layout->addWidget(widget);
    ok->setDefault(true);
    // Qt makes push buttons in a dialog auto-default, so a focused Browse would normally take over
    // as the default button and Return would press it. This call has to keep that role with OK.
    orvo::keepDefaultButton(dialog);
    orvo::helpOnF1(dialog, *help);
    int browsed = 0;
    int accepted = 0;
    int helped = 0;
    QObject::connect(browse, &QPushButton::clicked, [&browsed] { ++browsed; });
    QObject::connect(ok, &QPushButton::clicked, [&accepted] { ++accepted; });
    QObject::connect(help, &QPushButton::clicked, [&helped] { ++helped; });
    dialog.show();
    // Focus changes only take effect in an active window, so the dialog is activated and the
    // pending events are handled before any key is sent.
    QApplication::setActiveWindow(&dialog);
    QApplication::processEvents();

    QTest::mouseClick(browse, Qt::LeftButton);
    // Sets the focus explicitly, because a mouse click does not give a button the focus on every
    // platform.
    browse->setFocus();
    EXPECT_TRUE(ok->isDefault());
    EXPECT_FALSE(browse->isDefault());
    orvo::test::pressReturn(dialog);
    // The one count comes from the mouse click; the Return went to OK although Browse had the
    // focus.
    EXPECT_EQ(browsed, 1) << "Return did not press Browse again";
    EXPECT_EQ(accepted, 1);

    edit->setFocus();
    orvo::test::pressKey(dialog, Qt::Key_F1);
    EXPECT_EQ(helped, 1);
    help->setEnabled(false);
    orvo::test::pressKey(dialog, Qt::Key_F1);
    EXPECT_EQ(helped, 1) << "a disabled Help is not pressed";
}

TEST(RadioGroup, tabEntersTheGroupAtItsCheckedItem)
{
    orvo::RadioGroup group(QStringLiteral("Escalate"), {"NEVER", "ANY", "ALL"}, 1, nullptr);
    // Tests the tab bit alone, because a focus policy combines several bits: a strong policy, for
    // example, holds both tab and click focus.
    const auto stops = [&group] {
        std::vector<bool> tab;
        for (int index = 0; index < 3; ++index)
            tab.push_back((group.item(index)->focusPolicy() & Qt::TabFocus) != 0);
        return tab;
    };
    EXPECT_EQ(stops(), (std::vector<bool>{false, true, false}));
    // Changing the checked item in code has to move the tab stop too, so that exactly one of the
    // three items is reached by Tab.
    group.setItemIndex(2);
    EXPECT_EQ(stops(), (std::vector<bool>{false, false, true}));
    // An index of -1 checks nothing; the first item then keeps the tab stop, or the keyboard could
    // not enter the group.
    orvo::RadioGroup none(QStringLiteral("None"), {"a", "b"}, -1, nullptr);
    EXPECT_TRUE(none.item(0)->focusPolicy() & Qt::TabFocus) << "without a checked item, the first";
    EXPECT_FALSE(none.item(1)->focusPolicy() & Qt::TabFocus);
}

} // namespace
