// The log buffer writes exactly what inserting its pieces one by one would write, in the same order.
#include "sync/LogBuffer.h"
#include "foundation/sql/Identifier.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using orvo::delta::LogBuffer;
using orvo::sql::Identifier;

TEST(LogBufferTest, piecesAroundAndBeyondTheBufferSizeKeepTheirOrder)
{
    // Names of 1 to 1200 characters: some fit, some fill the buffer exactly, some are longer than it.
    std::wostringstream viaBuffer;
    std::wostringstream viaStream;
    {
        LogBuffer log(viaBuffer);
        for (std::size_t length : {1, 255, 256, 511, 512, 513, 1200, 3}) {
            const Identifier name(std::wstring(length, L'N'));
            log << L"% Table \"" << name << L"\" " << std::wstring(length % 7, L'x') << L'\n';
            viaStream << L"% Table \"" << name << L"\" " << std::wstring(length % 7, L'x') << L'\n';
        }
    }
    EXPECT_EQ(viaBuffer.str(), viaStream.str());
}

TEST(LogBufferTest, flushedTextComesBeforeWhatTheStreamGetsDirectly)
{
    std::wostringstream out;
    LogBuffer log(out);
    log << L"first ";
    log.flush();
    out << L"direct ";
    log << L"last";
    log.flush();
    EXPECT_EQ(out.str(), L"first direct last");
}

TEST(LogBufferTest, paddedFieldsAreLeftAlignedAndNeverCut)
{
    std::wostringstream viaBuffer;
    std::wostringstream viaStream;
    viaStream.setf(std::ios_base::left, std::ios_base::adjustfield);
    {
        LogBuffer log(viaBuffer);
        // Enough rows that blanks fall on the buffer's boundary.
        for (int row_idx = 0; row_idx < 60; ++row_idx) {
            log.padded(L"TABLE", 10).padded(L"MODIFY", 9).padded(L"LONGER THAN ITS FIELD", 4).padded(L"", 3) << L'\n';
            viaStream.width(10);
            viaStream << L"TABLE";
            viaStream.width(9);
            viaStream << L"MODIFY";
            viaStream.width(4);
            viaStream << L"LONGER THAN ITS FIELD";
            viaStream.width(3);
            viaStream << L"" << L'\n';
        }
    }
    EXPECT_EQ(viaBuffer.str(), viaStream.str());
}

TEST(LogBufferTest, aNullTextLeavesTheStreamBadAfterTheTextBeforeIt)
{
    std::wostringstream out;
    {
        LogBuffer log(out);
        log << L"before ";
        log.text(nullptr) << L"after";
    }
    EXPECT_EQ(out.str(), L"before ");
    EXPECT_TRUE(out.bad());
}

} // namespace
