// A wide stream buffer that writes into a multi-line text control, block by block.
#pragma once

#include <ostream>
#include <streambuf>

class QPlainTextEdit;

namespace orvo {

class TMemoStreamBuffer : public std::basic_streambuf<wchar_t> {
public:
    /// The control is not owned and must outlive the buffer.
    explicit TMemoStreamBuffer(QPlainTextEdit& memo);
    /// Writes what is pending.
    ~TMemoStreamBuffer() override;
    TMemoStreamBuffer(const TMemoStreamBuffer&) = delete;
    TMemoStreamBuffer& operator=(const TMemoStreamBuffer&) = delete;

    /// Empties the control and drops the characters not yet written.
    void clear();

    /// Keeps at least the latest `lines` lines (0: all) and at most a quarter more: the older ones are dropped
    /// from the top, many at a time, since each drop costs the control a pass over what it holds.
    void setMaxLines(int lines) noexcept { maxLines_ = lines; }
    /// True when the line limit dropped lines since the last clear.
    bool droppedLines() const noexcept { return dropped_; }
    /// Every text written to the control also goes to this stream (null: none); not owned.
    void setCopy(std::wostream* copy) noexcept { copy_ = copy; }

protected:
    int_type overflow(int_type ch) override;
    int sync() override;
    /// A run longer than the put area goes to the control as one block.
    std::streamsize xsputn(const wchar_t* text, std::streamsize count) override;

private:
    static constexpr int kPutArea = 4095;

    /// Continues the open last line or adds lines; the caret and the view go to the end.
    void writeText(const wchar_t* first, const wchar_t* last);
    void resetPutArea() { setp(buffer_, buffer_ + kPutArea); }

    QPlainTextEdit& memo_;
    bool atLineStart_ = true;
    /// False until the first line has been added, as the control's one empty block is no line.
    bool hasLines_ = false;
    int maxLines_ = 0;
    bool dropped_ = false;
    std::wostream* copy_ = nullptr;
    // The put area, then a slot for the overflowing character and one for a terminator.
    wchar_t buffer_[kPutArea + 2];
};

} // namespace orvo
