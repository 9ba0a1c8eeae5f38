#include "foundation/transcode/win32_ofstreambuf.h"

#include "foundation/transcode/EncodedText.h"
#include "foundation/transcode/TranscodeError.h"
#include "foundation/transcode/Win32Text.h"
#include "foundation/util/Utf16.h"

#include <cstdint>
#include <string>
#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

namespace transcode {

namespace {

// A full translation area, each character a surrogate pair, sets the room for one encode.
constexpr int32_t kMaxUnitsPerEncode = 4 * utf16_ofstreambuf::kPutAreaSize;

constexpr unsigned kEbcdicCodePages[] = {37,    500,   870,   875,   1026,  1047,  1140,  1141,  1142,
                                         1143,  1144,  1145,  1146,  1147,  1148,  1149,  20273, 20277,
                                         20278, 20280, 20284, 20285, 20290, 20297, 20420, 20423, 20424,
                                         20833, 20838, 20871, 20880, 20905, 20924, 21025};

UConverter* openConverter(unsigned codePage)
{
    std::string names[4];
    int count = 0;
    // The Windows numbers 20xxx and 21025 of IBM EBCDIC pages are IBM's numbers plus 20000.
    if (codePage >= 20000 && win32_ofstreambuf::isEbcdic(codePage))
        names[count++] = "ibm-" + std::to_string(codePage - 20000);
    names[count++] = "windows-" + std::to_string(codePage);
    names[count++] = "ibm-" + std::to_string(codePage);
    names[count++] = "cp" + std::to_string(codePage);
    for (int idx = 0; idx < count; ++idx) {
        UErrorCode status = U_ZERO_ERROR;
        UConverter* converter = ucnv_open(names[idx].c_str(), &status);
        if (U_SUCCESS(status) && converter != nullptr)
            return converter;
    }
    throw TranscodeError(L"Invalid or unsupported code page.");
}

// Substitutes the code page's default character and notes that it did.
void noteUnmappable(const void* context, UConverterFromUnicodeArgs* args, const UChar* codeUnits, int32_t length,
                    UChar32 codePoint, UConverterCallbackReason reason, UErrorCode* status)
{
    if (reason == UCNV_UNASSIGNED || reason == UCNV_ILLEGAL || reason == UCNV_IRREGULAR)
        *static_cast<bool*>(const_cast<void*>(context)) = true;
    UCNV_FROM_U_CALLBACK_SUBSTITUTE(nullptr, args, codeUnits, length, codePoint, reason, status);
}

Win32::ConversionFailure failureOf(UErrorCode status) noexcept
{
    switch (status) {
    case U_ILLEGAL_ARGUMENT_ERROR:
        return Win32::ConversionFailure::InvalidParameter;
    case U_BUFFER_OVERFLOW_ERROR:
        return Win32::ConversionFailure::InsufficientBuffer;
    case U_INVALID_CHAR_FOUND:
    case U_ILLEGAL_CHAR_FOUND:
    case U_TRUNCATED_CHAR_FOUND:
        return Win32::ConversionFailure::NoUnicodeTranslation;
    default:
        return Win32::ConversionFailure::Unknown;
    }
}

/// The converter of the code page as the buffer uses it: best-fit mappings, then "?" for what has none, which
/// sets *unmappable when that is not null (UTF-8 and UTF-7 never report a default character, as on the platform).
UConverter* openSettledConverter(unsigned codePage, bool* unmappable)
{
    UConverter* converter = openConverter(codePage);
    UErrorCode status = U_ZERO_ERROR;
    // Like the platform's conversion: best-fit mappings, then "?" for what has none.
    ucnv_setFallback(converter, true);
    static const UChar kQuestionMark[] = {u'?'};
    ucnv_setSubstString(converter, kQuestionMark, 1, &status);
    status = U_ZERO_ERROR;
    if (unmappable != nullptr)
        ucnv_setFromUCallBack(converter, noteUnmappable, unmappable, nullptr, nullptr, &status);
    else
        ucnv_setFromUCallBack(converter, UCNV_FROM_U_CALLBACK_SUBSTITUTE, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status)) {
        ucnv_close(converter);
        throw TranscodeError(L"Invalid or unsupported code page.");
    }
    return converter;
}

/// Whether the bytes of a character never depend on the characters before it (no shift states), so that text
/// can be encoded in pieces apart.
bool isStateless(const UConverter* converter) noexcept
{
    switch (ucnv_getType(converter)) {
    case UCNV_SBCS:
    case UCNV_DBCS:
    case UCNV_MBCS:
    case UCNV_LATIN_1:
    case UCNV_US_ASCII:
    case UCNV_UTF8:
        return true;
    default:
        return false;
    }
}

/// The UTF-16 units of a wide character; a value that is no character converts like a lone surrogate, to the
/// default character.
void appendUnits(std::vector<char16_t>& units, wchar_t ch)
{
    if (static_cast<std::uint32_t>(ch) > 0x10FFFF) {
        units.push_back(0xDFFF);
        return;
    }
    const orvo::util::Utf16Units split = orvo::util::toUtf16Units(ch);
    units.push_back(split.unit[0]);
    if (split.count == 2)
        units.push_back(split.unit[1]);
}

/// Encodes with a converter of its own, set up as the buffer's.
class CodePageEncoder final : public TextEncoder {
public:
    CodePageEncoder(const utf16_ofstreambuf& owner, bool translateLineFeeds, unsigned codePage, bool mayReport)
        : TextEncoder(owner, translateLineFeeds, 1),
          converter_(openSettledConverter(codePage, mayReport ? &unmappable_ : nullptr))
    {
    }
    ~CodePageEncoder() override { ucnv_close(converter_); }

private:
    bool encode(EncodedText& text, const wchar_t* begin, const wchar_t* end, bool& lastWasCr) override
    {
        units_.clear();
        bool wasCr = lastWasCr;
        for (const wchar_t* pos = begin; pos != end; ++pos) {
            if (*pos == L'\n' && !wasCr && translatesLineFeeds())
                units_.push_back(u'\r');
            appendUnits(units_, *pos);
            wasCr = *pos == L'\r';
        }
        lastWasCr = wasCr;
        const auto maxBytes = static_cast<std::size_t>(
            UCNV_GET_MAX_BYTES_FOR_STRING(static_cast<int32_t>(units_.size()), ucnv_getMaxCharSize(converter_)));
        char* const start = room(text, maxBytes);
        char* target = start;
        const UChar* source = reinterpret_cast<const UChar*>(units_.data());
        UErrorCode status = U_ZERO_ERROR;
        unmappable_ = false;
        ucnv_fromUnicode(converter_, &target, start + maxBytes, &source, source + units_.size(), nullptr, true,
                         &status);
        bytesAdded(text, static_cast<std::size_t>(target - start));
        if (U_FAILURE(status)) {
            ucnv_resetFromUnicode(converter_);
            throw Win32::conversionError(L"Win32::WideCharToMultiByte()", failureOf(status));
        }
        return unmappable_;
    }

    bool unmappable_ = false;
    UConverter* converter_;
    std::vector<char16_t> units_;
};

} // namespace

std::unique_ptr<TextEncoder> win32_ofstreambuf::makeEncoder() const
{
    // The CR that translation puts before a leading line feed is left out by its length, one byte: a page
    // whose shortest character is longer is not encoded apart.
    if (!stateless_ || (translatesLineFeeds() && ucnv_getMinCharSize(converter_) != 1))
        return nullptr;
    return std::make_unique<CodePageEncoder>(*this, translatesLineFeeds(), codePage_, mayReportDefaultChar_);
}

bool win32_ofstreambuf::isEbcdic(unsigned codePage) noexcept
{
    for (const unsigned ebcdic : kEbcdicCodePages)
        if (ebcdic == codePage)
            return true;
    return false;
}

bool win32_ofstreambuf::canOpen(unsigned codePage) noexcept
{
    try {
        ucnv_close(openConverter(codePage == 0 ? kUtf8CodePage : codePage));
        return true;
    } catch (...) {
        return false;
    }
}

win32_ofstreambuf::win32_ofstreambuf(unsigned codePage, bool translateLineFeeds)
    : utf16_ofstreambuf(translateLineFeeds && !isEbcdic(codePage)), codePage_(codePage == 0 ? kUtf8CodePage : codePage),
      mayReportDefaultChar_(codePage_ != kUtf8CodePage && codePage_ != kUtf7CodePage)
{
    converter_ = openSettledConverter(codePage_, mayReportDefaultChar_ ? &unmappable_ : nullptr);
    stateless_ = isStateless(converter_);
    const int32_t maxBytes = ucnv_getMaxCharSize(converter_);
    setByteCapacity(kBlockSize + static_cast<std::size_t>(UCNV_GET_MAX_BYTES_FOR_STRING(kMaxUnitsPerEncode, maxBytes)));
    units_.reserve(kMaxUnitsPerEncode);
}

win32_ofstreambuf::~win32_ofstreambuf()
{
    closeOnDestruction();
    ucnv_close(converter_);
}

void win32_ofstreambuf::encode(const wchar_t* begin, const wchar_t* end)
{
    units_.clear();
    for (const wchar_t* pos = begin; pos != end; ++pos)
        appendUnits(units_, *pos);
    char* target = byteEnd();
    char* const targetStart = target;
    const UChar* source = reinterpret_cast<const UChar*>(units_.data());
    UErrorCode status = U_ZERO_ERROR;
    ucnv_fromUnicode(converter_, &target, byteEnd() + byteRoom(), &source, source + units_.size(), nullptr, true,
                     &status);
    bytesAdded(static_cast<std::size_t>(target - targetStart));
    if (U_FAILURE(status)) {
        ucnv_resetFromUnicode(converter_);
        throw Win32::conversionError(L"Win32::WideCharToMultiByte()", failureOf(status));
    }
}

} // namespace transcode
