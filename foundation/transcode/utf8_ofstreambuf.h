// Stream buffer that writes UTF-8.
#pragma once

#include "foundation/transcode/utf16_ofstreambuf.h"

namespace transcode {

class utf8_ofstreambuf : public utf16_ofstreambuf {
public:
    explicit utf8_ofstreambuf(bool translateLineFeeds);
    ~utf8_ofstreambuf() override;

    // Bad input raises an error during encoding instead of being replaced, so there is no unmapped
    // character to note.
    bool hadUnmappableChar() const override { return false; }
    // Never null, since UTF-8 carries no shift state between writes.
    std::unique_ptr<TextEncoder> makeEncoder() const override;

protected:
    void encode(const wchar_t* begin, const wchar_t* end) override;
    void encodeTranslated(const wchar_t* begin, const wchar_t* end, bool& lastWasCr) override;
};

} // namespace transcode
