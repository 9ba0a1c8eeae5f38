/*
 * Compares two views and checks the verdicts, the matching of their columns and the XML written
 * for them. The fixture builds the old view in one model and the new one in another; a test calls
 * views() first, then changes the new view and the flags, and then calls compare() or
 * expectWritten(). The flags are copied into the options at each comparison, so a test can change
 * them and compare again. A null result means that the views are equivalent.
 */
#include "delta/ViewDelta.h"
#include "delta/ViewColDelta.h"

#include "delta/CompareOptions.h"
#include "delta/DeltaOptions.h"
#include "delta/SchemaObjectRenames.h"
#include "delta/tests/GoldenFile.h"
#include "schema/View.h"
#include "schema/ViewColumn.h"
#include "testsupport/ModelBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace {

using namespace orvo;
using delta::CompareOptions;
using delta::DeltaOptions;
using delta::ViewDelta;
using sql::Identifier;
using sql::QualifiedName;
using testsupport::ModelBuilder;

const wchar_t* const kQuery = L"SELECT A, B\nFROM T\n";

class ViewDeltaTest : public ::testing::Test {
protected:
    // Must run before compare(), because both view pointers start out null. The old view is owned
    // by A in each test; only the new owner varies. Name and query are the same on both sides, so
    // tests add their own differences.
    void views(const wchar_t* newOwner, const testsupport::Columns& oldColumns, const testsupport::Columns& newColumns)
    {
        oldView = &work.view(Identifier(L"A"), Identifier(L"V"), kQuery, oldColumns);
        newView = &ref.view(Identifier(newOwner), Identifier(L"V"), kQuery, newColumns);
    }
    std::unique_ptr<ViewDelta> compare()
    {
        // Repeated at each call, so flags changed since the last comparison take effect, and
        // compare options set directly on options are overwritten.
        options.setCompareOptions(compareOptions);
        return ViewDelta::compare(oldView, newView, options);
    }
    // Runs a comparison of its own, so the flags must be set beforehand. An equivalent pair fails
    // here, as there would be nothing to write.
    void expectWritten(const std::string& golden)
    {
        const auto result = compare();
        ASSERT_TRUE(result);
        std::wostringstream out;
        result->writeXml(out, 1, 2, &options, false);
        delta::testing::expectGolden(out, golden);
    }

    ModelBuilder work;
    ModelBuilder ref;
    schema::View* oldView = nullptr;
    schema::View* newView = nullptr;
    CompareOptions compareOptions;
    DeltaOptions options;
};

TEST_F(ViewDeltaTest, columnsInAnotherOrderAreEquivalent)
{
    // Columns are paired by name, so C moving from third to first place is no difference.
    views(L"A", {L"A", L"B", L"C"}, {L"C", L"A", L"B"});
    compareOptions.setViewColumnInclude(true);
    compareOptions.setViewColumnDataType(true);
    EXPECT_FALSE(compare());
}

TEST_F(ViewDeltaTest, queryDifferingOnlyInBlanksAroundIsEqualInEveryMode)
{
    views(L"A", {L"A"}, {L"A"});
    newView->setSubquery(L"\n  SELECT A, B\nFROM T\n\n\t ");
    compareOptions.setViewQuery(true);
    for (const int mode : {0, 1, 2}) {
        compareOptions.setCodeCompareMode(mode);
        EXPECT_FALSE(compare()) << "mode " << mode;
    }
    // The extra blank now lies inside the text, after the comma, and mode 0 counts it as a
    // difference.
    newView->setSubquery(L"SELECT A,  B\nFROM T\n");
    compareOptions.setCodeCompareMode(0);
    const auto exact = compare();
    ASSERT_TRUE(exact);
    EXPECT_TRUE(exact->getQueryDiffers().isTrue());
}

TEST_F(ViewDeltaTest, commentsOffLeaveTheStateNotCompared)
{
    views(L"A", {L"A"}, {L"A"});
    oldView->setComment(L"old");
    compareOptions.setViewValidStatus(true);
    // The valid status supplies a difference, so the result isn't null while comments are not
    // compared.
    newView->setValid(false);
    const auto result = compare();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->getCommentState(), delta::DeltaState::NotCompared);
    compareOptions.setViewComments(true);
    // Only the old view has a comment, so once comments are compared the state is Absent.
    // Dereferencing the result relies on the valid status still differing.
    EXPECT_EQ(compare()->getCommentState(), delta::DeltaState::Absent);
}

TEST_F(ViewDeltaTest, laterColumnOfOneKeyReplacesTheEarlier)
{
    // With B renamed to A the new view holds key A twice; the later column stands.
    views(L"A", {L"A"}, {L"A", L"B"});
    auto renames = std::make_unique<delta::SchemaObjectRenames>();
    renames->addColumnRename(QualifiedName(Identifier(L"A"), Identifier(L"V")), Identifier(L"A"), Identifier(L"B"));
    options.setRenames(std::move(renames));
    compareOptions.setViewColumnInclude(true);
    const auto result = compare();
    ASSERT_TRUE(result);
    // The old column A is paired with the new B through the rename; the new view's own column A
    // gets no delta.
    ASSERT_EQ(result->getColumnDeltas().size(), 1u);
    EXPECT_EQ(result->getColumnDeltas()[0]->getNew()->getName(), Identifier(L"B"));
    // Being matched through a rename doesn't hide the change of name.
    EXPECT_TRUE(result->getColumnDeltas()[0]->nameDiffers());
}

TEST_F(ViewDeltaTest, renamedColumnWritesNewNameAndANameRow)
{
    views(L"A", {L"A", L"B"}, {L"A", L"NEWB"});
    auto renames = std::make_unique<delta::SchemaObjectRenames>();
    renames->addColumnRename(QualifiedName(Identifier(L"A"), Identifier(L"V")), Identifier(L"B"), Identifier(L"NEWB"));
    options.setRenames(std::move(renames));
    compareOptions.setViewColumnInclude(true);
    compareOptions.setViewComments(true);
    compareOptions.setViewGrants(true, false);
    expectWritten("objects/view-renamed-column.xml");
}

TEST_F(ViewDeltaTest, onlyTheQueryDiffers)
{
    views(L"A", {L"A", L"B"}, {L"A", L"B"});
    newView->setSubquery(L"SELECT A, B\nFROM U\n");
    compareOptions.setViewQuery(true);
    // The columns are compared too but are equal, which leaves the table in the query, T against
    // U, as the only difference.
    compareOptions.setViewColumnInclude(true);
    expectWritten("objects/view-query-only.xml");
}

TEST_F(ViewDeltaTest, changedColumnWithEqualTypesWritesAnEmptyDataType)
{
    views(L"A", {L"A", L"B"}, {L"A", L"B"});
    // The comment alone marks column B as changed; its data type is compared but equal.
    newView->setColumnComment(Identifier(L"B"), L"note");
    compareOptions.setViewColumnInclude(true);
    compareOptions.setViewColumnDataType(true);
    compareOptions.setViewComments(true);
    expectWritten("objects/view-column-data-type.xml");
}

TEST_F(ViewDeltaTest, mappedOwnerIsEqualAndRowsShowTheUnmappedNames)
{
    views(L"B", {L"A"}, {L"A"});
    options.addSchemaMapping(Identifier(L"A"), Identifier(L"B"));
    // The mapping makes the owners equal, so the valid status has to differ for a delta to exist.
    newView->setValid(false);
    compareOptions.setViewValidStatus(true);
    compareOptions.setViewColumnInclude(true);
    const auto result = compare();
    ASSERT_TRUE(result);
    // Neither null nor true: the owner was compared and found equal.
    EXPECT_FALSE(result->getOwnerDiffers().isNull() || result->getOwnerDiffers().isTrue());
    expectWritten("objects/view-mapped-owner-valid.xml");
}

} // namespace
