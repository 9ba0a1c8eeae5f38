#include "foundation/transcode/win32_ofstreambuf.h"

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

} // namespace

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
    converter_ = openConverter(codePage_);
    UErrorCode status = U_ZERO_ERROR;
    // Like the platform's conversion: best-fit mappings, then "?" for what has none.
    ucnv_setFallback(converter_, true);
    static const UChar kQuestionMark[] = {u'?'};
    ucnv_setSubstString(converter_, kQuestionMark, 1, &status);
    status = U_ZERO_ERROR;
    // UTF-8 and UTF-7 never report a default character, as on the platform.
    if (mayReportDefaultChar_)
        ucnv_setFromUCallBack(converter_, noteUnmappable, &unmappable_, nullptr, nullptr, &status);
    else
        ucnv_setFromUCallBack(converter_, UCNV_FROM_U_CALLBACK_SUBSTITUTE, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status)) {
        ucnv_close(converter_);
        throw TranscodeError(L"Invalid or unsupported code page.");
    }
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
    for (const wchar_t* pos = begin; pos != end; ++pos) {
        if (static_cast<std::uint32_t>(*pos) > 0x10FFFF) {
            // No character: converted like a lone surrogate, to the default character.
            units_.push_back(0xDFFF);
            continue;
        }
        const orvo::util::Utf16Units units = orvo::util::toUtf16Units(*pos);
        units_.push_back(units.unit[0]);
        if (units.count == 2)
            units_.push_back(units.unit[1]);
    }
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
