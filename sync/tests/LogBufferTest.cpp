// The log buffer writes exactly what inserting its pieces one by one would write, in the same order.
#include "sync/LogBuffer.h"
#include "foundation/sql/Identifier.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace {

using orvo::delta::LogBuffer;
using orvo::sql::Identifier;

// Feeds pieces to a LogBuffer and compares the outcome with the same insertions made straight into
// a wide stream, or with a literal text. The tests vary the length of the pieces, the put area
// beneath, padding, explicit flushes and a null text. Text may wait in the log until it is flushed
// or destroyed, so each comparison comes after one of the two. Where a test also writes to the
// stream directly, it flushes the log first to keep the order.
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

// Collects what it is given through a put area of a fixed size; size 0 has no put area at all.
class SmallPutArea : public std::wstreambuf {
public:
    // With size 0 the put area is empty, so each character arrives through overflow.
    explicit SmallPutArea(std::size_t size) : area_(size) { setp(area_.data(), area_.data() + area_.size()); }
    std::wstring text()
    {
        // Characters still in the put area are not yet in text_, so they are drained first.
        sync();
        return text_;
    }

protected:
    int_type overflow(int_type c) override
    {
        sync();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            // The character goes straight to text_, not into the emptied area, which is what lets
            // size 0 work.
            text_ += traits_type::to_char_type(c);
        }
        // not_eof keeps the result from reading as a failure when c itself is eof.
        return traits_type::not_eof(c);
    }
    int sync() override
    {
        text_.append(pbase(), pptr());
        // Without this reset the next sync would append the same characters again.
        setp(area_.data(), area_.data() + area_.size());
        return 0;
    }

private:
    std::vector<wchar_t> area_;
    std::wstring text_;
};

TEST(LogBufferTest, streamBuffersWithSmallLargeOrNoPutAreaGetTheSameText)
{
    for (std::size_t size : {0, 1, 63, 64, 65, 700, 4096}) {
        SmallPutArea buffer(size);
        std::wostream viaBuffer(&buffer);
        std::wostringstream viaStream;
        {
            LogBuffer log(viaBuffer);
            for (std::size_t length : {1, 70, 511, 512, 513, 1200, 3}) {
                const Identifier name(std::wstring(length, L'N'));
                log << L"% Table \"" << name << L"\" " << L'\n';
                viaStream << L"% Table \"" << name << L"\" " << L'\n';
                // A piece placed through reserve, or appended when no room can hold it.
                if (wchar_t* at = log.reserve(length)) {
                    // fill_n returns the position after the last character, and that end is what
                    // placed receives.
                    log.placed(std::fill_n(at, length, L'R'));
                } else {
                    log << std::wstring(length, L'R');
                }
                viaStream << std::wstring(length, L'R');
                log.flush();
                viaBuffer << L"direct ";
                viaStream << L"direct ";
            }
        }
        EXPECT_EQ(buffer.text(), viaStream.str()) << "put area of " << size;
    }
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
    // A stream pads on the left by default; this makes it pad on the right.
    viaStream.setf(std::ios_base::left, std::ios_base::adjustfield);
    {
        LogBuffer log(viaBuffer);
        // Enough rows that blanks fall on the buffer's boundary.
        for (int row_idx = 0; row_idx < 60; ++row_idx) {
            // A row has 10 + 9 + 21 + 3 characters and a line end, 44 in all: the third text is
            // longer than its field of 4 and stays whole.
            log.padded(L"TABLE", 10).padded(L"MODIFY", 9).padded(L"LONGER THAN ITS FIELD", 4).padded(L"", 3) << L'\n';
            // The width falls back to 0 after each insertion, so it is set anew for each field.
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
        // What follows the null text is dropped too, so "after" must not show up.
        log.text(nullptr) << L"after";
    }
    EXPECT_EQ(out.str(), L"before ");
    EXPECT_TRUE(out.bad());
}

} // namespace
