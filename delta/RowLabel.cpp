/*
 * Builds a label text by appending an optional narrow suffix, widened one character at a time.
 */
#include "delta/RowLabel.h"

namespace orvo::delta {

std::wstring rowLabel(const wchar_t* label, const char* suffix)
{
    std::wstring text(label);
    if (suffix)
        for (const char* ch = suffix; *ch; ++ch)
            text += static_cast<wchar_t>(static_cast<unsigned char>(*ch));
    return text;
}

} // namespace orvo::delta
