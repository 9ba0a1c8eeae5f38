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
    /// The stream state, as for any stream.
    void clear(std::ios_base::iostate state) { std::wostream::clear(state); }

private:
    TMemoStreamBuffer buffer_;
};

} // namespace orvo
