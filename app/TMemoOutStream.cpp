/*
 * Starts the stream without a buffer, then attaches its own member once built.
 */
#include "app/TMemoOutStream.h"

namespace orvo {

TMemoOutStream::TMemoOutStream(QPlainTextEdit& memo) : std::wostream(nullptr), buffer_(memo)
{
    rdbuf(&buffer_);
}

TMemoOutStream::~TMemoOutStream() = default;

} // namespace orvo
