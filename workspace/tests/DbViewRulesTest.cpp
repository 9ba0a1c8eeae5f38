// The frame's widget-free rules: the title, the capture caption and the questions about unsaved changes.
#include "workspace/DbViewRules.h"
#include "schema/Database.h"
#include "testsupport/FakeMessageService.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using orvo::MessageButton;
using orvo::test::FakeMessageService;

// One row feeds both arguments of BuildTitle. When model is false the test passes a null database,
// so the three names of the row go unread, while displayName is passed either way.
struct TitleCase {
    const char* name;
    bool model;
    const wchar_t* databaseName;
    const wchar_t* serviceName;
    const wchar_t* archiveName;
    const wchar_t* displayName;
    const wchar_t* title;
};

class Title : public testing::TestWithParam<TitleCase> {};

TEST_P(Title, followsTheModelAndTheSnapshotDocument)
{
    // A null unique_ptr stands for a view without a snapshot, so the model is created and filled
    // just for the rows that want one.
    const TitleCase& param = GetParam();
    std::unique_ptr<orvo::schema::Database> model;
    if (param.model) {
        model = orvo::schema::Database::create();
        model->setDatabaseName(param.databaseName);
        model->setServiceName(param.serviceName);
        model->setArchiveName(param.archiveName);
        // Server type and version are the same for each model, so the rows differ by names and
        // document alone. They are the source of the "ORACLE 10.2.0.1.0" in the expected titles.
        model->setServerType(L"ORACLE");
        model->setServerVersion(L"10.2.0.1.0");
    }
    EXPECT_EQ(orvo::BuildTitle(model.get(), param.displayName), param.title);
}

// The rows pin an order of choice. An archive name wins outright: with ORCL, Nightly and x.snp the
// title is just "Nightly". Without one, the title is a name plus brackets: the brackets hold the
// document name if there is one (ORCL [ x.snp ]), else the server. An empty database name gives
// way to the service name, as in "svc [ ORACLE 10.2.0.1.0 ]".
INSTANTIATE_TEST_SUITE_P(
    Cases, Title,
    testing::Values(TitleCase{"noModel", false, L"", L"", L"", L"x.snp", L"There is no snapshot in this view."},
                    TitleCase{"archiveNameAlone", true, L"ORCL", L"svc", L"Nightly", L"x.snp", L"Nightly"},
                    TitleCase{"capturedShowsServer", true, L"ORCL", L"svc", L"", L"", L"ORCL [ ORACLE 10.2.0.1.0 ]"},
                    TitleCase{"loadedShowsDocument", true, L"ORCL", L"svc", L"", L"x.snp", L"ORCL [ x.snp ]"},
                    TitleCase{"serviceWithoutDatabaseName", true, L"", L"svc", L"", L"", L"svc [ ORACLE 10.2.0.1.0 ]"}),
    [](const testing::TestParamInfo<TitleCase>& info) { return std::string(info.param.name); });

struct CaptionCase {
    const char* name;
    // Listed as plain text here and turned into identifiers by the test body.
    std::vector<std::wstring> schemas;
    const wchar_t* databaseName;
    const wchar_t* caption;
};

class CaptureCaption : public testing::TestWithParam<CaptionCase> {};

TEST_P(CaptureCaption, namesTheSchemaOrTheUser)
{
    const CaptionCase& param = GetParam();
    // The set drops the order in which a row lists its schemas, so the caption can depend on which
    // schemas there are and how many, but not on how the row spells out the list.
    std::set<orvo::sql::Identifier> schemas;
    for (const std::wstring& schema : param.schemas)
        schemas.insert(orvo::sql::Identifier(schema));
    // The user is DEMO throughout. An expected caption with DEMO in it therefore shows that the
    // user was named in place of a schema.
    EXPECT_EQ(orvo::captureCaption(L"DEMO", param.databaseName, schemas), param.caption);
}

// The count of schemas picks the wording. Exactly one is named itself, "for HR@orcl"; none falls
// back to the user, "for DEMO@orcl"; three also name the user but with "using" instead of "for".
// An empty database name takes the "@" away with it, leaving "for HR".
INSTANTIATE_TEST_SUITE_P(Cases, CaptureCaption,
                         testing::Values(CaptionCase{"noSchema", {}, L"orcl", L"Reading definitions for DEMO@orcl"},
                                         CaptionCase{"oneSchema", {L"HR"}, L"orcl", L"Reading definitions for HR@orcl"},
                                         CaptionCase{"threeSchemas",
                                                     {L"HR", L"APP", L"SYS"},
                                                     L"orcl",
                                                     L"Reading definitions using DEMO@orcl"},
                                         CaptionCase{"noDatabaseName", {L"HR"}, L"", L"Reading definitions for HR"}),
                         [](const testing::TestParamInfo<CaptionCase>& info) { return std::string(info.param.name); });

// The first flags and the file describe the snapshot and the setting; the rest describes the
// dialogue. In rows without an answer, question and helpContext are fillers that the test leaves
// before reading.
struct CloseCase {
    const char* name;
    bool model;
    bool modified;
    bool prompt;
    const wchar_t* file;
    /// The box's answer; none when no box is expected.
    std::optional<MessageButton> answer;
    // What the save callback returns. It can affect the result just in the rows that answer mbYes,
    // because the callback is not run in the others.
    bool saves;
    const wchar_t* question;
    int helpContext;
    bool result;
};

class CloseQuery : public testing::TestWithParam<CloseCase> {};

// Runs one close request against a scripted message box, then checks three things apart: the
// result, how often the callback ran, and what the box showed.
TEST_P(CloseQuery, asksOnlyAboutUnsavedChanges)
{
    const CloseCase& param = GetParam();
    FakeMessageService messages;
    // The answer has to be queued before the call, because CloseQuery asks while it runs.
    if (param.answer)
        messages.expect(*param.answer);
    int saves = 0;
    // The file and the title are two ways to name the snapshot: with an empty file the question
    // quotes the title, otherwise the path.
    const orvo::UnsavedSnapshot state{param.model, param.modified, param.file, L"ORCL [ ORACLE 10.2 ]"};
    EXPECT_EQ(orvo::CloseQuery(state, param.prompt, messages,
                               [&] {
                                   // Counting here, apart from the returned value, tells a save
                                   // that failed from a save that was not tried.
                                   ++saves;
                                   return param.saves;
                               }),
              param.result);
    // An empty optional does not compare equal to mbYes, so rows without a box expect zero saves
    // just like the No and Cancel rows.
    EXPECT_EQ(saves, param.answer == orvo::mbYes ? 1 : 0);
    if (!param.answer) {
        EXPECT_TRUE(messages.shown().empty());
        return;
    }
    // This stops the test if no box came up, since the checks below index the first entry.
    ASSERT_EQ(messages.shown().size(), 1U);
    EXPECT_EQ(messages.shown()[0].type, orvo::MessageType::Confirmation);
    EXPECT_EQ(messages.shown()[0].text, param.question);
    EXPECT_EQ(messages.shown()[0].buttons, unsigned{orvo::mbYes | orvo::mbNo | orvo::mbCancel | orvo::mbHelp});
    EXPECT_EQ(messages.shown()[0].helpContext, param.helpContext);
}

// The first three rows each switch off one of model, modified and prompt, and each closes without
// a box, so a question needs all three. Yes closes if the save succeeds and keeps the view open if
// it fails; No closes without saving; Cancel keeps it open. Help context 300 goes with the unnamed
// snapshot, 301 with a named file.
INSTANTIATE_TEST_SUITE_P(Cases, CloseQuery,
                         testing::Values(CloseCase{"noModel", false, true, true, L"", std::nullopt, true, L"", 0, true},
                                         CloseCase{"saved", true, false, true, L"", std::nullopt, true, L"", 0, true},
                                         CloseCase{"promptOff", true, true, false, L"", std::nullopt, true, L"", 0,
                                                   true},
                                         CloseCase{"yesWithoutFileSaves", true, true, true, L"", orvo::mbYes, true,
                                                   L"Save snapshot of ORCL [ ORACLE 10.2 ]?", 300, true},
                                         CloseCase{"yesFailingSaveKeepsOpen", true, true, true, L"", orvo::mbYes, false,
                                                   L"Save snapshot of ORCL [ ORACLE 10.2 ]?", 300, false},
                                         CloseCase{"noWithFile", true, true, true, L"/d/x.snp", orvo::mbNo, true,
                                                   L"Save changes to /d/x.snp?", 301, true},
                                         CloseCase{"cancelKeepsOpen", true, true, true, L"/d/x.snp", orvo::mbCancel,
                                                   true, L"Save changes to /d/x.snp?", 301, false}),
                         [](const testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

struct ClearCase {
    const char* name;
    bool modified;
    bool promptOnClear;
    /// The answers of the boxes expected, in order.
    std::vector<MessageButton> answers;
    // Tells the two questions apart: 304 marks the one about saving, 305 the one about clearing.
    std::vector<int> helpContexts;
    bool saves;
    bool result;
};

class QueryClear : public testing::TestWithParam<ClearCase> {};

// Covers two questions that exclude each other. Unsaved changes lead to the save question, and a
// saved snapshot leads to the clear question if promptOnClear asks for it.
TEST_P(QueryClear, asksToSaveOrToClearButNeverBoth)
{
    const ClearCase& param = GetParam();
    FakeMessageService messages;
    for (MessageButton answer : param.answers)
        messages.expect(answer);
    // The model is present and no file is set, so modified is the one part of the state that
    // varies.
    const orvo::UnsavedSnapshot state{true, param.modified, L"", L"ORCL"};
    EXPECT_EQ(orvo::QueryClear(state, true, param.promptOnClear, messages, [&] { return param.saves; }), param.result);
    std::vector<int> shown;
    for (const FakeMessageService::Shown& box : messages.shown())
        shown.push_back(box.helpContext);
    // Comparing the whole list checks number, order and kind of the boxes at once; a second box
    // after the first answer would lengthen it.
    EXPECT_EQ(shown, param.helpContexts);
}

// The first row is the telling one: modified and promptOnClear are both true, the user answers No,
// and the list stays {304}, so declining to save counts as consent to clear. A failed save returns
// false just as Cancel does. With nothing unsaved and no prompt, the call returns true without a
// box.
INSTANTIATE_TEST_SUITE_P(
    Cases, QueryClear,
    testing::Values(ClearCase{"unsavedNoGoesOnWithoutTheClearQuestion", true, true, {orvo::mbNo}, {304}, true, true},
                    ClearCase{"unsavedYesThatSaves", true, false, {orvo::mbYes}, {304}, true, true},
                    ClearCase{"unsavedYesThatFails", true, false, {orvo::mbYes}, {304}, false, false},
                    ClearCase{"unsavedCancel", true, false, {orvo::mbCancel}, {304}, true, false},
                    ClearCase{"savedAsksToClear", false, true, {orvo::mbOK}, {305}, true, true},
                    ClearCase{"savedCancelClear", false, true, {orvo::mbCancel}, {305}, true, false},
                    ClearCase{"savedWithoutPrompt", false, false, {}, {}, true, true}),
    [](const testing::TestParamInfo<ClearCase>& info) { return std::string(info.param.name); });

// The state says modified and both prompts are on, and the callback would report a failed save.
// Only the absent model can account for a true result with no box.
TEST(QueryClear, withoutModelAsksNothing)
{
    FakeMessageService messages;
    EXPECT_TRUE(orvo::QueryClear({false, true, L"", L""}, true, true, messages, [] { return false; }));
    EXPECT_TRUE(messages.shown().empty());
}

} // namespace
