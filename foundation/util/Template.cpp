/*
 * Expands parameters in one pass from left to right, copying literal stretches and looking up each
 * name between two percent signs. The string overload runs the stream overload over a string
 * stream and drops the count.
 */
#include "foundation/util/Template.h"

#include "foundation/transcode/Win32Text.h"
#include "foundation/util/Utf16.h"

#include <sstream>
#include <stdexcept>

namespace orvo::util {

std::size_t expandTemplate(std::wostream& out, const std::wstring& templateText, const paramMap& params)
{
    std::size_t units = 0;
    auto write = [&](const wchar_t* text, std::size_t count) {
        out.write(text, static_cast<std::streamsize>(count));
        units += utf16Length(text, count);
    };
    const wchar_t* const text = templateText.data();
    const std::size_t size = templateText.size();
    std::size_t pos = 0;
    while (pos < size) {
        const std::size_t open = templateText.find(L'%', pos);
        if (open == std::wstring::npos) {
            write(text + pos, size - pos);
            break;
        }
        write(text + pos, open - pos);
        const std::size_t close = templateText.find(L'%', open + 1);
        if (close == std::wstring::npos)
            throw std::runtime_error("A parameter name is missing a terminating '%' character in the template text:\n" +
                                     Win32::WideCharToMultiByte(templateText));
        // Two adjacent signs enclose no name, so an empty key in params is never looked up.
        if (close == open + 1) {
            write(L"%", 1);
        } else {
            const auto found = params.find(templateText.substr(open + 1, close - open - 1));
            if (found != params.end())
                write(found->second.data(), found->second.size());
            else
                write(text + open, close - open + 1);
        }
        // An unknown name uses up its closing sign too. With a unknown, "%a%b%" writes "%a%b" and
        // then throws, because the last sign opens a name that never closes.
        pos = close + 1;
    }
    return units;
}

std::wstring expandTemplate(const std::wstring& templateText, const paramMap& params)
{
    std::wostringstream out;
    expandTemplate(out, templateText, params);
    return std::move(out).str();
}

} // namespace orvo::util
