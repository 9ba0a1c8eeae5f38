// The formatted spelling of a data type, written in the keyword case.
#include "ddl/DdlTypeText.h"

#include "ddl/DdlGenerator.h"

#include <string>

namespace orvo::schema {

namespace {

void appendNumber(std::wstring& text, int value)
{
    wchar_t digits[12];
    wchar_t* const end = digits + sizeof digits / sizeof digits[0];
    wchar_t* first = end;
    unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    do {
        *--first = static_cast<wchar_t>(L'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        *--first = L'-';
    text.append(first, end);
}

} // namespace

int writeTypeText(DdlGenerator& generator, std::wostream& out, const wchar_t* format, int first, int second)
{
    std::wstring text;
    int used = 0;
    for (const wchar_t* ch = format; *ch != L'\0'; ++ch) {
        if (ch[0] == L'%' && ch[1] == L'd') {
            appendNumber(text, used++ == 0 ? first : second);
            ++ch;
        } else {
            text += *ch;
        }
    }
    return generator.writeKeyword(out, text);
}

} // namespace orvo::schema
