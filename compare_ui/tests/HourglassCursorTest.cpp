/*
 * Checks that the wait cursor is set while nested HourglassCursor objects live, that the end of
 * the inner one still leaves an override cursor, and that none remains after the outer one.
 */
#include "compare_ui/HourglassCursor.h"

#include <QCursor>
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

TEST(HourglassCursor, showsTheWaitCursorWhileHeldAndRestoresTheOneBefore)
{
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        orvo::HourglassCursor outer;
        {
            orvo::HourglassCursor inner;
            ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
            EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace
