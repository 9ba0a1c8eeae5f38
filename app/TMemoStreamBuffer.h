// A wide stream buffer that writes into a multi-line text control, block by block.
#pragma once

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

protected:
    int_type overflow(int_type ch) override;
    int sync() override;

private:
    static constexpr int kPutArea = 4095;

    /// Continues the open last line or adds lines; the caret and the view go to the end.
    void writeText(const wchar_t* first, const wchar_t* last);
    void resetPutArea() { setp(buffer_, buffer_ + kPutArea); }

    QPlainTextEdit& memo_;
    bool atLineStart_ = true;
    /// False until the first line has been added, as the control's one empty block is no line.
    bool hasLines_ = false;
    // The put area, then a slot for the overflowing character and one for a terminator.
    wchar_t buffer_[kPutArea + 2];
};

} // namespace orvo
