/*
 * Holds the program's settings in an ini object, with a key table that gives each setting its
 * section, key, type, default and special rules. Construction loads the file and migrates entries
 * of older versions. The generic readers look up the row, ask the ini object and fall back to the
 * default; the writers change the ini object, and save puts its text on disk. Values that other
 * modules keep in globals reach them only through apply, so a change to one of those needs another
 * call.
 */
#include "app/TApplicationSettings.h"

#include "app/HintFilter.h"
#include "app/ProjectLinks.h"
#include "dbi/oracle/Oracle7Connection.h"
#include "foundation/util/AtomicFile.h"
#include "foundation/util/PathText.h"
#include "foundation/util/SegmentedVersion.h"
#include "schema/CharacterDataType.h"
#include "schema/OraVersion.h"

#include <QApplication>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace orvo {

namespace {

// Short names for the flags column of SettingsKeys.inc, whose entries are expanded inside this
// namespace.
constexpr unsigned NONE = 0;
constexpr unsigned WHEN_EMPTY = SettingDescriptor::kWhenEmpty;
constexpr unsigned PROGRAM = SettingDescriptor::kProgramRelative;
constexpr unsigned CLAMP_0_2 = SettingDescriptor::kClamp0To2;
constexpr unsigned CLAMP_ABOVE_2 = SettingDescriptor::kClampAbove2;

// Tells from the access word whether a setting has a setter. A word starting with R needs W as its
// second letter, so "RW" has one and "R" has none; for other words the last letter decides. The
// word must not be empty, since its last letter is read.
constexpr bool hasSetter(const char* access)
{
    return access[0] == 'R' ? access[1] == 'W' : access[std::char_traits<char>::length(access) - 1] == 'W';
}

// Each SETTING entry becomes one row, and the name is joined to "get": KeepInterimXML gives
// "getKeepInterimXML".
constexpr SettingDescriptor kDescriptors[] = {
#define SETTING(name, section, key, type, def, flags, access)                                                          \
    {"get" #name, section, key, SettingType::type, def, flags, hasSetter(#access)},
#include "app/SettingsKeys.inc"
#undef SETTING
};

// descriptor() uses the Id as an index, so table and enumeration must agree in length and order.
// This checks the length.
static_assert(std::size(kDescriptors) == static_cast<std::size_t>(TApplicationSettings::Id::Count));

const SettingDescriptor& descriptor(TApplicationSettings::Id id)
{
    return kDescriptors[static_cast<std::size_t>(id)];
}

// Empty when the current directory cannot be determined, for instance because it has been deleted.
std::wstring currentDirectory()
{
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    return error ? std::wstring() : QString::fromStdString(current.string()).toStdWString();
}

} // namespace

const SettingDescriptor* settingDescriptors() noexcept
{
    return kDescriptors;
}

std::size_t settingDescriptorCount() noexcept
{
    return std::size(kDescriptors);
}

// An ORVO.ini beside the program wins if that folder is writable. Otherwise the base is
// XDG_CONFIG_HOME if absolute, then .config under HOME, then the temporary folder. With HOME at
// /home/user and no XDG_CONFIG_HOME the result is /home/user/.config/orvo.
std::filesystem::path findSettingsFolder(const std::filesystem::path& programFolder)
{
    std::error_code error;
    if (std::filesystem::is_regular_file(programFolder / "ORVO.ini", error) &&
        ::access(programFolder.c_str(), W_OK) == 0)
        return programFolder;
    std::filesystem::path base;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && config[0] == '/')
        base = config;
    else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        base = std::filesystem::path(home) / ".config";
    else
        base = std::filesystem::temp_directory_path(error);
    const std::filesystem::path folder = base / "orvo";
    // The parents get default rights, while the last folder is made separately so that only the
    // owner can enter it. One that already exists keeps its rights. Errors are not reported here.
    std::filesystem::create_directories(base, error);
    ::mkdir(folder.c_str(), 0700);
    return folder;
}

// The file is loaded before migrate, which reads the stored version from it. The log is held by
// reference and must outlive this object.
TApplicationSettings::TApplicationSettings(std::filesystem::path settingsFolder, std::wstring programFolder,
                                           std::wstring currentVersion, std::wostream& log)
    : folder_(std::move(settingsFolder)), programFolder_(std::move(programFolder)), log_(log)
{
    ini.load(getFileName());
    migrate(currentVersion);
}

TApplicationSettings::~TApplicationSettings() = default;

// Runs each step whose version range covers the stored version, so an old file passes through
// several. A file from 1.0.30 gets the encoding and the CodeDiffsInOwnWindow steps but not the
// other two. Without a stored version only the new version is written.
void TApplicationSettings::migrate(const std::wstring& currentVersion)
{
    const std::wstring stored = getVersion();
    if (stored == currentVersion)
        return;
    if (!stored.empty()) {
        const util::SegmentedVersion version(stored.c_str());
        if (version < util::SegmentedVersion(1, 0, 44)) {
            // The default -1 stands for a missing key, which is left alone. A stored 0 is removed
            // so that the default applies, and higher values move down by one: 3 becomes 2.
            const int encoding = ini.readInteger(L"OracleConfig", L"UTF8Encoding", -1);
            if (encoding == 0)
                ini.deleteKey(L"OracleConfig", L"UTF8Encoding");
            else if (encoding > 0)
                ini.writeInteger(L"OracleConfig", L"UTF8Encoding", encoding - 1);
        }
        if (version < util::SegmentedVersion(1, 0, 36))
            ini.deleteKey(L"DeltaView", L"CodeDiffsInOwnWindow");
        if (version < util::SegmentedVersion(1, 0, 25)) {
            ini.deleteKey(L"DDLMethod", L"PlacementTemplate");
            ini.deleteKey(L"DDLMethod", L"SegmentStorageTemplate");
            ini.deleteKey(L"GeneralPrefs", L"SaveSettingsOnChange");
            ini.eraseSection(L"CompareOptions");
        }
        if (version >= util::SegmentedVersion(1, 0, 29) && version < util::SegmentedVersion(1, 0, 30))
            ini.deleteKey(L"DiffReporting", L"WWWDiffReportXSLTFolder");
    }
    // Stamped after the steps: with equal versions the next start returns early, and the encoding
    // is not shifted a second time.
    setVersion(currentVersion);
}

bool TApplicationSettings::readBool(Id id) const
{
    const SettingDescriptor& row = descriptor(id);
    // Only the default text "0" means false; any other text means true.
    return ini.readBool(row.section, row.key, std::wcscmp(row.defaultValue, L"0") != 0);
}

// The range rules change what is returned, not what is stored.
int TApplicationSettings::readInt(Id id) const
{
    const SettingDescriptor& row = descriptor(id);
    const int value =
        ini.readInteger(row.section, row.key, static_cast<int>(std::wcstol(row.defaultValue, nullptr, 10)));
    // Values on either side of the range become 2, not the nearest bound: both -1 and 5 read as 2.
    if ((row.flags & SettingDescriptor::kClamp0To2) != 0 && (value < 0 || value > 2))
        return 2;
    // Here 5 reads as 0, while a negative value passes unchanged.
    if ((row.flags & SettingDescriptor::kClampAbove2) != 0 && value > 2)
        return 0;
    return value;
}

std::wstring TApplicationSettings::readStr(Id id) const
{
    const SettingDescriptor& row = descriptor(id);
    std::wstring def = row.defaultValue;
    // The two parts are joined without a separator, so one of them has to bring the slash.
    if ((row.flags & SettingDescriptor::kProgramRelative) != 0)
        def = programFolder_ + def;
    std::wstring value = ini.readString(row.section, row.key, def);
    // A key that is present but empty differs from a missing one: it stays empty unless the row
    // has kWhenEmpty.
    if (value.empty() && (row.flags & SettingDescriptor::kWhenEmpty) != 0)
        return def;
    return value;
}

void TApplicationSettings::writeBool(Id id, bool value)
{
    ini.writeBool(descriptor(id).section, descriptor(id).key, value);
}

// Stores the number unchecked; readInt applies the range rules when it is read back.
void TApplicationSettings::writeInt(Id id, int value)
{
    ini.writeInteger(descriptor(id).section, descriptor(id).key, value);
}

void TApplicationSettings::writeStr(Id id, const std::wstring& value)
{
    ini.writeString(descriptor(id).section, descriptor(id).key, value);
}

// Gives the value as text after defaults and range rules. It uses the generic readers, so an
// ownership template appears in its escaped form.
std::wstring TApplicationSettings::valueText(Id id) const
{
    switch (descriptor(id).type) {
    case SettingType::Bool:
        return readBool(id) ? L"1" : L"0";
    case SettingType::Int:
        return std::to_wstring(readInt(id));
    case SettingType::Str:
        break;
    }
    return readStr(id);
}

std::wstring TApplicationSettings::getRenamesDir() const
{
    const std::wstring value = ini.readString(L"ApplicationState", L"RenamesDir", std::wstring());
    return value.empty() ? getLastWorkingDir() : value;
}

// A negative field means not read yet. The first call stores the answer, and later calls return it
// without asking the ini object.
bool TApplicationSettings::getKeepInterimFolder() const
{
    if (keepInterimFolder_ < 0)
        keepInterimFolder_ = readBool(Id::KeepInterimFolder) ? 1 : 0;
    return keepInterimFolder_ == 1;
}

bool TApplicationSettings::getKeepInterimXML() const
{
    if (keepInterimXML_ < 0)
        keepInterimXML_ = readBool(Id::KeepInterimXML) ? 1 : 0;
    return keepInterimXML_ == 1;
}

// Undoes the escaping of setOwnershipTemplate. Pairs are consumed from left to right, so two
// backslashes followed by n give one backslash and the letter n, not a line break. A backslash
// before another character, or at the end, is kept as it stands.
std::wstring TApplicationSettings::getOwnershipTemplate() const
{
    const std::wstring stored = readStr(Id::OwnershipTemplate);
    std::wstring value;
    for (std::size_t idx = 0; idx < stored.size(); ++idx) {
        if (stored[idx] == L'\\' && idx + 1 < stored.size() && (stored[idx + 1] == L'n' || stored[idx + 1] == L'\\')) {
            value += stored[idx + 1] == L'n' ? L'\n' : L'\\';
            ++idx;
        } else {
            value += stored[idx];
        }
    }
    return value;
}

// Line breaks are escaped to keep the value on one line of the file. Backslashes are doubled as
// well, since otherwise a text such as C:\new would come back with a line break in it.
void TApplicationSettings::setOwnershipTemplate(const std::wstring& value)
{
    std::wstring stored;
    for (const wchar_t ch : value) {
        if (ch == L'\n')
            stored += L"\\n";
        else if (ch == L'\\')
            stored += L"\\\\";
        else
            stored += ch;
    }
    writeStr(Id::OwnershipTemplate, stored);
}

schema::OraVersion TApplicationSettings::getUseBaseTablesVersion() const
{
    return schema::OraVersion(readStr(Id::UseBaseTablesVersion));
}

void TApplicationSettings::setUseBaseTablesVersion(const schema::OraVersion& value)
{
    writeStr(Id::UseBaseTablesVersion, value.toString());
}

bool TApplicationSettings::save()
{
    // Recorded first, so that the text written below already contains it.
    setLastWorkingDir(currentDirectory());
    const std::filesystem::path file = getFileName();
    const std::string target = file.string();
    struct stat existing {};
    // lstat looks at the name itself, so a symbolic link is refused rather than followed or
    // replaced. The owner's write bit is tested explicitly because replacing a file by renaming
    // needs write access only to its folder. A missing file passes.
    if (::lstat(target.c_str(), &existing) == 0 && (!S_ISREG(existing.st_mode) || (existing.st_mode & S_IWUSR) == 0)) {
        log_ << L"Settings not saved: " << util::fromPath(file) << L" is not a writable file" << std::endl;
        return false;
    }
    std::error_code error;
    // A failure here is not reported by itself; without the folder the write below fails and logs
    // its reason.
    std::filesystem::create_directories(folder_, error);
    util::AtomicFileOptions options;
    options.mode = util::FileMode::OwnerOnly;
    options.sync = true;
    if (const int error = util::writeFileAtomically(target, ini.text(), options); error != 0) {
        log_ << L"Settings not saved: " << QString::fromLocal8Bit(std::strerror(error)).toStdWString() << L" ("
             << util::fromPath(file) << L")" << std::endl;
        return false;
    }
    return true;
}

// May be called repeatedly: the hint filter is made once and then only updated. Without an
// application object the filter is not installed, but the other values are still passed on.
void TApplicationSettings::apply()
{
    if (!hints_)
        hints_ = std::make_unique<HintFilter>();
    hints_->setEnabled(getShowHints());
    if (qApp != nullptr)
        hints_->install();
    schema::setCharLengthUnitDisplay(getDisplayOfCharLengthUnit());
    dbi::oracleDsnTranslation = getOracleDSNTranslation();
    dbi::oracleDefaultListenerPort = getOracleDfltLisenerPort();
    dbi::oracleUtf8CharsetIndex = getUTF8Encoding();
}

// Hints count as enabled until apply has created the filter.
bool TApplicationSettings::hintsEnabled() const
{
    return !hints_ || hints_->isEnabled();
}

bool TApplicationSettings::readComponentFlag(const std::wstring& component, const std::wstring& key, bool def) const
{
    return ini.readBool(component, key, def);
}

void TApplicationSettings::writeComponentFlag(const std::wstring& component, const std::wstring& key, bool value)
{
    ini.writeBool(component, key, value);
}

// The object name serves as the section, so renaming a component loses its stored flags, and
// components with the same name share them.
bool TApplicationSettings::readComponentFlag(const QObject& component, const std::wstring& key, bool def) const
{
    return readComponentFlag(component.objectName().toStdWString(), key, def);
}

void TApplicationSettings::writeComponentFlag(const QObject& component, const std::wstring& key, bool value)
{
    writeComponentFlag(component.objectName().toStdWString(), key, value);
}

// Only builds the path; the folder is not created here.
std::wstring TApplicationSettings::getCompareOptionsDir() const
{
    return QString::fromStdString((folder_ / "Compare Options").string()).toStdWString();
}

// This and the following link and mail getters return constants instead of ini values, so editing
// the settings file does not change them.
std::wstring TApplicationSettings::getHelpLink() const
{
    return ORVO_FAQ_PAGE;
}

std::wstring TApplicationSettings::getURLInfoAbout() const
{
    return ORVO_HOME_PAGE;
}

std::wstring TApplicationSettings::getURLUpdateInfo() const
{
    return ORVO_DOWNLOADS_PAGE;
}

std::wstring TApplicationSettings::getBugSearchLink() const
{
    return ORVO_BUG_SEARCH_PAGE;
}

std::wstring TApplicationSettings::getFAQLink() const
{
    return getHelpLink();
}

std::wstring TApplicationSettings::getDownloadsLink() const
{
    return getURLUpdateInfo();
}

std::wstring TApplicationSettings::getSupportEmail() const
{
    return ORVO_SUPPORT_EMAIL;
}

std::wstring TApplicationSettings::getFAQEmail() const
{
    return getSupportEmail();
}

std::wstring TApplicationSettings::getAdminEmail() const
{
    return ORVO_ADMIN_EMAIL;
}

// Passes on the two styles alone, so the schema options need not know the settings class.
schema::DdlOptions getDdlOptions(const TApplicationSettings& settings)
{
    return schema::DdlOptions(settings.getIdentifierStyle(), settings.getKeyWordStyle());
}

} // namespace orvo
