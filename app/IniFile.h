// The settings file: sections of key=value lines, read and written as UTF-8.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace orvo {

/// Keeps every line of the file: comments, blank lines and unknown sections keep their place, and
/// an unchanged file is written back byte for byte. Sections and keys compare without regard to
/// case and keep their first spelling. Values are stored as they stand.
class IniFile {
public:
    IniFile() = default;

    /// Reads the file; a missing or unreadable file gives an empty one.
    void load(const std::filesystem::path& file);
    /// The whole text as it would be written.
    std::string text() const;
    /// Replaces the content by the text.
    void parse(const std::string& text);

    bool hasKey(const std::wstring& section, const std::wstring& key) const;
    bool hasSection(const std::wstring& section) const;
    /// The value, or the default when the key is absent.
    std::wstring readString(const std::wstring& section, const std::wstring& key, const std::wstring& def) const;
    /// A value that is not a decimal integer gives the default.
    int readInteger(const std::wstring& section, const std::wstring& key, int def) const;
    /// Any integer other than 0 is true.
    bool readBool(const std::wstring& section, const std::wstring& key, bool def) const;

    /// A new key goes to the end of its section, a new section to the end of the file. Throws
    /// std::invalid_argument, writing nothing, for a control character in any of the three, and for "=", "[",
    /// "]", an outer blank or a leading ";" or "#" in the section or the key: they would read back as other lines.
    void writeString(const std::wstring& section, const std::wstring& key, const std::wstring& value);
    void writeInteger(const std::wstring& section, const std::wstring& key, int value);
    /// "1" or "0".
    void writeBool(const std::wstring& section, const std::wstring& key, bool value);

    void deleteKey(const std::wstring& section, const std::wstring& key);
    void eraseSection(const std::wstring& section);
    /// The keys of a section in file order.
    std::vector<std::wstring> readSection(const std::wstring& section) const;
    /// The section names in file order.
    std::vector<std::wstring> readSections() const;

private:
    struct Line {
        std::string raw;
        bool isKey = false;
        std::string key;
        std::string value;
    };
    struct Section {
        std::string name;
        bool hasHeader = false;
        std::vector<Line> lines;
    };

    const Section* findSection(const std::string& name) const;
    Section* findSection(const std::string& name);
    static const Line* findKey(const Section& section, const std::string& key);

    std::vector<Section> sections_;
    bool finalLineEnd_ = true;
};

} // namespace orvo
