// Stream buffer that writes a Windows code page through an ICU converter.
#pragma once

#include "foundation/transcode/CodePage.h"
#include "foundation/transcode/utf16_ofstreambuf.h"

#include <vector>

struct UConverter;

namespace transcode {

class win32_ofstreambuf : public utf16_ofstreambuf {
public:
    /// Code page 0 is the ANSI code page, UTF-8 here. Line feeds of EBCDIC code pages are never
    /// translated. An unknown code page raises TranscodeError "Invalid or unsupported code page.".
    win32_ofstreambuf(unsigned codePage, bool translateLineFeeds);
    ~win32_ofstreambuf() override;

    bool hadUnmappableChar() const override { return unmappable_; }
    unsigned codePage() const noexcept { return codePage_; }
    /// An encoder for code pages without shift states; null for the others.
    std::unique_ptr<TextEncoder> makeEncoder() const override;

    static bool isEbcdic(unsigned codePage) noexcept;
    /// Whether a stream buffer for the code page can be made (0 is the ANSI code page).
    static bool canOpen(unsigned codePage) noexcept;

protected:
    void encode(const wchar_t* begin, const wchar_t* end) override;
    void noteUnmappableChar() override { unmappable_ = true; }

private:
    unsigned codePage_;
    UConverter* converter_ = nullptr;
    bool mayReportDefaultChar_;
    bool unmappable_ = false;
    bool stateless_ = false;
    std::vector<char16_t> units_;
};

} // namespace transcode
