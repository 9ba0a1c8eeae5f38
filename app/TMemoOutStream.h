// A wide output stream into a multi-line text control.
#pragma once

#include "app/TMemoStreamBuffer.h"

#include <ostream>

namespace orvo {

class TMemoOutStream : public std::wostream {
public:
    explicit TMemoOutStream(QPlainTextEdit& memo);
    /// Writes the pending text.
    ~TMemoOutStream() override;

    /// Empties the control and drops the text not yet written.
    void clear() { buffer_.clear(); }
    /// Keeps at least the latest `lines` lines (0: all) and at most a quarter more.
    void setMaxLines(int lines) noexcept { buffer_.setMaxLines(lines); }
    /// True when the line limit dropped lines since the last clear.
    bool droppedLines() const noexcept { return buffer_.droppedLines(); }
    /// Every text written to the control also goes to this stream (null: none); not owned.
    void setCopy(std::wostream* copy) noexcept { buffer_.setCopy(copy); }
    /// The stream state, as for any stream.
    void clear(std::ios_base::iostate state) { std::wostream::clear(state); }

private:
    TMemoStreamBuffer buffer_;
};

} // namespace orvo
