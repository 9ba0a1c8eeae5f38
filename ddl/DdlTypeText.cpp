// The formatted spelling of a data type, written in the keyword case.
#include "ddl/DdlTypeText.h"

#include "ddl/DdlGenerator.h"

#include <string>

namespace orvo::schema {

int writeTypeText(DdlGenerator& generator, std::wostream& out, const wchar_t* format, int first, int second)
{
    std::wstring text;
    int used = 0;
    for (const wchar_t* ch = format; *ch != L'\0'; ++ch) {
        if (ch[0] == L'%' && ch[1] == L'd') {
            text += std::to_wstring(used++ == 0 ? first : second);
            ++ch;
        } else {
            text += *ch;
        }
    }
    return generator.writeKeyword(out, text);
}

} // namespace orvo::schema
