/*
 * Supplies the code page names that the settings show and the list of code pages to choose from.
 * Both methods read one constant table: getCodePageName looks up a single number and may shorten
 * its text, and listCodePages runs through the table in order, keeps the pages that the output
 * stream can open and names them through getCodePageName.
 */
#include "app/TApplicationSettings.h"

#include "foundation/transcode/win32_ofstreambuf.h"

namespace orvo {

namespace {

// The number is held apart from the text, although the text repeats it, so that lookups need no
// parsing. The two must agree in every row.
struct CodePageName {
    unsigned number;
    const wchar_t* name;
};

// The code pages a file may be written in, named as the system names them: the number, two blanks
// and a description in parentheses.
constexpr CodePageName kCodePages[] = {
    {37, L"37  (IBM EBCDIC - U.S./Canada)"},
    {437, L"437  (OEM - United States)"},
    {500, L"500  (IBM EBCDIC - International)"},
    {737, L"737  (OEM - Greek 437G)"},
    {775, L"775  (OEM - Baltic)"},
    {850, L"850  (OEM - Multilingual Latin I)"},
    {852, L"852  (OEM - Latin II)"},
    {855, L"855  (OEM - Cyrillic)"},
    {857, L"857  (OEM - Turkish)"},
    {858, L"858  (OEM - Multilingual Latin I + Euro)"},
    {860, L"860  (OEM - Portuguese)"},
    {861, L"861  (OEM - Icelandic)"},
    {862, L"862  (OEM - Hebrew)"},
    {863, L"863  (OEM - Canadian French)"},
    {864, L"864  (OEM - Arabic)"},
    {865, L"865  (OEM - Nordic)"},
    {866, L"866  (OEM - Russian)"},
    {869, L"869  (OEM - Modern Greek)"},
    {874, L"874  (ANSI/OEM - Thai)"},
    {875, L"875  (IBM EBCDIC - Modern Greek)"},
    {932, L"932  (ANSI/OEM - Japanese Shift-JIS)"},
    {936, L"936  (ANSI/OEM - Simplified Chinese GBK)"},
    {949, L"949  (ANSI/OEM - Korean)"},
    {950, L"950  (ANSI/OEM - Traditional Chinese Big5)"},
    {1026, L"1026  (IBM EBCDIC - Turkish (Latin-5))"},
    {1047, L"1047  (IBM EBCDIC - Latin-1/Open System)"},
    {1140, L"1140  (IBM EBCDIC - U.S./Canada (37 + Euro))"},
    {1141, L"1141  (IBM EBCDIC - Germany (20273 + Euro))"},
    {1142, L"1142  (IBM EBCDIC - Denmark/Norway (20277 + Euro))"},
    {1143, L"1143  (IBM EBCDIC - Finland/Sweden (20278 + Euro))"},
    {1144, L"1144  (IBM EBCDIC - Italy (20280 + Euro))"},
    {1145, L"1145  (IBM EBCDIC - Latin America/Spain (20284 + Euro))"},
    {1146, L"1146  (IBM EBCDIC - United Kingdom (20285 + Euro))"},
    {1147, L"1147  (IBM EBCDIC - France (20297 + Euro))"},
    {1148, L"1148  (IBM EBCDIC - International (500 + Euro))"},
    {1149, L"1149  (IBM EBCDIC - Icelandic (20871 + Euro))"},
    {1250, L"1250  (ANSI - Central Europe)"},
    {1251, L"1251  (ANSI - Cyrillic)"},
    {1252, L"1252  (ANSI - Latin I)"},
    {1253, L"1253  (ANSI - Greek)"},
    {1254, L"1254  (ANSI - Turkish)"},
    {1255, L"1255  (ANSI - Hebrew)"},
    {1256, L"1256  (ANSI - Arabic)"},
    {1257, L"1257  (ANSI - Baltic)"},
    {1258, L"1258  (ANSI/OEM - Viet Nam)"},
    {10000, L"10000  (MAC - Roman)"},
    {10007, L"10007  (MAC - Cyrillic)"},
    {20127, L"20127  (US-ASCII)"},
    {20866, L"20866  (Russian - KOI8)"},
    {21866, L"21866  (Ukrainian - KOI8-U)"},
    {28591, L"28591  (ISO 8859-1 Latin I)"},
    {28592, L"28592  (ISO 8859-2 Central Europe)"},
    {28593, L"28593  (ISO 8859-3 Latin 3)"},
    {28594, L"28594  (ISO 8859-4 Baltic)"},
    {28595, L"28595  (ISO 8859-5 Cyrillic)"},
    {28596, L"28596  (ISO 8859-6 Arabic)"},
    {28597, L"28597  (ISO 8859-7 Greek)"},
    {28598, L"28598  (ISO 8859-8 Hebrew: Visual Ordering)"},
    {28599, L"28599  (ISO 8859-9 Latin 5)"},
    {28605, L"28605  (ISO 8859-15 Latin 9)"},
    {65000, L"65000  (UTF-7)"},
    {65001, L"65001  (UTF-8)"},
};

// Searches from the start of the table and gives nullptr for a number that is not in it; callers
// must test for that.
const wchar_t* systemName(unsigned codePage)
{
    for (const CodePageName& entry : kCodePages)
        if (entry.number == codePage)
            return entry.name;
    return nullptr;
}

bool isDigit(wchar_t ch)
{
    return ch >= L'0' && ch <= L'9';
}

bool isWhite(wchar_t ch)
{
    return ch == L' ' || ch == L'\t';
}

} // namespace

// A number missing from the table comes back as plain digits, for example 1200 as "1200".
std::wstring TApplicationSettings::getCodePageName(unsigned codePage) const
{
    const wchar_t* known = systemName(codePage);
    if (known == nullptr)
        return std::to_wstring(codePage);
    const std::wstring name = known;
    // The full text is also kept when it does not end in ")", since the cut below drops the last
    // character unseen.
    if (getShowCodePageID() || name.empty() || name.back() != L')')
        return name;
    // Skips the number and the blanks to reach the bracket. For "1252  (ANSI - Latin I)", 22
    // characters long, pos stops at 6, and the 14 characters from 7 on give "ANSI - Latin I". Only
    // the outer pair is removed, so "(37 + Euro)" inside a name stays whole.
    std::size_t pos = 0;
    while (pos < name.size() && isDigit(name[pos]))
        ++pos;
    while (pos < name.size() && isWhite(name[pos]))
        ++pos;
    // "(" and ")" with at least one character between them.
    if (pos < name.size() && name[pos] == L'(' && pos + 2 < name.size())
        return name.substr(pos + 1, name.size() - pos - 2);
    return name;
}

// Replaces whatever the list held. DEFAULT comes first and carries the UTF-8 number, so that
// number can occur a second time under its own name.
int TApplicationSettings::listCodePages(std::vector<std::pair<std::wstring, unsigned>>& list) const
{
    list.clear();
    // The ANSI code page is UTF-8 here.
    list.emplace_back(L"DEFAULT", transcode::kUtf8CodePage);
    // Pages that cannot be opened for writing are left out, so a position in the list is not a
    // position in the table.
    for (const CodePageName& entry : kCodePages)
        if (transcode::win32_ofstreambuf::canOpen(entry.number))
            list.emplace_back(getCodePageName(entry.number), entry.number);
    // The result is 0 whatever was listed, which is also the position of DEFAULT.
    return 0;
}

} // namespace orvo
