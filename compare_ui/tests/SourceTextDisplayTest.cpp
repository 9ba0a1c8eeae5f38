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

constexpr int kAllFlags = pfShowEquivalentObjects | pfShowExtraObjects | pfShowAbsentObjects | pfShowChangedObjects |
                          pfShowEquivalentProperties;

class TextNodes : public testing::Test {
protected:
    void SetUp() override
    {
        TextModel::build(fixture);
        ASSERT_NE(fixture.compare(), nullptr);
        const NavTreeBuilder builder(&fixture.delta(), kAllFlags);
        root = builder.BuildRootNode();
        builder.AddKindFolders(*root);
        for (std::size_t at = 0; at < root->childCount(); ++at)
            if (root->child(at).hasChildrenMark())
                builder.ExpandKindFolder(root->child(at));
    }

    NavNode& node(const char* path)
    {
        NavNode* found = findNavNode(*root, QString::fromLatin1(path));
        if (found == nullptr)
            throw std::logic_error(std::string("no node ") + path + "\n" + dumpNavTree(*root));
        return *found;
    }

    DeltaFixture fixture;
    std::unique_ptr<NavNode> root;
};

struct LookupCase {
    const char* name;
    const char* path;
    int state;
    const wchar_t* caption;
    const wchar_t* objectName;
    const wchar_t* oldText;
    const wchar_t* newText;
};

TEST_F(TextNodes, findTheTextsByTheParentAndTheNode)
{
    const LookupCase cases[] = {
        {"ViewQuery", "Views/APP/V/Query", nsDifferent, L"View query", L"V", L"SELECT a\nFROM t\n",
         L"SELECT a, b\nFROM t\n"},
        {"MatViewQuery", "Materialized Views/APP/MV/Query", nsDifferent, L"Materialized view query", L"MV",
         L"SELECT 1 FROM dual\n", L"SELECT 2 FROM dual\n"},
        {"TriggerAction", "Tables/APP/T/Triggers/TR/Action", nsDifferent, L"Trigger action", L"TR",
         L"BEGIN\n  NULL;\nEND;\n", L"BEGIN\n  :new.id := :new.id + 1;\nEND;\n"},
        {"TriggerWhenClause", "Tables/APP/T/Triggers/TR/When Clause", nsDifferent, L"Trigger when clause", L"TR",
         L"new.id > 0", L"new.id > 10"},
        {"FunctionThroughPUDelta", "Functions/APP/F/Definition", nsDifferent, L"Function Definition", L"F",
         L"FUNCTION F RETURN NUMBER IS\nBEGIN\n  RETURN 1;\nEND;\n",
         L"FUNCTION F RETURN NUMBER IS\nBEGIN\n  RETURN 2;\nEND;\n"},
        {"FunctionThroughProcDelta", "Functions/APP/G/Definition", nsEquivalent, L"Function Definition", L"G",
         L"FUNCTION G RETURN NUMBER IS\nBEGIN\n  RETURN 0;\nEND;\n",
         L"FUNCTION G RETURN NUMBER IS\nBEGIN\n  RETURN 0;\nEND;\n"},
        {"PackageSpecThroughPUDelta", "Packages/APP/P/Specification", nsDifferent, L"Package Specification", L"P",
         L"PACKAGE P IS\nEND;\n", L"PACKAGE P IS\n  x NUMBER;\nEND;\n"},
        {"PackageBodyThroughPUDelta", "Packages/APP/P/Body", nsDifferent, L"Package Body", L"P",
         L"PACKAGE BODY P IS\nBEGIN\n  x := 1;\nEND;\n", L"PACKAGE BODY P IS\nBEGIN\n  x := 2;\nEND;\n"},
        {"PackageSpecThroughPkgDelta", "Packages/APP/Q/Specification", nsEquivalent, L"Package Specification", L"Q",
         L"PACKAGE Q IS\nEND;\n", L"PACKAGE Q IS\nEND;\n"},
        {"PackageBodyThroughPkgDelta", "Packages/APP/Q/Body", nsEquivalent, L"Package Body", L"Q",
         L"PACKAGE BODY Q IS\nEND;\n", L"PACKAGE BODY Q IS\nEND;\n"},
        {"TypeSpecThroughPUDelta", "Types/APP/TY/Specification", nsDifferent, L"UDTSpecification", L"TY",
         L"TYPE TY AS OBJECT (a NUMBER);\n", L"TYPE TY AS OBJECT (a NUMBER, b NUMBER);\n"},
        {"TypeBodyThroughPUDelta", "Types/APP/TY/Body", nsDifferent, L"UDTBody", L"TY", L"TYPE BODY TY IS\nEND;\n",
         L"TYPE BODY TY IS\nEND; -- 2\n"},
        {"TypeSpecThroughUDTDelta", "Types/APP/TZ/Specification", nsEquivalent, L"UDTSpecification", L"TZ",
         L"TYPE TZ AS OBJECT (a NUMBER);\n", L"TYPE TZ AS OBJECT (a NUMBER);\n"},
        {"TypeBodyThroughUDTDelta", "Types/APP/TZ/Body", nsEquivalent, L"UDTBody", L"TZ", L"TYPE BODY TZ IS\nEND;\n",
         L"TYPE BODY TZ IS\nEND;\n"},
    };
    const schema::Schema* working = fixture.workingDatabase().getSchema(Identifier(L"APP"));
    const schema::Schema* reference = fixture.referenceDatabase().getSchema(Identifier(L"APP"));
    for (const LookupCase& test : cases) {
        SCOPED_TRACE(test.name);
        const NavNode& text = node(test.path);
        EXPECT_EQ(text.image(), niTextPart);
        EXPECT_EQ(text.state(), test.state);
        const SourceTexts texts = ShowSourceText(text);
        EXPECT_EQ(texts.caption, test.caption);
        EXPECT_EQ(texts.oldSchema, working);
        EXPECT_EQ(texts.newSchema, reference);
        EXPECT_EQ(texts.oldName, Identifier(test.objectName));
        EXPECT_EQ(texts.newName, Identifier(test.objectName));
        EXPECT_EQ(*texts.oldText, test.oldText);
        EXPECT_EQ(*texts.newText, test.newText);
        EXPECT_FALSE(texts.oldWrapped);
        EXPECT_FALSE(texts.newWrapped);
    }
}

TEST_F(TextNodes, giveNamesWithoutTextsForAnotherTriggerTextAndNothingWithoutParentData)
{
    NavNode& trigger = node("Tables/APP/T/Triggers/TR");
    const NavNode& other = trigger.add(QStringLiteral("Columns"), niTextPart, niTextPart, nsDifferent, trigger.data());
    SourceTexts texts = ShowSourceText(other);
    EXPECT_EQ(texts.oldName, Identifier(L"TR"));
    EXPECT_EQ(texts.newName, Identifier(L"TR"));
    EXPECT_EQ(texts.oldSchema, fixture.workingDatabase().getSchema(Identifier(L"APP")));
    EXPECT_TRUE(texts.caption.empty());
    EXPECT_TRUE(texts.oldText->empty());
    EXPECT_TRUE(texts.newText->empty());

    NavNode bare(QStringLiteral("V"), niView, niView, nsDifferent);
    const NavNode& query = bare.add(QStringLiteral("Query"), niTextPart, niTextPart, nsDifferent, trigger.data());
    texts = ShowSourceText(query);
    EXPECT_EQ(texts.oldSchema, nullptr);
    EXPECT_TRUE(texts.oldName.empty());
    EXPECT_TRUE(texts.caption.empty());
    EXPECT_TRUE(texts.oldText->empty());
}

struct CommentCase {
    const char* name;
    const char* path;
    int state;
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
    const CommentCase cases[] = {
        {"Table", "Tables/APP/T2/Comment", nsDifferent, 13, L"table", L"T2", L"", L"Order list", L"Orders",
         "Comment on table is changed"},
        {"View", "Views/APP/V/Comment", nsEquivalent, 14, L"view", L"V", L"", L"Orders seen by the shop",
         L"Orders seen by the shop", "Comment on view is unchanged"},
        {"TableColumn", "Tables/APP/T2/Columns/C/Comment", nsDifferent, 22, L"table column", L"T2", L"C",
         L"Order number", L"Number of the order <unique>", "Comment on table column C is changed"},
        {"ViewColumn", "Views/APP/V/Columns/A/Comment", nsDifferent, 22, L"view column", L"V", L"A", L"Amount",
         L"Amount in cents", "Comment on view column A is changed"},
    };
    for (const CommentCase& test : cases) {
        SCOPED_TRACE(test.name);
        const NavNode& comment = node(test.path);
        const auto source = ShowCommentNode(comment);
        ASSERT_TRUE(source.has_value());
        EXPECT_EQ(source->schemaName, L"APP");
        EXPECT_EQ(source->objectName, test.objectName);
        EXPECT_EQ(source->columnName, test.columnName);
        EXPECT_EQ(source->kindCode, test.kindCode);
        EXPECT_EQ(source->kindWord, test.kindWord);
        EXPECT_EQ(source->state, test.state);
        EXPECT_EQ(source->workingComment, test.working);
        EXPECT_EQ(source->referenceComment, test.reference);
        const CommentTextPage page =
            ShowCommentText(source->schemaName, source->objectName, source->referenceComment, source->workingComment,
                            source->kindCode, source->state, source->kindWord, source->columnName);
        EXPECT_EQ(page.caption, QString::fromLatin1(test.caption));
        EXPECT_EQ(page.schemaName, QStringLiteral("APP"));
        EXPECT_EQ(page.objectName, QString::fromWCharArray(test.objectName));
    }
}

TEST_F(TextNodes, leaveACommentWithoutOwnerDataOrOfAnotherShapeAlone)
{
    NavNode bareTable(QStringLiteral("T2"), niTable, niTable, nsDifferent);
    const NavData data = node("Tables/APP/T2/Comment").data();
    EXPECT_FALSE(ShowCommentNode(bareTable.add(QStringLiteral("Comment"), niComment, niComment, nsDifferent, data)));

    NavNode& columns = node("Tables/APP/T2/Columns");
    NavNode& bareColumn = columns.add(QStringLiteral("D"), niColumn, niColumn, nsDifferent);
    EXPECT_FALSE(ShowCommentNode(bareColumn.add(QStringLiteral("Comment"), niComment, niComment, nsDifferent, data)));

    // A column of something other than a table or a view.
    NavNode sequence(QStringLiteral("S"), niSequence, niSequence, nsDifferent, data);
    NavNode& folder = sequence.add(QStringLiteral("Columns"), niFolder, niFolderOpen, nsNone);
    NavNode& column = folder.add(QStringLiteral("C"), niColumn, niColumn, nsDifferent, data);
    EXPECT_FALSE(ShowCommentNode(column.add(QStringLiteral("Comment"), niComment, niComment, nsDifferent, data)));
}

TEST_F(TextNodes, writeTheChangedColumnCommentStruckThenTheReferenceComment)
{
    const auto source = ShowCommentNode(node("Tables/APP/T2/Columns/C/Comment"));
    ASSERT_TRUE(source.has_value());
    const CommentTextPage page =
        ShowCommentText(source->schemaName, source->objectName, source->referenceComment, source->workingComment,
                        source->kindCode, source->state, source->kindWord, source->columnName);
    std::string bytes;
    for (const wchar_t ch : page.page)
        bytes.push_back(static_cast<char>(ch));
    EXPECT_EQ(bytes, testsupport::readTestFile("html/comment-on-table-column.htm"));
}

TEST(CommentText, showsTheCommentOfTheStateAndNamesTheState)
{
    struct Case {
        int state;
        const char* caption;
        std::wstring page;
    };
    const Case cases[] = {
        {1, "Comment on view is unchanged", CommentPageText(1, L"work")},
        {2, "Comment on view is extra", CommentPageText(2, L"ref")},
        {3, "Comment on view is absent", CommentPageText(3, L"work")},
        {4, "Comment on view is changed", CommentChangePageText(4, L"work", L"ref")},
        {0, "Comment on view is ", CommentChangePageText(0, L"work", L"ref")},
    };
    for (const Case& test : cases) {
        const CommentTextPage page = ShowCommentText(L"APP", L"V", L"ref", L"work", 14, test.state, L"view", L"");
        EXPECT_EQ(page.caption, QString::fromLatin1(test.caption)) << test.state;
        EXPECT_EQ(page.page, test.page) << test.state;
    }
}

// ---- what the text page shows

struct DecisionCase {
    const char* name;
    int state;
    bool oldWrapped;
    bool newWrapped;
    int method;
    const wchar_t* oldText;
    const wchar_t* newText;
    /// 0 without a message page.
    int messageClass;
    const wchar_t* message;
    TextDiffsShow show;
    /// The browser's compare is the exact one.
    bool exact;
};

void PrintTo(const DecisionCase& test, std::ostream* out)
{
    *out << test.name;
}

class TextDiffsDecision : public testing::TestWithParam<DecisionCase> {};

const wchar_t kEqual[] = L" --- No differences detected ---\n";
const wchar_t kWrapped[] = L" --- Wrapped text is considered different to clear text ---\n";

const DecisionCase kDecisions[] = {
    {"EqualQueryRightPane", 1, false, false, 0, L"a\n", L"a\n", 1, kEqual, TextDiffsShow::BrowserPage, false},
    {"EqualQueryPopUp", 1, false, false, 1, L"a\n", L"A\n", 1, kEqual, TextDiffsShow::BrowserPage, false},
    {"EqualEmptyTexts", 1, false, false, 0, L"", L"", 1, kEqual, TextDiffsShow::Nothing, false},
    {"EqualInTheViewer", 1, false, false, 2, L"", L"a", 1, kEqual, TextDiffsShow::ExternalViewer, false},
    {"ExtraWithText", 2, false, false, 0, L"", L"a", 2, L" --- Text object is extra in reference database ---\n",
     TextDiffsShow::BrowserPage, false},
    {"ExtraWithoutReferenceText", 2, false, false, 0, L"a", L"", 2,
     L" --- Text object is extra in reference database ---\n", TextDiffsShow::Nothing, false},
    {"AbsentInTheViewer", 3, false, false, 2, L"a", L"", 3, L" --- Text object is absent in reference database ---\n",
     TextDiffsShow::ExternalViewer, false},
    {"AbsentWithoutWorkingText", 3, false, false, 0, L"", L"a", 3,
     L" --- Text object is absent in reference database ---\n", TextDiffsShow::Nothing, false},
    {"ChangedRightPane", 4, false, false, 0, L"a\n", L"b\n", 0, L"", TextDiffsShow::RenderedPage, false},
    {"ChangedPopUp", 4, false, false, 1, L"a\n", L"b\n", 0, L"", TextDiffsShow::RenderedPage, false},
    {"ChangedViewerOneTextEmpty", 4, false, false, 2, L"", L"b\n", 4, L" --- Differences detected ---\n",
     TextDiffsShow::ExternalViewer, false},
    {"BothWrappedChanged", 4, true, true, 0, L"a\n", L"b\n", 0, L"", TextDiffsShow::RenderedPage, true},
    {"WrappedWorkingBody", 4, true, false, 0, L"x1\n", L"BEGIN\n", 4, kWrapped, TextDiffsShow::BrowserPage, true},
    {"WrappedReferenceBodyInTheViewer", 1, false, true, 2, L"BEGIN\n", L"x1\n", 4, kWrapped,
     TextDiffsShow::ExternalViewer, true},
    {"WrappedEmptyTexts", 4, true, false, 0, L"", L"", 4, kWrapped, TextDiffsShow::Nothing, true},
    {"UnknownMethodEqual", 1, false, false, -1, L"a", L"a", 1, kEqual, TextDiffsShow::Nothing, false},
    {"UnknownMethodExtra", 2, false, false, -1, L"", L"a", 2, L" --- Text object is extra in reference database ---\n",
     TextDiffsShow::Nothing, false},
    {"UnknownMethodAbsent", 3, false, false, -1, L"a", L"", 3,
     L" --- Text object is absent in reference database ---\n", TextDiffsShow::Nothing, false},
    {"UnknownMethodChanged", 4, false, false, -1, L"a", L"b", 0, L"", TextDiffsShow::Nothing, false},
    {"UnknownMethodWrapped", 4, true, false, -1, L"a", L"b", 4, kWrapped, TextDiffsShow::Nothing, true},
};

TEST_P(TextDiffsDecision, choosesTheMessageAndWhatFollows)
{
    const DecisionCase& test = GetParam();
    const diff::TextCompare comparison(diff::TextCompare::kIgnoreCase | diff::TextCompare::kIgnoreBlankLines);
    const diff::TextCompare exact;
    const std::wstring oldText = test.oldText;
    const std::wstring newText = test.newText;
    SourceTexts texts;
    texts.oldText = &oldText;
    texts.newText = &newText;
    texts.oldWrapped = test.oldWrapped;
    texts.newWrapped = test.newWrapped;
    const TextDiffsPlan plan = ShowTextDiffs(texts, test.state, test.method, comparison, exact, nullptr);
    if (test.messageClass == 0) {
        EXPECT_FALSE(plan.message.has_value());
    } else {
        ASSERT_TRUE(plan.message.has_value());
        EXPECT_EQ(plan.message->stateClass, test.messageClass);
        EXPECT_EQ(plan.message->text, test.message);
    }
    EXPECT_EQ(plan.show, test.show);
    EXPECT_EQ(plan.textCompare, test.exact ? &exact : &comparison);
    // The viewer takes the switches of the working side's compare and always ignores spans of blanks.
    EXPECT_EQ(plan.ignoreCase, !test.oldWrapped);
    EXPECT_EQ(plan.ignoreBlankLines, !test.oldWrapped);
    EXPECT_EQ(plan.spacesMode, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextDiffsDecision, testing::ValuesIn(kDecisions),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextDiffsPage, rendersTheDifferencesOrTheMessageWithoutALineFeed)
{
    const diff::TextCompare ignoreCase(diff::TextCompare::kIgnoreCase);
    const std::wstring oldText = L"SELECT A\nFROM T\n";
    const std::wstring upper = L"select a\nfrom t\n";
    SourceTexts texts;
    texts.oldText = &oldText;
    texts.newText = &upper;
    TextDiffsPlan plan = ShowTextDiffs(texts, 4, cdmRightPane, ignoreCase, diff::TextCompare(), nullptr);
    std::ostringstream message;
    WriteMessagePage(message, 1, L" --- No differences detected ---");
    EXPECT_EQ(RenderedTextDiffsPage(plan, texts), message.str());

    const diff::TextCompare exact;
    plan.textCompare = &exact;
    std::string rendered;
    ASSERT_TRUE(RenderDiffPage(rendered, exact, oldText, upper));
    EXPECT_EQ(RenderedTextDiffsPage(plan, texts), rendered);
}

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
        return ShowTextDiffs(texts, 4, cdmRightPane, compare, compare, fixture.deltaOptions().getSchemaMappings());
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
        EXPECT_EQ(names.oldExtension, test.oldExtension);
        EXPECT_EQ(names.newExtension, test.newExtension);
    }
}

} // namespace
} // namespace orvo::test
