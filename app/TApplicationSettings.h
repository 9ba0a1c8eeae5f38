// The settings of the program, kept in "ORVO.ini".
#pragma once

#include "app/IniFile.h"
#include "app/SettingDescriptor.h"
#include "ddl/DdlOptions.h"

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

class QObject;

namespace orvo::schema {
class OraVersion;
}

namespace orvo {

class HintFilter;

/// Where "ORVO.ini" lives: the program folder when it is writable and holds one, else
/// $XDG_CONFIG_HOME/orvo (default ~/.config/orvo), created with mode 0700.
std::filesystem::path findSettingsFolder(const std::filesystem::path& programFolder);

class TApplicationSettings {
public:
    using Bool = bool;
    using Int = int;
    using Str = std::wstring;

    enum class Id {
#define SETTING(name, section, key, type, def, flags, access) name,
#include "app/SettingsKeys.inc"
#undef SETTING
        Count
    };

    /// Reads settingsFolder/ORVO.ini (missing: empty) and migrates what an older version stored.
    /// programFolder ends with "/". The log receives the notes of `save`.
    TApplicationSettings(std::filesystem::path settingsFolder, std::wstring programFolder, std::wstring currentVersion,
                         std::wostream& log);
    virtual ~TApplicationSettings();
    TApplicationSettings(const TApplicationSettings&) = delete;
    TApplicationSettings& operator=(const TApplicationSettings&) = delete;

    // Generated getters and setters, one pair per key of the table.
#define ORVO_SETTING_RW(name, type)                                                                                    \
    type get##name() const                                                                                             \
    {                                                                                                                  \
        return read##type(Id::name);                                                                                   \
    }                                                                                                                  \
    void set##name(const type& value)                                                                                  \
    {                                                                                                                  \
        write##type(Id::name, value);                                                                                  \
    }
#define ORVO_SETTING_RO(name, type)                                                                                    \
    type get##name() const                                                                                             \
    {                                                                                                                  \
        return read##type(Id::name);                                                                                   \
    }
#define ORVO_SETTING_CG_RW(name, type)                                                                                 \
    void set##name(const type& value)                                                                                  \
    {                                                                                                                  \
        write##type(Id::name, value);                                                                                  \
    }
#define ORVO_SETTING_CG_RO(name, type)
#define ORVO_SETTING_C_RW(name, type)
#define SETTING(name, section, key, type, def, flags, access) ORVO_SETTING_##access(name, type)
#include "app/SettingsKeys.inc"
#undef SETTING
#undef ORVO_SETTING_RW
#undef ORVO_SETTING_RO
#undef ORVO_SETTING_CG_RW
#undef ORVO_SETTING_CG_RO
#undef ORVO_SETTING_C_RW

    /// The value the setting's getter gives, as text: "1" or "0", a decimal, or the string.
    std::wstring valueText(Id id) const;

    /// Empty: LastWorkingDir.
    std::wstring getRenamesDir() const;
    /// Read once per process.
    bool getKeepInterimFolder() const;
    bool getKeepInterimXML() const;
    /// A line feed is stored as the two characters "\n", a backslash as "\\".
    std::wstring getOwnershipTemplate() const;
    void setOwnershipTemplate(const std::wstring& value);
    schema::OraVersion getUseBaseTablesVersion() const;
    void setUseBaseTablesVersion(const schema::OraVersion& value);

    /// Records the current directory in LastWorkingDir, then writes the file through a temporary
    /// file beside it with mode 0600. A file without write permission is not written (logged).
    /// False when nothing was written.
    bool save();
    /// Pushes the settings other parts hold in globals: hints, length-unit display, driver switches.
    void apply();

    bool readComponentFlag(const std::wstring& component, const std::wstring& key, bool def) const;
    void writeComponentFlag(const std::wstring& component, const std::wstring& key, bool value);
    /// In the section named after the object's name.
    bool readComponentFlag(const QObject& component, const std::wstring& key, bool def) const;
    void writeComponentFlag(const QObject& component, const std::wstring& key, bool value);

    /// The code pages a file can be written in, named and numbered; "DEFAULT" (65001) first.
    /// Returns the index of "DEFAULT".
    int listCodePages(std::vector<std::pair<std::wstring, unsigned>>& list) const;
    std::wstring getCodePageName(unsigned codePage) const;

    std::wstring getProgramFolder() const
    {
        return programFolder_;
    }
    std::wstring getCompareOptionsDir() const;
    std::filesystem::path getSettingsFolder() const
    {
        return folder_;
    }
    std::filesystem::path getFileName() const
    {
        return folder_ / "ORVO.ini";
    }

    std::wstring getHelpLink() const;
    std::wstring getURLInfoAbout() const;
    std::wstring getURLUpdateInfo() const;
    std::wstring getBugSearchLink() const;
    std::wstring getFAQLink() const;
    std::wstring getDownloadsLink() const;
    std::wstring getSupportEmail() const;
    std::wstring getFAQEmail() const;
    std::wstring getAdminEmail() const;

    /// Whether tooltips are let through (the hint switch that `apply` sets).
    bool hintsEnabled() const;
    HintFilter* hintFilter() const
    {
        return hints_.get();
    }

    /// The file's content, also for the login history's own sections.
    IniFile ini;

private:
    bool readBool(Id id) const;
    int readInt(Id id) const;
    std::wstring readStr(Id id) const;
    void writeBool(Id id, bool value);
    void writeInt(Id id, int value);
    void writeStr(Id id, const std::wstring& value);
    void migrate(const std::wstring& currentVersion);

    std::filesystem::path folder_;
    std::wstring programFolder_;
    std::wostream& log_;
    std::unique_ptr<HintFilter> hints_;
    mutable int keepInterimFolder_ = -1;
    mutable int keepInterimXML_ = -1;
};

/// The DDL text style of the settings: identifier style, keyword style.
schema::DdlOptions getDdlOptions(const TApplicationSettings& settings);

} // namespace orvo
