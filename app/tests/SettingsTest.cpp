// Reading, migrating, saving and applying the settings.
#include "SettingsFolder.h"

#include "app/HintFilter.h"
#include "app/TApplicationSettings.h"
#include "dbi/oracle/Oracle7Connection.h"
#include "schema/CharacterDataType.h"
#include "schema/OraVersion.h"

#include <QEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <linux/fs.h>
#include <sstream>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using orvo::TApplicationSettings;
using orvo::test::SettingsFolder;

// Runs TApplicationSettings against a scratch folder holding ORVO.ini. Many tests write an ini
// text first, open the settings over it, and then check the getters, the raw ini content, or the
// file after save(). Opening already migrates old content, so the stored Version and the version
// handed to open() decide what a test sees. Setters change the object in memory and save() brings
// the changes to disk, while apply() copies values into process-wide variables of the dbi and
// schema layers. Skipped or failed writes show up in the log stream that the fixture shares with
// the settings.
constexpr const wchar_t* kProgramVersion = L"1.0.45";

// Supplies the scratch folder and the log. Settings objects made in a test are local to it, so
// they are gone before the folder and the stream they were given.
class Settings : public testing::Test {
protected:
    // May be called again on the same folder, which is how a test rereads what an earlier object
    // saved. Migration has run by the time it returns.
    std::unique_ptr<TApplicationSettings> open(const std::wstring& version = kProgramVersion)
    {
        return std::make_unique<TApplicationSettings>(folder.path(), folder.programFolder(), version, log);
    }

    SettingsFolder folder;
    std::wostringstream log;
};

// Opening alone must not create the file, hence the check that it is absent before save() and
// readable after it.
TEST_F(Settings, withoutAFileEveryGetterGivesItsDefaultAndSaveWritesVersionAndWorkingFolder)
{
    auto settings = open();
    EXPECT_EQ(settings->getSNPFileExt(), L"snp");
    EXPECT_EQ(settings->getOracleDfltLisenerPort(), 1521);
    EXPECT_EQ(settings->getLogFileName(), L"orvo.log");
    EXPECT_EQ(settings->getDDLEditorCommand(), L"xdg-open");
    EXPECT_EQ(settings->getXSLTProcessorCommand(), L"xsltproc --nonet -o \"%OutFile%\" \"%Stylesheet%\" \"%InFile%\"");
    EXPECT_EQ(settings->getImagesDir(), L"/opt/orvo/Images/");
    EXPECT_EQ(settings->getDiffReportTextXSLArchive(), L"/opt/orvo/drtext.zip");
    EXPECT_EQ(settings->getOracleRegistryKey(), L"SOFTWARE\\ORACLE");
    EXPECT_EQ(settings->getCompareOptionsDir(), (folder.path() / "Compare Options").wstring());
    EXPECT_FALSE(std::filesystem::exists(folder.ini()));

    ASSERT_TRUE(settings->save());
    const std::string text = folder.read();
    // Looks for three consecutive lines, so it also fixes their order: the section, then Version,
    // then the working folder, which is the test process's current directory.
    EXPECT_NE(text.find("[ApplicationState]\nVersion=1.0.45\nLastWorkingDir=" +
                        std::filesystem::current_path().string() + "\n"),
              std::string::npos)
        << text;
    struct stat info {};
    ASSERT_EQ(::stat(folder.ini().c_str(), &info), 0);
    // The mask drops the file type bits and keeps the permissions: 0600 lets the owner read and
    // write and gives group and others nothing.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_TRUE(log.str().empty());
}

// One stored version and the migration steps expected to run for it. A true flag means that the
// step's effect must be visible, a false one that its keys must be untouched.
struct MigrationCase {
    const char* name;
    const char* stored;
    bool step1;
    bool step2;
    bool step3;
    bool step4;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter in
// messages. Without it the struct would be printed as raw bytes.
void PrintTo(const MigrationCase& test, std::ostream* out)
{
    *out << test.name;
}

// Combines the fixture with the parameter interface, so the test body can use open() and folder as
// well as GetParam().
class Migration : public Settings, public testing::WithParamInterface<MigrationCase> {};

TEST_P(Migration, runsTheStepsForTheStoredVersion)
{
    const MigrationCase& test = GetParam();
    // Plants one trace for each step: UTF8Encoding for step 1, CodeDiffsInOwnWindow for step 2,
    // PlacementTemplate and the whole CompareOptions section for step 3, WWWDiffReportXSLTFolder
    // for step 4.
    folder.write(std::string("[ApplicationState]\nVersion=") + test.stored +
                 "\n[OracleConfig]\nUTF8Encoding=3\n[DeltaView]\nCodeDiffsInOwnWindow=1\n"
                 "[DDLMethod]\nPlacementTemplate=p\n[CompareOptions]\nx=1\n"
                 "[DiffReporting]\nWWWDiffReportXSLTFolder=w\n");
    auto settings = open();
    const orvo::IniFile& ini = settings->ini;
    // Step 1 turns the stored 3 into 2. The fallback of -1 keeps a deleted key from passing for
    // either number.
    EXPECT_EQ(ini.readInteger(L"OracleConfig", L"UTF8Encoding", -1), test.step1 ? 2 : 3);
    EXPECT_EQ(ini.hasKey(L"DeltaView", L"CodeDiffsInOwnWindow"), !test.step2);
    EXPECT_EQ(ini.hasKey(L"DDLMethod", L"PlacementTemplate"), !test.step3);
    EXPECT_EQ(ini.hasSection(L"CompareOptions"), !test.step3);
    EXPECT_EQ(ini.hasKey(L"DiffReporting", L"WWWDiffReportXSLTFolder"), !test.step4);
    // The program's own version is reported whatever was stored, even for the newer 1.0.50 and for
    // an empty text.
    EXPECT_EQ(settings->getVersion(), kProgramVersion);
}

INSTANTIATE_TEST_SUITE_P(Settings, Migration,
                         testing::Values(MigrationCase{"packedAsThreeParts", "1.0.29.3", true, true, false, true},
                                         MigrationCase{"malformed", "abc", true, true, true, false},
                                         MigrationCase{"newerThanTheProgram", "1.0.50", false, false, false, false},
                                         MigrationCase{"empty", "", false, false, false, false},
                                         MigrationCase{"before36", "1.0.40", true, false, false, false},
                                         MigrationCase{"equal", "1.0.45", false, false, false, false}),
                         [](const testing::TestParamInfo<MigrationCase>& info) {
                             // The name becomes part of the test's name, so it has to be unique
                             // within the suite and made of letters and digits.
                             return std::string(info.param.name);
                         });

// The text holds CodeDiffsInOwnWindow, which step 2 would delete, so an unwanted migration would
// show as a difference.
TEST_F(Settings, equalVersionLeavesTheFileByteForByte)
{
    const std::string text =
        "[ApplicationState]\nVersion=1.0.45\nLastWorkingDir=/x\n[DeltaView]\nCodeDiffsInOwnWindow=1\n";
    folder.write(text);
    auto settings = open();
    EXPECT_EQ(settings->ini.text(), text);
}

TEST_F(Settings, utf8EncodingZeroIsDeletedSoItsDefaultApplies)
{
    // 1.0.40 is old enough for step 1. A stored 3 becomes 2 there, but a stored 0 loses its key,
    // and the getter then falls back to its default of 2.
    folder.write("[ApplicationState]\nVersion=1.0.40\n[OracleConfig]\nUTF8Encoding=0\n");
    auto settings = open();
    EXPECT_FALSE(settings->ini.hasKey(L"OracleConfig", L"UTF8Encoding"));
    EXPECT_EQ(settings->getUTF8Encoding(), 2);
}

// Values out of range go to a fixed replacement, not to the nearest bound. For UseBaseTables 7, 3
// and -1 all give 2. For CodeDiffsDisplayMethod 7 and 3 give 0, while -1 is let through unchanged.
TEST_F(Settings, twoGettersClampTheirValues)
{
    struct Case {
        const char* stored;
        int useBaseTables;
        int codeDiffs;
    };
    for (const Case& test : {Case{"7", 2, 0}, Case{"-1", 2, -1}, Case{"1", 1, 1}, Case{"2", 2, 2}, Case{"3", 2, 0}}) {
        // The same stored text goes into both keys, so one row of the table checks both getters.
        folder.write(std::string("[SchemaCapture]\nUseBaseTables=") + test.stored +
                     "\n[DeltaView]\nCodeDiffsDisplayMethod=" + test.stored + "\n");
        auto settings = open();
        EXPECT_EQ(settings->getUseBaseTables(), test.useBaseTables) << test.stored;
        EXPECT_EQ(settings->getCodeDiffsDisplayMethod(), test.codeDiffs) << test.stored;
    }
}

// The text of a value is what its getter gives, clamping and defaults included.
TEST_F(Settings, valueTextIsWhatTheGetterGives)
{
    folder.write("[SchemaCapture]\nUseBaseTables=7\n[Startup]\nSingleInstance=5\n");
    auto settings = open();
    using Id = TApplicationSettings::Id;
    EXPECT_EQ(settings->valueText(Id::UseBaseTables), L"2");
    // A flag is written in its normal form: the stored 5 counts as true and comes out as 1.
    EXPECT_EQ(settings->valueText(Id::SingleInstance), L"1");
    // This key is not in the file, so the text is that of the default.
    EXPECT_EQ(settings->valueText(Id::ExternalDiffViewerUseForSQL), L"1");
    EXPECT_EQ(settings->valueText(Id::ImagesDir), settings->getImagesDir());
}

// A key that is present without a value is not the same as a missing key. Some settings treat both
// alike and take the default, others accept the empty text as the user's value.
TEST_F(Settings, presentButEmptyKeysUseTheirDefaultOnlyWhereMarked)
{
    folder.write("[ApplicationState]\nLastWorkingDir=/work\nRenamesDir=\nImagesDir=\n[DDLMethod]\nOwnershipTemplate=\n"
                 "[FileTypes]\nSNPFileExt=\n[DiffReporting]\nDiffReportWWWImages=\nXSLTProcessorCommand=\n"
                 "DiffReportImagesSubfolder=\n[SchemaReport]\nStylesheetsDir=\n");
    auto settings = open();
    EXPECT_EQ(settings->getOwnershipTemplate(), L"&&%OWNER%_UID.");
    // The default here is itself another setting: an empty RenamesDir gives the LastWorkingDir
    // stored in the same file.
    EXPECT_EQ(settings->getRenamesDir(), L"/work");
    EXPECT_EQ(settings->getImagesDir(), L"/opt/orvo/Images/");
    EXPECT_EQ(settings->getStylesheetsDir(), L"/opt/orvo/Stylesheets/SchemaRpt/");
    // The project has no web site for the report images: their default is empty too.
    EXPECT_EQ(settings->getDiffReportWWWImages(), L"");
    EXPECT_FALSE(settings->getXSLTProcessorCommand().empty());
    // Here the empty value stands, although a missing key gives "snp".
    EXPECT_EQ(settings->getSNPFileExt(), L"");
    EXPECT_EQ(settings->getDiffReportImagesSubfolder(), L"");
}

TEST_F(Settings, multiLineOwnershipTemplateRoundTripsThroughTheFile)
{
    // In memory this is one backslash and one real line break. The file must keep it on one line,
    // so the backslash is doubled and the break becomes a backslash followed by n.
    const std::wstring value = L"&&%OWNER%\\_UID.\nsecond line";
    {
        auto settings = open();
        settings->setOwnershipTemplate(value);
        // This value is stored as it is, with its single backslash. Escaping therefore belongs to
        // the individual setting, and applying it to all would change how existing registry keys
        // are read.
        settings->setOracleRegistryKey(L"SOFTWARE\\ORACLE");
        ASSERT_TRUE(settings->save());
    }
    const std::string text = folder.read();
    EXPECT_NE(text.find("OwnershipTemplate=&&%OWNER%\\\\_UID.\\nsecond line\n"), std::string::npos) << text;
    EXPECT_NE(text.find("OracleRegistryKey=SOFTWARE\\ORACLE\n"), std::string::npos) << text;
    // A second object has to parse the file again, so the comparison covers both writing and
    // reading.
    auto reread = open();
    EXPECT_EQ(reread->getOwnershipTemplate(), value);
    EXPECT_EQ(reread->getOracleRegistryKey(), L"SOFTWARE\\ORACLE");
}

TEST_F(Settings, readOnlyFileIsNotWrittenAndTheSkipIsLogged)
{
    const std::string text = "; mine\n[GeneralPrefs]\nShowHints=1\n";
    folder.write(text);
    ::chmod(folder.ini().c_str(), 0444);
    auto settings = open();
    settings->setShowHints(false);
    EXPECT_FALSE(settings->save());
    EXPECT_EQ(folder.read(), text);
    const std::wstring logged = log.str();
    // Counting line ends proves that the skip is logged as exactly one line. The next check wants
    // the file named in it.
    EXPECT_EQ(std::count(logged.begin(), logged.end(), L'\n'), 1) << logged;
    EXPECT_NE(logged.find(L"ORVO.ini"), std::wstring::npos);
}

// Makes a folder refuse new entries while it lives: without write permission, or, for the
// superuser whom permissions do not stop, with the file system's immutable flag.
class ReadOnlyFolder {
public:
    // A failure is not thrown but leaves active_ false, so the caller must ask active() before
    // relying on the protection.
    explicit ReadOnlyFolder(const std::filesystem::path& folder) : folder_(folder)
    {
        if (::geteuid() != 0)
            active_ = ::chmod(folder_.c_str(), 0555) == 0;
        else
            active_ = setImmutable(true);
    }
    // Undoes only what the constructor managed to set. This has to happen before the scratch
    // folder is removed, because an immutable or unwritable folder would keep its entries.
    ~ReadOnlyFolder()
    {
        if (active_ && ::geteuid() != 0)
            ::chmod(folder_.c_str(), 0700);
        else if (active_)
            setImmutable(false);
    }
    bool active() const { return active_; }

private:
    // Reads the flags, changes the one bit and writes them back, so the folder's other flags
    // survive. Gives false when the folder cannot be opened or the file system refuses either
    // request.
    bool setImmutable(bool on) const
    {
        const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        // The short circuit matters: if the flags could not be read, writing would replace them
        // with a value built from zero.
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return done;
    }

    std::filesystem::path folder_;
    bool active_ = false;
};

TEST_F(Settings, failedWriteLeavesThePreviousFileIntact)
{
    const std::string text = "[GeneralPrefs]\nShowHints=1\n";
    folder.write(text);
    auto settings = open();
    settings->setShowHints(false);
    {
        // The inner scope limits the protection to the save. At its end the folder is writable
        // again, also when the test is skipped.
        const ReadOnlyFolder readOnly(folder.path());
        if (!readOnly.active())
            GTEST_SKIP() << "the folder cannot be made read-only here";
        EXPECT_FALSE(settings->save());
    }
    EXPECT_EQ(folder.read(), text);
    // One entry means that ORVO.ini is alone in the folder and the failed save left no temporary
    // file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
    EXPECT_NE(log.str().find(L"Settings not saved"), std::wstring::npos) << log.str().size();
}

TEST_F(Settings, saveCreatesAMissingFolder)
{
    // Two levels are missing, so creating just the last one would not be enough.
    const std::filesystem::path nested = folder.path() / "a" / "b";
    TApplicationSettings settings(nested, L"/p/", kProgramVersion, log);
    EXPECT_TRUE(settings.save());
    EXPECT_TRUE(std::filesystem::is_regular_file(nested / "ORVO.ini"));
}

TEST_F(Settings, applySetsTheGlobalsOfTheLayersBelow)
{
    // Without a Version key no migration runs, so the stored UTF8Encoding of 0 survives and
    // reaches the dbi layer. With Version=1.0.40 it would have been deleted.
    folder.write("[GeneralPrefs]\nShowHints=0\n[DatabaseBrowser]\nDisplayOfCharLengthUnit=3\n"
                 "[OracleConfig]\nOracleDSNTranslation=0\nOracleDfltLisenerPort=1600\nUTF8Encoding=0\n");
    auto settings = open();
    settings->apply();
    EXPECT_FALSE(dbi::oracleDsnTranslation);
    EXPECT_EQ(dbi::oracleDefaultListenerPort, 1600);
    EXPECT_EQ(dbi::oracleUtf8CharsetIndex, 0);
    EXPECT_EQ(orvo::schema::CharacterDataType::getLengthUnitDisplayMode(), 3);
    ASSERT_NE(settings->hintFilter(), nullptr);
    QWidget widget;
    QEvent toolTip(QEvent::ToolTip);
    // The filter is called directly instead of being installed. In Qt a true result stops the
    // event, so the tool tip is not shown while ShowHints is 0.
    EXPECT_TRUE(settings->hintFilter()->eventFilter(&widget, &toolTip));

    settings->setShowHints(true);
    settings->setDisplayOfCharLengthUnit(1);
    settings->setOracleDSNTranslation(true);
    settings->setOracleDfltLisenerPort(1521);
    settings->setUTF8Encoding(2);
    // The second round proves that apply() can be repeated and replaces earlier values. The
    // globals outlive this test, so later tests in the same process start from what is set here.
    settings->apply();
    EXPECT_TRUE(dbi::oracleDsnTranslation);
    EXPECT_EQ(dbi::oracleDefaultListenerPort, 1521);
    EXPECT_EQ(dbi::oracleUtf8CharsetIndex, 2);
    EXPECT_EQ(orvo::schema::CharacterDataType::getLengthUnitDisplayMode(), 1);
    EXPECT_FALSE(settings->hintFilter()->eventFilter(&widget, &toolTip));
}

TEST_F(Settings, codePagesStartWithDefaultAndAreNamedByTheShowCodePageIdRule)
{
    auto settings = open();
    std::vector<std::pair<std::wstring, unsigned>> list;
    EXPECT_EQ(settings->listCodePages(list), 0);
    ASSERT_FALSE(list.empty());
    // DEFAULT shares the number 65001 with the UTF-8 entry checked below, so a number does not
    // identify a single entry of the list.
    EXPECT_EQ(list.front(), std::make_pair(std::wstring(L"DEFAULT"), 65001u));
    EXPECT_NE(std::find(list.begin(), list.end(), std::make_pair(std::wstring(L"ANSI - Latin I"), 1252u)), list.end());
    EXPECT_NE(std::find(list.begin(), list.end(), std::make_pair(std::wstring(L"UTF-8"), 65001u)), list.end());
    // A number without a known name is given back as its digits.
    EXPECT_EQ(settings->getCodePageName(12345), L"12345");

    settings->setShowCodePageID(true);
    settings->listCodePages(list);
    // With the option on the number comes first, followed by two spaces and the name in
    // parentheses.
    EXPECT_NE(std::find(list.begin(), list.end(), std::make_pair(std::wstring(L"1252  (ANSI - Latin I)"), 1252u)),
              list.end());
    EXPECT_EQ(settings->getCodePageName(866), L"866  (OEM - Russian)");
}

TEST_F(Settings, ddlOptionsFollowTheTwoStyles)
{
    folder.write("[DDLStyle]\nIdentifierStyle=3\nKeyWordStyle=2\n");
    auto settings = open();
    const orvo::schema::DdlOptions options = orvo::getDdlOptions(*settings);
    EXPECT_EQ(options.identifierStyle, 3);
    EXPECT_EQ(options.keywordStyle, 2);
    // The defaults need a folder of their own, because the fixture's folder already holds a file
    // with both styles.
    SettingsFolder empty;
    const TApplicationSettings defaults(empty.path(), empty.programFolder(), kProgramVersion, log);
    EXPECT_EQ(orvo::getDdlOptions(defaults).identifierStyle, 1);
    EXPECT_EQ(orvo::getDdlOptions(defaults).keywordStyle, 0);
}

TEST_F(Settings, useBaseTablesVersionIsStoredAsItsText)
{
    auto settings = open();
    EXPECT_TRUE(settings->getUseBaseTablesVersion().isEmpty());
    settings->setUseBaseTablesVersion(orvo::schema::OraVersion(L"9.2.0.1"));
    // The raw ini value is checked first, then the getter, which has to parse that text again to
    // find the major version 9.
    EXPECT_EQ(settings->ini.readString(L"SchemaCapture", L"UseBaseTablesVersion", L""), L"9.2.0.1");
    EXPECT_EQ(settings->getUseBaseTablesVersion().getMajor(), 9);
}

TEST_F(Settings, componentFlagsLiveInTheComponentsSection)
{
    auto settings = open();
    // The last argument is the answer for a key that does not exist yet. Once false has been
    // written, the same call gives false although it still passes true.
    EXPECT_TRUE(settings->readComponentFlag(L"ConnectForm", L"HistoryVisible", true));
    settings->writeComponentFlag(L"ConnectForm", L"HistoryVisible", false);
    EXPECT_EQ(settings->ini.readString(L"ConnectForm", L"HistoryVisible", L""), L"0");
    EXPECT_FALSE(settings->readComponentFlag(L"ConnectForm", L"HistoryVisible", true));
    QWidget form;
    form.setObjectName(QStringLiteral("ConnectForm"));
    // For a widget the section is its object name, so this reads what was written above under the
    // plain text name.
    EXPECT_FALSE(settings->readComponentFlag(form, L"HistoryVisible", true));
    settings->writeComponentFlag(form, L"HistoryVisible", true);
    // The section is asked for in lower case, so the lookup must ignore case in section names.
    EXPECT_EQ(settings->ini.readString(L"connectform", L"HistoryVisible", L""), L"1");
}

TEST_F(Settings, settingsFolderIsTheProgramFolderOnlyWhenItHoldsAWritableFile)
{
    const std::filesystem::path program = folder.path() / "program";
    const std::filesystem::path config = folder.path() / "config";
    std::filesystem::create_directories(program);
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    // Copied because the pointer refers to the environment, which setenv may change. Afterwards
    // the pointer serves just to tell an unset variable from an empty one when restoring it.
    const std::string previous = saved != nullptr ? saved : "";
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    // The program folder exists but holds no ORVO.ini, so the user's configuration folder is
    // chosen and created, open to its owner alone.
    EXPECT_EQ(orvo::findSettingsFolder(program), config / "orvo");
    struct stat info {};
    ASSERT_EQ(::stat((config / "orvo").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // The temporary stream closes at the end of the statement. An empty file is enough to win over
    // the configuration folder, which exists by now.
    std::ofstream(program / "ORVO.ini") << "";
    EXPECT_EQ(orvo::findSettingsFolder(program), program);
    if (saved != nullptr)
        ::setenv("XDG_CONFIG_HOME", previous.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

} // namespace
