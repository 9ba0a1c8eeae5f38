// The compare wizard's options and renames files: the dialogs, writing, reading and its messages, the renames grids,
// and the wizard's buttons, default file and renames page over them.
#include "CompareUiFixture.h"

#include "app/TApplicationSettings.h"
#include "compare_ui/CompareOptionsPageWidget.h"
#include "compare_ui/CompareWizardFiles.h"
#include "compare_ui/ObjectRenamesPage.h"
#include "compare_ui/OptionBoxModel.h"
#include "compare_ui/TCompareWizard.h"
#include "delta/CompareOptions.h"
#include "delta/CompareOptionsFile.h"
#include "delta/SchemaObjectRenames.h"
#include "delta/SchemaObjectRenamesFile.h"
#include "schema/Database.h"
#include "testsupport/FakeFileDialogService.h"
#include "testsupport/ModelBuilder.h"
#include "testsupport/Screenshot.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestData.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPushButton>
#include <QStackedWidget>
#include <QString>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace orvo::test {
namespace {

namespace fs = std::filesystem;
using testsupport::TempFolder;
using testsupport::testDataPath;

// Goes through QString, which takes the path's bytes as UTF-8, so the result does not depend on
// the locale.
std::wstring wide(const fs::path& path)
{
    return QString::fromStdString(path.string()).toStdWString();
}

// Binary, so that a byte order mark and carriage returns arrive as they are on disk. A file that
// cannot be opened gives an empty string.
std::string readBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream is a temporary, closed at the end of the statement, so the bytes are in the file when
// this returns. A file already there is replaced.
void writeBytes(const fs::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary) << bytes;
}

/// The document as the writer puts it, to compare two sets of options.
std::wstring optionsText(const delta::CompareOptions& options)
{
    // Comparing the written text covers whatever the writer puts out, without a list of getters
    // here.
    std::wostringstream out;
    options.saveToFile(out, 2, nullptr);
    return out.str();
}

/// A set of options unlike the page's defaults.
delta::CompareOptions someOptions()
{
    // Directories are the handiest sign in the wizard tests: they are off on a page that has
    // loaded no file and on here, so the page shows whether a file with these options was read.
    delta::CompareOptions options;
    options.setTableInclude(true);
    options.setColumnDefaultValue(true);
    options.setDirectoryInclude(true);
    options.setSequenceInclude(true);
    options.setSequenceName(true);
    return options;
}

sql::QualifiedName qualified(const wchar_t* schema, const wchar_t* name)
{
    return sql::QualifiedName(sql::Identifier(schema), sql::Identifier(name));
}

// Without widgets.

class CompareWizardFilesTest : public testing::Test {
protected:
    // The members are built before this body runs, so the settings object exists before its folder
    // is created here. The "mine" folder is for files a user would choose, "renames" is the folder
    // the settings name for renames.
    CompareWizardFilesTest()
    {
        fs::create_directories(settingsFolder);
        fs::create_directories(temp / "mine");
        fs::create_directories(temp / "renames");
        // Given with its trailing slash, the form in which the dialog tests expect the renames
        // folder back.
        settings.setRenamesDir(wide(temp / "renames") + L"/");
    }

    // No trailing slash, unlike the folders taken from a remembered file name, which keep theirs.
    std::wstring optionsFolder() const { return wide(settingsFolder / "Compare Options"); }

    // The order of these members matters: the settings folder is derived from temp, the settings
    // take that folder and the log, and files takes the settings.
    TempFolder temp{"wizard-files"};
    fs::path settingsFolder = temp / "settings";
    std::wostringstream log;
    TApplicationSettings settings{settingsFolder, L"/opt/orvo/", L"1.0", log};
    CompareWizardFiles files{settings};
};

// What the wizard remembers of an earlier file when the dialog is prepared.
enum class Remembered { Nothing, InExistingFolder, InDeletedFolder, WithoutFolder };
// The folder in which the dialog is expected to open.
enum class Start { OptionsFolder, RememberedFolder, RenamesFolder };

// One dialog with one remembered state, and the folder and file name it should start with. The
// extension is xml unless a case sets another.
struct DialogCase {
    const char* name;
    CompareWizardDialog dialog;
    Remembered remembered;
    Start start;
    const wchar_t* fileName;
    const wchar_t* ext = L"xml";
};

class CompareWizardFilesDialog : public CompareWizardFilesTest, public testing::WithParamInterface<DialogCase> {};

// Builds the remembered name for the case, asks for the dialog's request and checks its folder,
// file name, filter and suffix. No dialog is shown here; PrepareDialog only returns the request.
TEST_P(CompareWizardFilesDialog, startsAtTheRememberedFileOrFallsBack)
{
    const DialogCase& c = GetParam();
    const std::wstring ext = c.ext;
    settings.setXMLFileExt(ext);
    std::wstring remembered;
    switch (c.remembered) {
    case Remembered::Nothing:
        break;
    case Remembered::InExistingFolder:
        // The file itself is not created: an existing folder is enough for the name to be used
        // again.
        remembered = wide(temp / "mine" / "last.xml");
        break;
    case Remembered::InDeletedFolder:
        // Made and removed again, so the name has a full folder part but its folder is gone when
        // PrepareDialog looks.
        fs::create_directories(temp / "gone");
        remembered = wide(temp / "gone" / "last.xml");
        fs::remove(temp / "gone");
        break;
    case Remembered::WithoutFolder:
        // Without a slash there is no folder part to open, so this falls back just as an empty
        // name does.
        remembered = L"last.xml";
        break;
    }
    const FileDialogRequest request = files.PrepareDialog(c.dialog, remembered);
    // The expected folders differ in form as well as in place: the options folder comes without a
    // slash at the end, the other two with one.
    switch (c.start) {
    case Start::OptionsFolder:
        EXPECT_EQ(request.folder, optionsFolder());
        break;
    case Start::RememberedFolder:
        EXPECT_EQ(request.folder, wide(temp / "mine") + L"/");
        break;
    case Start::RenamesFolder:
        EXPECT_EQ(request.folder, wide(temp / "renames") + L"/");
        break;
    }
    EXPECT_EQ(request.fileName, c.fileName);
    // The extension appears twice in the first filter: with cmp it reads "XML files
    // (*.cmp)|*.cmp|All files|*.*".
    EXPECT_EQ(request.filter, L"XML files (*." + ext + L")|*." + ext + L"|All files|*.*");
    EXPECT_EQ(request.defaultSuffix, ext);
    EXPECT_FALSE(request.mayChangeDirectory);
}

// The fallback depends on the dialog. Both options dialogs go to the options folder and offer
// DEFAULT with the set extension. Saving renames offers untitled.xml in the renames folder, while
// loading renames offers no name there. When the remembered folder is gone the remembered file
// name is dropped with it, so last.xml is not offered in a folder it did not come from.
INSTANTIATE_TEST_SUITE_P(Cases, CompareWizardFilesDialog,
                         testing::Values(DialogCase{"SaveOptionsNothingRemembered", CompareWizardDialog::SaveOptions,
                                                    Remembered::Nothing, Start::OptionsFolder, L"DEFAULT.xml"},
                                         DialogCase{"ReloadOptionsNothingRemembered",
                                                    CompareWizardDialog::ReloadOptions, Remembered::Nothing,
                                                    Start::OptionsFolder, L"DEFAULT.xml"},
                                         DialogCase{"SaveOptionsRemembered", CompareWizardDialog::SaveOptions,
                                                    Remembered::InExistingFolder, Start::RememberedFolder, L"last.xml"},
                                         DialogCase{"ReloadOptionsRemembered", CompareWizardDialog::ReloadOptions,
                                                    Remembered::InExistingFolder, Start::RememberedFolder, L"last.xml"},
                                         DialogCase{"ReloadOptionsFolderDeleted", CompareWizardDialog::ReloadOptions,
                                                    Remembered::InDeletedFolder, Start::OptionsFolder, L"DEFAULT.xml"},
                                         DialogCase{"SaveOptionsNameWithoutFolder", CompareWizardDialog::SaveOptions,
                                                    Remembered::WithoutFolder, Start::OptionsFolder, L"DEFAULT.xml"},
                                         DialogCase{"SaveOptionsOtherExtension", CompareWizardDialog::SaveOptions,
                                                    Remembered::Nothing, Start::OptionsFolder, L"DEFAULT.cmp", L"cmp"},
                                         DialogCase{"SaveRenamesNothingRemembered", CompareWizardDialog::SaveRenames,
                                                    Remembered::Nothing, Start::RenamesFolder, L"untitled.xml"},
                                         DialogCase{"SaveRenamesFolderDeleted", CompareWizardDialog::SaveRenames,
                                                    Remembered::InDeletedFolder, Start::RenamesFolder, L"untitled.xml"},
                                         DialogCase{"SaveRenamesRemembered", CompareWizardDialog::SaveRenames,
                                                    Remembered::InExistingFolder, Start::RememberedFolder, L"last.xml"},
                                         DialogCase{"LoadRenamesNothingRemembered", CompareWizardDialog::LoadRenames,
                                                    Remembered::Nothing, Start::RenamesFolder, L""},
                                         DialogCase{"LoadRenamesFolderDeleted", CompareWizardDialog::LoadRenames,
                                                    Remembered::InDeletedFolder, Start::RenamesFolder, L""},
                                         DialogCase{"LoadRenamesRemembered", CompareWizardDialog::LoadRenames,
                                                    Remembered::InExistingFolder, Start::RememberedFolder, L"last.xml"},
                                         DialogCase{"LoadRenamesOtherExtension", CompareWizardDialog::LoadRenames,
                                                    Remembered::Nothing, Start::RenamesFolder, L"", L"cmp"}),
                         [](const testing::TestParamInfo<DialogCase>& info) { return std::string(info.param.name); });

TEST_F(CompareWizardFilesTest, theDefaultFileIsInTheCompareOptionsFolder)
{
    EXPECT_EQ(settings.getCompareOptionsDir(), optionsFolder());
    EXPECT_EQ(files.DefaultOptionsFile(), optionsFolder() + L"/DEFAULT.xml");
    settings.setXMLFileExt(L"cmp");
    EXPECT_EQ(files.DefaultOptionsFile(), optionsFolder() + L"/DEFAULT.cmp");
    // The folder part runs up to and including the last slash: "/a/b/c.xml" gives "/a/b/", a file
    // in the root gives "/", and a bare name gives an empty string.
    EXPECT_EQ(fileFolderPart(L"/a/b/c.xml"), L"/a/b/");
    EXPECT_EQ(fileFolderPart(L"/c.xml"), L"/");
    EXPECT_EQ(fileFolderPart(L"c.xml"), L"");
}

// The two settings that shape a written file: a byte order mark in front and CR LF line ends.
struct EncodingCase {
    const char* name;
    bool byteOrderMark;
    bool crLf;
};

class CompareWizardFilesEncoding : public CompareWizardFilesTest, public testing::WithParamInterface<EncodingCase> {};

// Saves options and renames with the same settings, checks the raw bytes of both files, then loads
// both to show that neither the mark nor the line ends get in the reader's way.
TEST_P(CompareWizardFilesEncoding, savedFilesFollowTheSettingsAndLoadBack)
{
    settings.setAddBOMtoConfigFiles(GetParam().byteOrderMark);
    settings.setNLTranslationForConfigFiles(GetParam().crLf);
    delta::SchemaObjectRenames renames;
    renames.addTableRename(qualified(L"SCOTT", L"EMP"), qualified(L"SCOTT", L"EMPLOYEES"));
    const delta::CompareOptions options = someOptions();
    const fs::path optionsFile = temp / "mine" / "options.xml";
    const fs::path renamesFile = temp / "mine" / "renames.xml";
    // An empty optional means success. These are assertions because the byte checks below need
    // both files to be there.
    ASSERT_EQ(files.SaveOptionsFile(wide(optionsFile), options), std::nullopt);
    ASSERT_EQ(files.SaveRenamesFile(wide(renamesFile), renames), std::nullopt);

    for (const fs::path& file : {optionsFile, renamesFile}) {
        const std::string bytes = readBytes(file);
        SCOPED_TRACE(file.filename().string());
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the file begins with the mark directly followed by the XML declaration. The next check
        // asks the same without the mark; exactly one of the two must hold.
        EXPECT_EQ(bytes.rfind("\xEF\xBB\xBF<?xml ", 0) == 0, GetParam().byteOrderMark);
        EXPECT_EQ(bytes.rfind("<?xml ", 0) == 0, !GetParam().byteOrderMark);
        // Makes sure there are line ends to look at; a document on a single line would pass the
        // loop below untested.
        EXPECT_GT(std::count(bytes.begin(), bytes.end(), '\n'), 2);
        const auto crs = std::count(bytes.begin(), bytes.end(), '\r');
        // With CR LF there must be as many carriage returns as newlines. Together with the loop,
        // which wants one before each newline, this rules out a stray or doubled carriage return.
        EXPECT_EQ(crs, GetParam().crLf ? std::count(bytes.begin(), bytes.end(), '\n') : 0);
        // Goes from newline to newline. The test for at > 0 keeps a newline in the first byte from
        // reading before the string.
        for (std::size_t at = bytes.find('\n'); at != std::string::npos; at = bytes.find('\n', at + 1)) {
            EXPECT_EQ(at > 0 && bytes[at - 1] == '\r', GetParam().crLf) << at;
        }
        // Holds for both kinds of line end, as the newline is the last character of either.
        EXPECT_NE(bytes.find("\n  <"), std::string::npos) << "indented by two";
    }

    CompareWizardLoad<delta::CompareOptions> loadedOptions = files.LoadOptionsFile(wide(optionsFile));
    ASSERT_NE(loadedOptions.object, nullptr);
    EXPECT_EQ(loadedOptions.failure, std::nullopt);
    EXPECT_EQ(optionsText(*loadedOptions.object), optionsText(options));
    CompareWizardLoad<delta::SchemaObjectRenames> loadedRenames = files.LoadRenamesFile(wide(renamesFile));
    ASSERT_NE(loadedRenames.object, nullptr);
    EXPECT_EQ(loadedRenames.failure, std::nullopt);
    // The lookup goes from the new name to the old one: asking for EMPLOYEES gives EMP.
    EXPECT_EQ(loadedRenames.object->getRenamedTable(qualified(L"SCOTT", L"EMPLOYEES"), nullptr),
              qualified(L"SCOTT", L"EMP"));
}

// The case with CR LF but no mark shows that the two settings act independently of each other.
INSTANTIATE_TEST_SUITE_P(Cases, CompareWizardFilesEncoding,
                         testing::Values(EncodingCase{"ByteOrderMarkAndCrLf", true, true},
                                         EncodingCase{"Neither", false, false}, EncodingCase{"CrLfOnly", false, true}),
                         [](const testing::TestParamInfo<EncodingCase>& info) { return std::string(info.param.name); });

enum class Kind { Options, Renames };

// A file that must not load, and the message and help number that must come back instead.
struct ReadFailureCase {
    const char* name;
    Kind kind;
    /// A file of the data folder; null for a file that does not exist, "" for an empty one.
    const char* file;
    /// The message of the XML layer; "%P" stands for the file's name.
    const wchar_t* message;
    /// 0 for a message without a position.
    int line;
    // Used only when the line is above 0.
    int column;
    // The help number that must come with the message.
    int helpContext;
};

class CompareWizardFilesReadFailure : public CompareWizardFilesTest,
                                      public testing::WithParamInterface<ReadFailureCase> {};

TEST_P(CompareWizardFilesReadFailure, givesTheMessageWithTheNameAndItsHelp)
{
    const ReadFailureCase& c = GetParam();
    fs::path file;
    // Null has to be tested before the first character is read. The missing file is only named,
    // the empty one is really written, and the others come from the test data.
    if (c.file == nullptr) {
        file = temp / "mine" / "missing.xml";
    } else if (*c.file == '\0') {
        file = temp / "mine" / "empty.xml";
        writeBytes(file, "");
    } else {
        file = testDataPath(std::string("wizard-files/") + c.file);
    }
    const std::wstring name = wide(file);
    std::wstring message = c.message;
    // Replaces the first "%P" only; a message without one stays as it is.
    if (const std::size_t at = message.find(L"%P"); at != std::wstring::npos)
        message.replace(at, 2, name);
    std::wstring expected = L"Error processing XML: " + message + L"\n[ detected reading \"" + name + L"\"";
    // Failures without a place in the document, such as a missing file, end right after the quoted
    // name.
    if (c.line > 0)
        expected += L", line " + std::to_wstring(c.line) + L", column " + std::to_wstring(c.column);
    expected += L" ]";

    // The two loads return different types, so the failure is copied out of each branch to be
    // checked once below. In both, a failure must leave the object null.
    std::optional<CompareWizardMessage> failure;
    if (c.kind == Kind::Options) {
        CompareWizardLoad<delta::CompareOptions> loaded = files.LoadOptionsFile(name);
        EXPECT_EQ(loaded.object, nullptr);
        failure = loaded.failure;
    } else {
        CompareWizardLoad<delta::SchemaObjectRenames> loaded = files.LoadRenamesFile(name);
        EXPECT_EQ(loaded.object, nullptr);
        failure = loaded.failure;
    }
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->text, expected);
    EXPECT_EQ(failure->helpContext.number(), c.helpContext);
}

// The advice in these messages follows from the versions: a document older than the current
// version is to be given up, a later one needs a later program. Options and renames have current
// versions of their own, 2.3 and 2.0, and word the older case differently.
constexpr const wchar_t* kOlderOptions =
    L"This document was written using a DTD version (1.0) which is incompatible with the current version (2.3).  "
    L"You will need to not use or preferably delete this document.";
constexpr const wchar_t* kLaterOptions =
    L"This document was written using a DTD version (3.0) which is incompatible with the current version (2.3).  "
    L"You will need to install a later version of ORVO.";
constexpr const wchar_t* kOlderRenames =
    L"This document was written using a DTD version (1.0) which is incompatible with the current version (2.0).  "
    L"You should not use [or preferably delete] this document.";
// Version 2.1 against 2.0: a later minor number is already enough for the document to be refused.
constexpr const wchar_t* kLaterRenames =
    L"This document was written using a DTD version (2.1) which is incompatible with the current version (2.0).  "
    L"You will need to install a later version of ORVO.";

// The help number tells the kinds of failure apart. Bad content gives 814 for options and 820 for
// renames, an older version 816 or 822, a later one 817 or 823. A file that is missing or empty
// gives 803. The element is checked before the version: options-later.xml read as renames fails as
// a wrong element with 820, not as a later version.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompareWizardFilesReadFailure,
    testing::Values(
        ReadFailureCase{"RenamesFileAsOptions", Kind::Options, "renames-mixed.xml",
                        L"element \"renames\" is not valid within element \"<DOCUMENT>\"", 3, 1, 814},
        ReadFailureCase{"MalformedOptions", Kind::Options, "malformed.xml", L"not well-formed (invalid token)", 5, 1,
                        814},
        ReadFailureCase{"OlderOptions", Kind::Options, "options-older.xml", kOlderOptions, 3, 1, 816},
        ReadFailureCase{"LaterOptions", Kind::Options, "options-later.xml", kLaterOptions, 3, 1, 817},
        ReadFailureCase{"MissingOptions", Kind::Options, nullptr,
                        L"cannot read compare options file \"%P\": No such file or directory", 0, 0, 803},
        ReadFailureCase{"EmptyOptions", Kind::Options, "", L"input file is empty or unreadable", 0, 0, 803},
        ReadFailureCase{"OptionsFileAsRenames", Kind::Renames, "options-later.xml",
                        L"element \"compare-options\" is not valid within element \"<DOCUMENT>\"", 3, 1, 820},
        ReadFailureCase{"MalformedRenames", Kind::Renames, "renames-malformed.xml", L"not well-formed (invalid token)",
                        5, 1, 820},
        ReadFailureCase{"BadNameInRenames", Kind::Renames, "renames-bad-name.xml",
                        L"Element \"object\" has an invalid name for attribute \"name\": a name may not hold a double "
                        L"quote or a control character",
                        5, 5, 820},
        ReadFailureCase{"OlderRenames", Kind::Renames, "renames-older.xml", kOlderRenames, 3, 1, 822},
        ReadFailureCase{"LaterRenames", Kind::Renames, "renames-later.xml", kLaterRenames, 3, 1, 823},
        ReadFailureCase{"MissingRenames", Kind::Renames, nullptr,
                        L"cannot read renames file \"%P\": No such file or directory", 0, 0, 803}),
    [](const testing::TestParamInfo<ReadFailureCase>& info) { return std::string(info.param.name); });

// Both savers must report a target they cannot open with the same text and the same help number.
TEST_F(CompareWizardFilesTest, aFileThatCannotBeCreatedNamesItself)
{
    // A plain file stands where the path needs a folder, so opening the target fails with "Not a
    // directory" whatever rights the user running the test has.
    writeBytes(temp / "plain", "a file, not a folder");
    const std::wstring target = wide(temp / "plain" / "options.xml");
    const std::optional<CompareWizardMessage> options = files.SaveOptionsFile(target, someOptions());
    ASSERT_TRUE(options.has_value());
    const std::wstring expected = L"Error creating XML file \"" + target + L"\":\nUnable to open file \"" + target +
                                  L"\" for output: Not a directory";
    EXPECT_EQ(options->text, expected);
    EXPECT_EQ(options->helpContext.number(), 521);
    const std::optional<CompareWizardMessage> renames = files.SaveRenamesFile(target, delta::SchemaObjectRenames());
    ASSERT_TRUE(renames.has_value());
    EXPECT_EQ(renames->text, expected);
    EXPECT_EQ(renames->helpContext.number(), 521);
}

// The failure comes from the content and not from the target, which can be written. The save must
// then leave the folder as it was: the previous file with its bytes, and nothing beside it.
TEST_F(CompareWizardFilesTest, aNameUtf8CannotHoldFailsTheSaveAndKeepsThePreviousFile)
{
    const fs::path target = temp / "mine" / "renames.xml";
    writeBytes(target, "previous");
    delta::SchemaObjectRenames renames;
    // A surrogate on its own is no character and has no UTF-8 form, so the new name cannot be
    // encoded.
    renames.addTableRename(qualified(L"SCOTT", L"EMP"), qualified(L"SCOTT", L"EMP\xD800"));
    const std::optional<CompareWizardMessage> failure = files.SaveRenamesFile(wide(target), renames);
    ASSERT_TRUE(failure.has_value());
    EXPECT_THAT(failure->text, testing::StartsWith(L"Error creating XML file \"" + wide(target) + L"\":\n"));
    // The fixed part of the text has 28 characters besides the name, 25 before it and 3 after it,
    // so this asks for a reason of at least three characters.
    EXPECT_GT(failure->text.size(), wide(target).size() + 30) << "with the reason";
    // Not the 521 of a file that cannot be opened.
    EXPECT_EQ(failure->helpContext.number(), 501);
    EXPECT_EQ(readBytes(target), "previous");
    // Counts the entries of the folder; a default directory_iterator is the end of the range.
    EXPECT_EQ(std::distance(fs::directory_iterator(temp / "mine"), fs::directory_iterator()), 1)
        << "no temporary file left";
}

// Checks the grids without widgets. Row 0 of each grid holds the headings and the renames follow
// from row 1.
TEST_F(CompareWizardFilesTest, renameGridsListSequencesBeforeTablesThenTheColumns)
{
    CompareWizardLoad<delta::SchemaObjectRenames> loaded =
        files.LoadRenamesFile(wide(testDataPath("wizard-files/renames-mixed.xml")));
    ASSERT_NE(loaded.object, nullptr);
    // FillRenameGrids works on grids that have been reset, so the headings are already there.
    RenameGrids grids = CompareWizardFiles::ResetRenameGrids();
    // The file has both object and column renames; the objects decide which tab is to be shown.
    EXPECT_EQ(CompareWizardFiles::FillRenameGrids(*loaded.object, grids), RenamesTab::RenamedObjects);
    using Objects = std::vector<std::array<std::wstring, 5>>;
    // The type comes before the name in the order: EMP_SEQ stands above ACCOUNT, although ACCOUNT
    // comes first by name. The two tables follow in the order of their old names.
    EXPECT_EQ(grids.objects, (Objects{{L"Object Type", L"From Schema", L"From Name", L"To Schema", L"To Name"},
                                      {L"SEQUENCE", L"SCOTT", L"EMP_SEQ", L"SCOTT", L"ZZ_EMP_SEQ"},
                                      {L"TABLE", L"SCOTT", L"ACCOUNT", L"SALES", L"ACCOUNTS"},
                                      {L"TABLE", L"SCOTT", L"EMP", L"SCOTT", L"EMPLOYEES"}}));
    using Columns = std::vector<std::array<std::wstring, 4>>;
    // The table is given by its new name, EMPLOYEES, though the file renames it from EMP.
    EXPECT_EQ(grids.columns,
              (Columns{{L"Schema", L"Table Name", L"From", L"To"}, {L"SCOTT", L"EMPLOYEES", L"ENAME", L"EMP_NAME"}}));
}

// Which kinds of rename are present, and the tab that must be chosen for them.
struct TabCase {
    const char* name;
    bool objects;
    bool columns;
    RenamesTab tab;
};

class CompareWizardFilesTab : public testing::TestWithParam<TabCase> {};

// Adds at most one rename of each kind, so each grid has exactly its headings and one more row,
// which is blank when there is nothing to list.
TEST_P(CompareWizardFilesTab, columnsShowOnlyWithoutObjectRenames)
{
    delta::SchemaObjectRenames renames;
    if (GetParam().objects)
        renames.addSequenceRename(qualified(L"S", L"OLD_SEQ"), qualified(L"S", L"NEW_SEQ"));
    if (GetParam().columns)
        renames.addColumnRename(qualified(L"S", L"T"), sql::Identifier(L"A_OLD"), sql::Identifier(L"A_NEW"));
    RenameGrids grids = CompareWizardFiles::ResetRenameGrids();
    EXPECT_EQ(CompareWizardFiles::FillRenameGrids(renames, grids), GetParam().tab);
    // Never fewer than the header and one row.
    ASSERT_EQ(grids.objects.size(), 2u);
    ASSERT_EQ(grids.columns.size(), 2u);
    // Cell 0 of an object row is its type and cell 3 of a column row the new name. Both must be
    // empty, yet present, when that kind has no rename.
    EXPECT_EQ(grids.objects[1][0], GetParam().objects ? L"SEQUENCE" : L"");
    EXPECT_EQ(grids.columns[1][3], GetParam().columns ? L"A_NEW" : L"");
}

// All four combinations. Columns are chosen only when they are the sole renames; with none at all
// the objects tab stays.
INSTANTIATE_TEST_SUITE_P(Cases, CompareWizardFilesTab,
                         testing::Values(TabCase{"None", false, false, RenamesTab::RenamedObjects},
                                         TabCase{"ObjectsOnly", true, false, RenamesTab::RenamedObjects},
                                         TabCase{"ColumnsOnly", false, true, RenamesTab::RenamedColumns},
                                         TabCase{"Both", true, true, RenamesTab::RenamedObjects}),
                         [](const testing::TestParamInfo<TabCase>& info) { return std::string(info.param.name); });

// The wizard.

std::unique_ptr<schema::Database> scottModel()
{
    // Each call builds a new model, since giveModel takes ownership and the two browsers need one
    // each.
    testsupport::ModelBuilder builder;
    builder.database().setServerType(L"ORACLE");
    builder.database().setServerVersion(L"9.2.0.8");
    builder.schema(sql::Identifier(L"SCOTT"));
    builder.table(sql::Identifier(L"SCOTT"), sql::Identifier(L"EMP"), {L"EMPNO"});
    return builder.release();
}

// The wizard within a whole main window. The tests queue the answers of the file and message
// fakes, click the page's buttons, then look at the page, the remembered names and the files
// written.
class CompareWizardFilesUi : public CompareUiFixture {
protected:
    // The base constructor has already built the window by now. Putting in the new fake destroys
    // the base's one, which is harmless to the wizard's later dialogs because makeCompareWizard
    // has not run yet.
    CompareWizardFilesUi()
    {
        auto fakeDialogs = std::make_unique<FakeFileDialogService>();
        dialogs = fakeDialogs.get();
        context.fileDialogs = std::move(fakeDialogs);
        giveModel(working, scottModel());
        giveModel(reference, scottModel());
        // Made beforehand so that a test can put a DEFAULT.xml there before the wizard's first
        // show.
        fs::create_directories(optionsFolder());
        fs::create_directories(temp / "mine");
    }

    // Inside the folder that the fixture gave to the settings, and so the one the wizard uses.
    fs::path optionsFolder() const { return fs::path(folder.path().toStdString()) / "Compare Options"; }
    fs::path defaultFile() const { return optionsFolder() / "DEFAULT.xml"; }

    /// Shows the wizard again and cancels it.
    void showAgain(TCompareWizard& wizard)
    {
        auto* timer = new QTimer(window);
        // Run blocks until the dialog closes, so the click comes from the timer. It waits for this
        // very wizard to be the modal widget and leaves any other dialog alone.
        QObject::connect(timer, &QTimer::timeout, [timer, &wizard] {
            if (QApplication::activeModalWidget() == &wizard) {
                timer->stop();
                wizard.btkCancel->click();
            }
        });
        timer->start(5);
        // False is the answer of a cancelled wizard.
        EXPECT_FALSE(wizard.Run());
        delete timer;
    }

    // Reads the page into new options, as they stand for a comparison. Under enforcement that
    // includes the forced values, which can differ from what the user set.
    static delta::CompareOptions onPage(const TCompareWizard& wizard)
    {
        delta::CompareOptions options;
        wizard.optionsPage->ReadOptionsPage(options);
        return options;
    }

    // A cell without an item counts as an empty text, so a blank row compares equal to a list of
    // empty strings.
    static QStringList row(const QTableWidget& grid, int index)
    {
        QStringList cells;
        for (int column = 0; column < grid.columnCount(); ++column) {
            const QTableWidgetItem* item = grid.item(index, column);
            cells << (item != nullptr ? item->text() : QString());
        }
        return cells;
    }

    // Expects each column to have a heading item, so it is for a grid that has been filled.
    static QStringList headers(const QTableWidget& grid)
    {
        QStringList texts;
        for (int column = 0; column < grid.columnCount(); ++column)
            texts << grid.horizontalHeaderItem(column)->text();
        return texts;
    }

    // Apart from the fixture's own folder, so that files saved here are not in the options folder.
    TempFolder temp{"wizard-files-ui"};
    FakeFileDialogService* dialogs = nullptr;
};

// The default file is read on the first show alone. Later shows must keep both the page and the
// remembered name.
TEST_F(CompareWizardFilesUi, theFirstShowLoadsTheDefaultFileAndLaterShowsKeepThePage)
{
    // Has to be there before the wizard is made, since making it includes the first show.
    delta::saveCompareOptionsFile(defaultFile(), someOptions(), 2, false, true);
    TCompareWizard& wizard = *makeCompareWizard();
    EXPECT_EQ(wizard.FOptionsFileName, wide(defaultFile()));
    EXPECT_TRUE(onPage(wizard).getDirectoryInclude());
    EXPECT_TRUE(onPage(wizard).getSequenceInclude());
    EXPECT_TRUE(messages->shown().empty());

    // The user's change stays over the next show, and over one after saving elsewhere.
    delta::CompareOptions edited = someOptions();
    // The file on disk still has directories on, so reading it again at the next show would undo
    // this change and be noticed.
    edited.setDirectoryInclude(false);
    wizard.optionsPage->WriteOptionsPage(edited);
    showAgain(wizard);
    EXPECT_FALSE(onPage(wizard).getDirectoryInclude());

    const fs::path saved = temp / "mine" / "saved.xml";
    // The answer must be queued before the click, which opens the dialog at once.
    dialogs->expect(wide(saved));
    wizard.optionsPage->btnSaveOptions->click();
    ASSERT_EQ(dialogs->shown().size(), 1u);
    // The slash shows that the folder was taken from the remembered default file. With nothing
    // remembered the folder comes without one.
    EXPECT_EQ(dialogs->shown()[0].request.folder, wide(optionsFolder()) + L"/");
    EXPECT_EQ(dialogs->shown()[0].request.fileName, L"DEFAULT.xml");
    EXPECT_EQ(wizard.FOptionsFileName, wide(saved));
    showAgain(wizard);
    EXPECT_FALSE(onPage(wizard).getDirectoryInclude());
    EXPECT_EQ(wizard.FOptionsFileName, wide(saved));
}

TEST_F(CompareWizardFilesUi, saveOptionsOffersTheDefaultFileInTheCompareOptionsFolderMadeWhenMissing)
{
    // Without the folder there is no default file either, so the wizard starts with no remembered
    // name.
    fs::remove_all(optionsFolder());
    TCompareWizard& wizard = *makeCompareWizard();
    // An empty answer stands for a cancelled dialog.
    dialogs->expect(std::nullopt);
    wizard.optionsPage->btnSaveOptions->click();
    ASSERT_EQ(dialogs->shown().size(), 1u);
    EXPECT_EQ(dialogs->shown()[0].kind, FakeFileDialogService::Kind::Save);
    // No slash here, as this is the fallback folder and not the folder part of a remembered file.
    EXPECT_EQ(dialogs->shown()[0].request.folder, wide(optionsFolder()));
    EXPECT_EQ(dialogs->shown()[0].request.fileName, L"DEFAULT.xml");
    // The folder has been made although the dialog was cancelled, while the name stays empty
    // because nothing was saved.
    EXPECT_TRUE(fs::is_directory(optionsFolder()));
    EXPECT_TRUE(wizard.FOptionsFileName.empty());
}

// Once the wizard has been shown, a default file that turns up later must not replace the options
// the user loaded.
TEST_F(CompareWizardFilesUi, aDefaultFileAppearingAfterALoadIsNotRead)
{
    TCompareWizard& wizard = *makeCompareWizard();
    EXPECT_TRUE(wizard.FOptionsFileName.empty());
    EXPECT_FALSE(onPage(wizard).getDirectoryInclude());

    const fs::path file = temp / "mine" / "other.xml";
    delta::CompareOptions other;
    // Differs from someOptions in leaving directories off, which tells the two files apart at the
    // end.
    other.setSequenceInclude(true);
    delta::saveCompareOptionsFile(file, other, 2, false, true);
    dialogs->expect(wide(file));
    wizard.optionsPage->btnReloadOptions->click();
    ASSERT_EQ(dialogs->shown().size(), 1u);
    EXPECT_EQ(dialogs->shown()[0].kind, FakeFileDialogService::Kind::Open);
    EXPECT_EQ(wizard.FOptionsFileName, wide(file));
    EXPECT_TRUE(onPage(wizard).getSequenceInclude());

    // Written between two shows. If the next show read it, directories would come on and the
    // remembered name would change.
    delta::saveCompareOptionsFile(defaultFile(), someOptions(), 2, false, true);
    showAgain(wizard);
    EXPECT_FALSE(onPage(wizard).getDirectoryInclude());
    EXPECT_EQ(wizard.FOptionsFileName, wide(file));
}

TEST_F(CompareWizardFilesUi, aDefaultFileThatDoesNotLoadLeavesThePageAsTheFormDefinesIt)
{
    fs::copy_file(testDataPath("wizard-files/malformed.xml"), defaultFile());
    // Queued before the wizard is made, because the message comes up during the first show.
    messages->expect(mbOK);
    TCompareWizard& wizard = *makeCompareWizard();
    ASSERT_EQ(messages->shown().size(), 1u);
    // Compares up to the line number and leaves the column open.
    EXPECT_THAT(messages->shown()[0].text,
                testing::StartsWith(L"Error processing XML: not well-formed (invalid token)\n[ detected reading \"" +
                                    wide(defaultFile()) + L"\", line 5"));
    EXPECT_EQ(messages->shown()[0].buttons, static_cast<unsigned>(mbOK | mbHelp));
    EXPECT_EQ(messages->shown()[0].helpContext, 814);
    EXPECT_TRUE(wizard.FOptionsFileName.empty());
    // A page of its own gives the values to compare with. A plain CompareOptions would not do: the
    // page starts with some options on, as its column defaults show in the next test.
    const CompareOptionsPageWidget fresh(*context.messages, *context.commonResources);
    delta::CompareOptions defaults;
    fresh.ReadOptionsPage(defaults);
    EXPECT_EQ(optionsText(onPage(wizard)), optionsText(defaults));
}

// Enforcement changes what the page gives out, but the file must keep what the user chose, even
// where one choice makes no sense with another.
TEST_F(CompareWizardFilesUi, savingUnderEnforcementWritesTheUsersOwnValuesUnnormalised)
{
    TCompareWizard& wizard = *makeCompareWizard();
    OptionBoxModel& model = wizard.optionsPage->model();
    // The box starts on, so one click switches sequence names off. That makes a value which
    // enforcement is going to change.
    model.click(model.box(L"cbSeqName"));
    const delta::CompareOptions before = onPage(wizard);
    ASSERT_FALSE(before.getSequenceName());
    ASSERT_FALSE(before.getTableInclude());
    ASSERT_TRUE(before.getColumnDefaultValue()) << "on below tables that are off";
    // From here the page has two sets of values: the forced ones it gives out and the user's own
    // beneath them.
    model.click(model.box(L"cbEnforceSyncOptions"));
    ASSERT_TRUE(onPage(wizard).getSequenceName()) << "forced";

    const fs::path file = temp / "mine" / "enforced.xml";
    dialogs->expect(wide(file));
    wizard.optionsPage->btnSaveOptions->click();
    EXPECT_TRUE(messages->shown().empty());
    EXPECT_EQ(wizard.FOptionsFileName, wide(file));
    // Read by the loader directly, so the check is on the file and not on anything the wizard
    // still holds.
    const std::unique_ptr<delta::CompareOptions> saved = delta::loadCompareOptionsFile(file);
    ASSERT_NE(saved, nullptr);
    // Enforcement itself is saved as on, next to the user's unforced values. Sequence names are
    // therefore off in the file while the page gives them as on.
    EXPECT_TRUE(saved->getSyncCompatible());
    EXPECT_FALSE(saved->getSequenceName());
    // Still on although tables are off: the save does not tidy up an option whose parent is off.
    EXPECT_TRUE(saved->getColumnDefaultValue());

    // Reloading it forces the options again; switching enforcement off gives back the file's own values.
    model.click(model.box(L"cbEnforceSyncOptions"));
    // Enforcement was switched off just before, so finding it on again after the reload shows that
    // it came from the file.
    dialogs->expect(wide(file));
    wizard.optionsPage->btnReloadOptions->click();
    EXPECT_TRUE(wizard.GetEnforceSyncOptions());
    EXPECT_TRUE(onPage(wizard).getSequenceName());
    model.click(model.box(L"cbEnforceSyncOptions"));
    EXPECT_FALSE(onPage(wizard).getSequenceName());
}

// A failure must not move the remembered name on: it stays at good.xml through a failed load, a
// failed save and a cancelled dialog.
TEST_F(CompareWizardFilesUi, aFailedLoadOrSaveKeepsThePageTheNameAndThePreviousFile)
{
    TCompareWizard& wizard = *makeCompareWizard();
    const fs::path good = temp / "mine" / "good.xml";
    wizard.optionsPage->WriteOptionsPage(someOptions());
    dialogs->expect(wide(good));
    wizard.optionsPage->btnSaveOptions->click();
    ASSERT_EQ(wizard.FOptionsFileName, wide(good));
    // Taken now to show later that the failed save has not touched this file.
    const std::string goodBytes = readBytes(good);
    const std::wstring page = optionsText(onPage(wizard));

    // Sound XML of the wrong kind, so the load fails on the element and not on the syntax.
    const fs::path renames = testDataPath("wizard-files/renames-mixed.xml");
    messages->expect(mbOK);
    dialogs->expect(wide(renames));
    wizard.optionsPage->btnReloadOptions->click();
    ASSERT_EQ(messages->shown().size(), 1u);
    EXPECT_EQ(messages->shown()[0].text, L"Error processing XML: element \"renames\" is not valid within element "
                                         L"\"<DOCUMENT>\"\n[ detected reading \"" +
                                             wide(renames) + L"\", line 3, column 1 ]");
    EXPECT_EQ(messages->shown()[0].helpContext, 814);
    // The dialog had opened at the file saved before, and the failed load does not change that.
    EXPECT_EQ(dialogs->shown().back().request.folder, wide(temp / "mine") + L"/");
    EXPECT_EQ(dialogs->shown().back().request.fileName, L"good.xml");

    writeBytes(temp / "plain", "a file, not a folder");
    const std::wstring unwritable = wide(temp / "plain" / "options.xml");
    // The page now differs from good.xml, so a save that went to the old file by mistake would
    // change its bytes.
    wizard.optionsPage->WriteOptionsPage(delta::CompareOptions());
    messages->expect(mbOK);
    dialogs->expect(unwritable);
    wizard.optionsPage->btnSaveOptions->click();
    // The fake keeps all its messages, so the count goes on from the failed load.
    ASSERT_EQ(messages->shown().size(), 2u);
    EXPECT_EQ(messages->shown()[1].text, L"Error creating XML file \"" + unwritable + L"\":\nUnable to open file \"" +
                                             unwritable + L"\" for output: Not a directory");
    EXPECT_EQ(messages->shown()[1].buttons, static_cast<unsigned>(mbOK | mbHelp));
    EXPECT_EQ(messages->shown()[1].helpContext, 521);
    EXPECT_EQ(wizard.FOptionsFileName, wide(good));
    EXPECT_EQ(readBytes(good), goodBytes);
    wizard.optionsPage->WriteOptionsPage(someOptions());
    EXPECT_EQ(optionsText(onPage(wizard)), page);

    // Cancel does nothing.
    dialogs->expect(std::nullopt);
    // The count of messages and the remembered name must both be as they were.
    wizard.optionsPage->btnReloadOptions->click();
    EXPECT_EQ(messages->shown().size(), 2u);
    EXPECT_EQ(wizard.FOptionsFileName, wide(good));
}

// Follows one wizard through two loads, a failed load and a save. Each step starts from the names
// left by the one before, so the order of the steps matters.
TEST_F(CompareWizardFilesUi, theRenamesPageShowsWhatIsLoadedAndSavesIt)
{
    TCompareWizard& wizard = *makeCompareWizard();
    ObjectRenamesPage& page = *wizard.renamesPage;
    EXPECT_EQ(page.pcRenames->tabText(0), QStringLiteral("Renamed Objects"));
    EXPECT_EQ(page.pcRenames->tabText(1), QStringLiteral("Renamed Columns"));
    EXPECT_EQ(page.sgRenamedObjects->rowCount(), 0) << "blank until the first load";
    EXPECT_EQ(page.sgRenamedObjects->editTriggers(), QAbstractItemView::NoEditTriggers);
    const std::wstring renamesFolder = context.settings->getRenamesDir();

    // "Add" and "Remove" load too; a file of column renames only shows their tab.
    const fs::path loadFolder = temp / "renames in";
    fs::create_directories(loadFolder);
    fs::copy_file(testDataPath("wizard-files/renames-columns-only.xml"), loadFolder / "columns.xml");
    fs::copy_file(testDataPath("wizard-files/renames-mixed.xml"), loadFolder / "mixed.xml");
    // A file with column renames only, which must bring the columns tab to the front.
    dialogs->expect(wide(loadFolder / "columns.xml"));
    page.btnAddRename->click();
    ASSERT_EQ(dialogs->shown().size(), 1u);
    EXPECT_EQ(dialogs->shown()[0].kind, FakeFileDialogService::Kind::Open);
    // No renames file is remembered yet, so the dialog opens in the folder from the settings with
    // an empty name.
    EXPECT_EQ(dialogs->shown()[0].request.folder, renamesFolder);
    EXPECT_EQ(dialogs->shown()[0].request.fileName, L"");
    EXPECT_FALSE(dialogs->shown()[0].request.mayChangeDirectory);
    EXPECT_EQ(page.pcRenames->currentWidget(), page.sgRenamedColumns);
    EXPECT_EQ(headers(*page.sgRenamedColumns), (QStringList{"Schema", "Table Name", "From", "To"}));
    ASSERT_EQ(page.sgRenamedColumns->rowCount(), 2);
    EXPECT_EQ(row(*page.sgRenamedColumns, 0), (QStringList{"SCOTT", "EMP", "DEPTNO", "DEPT_NO"}));
    EXPECT_EQ(row(*page.sgRenamedColumns, 1), (QStringList{"SCOTT", "EMP", "ENAME", "EMP_NAME"}));
    // The headings go to the table's header and are not counted here, so a grid of headings and
    // one blank row shows as one row.
    EXPECT_EQ(page.sgRenamedObjects->rowCount(), 1);
    EXPECT_EQ(row(*page.sgRenamedObjects, 0), (QStringList{"", "", "", "", ""}));
    EXPECT_EQ(wizard.FRenamesFileName, wide(loadFolder / "columns.xml"));
    // A successful load also moves the renames folder in the settings to the folder of the file.
    EXPECT_EQ(context.settings->getRenamesDir(), wide(loadFolder) + L"/");
    ASSERT_NE(wizard.GetNextRenames().getColumnRenames(), nullptr);

    dialogs->expect(wide(loadFolder / "mixed.xml"));
    page.btnRemoveRename->click();
    // The next dialog offers the file loaded last, although it was loaded through another button.
    EXPECT_EQ(dialogs->shown().back().request.fileName, L"columns.xml");
    EXPECT_EQ(page.pcRenames->currentWidget(), page.sgRenamedObjects);
    EXPECT_EQ(headers(*page.sgRenamedObjects),
              (QStringList{"Object Type", "From Schema", "From Name", "To Schema", "To Name"}));
    ASSERT_EQ(page.sgRenamedObjects->rowCount(), 3);
    EXPECT_EQ(row(*page.sgRenamedObjects, 0), (QStringList{"SEQUENCE", "SCOTT", "EMP_SEQ", "SCOTT", "ZZ_EMP_SEQ"}));
    EXPECT_EQ(row(*page.sgRenamedObjects, 1), (QStringList{"TABLE", "SCOTT", "ACCOUNT", "SALES", "ACCOUNTS"}));
    // The columns of the earlier file are gone: a load replaces the renames and does not add to
    // them.
    EXPECT_EQ(row(*page.sgRenamedColumns, 0), (QStringList{"SCOTT", "EMPLOYEES", "ENAME", "EMP_NAME"}));
    EXPECT_EQ(page.sgRenamedColumns->rowCount(), 1);
    // Shown first: a show starts on the options page.
    wizard.show();
    wizard.pages->setCurrentWidget(&page);
    EXPECT_FALSE(
        saveScreenshot(wizard, QStringLiteral("compare-wizard"), QStringLiteral("renames-page-objects")).isEmpty());
    // Both tabs are pictured from the same data; the objects tab is put back afterwards.
    page.pcRenames->setCurrentWidget(page.sgRenamedColumns);
    EXPECT_FALSE(
        saveScreenshot(wizard, QStringLiteral("compare-wizard"), QStringLiteral("renames-page-columns")).isEmpty());
    page.pcRenames->setCurrentWidget(page.sgRenamedObjects);
    wizard.hide();

    // A file that does not load changes nothing.
    const delta::SchemaObjectRenames* loaded = wizard.GetDeltaOptions().getRenames();
    // Queued along with the dialog's answer, since the click brings up first the dialog and then
    // the message.
    messages->expect(mbOK);
    dialogs->expect(wide(testDataPath("wizard-files/renames-older.xml")));
    page.btnLoadRenames->click();
    ASSERT_EQ(messages->shown().size(), 1u);
    EXPECT_EQ(messages->shown()[0].helpContext, 822);
    // Compares pointers: the very same renames object must still be in use, not an equal new one.
    EXPECT_EQ(wizard.GetDeltaOptions().getRenames(), loaded);
    EXPECT_EQ(wizard.FRenamesFileName, wide(loadFolder / "mixed.xml"));
    EXPECT_EQ(context.settings->getRenamesDir(), wide(loadFolder) + L"/");
    EXPECT_EQ(page.sgRenamedObjects->rowCount(), 3);

    // Saving writes the renames of the next comparison and remembers where.
    const fs::path saved = temp / "mine" / "saved renames.xml";
    dialogs->expect(wide(saved));
    page.btnSaveRenames->click();
    EXPECT_EQ(dialogs->shown().back().kind, FakeFileDialogService::Kind::Save);
    // Folder and name are still those of mixed.xml, so the failed load has left no trace in the
    // next dialog either.
    EXPECT_EQ(dialogs->shown().back().request.folder, wide(loadFolder) + L"/");
    EXPECT_EQ(dialogs->shown().back().request.fileName, L"mixed.xml");
    EXPECT_EQ(wizard.FRenamesFileName, wide(saved));
    EXPECT_EQ(context.settings->getRenamesDir(), wide(temp / "mine") + L"/");
    // Loaded without the wizard, to check the file by itself. A sequence and a column rename are
    // looked up, both by new names.
    const std::unique_ptr<delta::SchemaObjectRenames> back = delta::loadObjectRenamesFile(saved);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getRenamedSequence(qualified(L"SCOTT", L"ZZ_EMP_SEQ"), nullptr), qualified(L"SCOTT", L"EMP_SEQ"));
    ASSERT_NE(back->getRenamedColumns(qualified(L"SCOTT", L"EMPLOYEES")), nullptr);
    // The one message is that of the failed load; the save added none.
    EXPECT_EQ(messages->shown().size(), 1u);
}

// Uses the page alone, without a wizard, and fills it with names long enough to need wide columns.
TEST(ObjectRenamesPageGrids, showEveryNameWhole)
{
    ObjectRenamesPage page;
    RenameGrids grids;
    grids.objects = {{L"Object Type", L"From Schema", L"From Name", L"To Schema", L"To Name"},
                     {L"TABLE", L"SCOTT", L"EMP_JOB_HISTORY_ARCHIVE", L"SCOTT", L"EMP_JOB_HISTORY_OF_2024"}};
    grids.columns = {{L"Schema", L"Table Name", L"From", L"To"},
                     {L"SCOTT", L"EMP_JOB_HISTORY_ARCHIVE", L"START_DATE", L"BEGIN_DATE"}};
    page.ShowGrids(grids);
    // Narrow on purpose: five columns with such names do not fit, so sharing out the page's width
    // would cut them off.
    page.resize(480, 240);
    for (QTableWidget* grid : {page.sgRenamedObjects, page.sgRenamedColumns})
        for (int column = 0; column < grid->columnCount(); ++column) {
            // Row 0 is the first rename, as the headings are not a row of the table.
            const QTableWidgetItem* item = grid->item(0, column);
            const QFontMetrics metrics(grid->font());
            ASSERT_NE(item, nullptr);
            // Strictly wider than the text, because a cell also needs room for its margins.
            EXPECT_GT(grid->columnWidth(column), metrics.horizontalAdvance(item->text())) << item->text().toStdString();
        }
    EXPECT_FALSE(
        saveScreenshot(page, QStringLiteral("compare-wizard"), QStringLiteral("renames-page-long-names")).isEmpty());
}

} // namespace
} // namespace orvo::test
