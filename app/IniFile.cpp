/*
 * Keeps an INI text as lines grouped in sections, so that an edit leaves the other lines as they
 * were. load feeds parse, which replaces the former content; the read methods look up the section
 * and then the key, and the write and delete methods change the lines in memory, which text()
 * joins again. Names and values are held in UTF-8 and converted in the public methods. Where a
 * section or key name repeats, lookups take the first one.
 */
#include "app/IniFile.h"

#include <QString>

#include <charconv>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace orvo {

namespace {

std::string toUtf8(const std::wstring& text)
{
    return QString::fromStdWString(text).toStdString();
}

// Bytes that are not valid UTF-8 come out as replacement characters, so a value read and then
// written back can differ from the original bytes.
std::wstring fromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toStdWString();
}

// Only a to z are folded, so "É" and "é" differ. The bytes of multi-byte UTF-8 characters lie
// outside that range and are compared as they are.
bool equalNoCase(const std::string& left, const std::string& right)
{
    if (left.size() != right.size())
        return false;
    for (std::size_t idx = 0; idx < left.size(); ++idx) {
        char a = left[idx];
        char b = right[idx];
        if (a >= 'a' && a <= 'z')
            a = static_cast<char>(a - 'a' + 'A');
        if (b >= 'a' && b <= 'z')
            b = static_cast<char>(b - 'a' + 'A');
        if (a != b)
            return false;
    }
    return true;
}

std::string trim(const std::string& text)
{
    const auto blank = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\r'; };
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

} // namespace

void IniFile::load(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened counts as an empty one, without an error, and the former
    // content is dropped.
    if (!in) {
        parse(std::string());
        return;
    }
    parse(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

void IniFile::parse(const std::string& text)
{
    sections_.clear();
    // This section without a header takes the lines before the first header. findSection passes it
    // over, so its keys cannot be read, but text() still returns them.
    sections_.push_back(Section{});
    // Remembered because splitting loses it: "a=1" gives the same single line with or without a
    // line end.
    finalLineEnd_ = text.empty() || text.back() == '\n';
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        Line line;
        line.raw = text.substr(pos, end - pos);
        pos = end + 1;
        const std::string trimmed = trim(line.raw);
        if (trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.back() == ']') {
            Section section;
            section.name = trim(trimmed.substr(1, trimmed.size() - 2));
            section.hasHeader = true;
            section.lines.push_back(std::move(line));
            sections_.push_back(std::move(section));
            continue;
        }
        const std::size_t equals = line.raw.find('=');
        if (!trimmed.empty() && trimmed.front() != ';' && trimmed.front() != '#' && equals != std::string::npos) {
            // The first "=" splits the line. Blanks around the key go and those of the value stay:
            // "Path = a=b" gives the key "Path" and the value " a=b".
            line.isKey = true;
            line.key = trim(line.raw.substr(0, equals));
            line.value = line.raw.substr(equals + 1);
            if (!line.value.empty() && line.value.back() == '\r')
                line.value.pop_back();
        }
        sections_.back().lines.push_back(std::move(line));
    }
}

std::string IniFile::text() const
{
    std::string out;
    bool first = true;
    for (const Section& section : sections_)
        for (const Line& line : section.lines) {
            // The separator goes before each line but the first, so a text that was parsed and not
            // edited comes back byte for byte.
            if (!first)
                out += '\n';
            out += line.raw;
            first = false;
        }
    if (!first && finalLineEnd_)
        out += '\n';
    return out;
}

// The pointer leads into sections_, so it must not be used after a section was added or erased.
const IniFile::Section* IniFile::findSection(const std::string& name) const
{
    for (const Section& section : sections_)
        if (section.hasHeader && equalNoCase(section.name, name))
            return &section;
    return nullptr;
}

IniFile::Section* IniFile::findSection(const std::string& name)
{
    return const_cast<Section*>(static_cast<const IniFile*>(this)->findSection(name));
}

const IniFile::Line* IniFile::findKey(const Section& section, const std::string& key)
{
    for (const Line& line : section.lines)
        if (line.isKey && equalNoCase(line.key, key))
            return &line;
    return nullptr;
}

bool IniFile::hasSection(const std::wstring& section) const
{
    return findSection(toUtf8(section)) != nullptr;
}

bool IniFile::hasKey(const std::wstring& section, const std::wstring& key) const
{
    const Section* found = findSection(toUtf8(section));
    return found != nullptr && findKey(*found, toUtf8(key)) != nullptr;
}

std::wstring IniFile::readString(const std::wstring& section, const std::wstring& key, const std::wstring& def) const
{
    const Section* found = findSection(toUtf8(section));
    const Line* line = found != nullptr ? findKey(*found, toUtf8(key)) : nullptr;
    return line != nullptr ? fromUtf8(line->value) : def;
}

int IniFile::readInteger(const std::wstring& section, const std::wstring& key, int def) const
{
    const Section* found = findSection(toUtf8(section));
    const Line* line = found != nullptr ? findKey(*found, toUtf8(key)) : nullptr;
    if (line == nullptr)
        return def;
    const std::string text = trim(line->value);
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    // from_chars accepts no leading "+", so it is skipped here.
    if (begin != end && *begin == '+')
        ++begin;
    int value = 0;
    const auto [ptr, error] = std::from_chars(begin, end, value);
    // The whole text must be a number within int's range: "12x", an empty value and "3000000000"
    // all give def.
    if (begin == end || error != std::errc() || ptr != end)
        return def;
    return value;
}

// Goes by the number: "2" and "-1" are true, while the word "true" is no integer and gives def.
bool IniFile::readBool(const std::wstring& section, const std::wstring& key, bool def) const
{
    return readInteger(section, key, def ? 1 : 0) != 0;
}

namespace {

bool isControl(wchar_t ch)
{
    // A tab (0x09) counts too, and so do the line and paragraph separators U+2028 and U+2029.
    return ch < 0x20 || (ch >= 0x7F && ch < 0xA0) || ch == 0x2028 || ch == 0x2029;
}

/// False for a text that would not read back as itself: a control character ends the line or hides in it,
/// and in a section or key name "=", "[" or "]", an outer blank and a leading ";" or "#" change what the
/// line is.
bool readsBack(const std::wstring& text, bool name)
{
    for (const wchar_t ch : text) {
        if (isControl(ch) || (name && (ch == L'=' || ch == L'[' || ch == L']')))
            return false;
    }
    return !name || text.empty() ||
           (text.front() != L' ' && text.back() != L' ' && text.front() != L';' && text.front() != L'#');
}

} // namespace

void IniFile::writeString(const std::wstring& section, const std::wstring& key, const std::wstring& value)
{
    // The checks come before the first change, so a refusal leaves the content as it was.
    if (!readsBack(section, true) || !readsBack(key, true))
        throw std::invalid_argument("IniFile::writeString(): refused a section or key name that would not read "
                                    "back as it stands.");
    if (!readsBack(value, false))
        throw std::invalid_argument("IniFile::writeString(): refused the value of [" + toUtf8(section) + "] " +
                                    toUtf8(key) + ", which holds a control character.");
    const std::string sectionName = toUtf8(section);
    const std::string keyName = toUtf8(key);
    const std::string text = toUtf8(value);
    Section* found = findSection(sectionName);
    if (found == nullptr) {
        Section added;
        added.name = sectionName;
        added.hasHeader = true;
        added.lines.push_back(Line{"[" + sectionName + "]", false, {}, {}});
        sections_.push_back(std::move(added));
        // push_back may move the sections in memory, so the pointer is taken only afterwards.
        found = &sections_.back();
        finalLineEnd_ = true;
    }
    if (Line* line = const_cast<Line*>(findKey(*found, keyName))) {
        // An equal value leaves the raw line alone. Another one rebuilds it with the key as the
        // file spells it: "Size = 1", set to "2" under the name "size", becomes "Size=2".
        if (line->value == text)
            return;
        line->value = text;
        line->raw = line->key + "=" + text;
        return;
    }
    // After the section's last non-blank line, so that a blank separator stays at its end.
    auto position = found->lines.end();
    // With the lines "[A]", "x=1" and a blank one, the new key goes in at index 2, before the
    // blank. The header is not blank, so the search stops behind it at the latest.
    while (position != found->lines.begin() && trim(std::prev(position)->raw).empty())
        --position;
    found->lines.insert(position, Line{keyName + "=" + text, true, keyName, text});
    // An added last line gets a line end even if the text had none: "x=1" followed by the new
    // "y=2" then ends with a line end.
    if (&*found == &sections_.back())
        finalLineEnd_ = true;
}

void IniFile::writeInteger(const std::wstring& section, const std::wstring& key, int value)
{
    writeString(section, key, std::to_wstring(value));
}

void IniFile::writeBool(const std::wstring& section, const std::wstring& key, bool value)
{
    writeString(section, key, value ? L"1" : L"0");
}

void IniFile::deleteKey(const std::wstring& section, const std::wstring& key)
{
    Section* found = findSection(toUtf8(section));
    if (found == nullptr)
        return;
    const std::string keyName = toUtf8(key);
    for (auto it = found->lines.begin(); it != found->lines.end(); ++it)
        if (it->isKey && equalNoCase(it->key, keyName)) {
            // Only the first match goes; where the key is repeated, lookups find the next one from
            // then on.
            found->lines.erase(it);
            return;
        }
}

void IniFile::eraseSection(const std::wstring& section)
{
    const std::string name = toUtf8(section);
    // The header, keys and comments of the section go together. The lines before the first header
    // cannot be erased this way, as they have no header to match.
    for (auto it = sections_.begin(); it != sections_.end(); ++it)
        if (it->hasHeader && equalNoCase(it->name, name)) {
            sections_.erase(it);
            return;
        }
}

// Keys come in file order, and a repeated key is listed as often as it stands there.
std::vector<std::wstring> IniFile::readSection(const std::wstring& section) const
{
    std::vector<std::wstring> keys;
    if (const Section* found = findSection(toUtf8(section)))
        for (const Line& line : found->lines)
            if (line.isKey)
                keys.push_back(fromUtf8(line.key));
    return keys;
}

std::vector<std::wstring> IniFile::readSections() const
{
    std::vector<std::wstring> names;
    for (const Section& section : sections_)
        if (section.hasHeader)
            names.push_back(fromUtf8(section.name));
    return names;
}

} // namespace orvo
