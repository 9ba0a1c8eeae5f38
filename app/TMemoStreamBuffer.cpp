#include "app/TMemoStreamBuffer.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QString>
#include <QTextCursor>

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

void TMemoStreamBuffer::clear()
{
    memo_.setUpdatesEnabled(false);
    memo_.clear();
    atLineStart_ = true;
    hasLines_ = false;
    memo_.setUpdatesEnabled(true);
    resetPutArea();
}

void TMemoStreamBuffer::writeText(const wchar_t* first, const wchar_t* last)
{
    if (first == last)
        return;
    memo_.setUpdatesEnabled(false);
    QTextCursor cursor(memo_.document());
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    const wchar_t* segment = first;
    while (segment != last) {
        const wchar_t* end = segment;
        while (end != last && *end != L'\n')
            ++end;
        const QString text = QString::fromWCharArray(segment, static_cast<qsizetype>(end - segment));
        if (atLineStart_ && hasLines_)
            cursor.insertText(QLatin1Char('\n') + text);
        else
            cursor.insertText(text);
        hasLines_ = true;
        atLineStart_ = end != last;
        segment = end != last ? end + 1 : end;
    }
    cursor.endEditBlock();
    memo_.moveCursor(QTextCursor::End);
    memo_.setUpdatesEnabled(true);
    memo_.verticalScrollBar()->setValue(memo_.verticalScrollBar()->maximum());
}

} // namespace orvo
