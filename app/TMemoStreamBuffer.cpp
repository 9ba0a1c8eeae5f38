#include "app/TMemoStreamBuffer.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QString>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace orvo {

TMemoStreamBuffer::TMemoStreamBuffer(QPlainTextEdit& memo) : memo_(memo)
{
    hasLines_ = !memo_.document()->isEmpty();
    resetPutArea();
}

TMemoStreamBuffer::~TMemoStreamBuffer()
{
    writeText(pbase(), pptr());
}

TMemoStreamBuffer::int_type TMemoStreamBuffer::overflow(int_type ch)
{
    wchar_t* end = pptr();
    if (!traits_type::eq_int_type(ch, traits_type::eof()))
        *end++ = traits_type::to_char_type(ch);
    writeText(pbase(), end);
    resetPutArea();
    return traits_type::not_eof(ch);
}

int TMemoStreamBuffer::sync()
{
    writeText(pbase(), pptr());
    resetPutArea();
    return 0;
}

std::streamsize TMemoStreamBuffer::xsputn(const wchar_t* text, std::streamsize count)
{
    if (count < epptr() - pptr())
        return std::basic_streambuf<wchar_t>::xsputn(text, count);
    writeText(pbase(), pptr());
    resetPutArea();
    writeText(text, text + count);
    return count;
}

void TMemoStreamBuffer::clear()
{
    memo_.setUpdatesEnabled(false);
    memo_.clear();
    atLineStart_ = true;
    hasLines_ = false;
    dropped_ = false;
    memo_.setUpdatesEnabled(true);
    resetPutArea();
}

void TMemoStreamBuffer::writeText(const wchar_t* first, const wchar_t* last)
{
    if (first == last)
        return;
    if (copy_ != nullptr)
        copy_->write(first, static_cast<std::streamsize>(last - first));
    // A line feed that ends the run is held back: the next run starts a new line, or none comes.
    const bool endsLine = last[-1] == L'\n';
    const wchar_t* const end = endsLine ? last - 1 : last;
    const int limit = maxLines_;
    const auto newLines = std::count(first, end, L'\n');
    memo_.setUpdatesEnabled(false);
    if (limit > 0 && newLines >= limit) {
        // Only the run's last lines can stay: the control starts again with them.
        for (auto skip = newLines - limit + 1; skip > 0;)
            if (*first++ == L'\n')
                --skip;
        memo_.clear();
        hasLines_ = false;
        dropped_ = true;
    }
    QString text;
    text.reserve(static_cast<qsizetype>(end - first) + 1);
    if (atLineStart_ && hasLines_)
        text += QLatin1Char('\n');
    text += QString::fromWCharArray(first, static_cast<qsizetype>(end - first));
    // One insertion for the whole run: the control splits it into lines itself.
    QTextCursor cursor(memo_.document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
    hasLines_ = true;
    atLineStart_ = endsLine;
    const int lines = memo_.document()->blockCount();
    if (limit > 0 && lines > limit + limit / 4) {
        // One selection by position: moving the cursor block by block would lay out every block it passes.
        QTextCursor top(memo_.document());
        top.setPosition(memo_.document()->findBlockByNumber(lines - limit).position(), QTextCursor::KeepAnchor);
        top.removeSelectedText();
        dropped_ = true;
    }
    memo_.moveCursor(QTextCursor::End);
    memo_.setUpdatesEnabled(true);
    memo_.verticalScrollBar()->setValue(memo_.verticalScrollBar()->maximum());
}

} // namespace orvo
