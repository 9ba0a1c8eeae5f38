// The texts of text and comment nodes, the decision of what their page shows, and the comment pages.
#include "TextNodesFixture.h"

#include "compare_ui/DeltaViewModel.h"
#include "compare_ui/HtmlDiffWriter.h"
#include "compare_ui/NavTreeBuilder.h"
#include "compare_ui/SourceTextDisplay.h"
#include "delta/DatabaseDelta.h"
#include "delta/diff/TextCompare.h"
#include "schema/Schema.h"
#include "testsupport/TestData.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace orvo::test {
namespace {

using sql::Identifier;
using testsupport::DeltaFixture;

// Follows the text and comment nodes of the navigation tree to what their pages show. A fixture
// compares two small models and builds the tree, from which tests fetch nodes by path and read the
// texts, names and schemas found through the parent node. Those texts then go to a planning step
// that picks a message, a compare and a way of showing. Tables of cases cover that step, and the
// remaining tests check the rendered pages, headings and titles.
constexpr int kAllFlags = pfShowEquivalentObjects | pfShowExtraObjects | pfShowAbsentObjects | pfShowChangedObjects |
                          pfShowEquivalentProperties;

// Builds the tree once per test from the compared models. Tests may add nodes of their own to it,
// since nothing is shared between them.
class TextNodes : public testing::Test {
protected:
    void SetUp() override
    {
        // The models must be filled before compare() runs, and the tree is built from the delta
        // which that call leaves in the fixture.
        TextModel::build(fixture);
        ASSERT_NE(fixture.compare(), nullptr);
        // With these flags equivalent objects get nodes too. Cases such as function G and package
        // Q, which are the same on both sides, need them.
        const NavTreeBuilder builder(&fixture.delta(), kAllFlags);
        root = builder.BuildRootNode();
        builder.AddKindFolders(*root);
        // Folders with a children mark have not been filled yet. Expanding them here lets node()
        // find paths below them.
        for (std::size_t at = 0; at < root->childCount(); ++at)
            if (root->child(at).hasChildrenMark())
                builder.ExpandKindFolder(root->child(at));
    }

    // Throws instead of returning null, so a wrong path ends the test with the path and a dump of
    // the whole tree in the failure text.
    NavNode& node(const char* path)
    {
        NavNode* found = findNavNode(*root, QString::fromLatin1(path));
        if (found == nullptr)
            throw std::logic_error(std::string("no node ") + path + "\n" + dumpNavTree(*root));
        return *found;
    }

    // Declared before the tree so that it is destroyed after it, because the nodes were built from
    // this fixture's delta.
    DeltaFixture fixture;
    std::unique_ptr<NavNode> root;
};

// One name serves for both sides, as the objects in these cases are called the same in the working
// and the reference model.
struct LookupCase {
    const char* name;
    const char* path;
    NavState state;
    const wchar_t* caption;
    const wchar_t* objectName;
    const wchar_t* oldText;
    const wchar_t* newText;
};

TEST_F(TextNodes, findTheTextsByTheParentAndTheNode)
{
    // Functions, packages and types appear twice, once changed and once equivalent, with the kind
    // of delta given in the case name. For the parts of a trigger the object name is the
    // trigger's, TR, and not that of its table T.
    const LookupCase cases[] = {
        {"ViewQuery", "Views/APP/V/Query", NavState::Different, L"View query", L"V", L"SELECT a\nFROM t\n",
         L"SELECT a, b\nFROM t\n"},
        {"MatViewQuery", "Materialized Views/APP/MV/Query", NavState::Different, L"Materialized view query", L"MV",
         L"SELECT 1 FROM dual\n", L"SELECT 2 FROM dual\n"},
        {"TriggerAction", "Tables/APP/T/Triggers/TR/Action", NavState::Different, L"Trigger action", L"TR",
         L"BEGIN\n  NULL;\nEND;\n", L"BEGIN\n  :new.id := :new.id + 1;\nEND;\n"},
        {"TriggerWhenClause", "Tables/APP/T/Triggers/TR/When Clause", NavState::Different, L"Trigger when clause",
         L"TR", L"new.id > 0", L"new.id > 10"},
        {"FunctionThroughPUDelta", "Functions/APP/F/Definition", NavState::Different, L"Function Definition", L"F",
         L"FUNCTION F RETURN NUMBER IS\nBEGIN\n  RETURN 1;\nEND;\n",
         L"FUNCTION F RETURN NUMBER IS\nBEGIN\n  RETURN 2;\nEND;\n"},
        {"FunctionThroughProcDelta", "Functions/APP/G/Definition", NavState::Equivalent, L"Function Definition", L"G",
         L"FUNCTION G RETURN NUMBER IS\nBEGIN\n  RETURN 0;\nEND;\n",
         L"FUNCTION G RETURN NUMBER IS\nBEGIN\n  RETURN 0;\nEND;\n"},
        {"PackageSpecThroughPUDelta", "Packages/APP/P/Specification", NavState::Different, L"Package Specification",
         L"P", L"PACKAGE P IS\nEND;\n", L"PACKAGE P IS\n  x NUMBER;\nEND;\n"},
        {"PackageBodyThroughPUDelta", "Packages/APP/P/Body", NavState::Different, L"Package Body", L"P",
         L"PACKAGE BODY P IS\nBEGIN\n  x := 1;\nEND;\n", L"PACKAGE BODY P IS\nBEGIN\n  x := 2;\nEND;\n"},
        {"PackageSpecThroughPkgDelta", "Packages/APP/Q/Specification", NavState::Equivalent, L"Package Specification",
         L"Q", L"PACKAGE Q IS\nEND;\n", L"PACKAGE Q IS\nEND;\n"},
        {"PackageBodyThroughPkgDelta", "Packages/APP/Q/Body", NavState::Equivalent, L"Package Body", L"Q",
         L"PACKAGE BODY Q IS\nEND;\n", L"PACKAGE BODY Q IS\nEND;\n"},
        {"TypeSpecThroughPUDelta", "Types/APP/TY/Specification", NavState::Different, L"UDTSpecification", L"TY",
         L"TYPE TY AS OBJECT (a NUMBER);\n", L"TYPE TY AS OBJECT (a NUMBER, b NUMBER);\n"},
        {"TypeBodyThroughPUDelta", "Types/APP/TY/Body", NavState::Different, L"UDTBody", L"TY",
         L"TYPE BODY TY IS\nEND;\n", L"TYPE BODY TY IS\nEND; -- 2\n"},
        {"TypeSpecThroughUDTDelta", "Types/APP/TZ/Specification", NavState::Equivalent, L"UDTSpecification", L"TZ",
         L"TYPE TZ AS OBJECT (a NUMBER);\n", L"TYPE TZ AS OBJECT (a NUMBER);\n"},
        {"TypeBodyThroughUDTDelta", "Types/APP/TZ/Body", NavState::Equivalent, L"UDTBody", L"TZ",
         L"TYPE BODY TZ IS\nEND;\n", L"TYPE BODY TZ IS\nEND;\n"},
    };
    // The schemas are compared by address further down, so the texts must point at the very
    // objects held by the fixture's databases.
    const schema::Schema* working = fixture.workingDatabase().getSchema(Identifier(L"APP"));
    const schema::Schema* reference = fixture.referenceDatabase().getSchema(Identifier(L"APP"));
    for (const LookupCase& test : cases) {
        SCOPED_TRACE(test.name);
        const NavNode& text = node(test.path);
        EXPECT_EQ(text.image(), niTextPart);
        EXPECT_EQ(text.state(), test.state);
        // Works from the node alone: the parent tells which object the text belongs to, and the
        // node tells which of its texts is meant.
        const SourceTexts texts = ShowSourceText(text);
        EXPECT_EQ(texts.caption, test.caption);
        EXPECT_EQ(texts.oldSchema, working);
        EXPECT_EQ(texts.newSchema, reference);
        EXPECT_EQ(texts.oldName, Identifier(test.objectName));
        EXPECT_EQ(texts.newName, Identifier(test.objectName));
        // The texts are held by pointer, so they are dereferenced to compare the contents.
        EXPECT_EQ(*texts.oldText, test.oldText);
        EXPECT_EQ(*texts.newText, test.newText);
        EXPECT_FALSE(texts.oldWrapped);
        EXPECT_FALSE(texts.newWrapped);
    }
}

TEST_F(TextNodes, giveNamesWithoutTextsForAnotherTriggerTextAndNothingWithoutParentData)
{
    NavNode& trigger = node("Tables/APP/T/Triggers/TR");
    // A text node below a real trigger, but neither its action nor its when clause. Names and
    // schemas come from the trigger and are filled in, while the caption and both texts stay
    // empty.
    const NavNode& other =
        trigger.add(QStringLiteral("Columns"), niTextPart, niTextPart, NavState::Different, trigger.data());
    SourceTexts texts = ShowSourceText(other);
    EXPECT_EQ(texts.oldName, Identifier(L"TR"));
    EXPECT_EQ(texts.newName, Identifier(L"TR"));
    EXPECT_EQ(texts.oldSchema, fixture.workingDatabase().getSchema(Identifier(L"APP")));
    EXPECT_TRUE(texts.caption.empty());
    // The pointers can be followed even when no text was found. They lead to an empty string and
    // are not null.
    EXPECT_TRUE(texts.oldText->empty());
    EXPECT_TRUE(texts.newText->empty());

    // This view node carries no data, though its child does. The child's data is not used in its
    // place, so schema, names and caption stay empty.
    NavNode bare(QStringLiteral("V"), niView, niView, NavState::Different);
    const NavNode& query =
        bare.add(QStringLiteral("Query"), niTextPart, niTextPart, NavState::Different, trigger.data());
    texts = ShowSourceText(query);
    EXPECT_EQ(texts.oldSchema, nullptr);
    EXPECT_TRUE(texts.oldName.empty());
    EXPECT_TRUE(texts.caption.empty());
    EXPECT_TRUE(texts.oldText->empty());
}

// `columnName` is empty for a comment on the table or view itself. For a column comment,
// `objectName` is still the owning table or view.
struct CommentCase {
    const char* name;
    const char* path;
    NavState state;
    int kindCode;
    const wchar_t* kindWord;
    const wchar_t* objectName;
    const wchar_t* columnName;
    const wchar_t* working;
    const wchar_t* reference;
    const char* caption;
};

TEST_F(TextNodes, findTheCommentOfEachShape)
{
    // Columns of tables and of views share the kind code 22, so the kind word is what tells them
    // apart in the caption.
    const CommentCase cases[] = {
        {"Table", "Tables/APP/T2/Comment", NavState::Different, 13, L"table", L"T2", L"", L"Order list", L"Orders",
         "Comment on table is changed"},
        {"View", "Views/APP/V/Comment", NavState::Equivalent, 14, L"view", L"V", L"", L"Orders seen by the shop",
         L"Orders seen by the shop", "Comment on view is unchanged"},
        {"TableColumn", "Tables/APP/T2/Columns/C/Comment", NavState::Different, 22, L"table column", L"T2", L"C",
         L"Order number", L"Number of the order <unique>", "Comment on table column C is changed"},
        {"ViewColumn", "Views/APP/V/Columns/A/Comment", NavState::Different, 22, L"view column", L"V", L"A", L"Amount",
         L"Amount in cents", "Comment on view column A is changed"},
    };
    for (const CommentCase& test : cases) {
        SCOPED_TRACE(test.name);
        const NavNode& comment = node(test.path);
        const auto source = ShowCommentNode(comment);
        // A node that is not recognised gives no value, so this must hold before the fields are
        // read.
        ASSERT_TRUE(source.has_value());
        EXPECT_EQ(source->schemaName, L"APP");
        EXPECT_EQ(source->objectName, test.objectName);
        EXPECT_EQ(source->columnName, test.columnName);
        EXPECT_EQ(source->kindCode, test.kindCode);
        EXPECT_EQ(source->kindWord, test.kindWord);
        EXPECT_EQ(source->state, test.state);
        EXPECT_EQ(source->workingComment, test.working);
        EXPECT_EQ(source->referenceComment, test.reference);
        // The reference comment comes before the working one in this call. Both are strings, so
        // the compiler would not notice if they were swapped.
        const CommentTextPage page =
            ShowCommentText(source->schemaName, source->objectName, source->referenceComment, source->workingComment,
                            source->kindCode, source->state, source->kindWord, source->columnName);
        // The caption is put together from the kind word, the column name if there is one, and the
        // state: "table column", "C" and Different give "Comment on table column C is changed".
        EXPECT_EQ(page.caption, QString::fromLatin1(test.caption));
        EXPECT_EQ(page.schemaName, QStringLiteral("APP"));
        EXPECT_EQ(page.objectName, QString::fromWCharArray(test.objectName));
    }
}

TEST_F(TextNodes, leaveACommentWithoutOwnerDataOrOfAnotherShapeAlone)
{
    NavNode bareTable(QStringLiteral("T2"), niTable, niTable, NavState::Different);
    // Borrowed from a real comment node, so that in the cases below the comment itself has data
    // and the lookup fails for another reason.
    const NavData data = node("Tables/APP/T2/Comment").data();
    EXPECT_FALSE(
        ShowCommentNode(bareTable.add(QStringLiteral("Comment"), niComment, niComment, NavState::Different, data)));

    // Here the table above has its data and the new column D has none. The column's own data is
    // needed as well as that of its owner.
    NavNode& columns = node("Tables/APP/T2/Columns");
    NavNode& bareColumn = columns.add(QStringLiteral("D"), niColumn, niColumn, NavState::Different);
    EXPECT_FALSE(
        ShowCommentNode(bareColumn.add(QStringLiteral("Comment"), niComment, niComment, NavState::Different, data)));

    // A column of something other than a table or a view.
    NavNode sequence(QStringLiteral("S"), niSequence, niSequence, NavState::Different, data);
    // The rest copies the shape of a real column comment: owner, Columns folder, column, Comment.
    // With data on the owner and the column, the owner's kind is what rules it out.
    NavNode& folder = sequence.add(QStringLiteral("Columns"), niFolder, niFolderOpen, NavState::None);
    NavNode& column = folder.add(QStringLiteral("C"), niColumn, niColumn, NavState::Different, data);
    EXPECT_FALSE(
        ShowCommentNode(column.add(QStringLiteral("Comment"), niComment, niComment, NavState::Different, data)));
}

TEST_F(TextNodes, writeTheChangedColumnCommentStruckThenTheReferenceComment)
{
    const auto source = ShowCommentNode(node("Tables/APP/T2/Columns/C/Comment"));
    ASSERT_TRUE(source.has_value());
    const CommentTextPage page =
        ShowCommentText(source->schemaName, source->objectName, source->referenceComment, source->workingComment,
                        source->kindCode, source->state, source->kindWord, source->columnName);
    // The page is a wide string and the expected file is bytes. Cutting each character to one byte
    // is exact as long as its value fits into a byte.
    std::string bytes;
    for (const wchar_t ch : page.page)
        bytes.push_back(static_cast<char>(ch));
    // The working comment, "Order number", comes first and struck through, followed by the
    // reference comment.
    EXPECT_EQ(bytes, testsupport::readTestFile("html/comment-on-table-column.htm"));
}

TEST(CommentText, showsTheCommentOfTheStateAndNamesTheState)
{
    struct Case {
        NavState state;
        const char* caption;
        std::wstring page;
    };
    // Extra shows the reference comment, as the object exists on that side alone. Equivalent and
    // Absent show the working one. Different shows both, and so does None, whose caption ends in a
    // blank because it has no word for the state.
    const Case cases[] = {
        {NavState::Equivalent, "Comment on view is unchanged", CommentPageText(NavState::Equivalent, L"work")},
        {NavState::Extra, "Comment on view is extra", CommentPageText(NavState::Extra, L"ref")},
        {NavState::Absent, "Comment on view is absent", CommentPageText(NavState::Absent, L"work")},
        {NavState::Different, "Comment on view is changed",
         CommentChangePageText(NavState::Different, L"work", L"ref")},
        {NavState::None, "Comment on view is ", CommentChangePageText(NavState::None, L"work", L"ref")},
    };
    for (const Case& test : cases) {
        // The column name is empty, which leaves it out of the caption. The two comments differ,
        // so the expected pages show which side was taken.
        const CommentTextPage page = ShowCommentText(L"APP", L"V", L"ref", L"work", 14, test.state, L"view", L"");
        EXPECT_EQ(page.caption, QString::fromLatin1(test.caption)) << static_cast<int>(test.state);
        EXPECT_EQ(page.page, test.page) << static_cast<int>(test.state);
    }
}

// ---- what the text page shows

struct DecisionCase {
    // Also becomes the last part of the test's name, so it has to be made of letters, digits or
    // underscores and be unique in the table.
    const char* name;
    NavState state;
    bool oldWrapped;
    bool newWrapped;
    // In the table 0 and 1 lead to pages in the browser and 2 to the external viewer. With -1,
    // which stands for none of these, nothing is shown.
    int method;
    const wchar_t* oldText;
    const wchar_t* newText;
    /// None without a message page.
    NavState messageClass;
    // Not compared when `messageClass` is None, since such a plan carries no message.
    const wchar_t* message;
    TextDiffsShow show;
    /// The browser's compare is the exact one.
    bool exact;
};

// GoogleTest finds this overload through the namespace of the type. Without it a failing case
// would be printed as raw bytes instead of by its name.
void PrintTo(const DecisionCase& test, std::ostream* out)
{
    *out << test.name;
}

class TextDiffsDecision : public testing::TestWithParam<DecisionCase> {};

// Ends in a line feed, as the plan's message does. The page written from it does not, which the
// rendering test below shows.
const wchar_t kEqual[] = L" --- No differences detected ---\n";
const wchar_t kWrapped[] = L" --- Wrapped text is considered different to clear text ---\n";

// If one side alone is wrapped, that decides: even an Equivalent node gets the wrapped message
// with class Different. If both are wrapped, the node is treated as an ordinary change, but with
// the exact compare. Extra depends on the reference text and Absent on the working text, so
// "ExtraWithoutReferenceText" shows nothing although the working text is "a". A change shown in
// the browser has no message, because the rendered differences take its place. An unknown method
// still gets its message but shows nothing.
const DecisionCase kDecisions[] = {
    {"EqualQueryRightPane", NavState::Equivalent, false, false, 0, L"a\n", L"a\n", NavState::Equivalent, kEqual,
     TextDiffsShow::BrowserPage, false},
    {"EqualQueryPopUp", NavState::Equivalent, false, false, 1, L"a\n", L"A\n", NavState::Equivalent, kEqual,
     TextDiffsShow::BrowserPage, false},
    {"EqualEmptyTexts", NavState::Equivalent, false, false, 0, L"", L"", NavState::Equivalent, kEqual,
     TextDiffsShow::Nothing, false},
    {"EqualInTheViewer", NavState::Equivalent, false, false, 2, L"", L"a", NavState::Equivalent, kEqual,
     TextDiffsShow::ExternalViewer, false},
    {"ExtraWithText", NavState::Extra, false, false, 0, L"", L"a", NavState::Extra,
     L" --- Text object is extra in reference database ---\n", TextDiffsShow::BrowserPage, false},
    {"ExtraWithoutReferenceText", NavState::Extra, false, false, 0, L"a", L"", NavState::Extra,
     L" --- Text object is extra in reference database ---\n", TextDiffsShow::Nothing, false},
    {"AbsentInTheViewer", NavState::Absent, false, false, 2, L"a", L"", NavState::Absent,
     L" --- Text object is absent in reference database ---\n", TextDiffsShow::ExternalViewer, false},
    {"AbsentWithoutWorkingText", NavState::Absent, false, false, 0, L"", L"a", NavState::Absent,
     L" --- Text object is absent in reference database ---\n", TextDiffsShow::Nothing, false},
    {"ChangedRightPane", NavState::Different, false, false, 0, L"a\n", L"b\n", NavState::None, L"",
     TextDiffsShow::RenderedPage, false},
    {"ChangedPopUp", NavState::Different, false, false, 1, L"a\n", L"b\n", NavState::None, L"",
     TextDiffsShow::RenderedPage, false},
    {"ChangedViewerOneTextEmpty", NavState::Different, false, false, 2, L"", L"b\n", NavState::Different,
     L" --- Differences detected ---\n", TextDiffsShow::ExternalViewer, false},
    {"BothWrappedChanged", NavState::Different, true, true, 0, L"a\n", L"b\n", NavState::None, L"",
     TextDiffsShow::RenderedPage, true},
    {"WrappedWorkingBody", NavState::Different, true, false, 0, L"x1\n", L"BEGIN\n", NavState::Different, kWrapped,
     TextDiffsShow::BrowserPage, true},
    {"WrappedReferenceBodyInTheViewer", NavState::Equivalent, false, true, 2, L"BEGIN\n", L"x1\n", NavState::Different,
     kWrapped, TextDiffsShow::ExternalViewer, true},
    {"WrappedEmptyTexts", NavState::Different, true, false, 0, L"", L"", NavState::Different, kWrapped,
     TextDiffsShow::Nothing, true},
    {"UnknownMethodEqual", NavState::Equivalent, false, false, -1, L"a", L"a", NavState::Equivalent, kEqual,
     TextDiffsShow::Nothing, false},
    {"UnknownMethodExtra", NavState::Extra, false, false, -1, L"", L"a", NavState::Extra,
     L" --- Text object is extra in reference database ---\n", TextDiffsShow::Nothing, false},
    {"UnknownMethodAbsent", NavState::Absent, false, false, -1, L"a", L"", NavState::Absent,
     L" --- Text object is absent in reference database ---\n", TextDiffsShow::Nothing, false},
    {"UnknownMethodChanged", NavState::Different, false, false, -1, L"a", L"b", NavState::None, L"",
     TextDiffsShow::Nothing, false},
    {"UnknownMethodWrapped", NavState::Different, true, false, -1, L"a", L"b", NavState::Different, kWrapped,
     TextDiffsShow::Nothing, true},
};

TEST_P(TextDiffsDecision, choosesTheMessageAndWhatFollows)
{
    const DecisionCase& test = GetParam();
    // The two compares differ in their switches, but what matters here is that they are separate
    // objects. The test asks which of them the plan points at.
    const diff::TextCompare comparison(diff::TextCompare::kIgnoreCase | diff::TextCompare::kIgnoreBlankLines);
    const diff::TextCompare exact;
    // The texts are passed on by pointer, so these copies must live as long as `texts` is in use.
    const std::wstring oldText = test.oldText;
    const std::wstring newText = test.newText;
    SourceTexts texts;
    texts.oldText = &oldText;
    texts.newText = &newText;
    texts.oldWrapped = test.oldWrapped;
    texts.newWrapped = test.newWrapped;
    // The last argument is the schema mapping. It is null because headings and titles are not
    // looked at here.
    const TextDiffsPlan plan = ShowTextDiffs(texts, test.state, test.method, comparison, exact, nullptr);
    if (test.messageClass == NavState::None) {
        EXPECT_FALSE(plan.message.has_value());
    } else {
        ASSERT_TRUE(plan.message.has_value());
        EXPECT_EQ(plan.message->stateClass, test.messageClass);
        EXPECT_EQ(plan.message->text, test.message);
    }
    EXPECT_EQ(plan.show, test.show);
    // The addresses are compared, as the plan refers to one of the compares passed in and does not
    // copy it. The exact one is taken as soon as either side is wrapped.
    EXPECT_EQ(plan.textCompare, test.exact ? &exact : &comparison);
    // The viewer takes the switches of the working side's compare and always ignores spans of blanks.
    EXPECT_EQ(plan.ignoreCase, !test.oldWrapped);
    // Only the working side counts. In "WrappedReferenceBodyInTheViewer" the reference side is
    // wrapped, so the plan's compare is the exact one, yet both switches stay on.
    EXPECT_EQ(plan.ignoreBlankLines, !test.oldWrapped);
    EXPECT_EQ(plan.spacesMode, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextDiffsDecision, testing::ValuesIn(kDecisions),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextDiffsPage, rendersTheDifferencesOrTheMessageWithoutALineFeed)
{
    const diff::TextCompare ignoreCase(diff::TextCompare::kIgnoreCase);
    const std::wstring oldText = L"SELECT A\nFROM T\n";
    // The same text in lower case, so the outcome depends entirely on whether the compare ignores
    // case.
    const std::wstring upper = L"select a\nfrom t\n";
    SourceTexts texts;
    texts.oldText = &oldText;
    texts.newText = &upper;
    // The node counts as changed, so the plan asks for a rendered page. Neither text is wrapped,
    // which makes `ignoreCase` the compare that the plan points at.
    TextDiffsPlan plan =
        ShowTextDiffs(texts, NavState::Different, cdmRightPane, ignoreCase, diff::TextCompare(), nullptr);
    std::ostringstream message;
    // The compare finds nothing to render, so the page falls back to the message for equal texts,
    // with class Equivalent instead of the node's own state.
    WriteMessagePage(message, NavState::Equivalent, L" --- No differences detected ---");
    EXPECT_EQ(RenderedTextDiffsPage(plan, texts), message.str());

    const diff::TextCompare exact;
    // Exchanging just the compare makes the same plan and texts differ in both lines, so now the
    // differences themselves are rendered.
    plan.textCompare = &exact;
    std::string rendered;
    // True means that there were differences to write. The page must then match this output byte
    // for byte.
    ASSERT_TRUE(RenderDiffPage(rendered, exact, oldText, upper));
    EXPECT_EQ(RenderedTextDiffsPage(plan, texts), rendered);
}

// Sets up one schema with the same name on both sides, APP, and one pair with different names, W
// and R, joined by a mapping. compare() is not called, as names and mapping are enough for the
// headings.
class TextDiffsNames : public testing::Test {
protected:
    TextDiffsNames()
    {
        fixture.working().schema(Identifier(L"W"));
        fixture.reference().schema(Identifier(L"R"));
        fixture.working().schema(Identifier(L"APP"));
        fixture.reference().schema(Identifier(L"APP"));
        fixture.mapSchema(Identifier(L"W"), Identifier(L"R"));
    }

    // A null schema name leaves that side without a schema, as for a text whose owner is missing
    // there. State and method stay fixed and one compare serves for both roles, because these
    // tests read nothing but the names.
    TextDiffsPlan plan(const wchar_t* oldSchema, const wchar_t* oldName, const wchar_t* newSchema,
                       const wchar_t* newName)
    {
        SourceTexts texts;
        if (oldSchema != nullptr)
            texts.oldSchema = fixture.workingDatabase().getSchema(Identifier(oldSchema));
        if (newSchema != nullptr)
            texts.newSchema = fixture.referenceDatabase().getSchema(Identifier(newSchema));
        texts.oldName = Identifier(oldName);
        texts.newName = Identifier(newName);
        // The mapping is passed here because the second title is written with the working schema's
        // name.
        return ShowTextDiffs(texts, NavState::Different, cdmRightPane, compare, compare,
                             fixture.deltaOptions().getSchemaMappings());
    }

    DeltaFixture fixture;
    diff::TextCompare compare;
};

TEST_F(TextDiffsNames, makeTheHeadingsTitlesAndFileExtensions)
{
    struct Case {
        const char* name;
        const wchar_t* oldSchema;
        const wchar_t* oldName;
        const wchar_t* newSchema;
        const wchar_t* newName;
        const char* schemaHeading;
        const char* objectHeading;
        const wchar_t* firstTitle;
        const wchar_t* secondTitle;
        const wchar_t* oldExtension;
        const wchar_t* newExtension;
    };
    // A heading shows both names joined by <==> when they differ and one name when they agree. The
    // second title puts the mapped working schema in front, so R.G becomes "W . G". It stays empty
    // when it would repeat the first: R.F would give "W . F" again. Without a working schema the
    // reference name is kept, as in "R . F". The extensions use each side's own schema, which
    // gives "W.F" and "R.F".
    const Case cases[] = {
        {"SameNames", L"APP", L"F", L"APP", L"F", "APP", "F", L"APP . F", L"", L"APP.F", L"APP.F"},
        {"OtherName", L"APP", L"F", L"APP", L"F2", "APP", "F  <==>  F2", L"APP . F", L"APP . F2", L"APP.F", L"APP.F2"},
        {"MappedSchema", L"W", L"F", L"R", L"F", "W  <==>  R", "F", L"W . F", L"", L"W.F", L"R.F"},
        {"MappedSchemaOtherName", L"W", L"F", L"R", L"G", "W  <==>  R", "F  <==>  G", L"W . F", L"W . G", L"W.F",
         L"R.G"},
        {"OnlyTheWorkingSchema", L"W", L"F", nullptr, L"F", "W  <==>  ", "F", L"W . F", L"", L"W.F", L".F"},
        {"OnlyTheReferenceSchema", nullptr, L"F", L"R", L"F", "  <==>  R", "F", L"", L"R . F", L".F", L"R.F"},
        {"NoSchema", nullptr, L"", nullptr, L"", "", "", L"", L"", L".", L"."},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const TextDiffsPlan names = plan(test.oldSchema, test.oldName, test.newSchema, test.newName);
        EXPECT_EQ(names.schemaHeading, QString::fromLatin1(test.schemaHeading));
        EXPECT_EQ(names.objectHeading, QString::fromLatin1(test.objectHeading));
        EXPECT_EQ(names.firstTitle, test.firstTitle);
        EXPECT_EQ(names.secondTitle, test.secondTitle);
        // The dot is there even when schema or name is missing, so a missing schema gives ".F" and
        // two empty parts give ".".
        EXPECT_EQ(names.oldExtension, test.oldExtension);
        EXPECT_EQ(names.newExtension, test.newExtension);
    }
}

} // namespace
} // namespace orvo::test
