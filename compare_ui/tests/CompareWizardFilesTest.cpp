// The compare wizard's options and renames files: the dialogs, writing, reading and its messages, and the renames
// grids.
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

std::wstring wide(const fs::path& path)
{
    return QString::fromStdString(path.string()).toStdWString();
}

std::string readBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const fs::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary) << bytes;
}

/// The document as the writer puts it, to compare two sets of options.
std::wstring optionsText(const delta::CompareOptions& options)
{
    std::wostringstream out;
    options.saveToFile(out, 2, nullptr);
    return out.str();
}

/// A set of options unlike the page's defaults.
delta::CompareOptions someOptions()
{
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
    CompareWizardFilesTest()
    {
        fs::create_directories(settingsFolder);
        fs::create_directories(temp / "mine");
        fs::create_directories(temp / "renames");
        settings.setRenamesDir(wide(temp / "renames") + L"/");
    }

    std::wstring optionsFolder() const { return wide(settingsFolder / "Compare Options"); }

    TempFolder temp{"wizard-files"};
    fs::path settingsFolder = temp / "settings";
    std::wostringstream log;
    TApplicationSettings settings{settingsFolder, L"/opt/orvo/", L"1.0", log};
    CompareWizardFiles files{settings};
};

enum class Remembered { Nothing, InExistingFolder, InDeletedFolder, WithoutFolder };
enum class Start { OptionsFolder, RememberedFolder, RenamesFolder };

struct DialogCase {
    const char* name;
    CompareWizardDialog dialog;
    Remembered remembered;
    Start start;
    const wchar_t* fileName;
    const wchar_t* ext = L"xml";
};

class CompareWizardFilesDialog : public CompareWizardFilesTest, public testing::WithParamInterface<DialogCase> {};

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
        remembered = wide(temp / "mine" / "last.xml");
        break;
    case Remembered::InDeletedFolder:
        fs::create_directories(temp / "gone");
        remembered = wide(temp / "gone" / "last.xml");
        fs::remove(temp / "gone");
        break;
    case Remembered::WithoutFolder:
        remembered = L"last.xml";
        break;
    }
    const FileDialogRequest request = files.PrepareDialog(c.dialog, remembered);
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
    EXPECT_EQ(request.filter, L"XML files (*." + ext + L")|*." + ext + L"|All files|*.*");
    EXPECT_EQ(request.defaultSuffix, ext);
    EXPECT_FALSE(request.mayChangeDirectory);
}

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
    EXPECT_EQ(fileFolderPart(L"/a/b/c.xml"), L"/a/b/");
    EXPECT_EQ(fileFolderPart(L"/c.xml"), L"/");
    EXPECT_EQ(fileFolderPart(L"c.xml"), L"");
}

struct EncodingCase {
    const char* name;
    bool byteOrderMark;
    bool crLf;
};

class CompareWizardFilesEncoding : public CompareWizardFilesTest, public testing::WithParamInterface<EncodingCase> {};

TEST_P(CompareWizardFilesEncoding, savedFilesFollowTheSettingsAndLoadBack)
{
    settings.setAddBOMtoConfigFiles(GetParam().byteOrderMark);
    settings.setNLTranslationForConfigFiles(GetParam().crLf);
    delta::SchemaObjectRenames renames;
    renames.addTableRename(qualified(L"SCOTT", L"EMP"), qualified(L"SCOTT", L"EMPLOYEES"));
    const delta::CompareOptions options = someOptions();
    const fs::path optionsFile = temp / "mine" / "options.xml";
    const fs::path renamesFile = temp / "mine" / "renames.xml";
    ASSERT_EQ(files.SaveOptionsFile(wide(optionsFile), options), std::nullopt);
    ASSERT_EQ(files.SaveRenamesFile(wide(renamesFile), renames), std::nullopt);

    for (const fs::path& file : {optionsFile, renamesFile}) {
        const std::string bytes = readBytes(file);
        SCOPED_TRACE(file.filename().string());
        EXPECT_EQ(bytes.rfind("\xEF\xBB\xBF<?xml ", 0) == 0, GetParam().byteOrderMark);
        EXPECT_EQ(bytes.rfind("<?xml ", 0) == 0, !GetParam().byteOrderMark);
        EXPECT_GT(std::count(bytes.begin(), bytes.end(), '\n'), 2);
        const auto crs = std::count(bytes.begin(), bytes.end(), '\r');
        EXPECT_EQ(crs, GetParam().crLf ? std::count(bytes.begin(), bytes.end(), '\n') : 0);
        for (std::size_t at = bytes.find('\n'); at != std::string::npos; at = bytes.find('\n', at + 1)) {
            EXPECT_EQ(at > 0 && bytes[at - 1] == '\r', GetParam().crLf) << at;
        }
        EXPECT_NE(bytes.find("\n  <"), std::string::npos) << "indented by two";
    }

    CompareWizardLoad<delta::CompareOptions> loadedOptions = files.LoadOptionsFile(wide(optionsFile));
    ASSERT_NE(loadedOptions.object, nullptr);
    EXPECT_EQ(loadedOptions.failure, std::nullopt);
    EXPECT_EQ(optionsText(*loadedOptions.object), optionsText(options));
    CompareWizardLoad<delta::SchemaObjectRenames> loadedRenames = files.LoadRenamesFile(wide(renamesFile));
    ASSERT_NE(loadedRenames.object, nullptr);
    EXPECT_EQ(loadedRenames.failure, std::nullopt);
    EXPECT_EQ(loadedRenames.object->getRenamedTable(qualified(L"SCOTT", L"EMPLOYEES"), nullptr),
              qualified(L"SCOTT", L"EMP"));
}

INSTANTIATE_TEST_SUITE_P(Cases, CompareWizardFilesEncoding,
                         testing::Values(EncodingCase{"ByteOrderMarkAndCrLf", true, true},
                                         EncodingCase{"Neither", false, false}, EncodingCase{"CrLfOnly", false, true}),
                         [](const testing::TestParamInfo<EncodingCase>& info) { return std::string(info.param.name); });

enum class Kind { Options, Renames };

struct ReadFailureCase {
    const char* name;
    Kind kind;
    /// A file of the data folder; null for a file that does not exist, "" for an empty one.
    const char* file;
    /// The message of the XML layer; "%P" stands for the file's name.
    const wchar_t* message;
    /// 0 for a message without a position.
    int line;
    int column;
    int helpContext;
};

class CompareWizardFilesReadFailure : public CompareWizardFilesTest,
                                      public testing::WithParamInterface<ReadFailureCase> {};

TEST_P(CompareWizardFilesReadFailure, givesTheMessageWithTheNameAndItsHelp)
{
    const ReadFailureCase& c = GetParam();
    fs::path file;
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
    if (const std::size_t at = message.find(L"%P"); at != std::wstring::npos)
        message.replace(at, 2, name);
    std::wstring expected = L"Error processing XML: " + message + L"\n[ detected reading \"" + name + L"\"";
    if (c.line > 0)
        expected += L", line " + std::to_wstring(c.line) + L", column " + std::to_wstring(c.column);
    expected += L" ]";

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
    EXPECT_EQ(failure->helpContext, c.helpContext);
}

constexpr const wchar_t* kOlderOptions =
    L"This document was written using a DTD version (1.0) which is incompatible with the current version (2.3).  "
    L"You will need to not use or preferably delete this document.";
constexpr const wchar_t* kLaterOptions =
    L"This document was written using a DTD version (3.0) which is incompatible with the current version (2.3).  "
    L"You will need to install a later version of ORVO.";
constexpr const wchar_t* kOlderRenames =
    L"This document was written using a DTD version (1.0) which is incompatible with the current version (2.0).  "
    L"You should not use [or preferably delete] this document.";
constexpr const wchar_t* kLaterRenames =
    L"This document was written using a DTD version (2.1) which is incompatible with the current version (2.0).  "
    L"You will need to install a later version of ORVO.";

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

TEST_F(CompareWizardFilesTest, aFileThatCannotBeCreatedNamesItself)
{
    writeBytes(temp / "plain", "a file, not a folder");
    const std::wstring target = wide(temp / "plain" / "options.xml");
    const std::optional<CompareWizardMessage> options = files.SaveOptionsFile(target, someOptions());
    ASSERT_TRUE(options.has_value());
    EXPECT_EQ(options->text, L"Error creating XML file \"" + target + L"\".");
    EXPECT_EQ(options->helpContext, 521);
    const std::optional<CompareWizardMessage> renames = files.SaveRenamesFile(target, delta::SchemaObjectRenames());
    ASSERT_TRUE(renames.has_value());
    EXPECT_EQ(renames->text, L"Error creating XML file \"" + target + L"\".");
    EXPECT_EQ(renames->helpContext, 521);
}

TEST_F(CompareWizardFilesTest, aNameUtf8CannotHoldFailsTheSaveAndKeepsThePreviousFile)
{
    const fs::path target = temp / "mine" / "renames.xml";
    writeBytes(target, "previous");
    delta::SchemaObjectRenames renames;
    renames.addTableRename(qualified(L"SCOTT", L"EMP"), qualified(L"SCOTT", L"EMP\xD800"));
    const std::optional<CompareWizardMessage> failure = files.SaveRenamesFile(wide(target), renames);
    ASSERT_TRUE(failure.has_value());
    EXPECT_THAT(failure->text, testing::StartsWith(L"Error creating XML file \"" + wide(target) + L"\":\n"));
    EXPECT_GT(failure->text.size(), wide(target).size() + 30) << "with the reason";
    EXPECT_EQ(failure->helpContext, 501);
    EXPECT_EQ(readBytes(target), "previous");
    EXPECT_EQ(std::distance(fs::directory_iterator(temp / "mine"), fs::directory_iterator()), 1)
        << "no temporary file left";
}

TEST_F(CompareWizardFilesTest, renameGridsListSequencesBeforeTablesThenTheColumns)
{
    CompareWizardLoad<delta::SchemaObjectRenames> loaded =
        files.LoadRenamesFile(wide(testDataPath("wizard-files/renames-mixed.xml")));
    ASSERT_NE(loaded.object, nullptr);
    RenameGrids grids = CompareWizardFiles::ResetRenameGrids();
    EXPECT_EQ(CompareWizardFiles::FillRenameGrids(*loaded.object, grids), RenamesTab::RenamedObjects);
    using Objects = std::vector<std::array<std::wstring, 5>>;
    EXPECT_EQ(grids.objects, (Objects{{L"Object Type", L"From Schema", L"From Name", L"To Schema", L"To Name"},
                                      {L"SEQUENCE", L"SCOTT", L"EMP_SEQ", L"SCOTT", L"ZZ_EMP_SEQ"},
                                      {L"TABLE", L"SCOTT", L"ACCOUNT", L"SALES", L"ACCOUNTS"},
                                      {L"TABLE", L"SCOTT", L"EMP", L"SCOTT", L"EMPLOYEES"}}));
    using Columns = std::vector<std::array<std::wstring, 4>>;
    EXPECT_EQ(grids.columns,
              (Columns{{L"Schema", L"Table Name", L"From", L"To"}, {L"SCOTT", L"EMPLOYEES", L"ENAME", L"EMP_NAME"}}));
}

struct TabCase {
    const char* name;
    bool objects;
    bool columns;
    RenamesTab tab;
};

class CompareWizardFilesTab : public testing::TestWithParam<TabCase> {};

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
    EXPECT_EQ(grids.objects[1][0], GetParam().objects ? L"SEQUENCE" : L"");
    EXPECT_EQ(grids.columns[1][3], GetParam().columns ? L"A_NEW" : L"");
}

INSTANTIATE_TEST_SUITE_P(Cases, CompareWizardFilesTab,
                         testing::Values(TabCase{"None", false, false, RenamesTab::RenamedObjects},
                                         TabCase{"ObjectsOnly", true, false, RenamesTab::RenamedObjects},
                                         TabCase{"ColumnsOnly", false, true, RenamesTab::RenamedColumns},
                                         TabCase{"Both", true, true, RenamesTab::RenamedObjects}),
                         [](const testing::TestParamInfo<TabCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace orvo::test
