/*
 * Answers questions about Oracle character sets by name or number. Names and numbers are
 * translated through one fixed table, while the width and family questions compare the name
 * directly. Names must match exactly, in upper case.
 */
#include "oraemu/values/Charsets.h"

namespace oraemu {

namespace {

struct CharsetEntry {
    std::string_view name;
    int id;
};

constexpr CharsetEntry kCharsets[] = {
    {"US7ASCII", 1},       {"WE8ISO8859P1", 31}, {"EE8ISO8859P2", 32}, {"WE8ISO8859P15", 46}, {"CL8MSWIN1251", 171},
    {"WE8MSWIN1252", 178}, {"JA16SJIS", 832},    {"ZHS16GBK", 852},    {"AL24UTFFSS", 870},   {"UTF8", 871},
    {"UTFE", 872},         {"AL32UTF8", 873},    {"AL16UTF16", 2000},
};

} // namespace

// An unknown name gives an empty result, which the caller has to handle.
std::optional<int> Charsets::idOf(std::string_view name)
{
    for (const auto& entry : kCharsets) {
        if (entry.name == name)
            return entry.id;
    }
    return std::nullopt;
}

std::optional<std::string> Charsets::nameOf(int id)
{
    for (const auto& entry : kCharsets) {
        if (entry.id == id)
            return std::string(entry.name);
    }
    return std::nullopt;
}

int Charsets::maxBytesPerChar(std::string_view name)
{
    if (name == "AL32UTF8")
        return 4;
    if (name == "UTF8" || name == "AL24UTFFSS" || name == "UTFE")
        return 3;
    if (name == "AL16UTF16" || name == "JA16SJIS" || name == "ZHS16GBK")
        return 2;
    // Names not listed above, unknown ones included, count as single-byte.
    return 1;
}

bool Charsets::isUtf8Family(std::string_view name)
{
    // UTFE is outside the family although it shares the three-byte width.
    return name == "AL32UTF8" || name == "UTF8" || name == "AL24UTFFSS";
}

} // namespace oraemu
