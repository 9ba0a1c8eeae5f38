/*
 * Checks that a list of views is ordered so that each view follows the views it reads, with name
 * order deciding between the rest. Every case describes its views as text; ordered() builds them
 * in a model, sorts them by name, applies the dependency sort and joins the result into one string
 * to compare.
 */
#include "schema/ViewDependencyOrder.h"

#include "schema/DbObject.h"
#include "schema/SchemaDependency.h"
#include "schema/SchemaObjectNameLess.h"
#include "schema/View.h"
#include "testsupport/ModelBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace orvo;
using sql::Identifier;
using testsupport::ModelBuilder;

struct OrderCase {
    const char* name;
    /// "OWNER.VIEW" and the views it reads, "OWNER.VIEW" or "OWNER.TABLE:T".
    std::vector<std::pair<std::wstring, std::vector<std::wstring>>> views;
    /// The views in the order written, joined by spaces.
    std::wstring expected;
};

// Cuts at the first dot, so S.A gives S and A. The text must contain one: without it both halves
// would be the whole text.
std::pair<Identifier, Identifier> split(const std::wstring& qualified)
{
    const std::size_t dot = qualified.find(L'.');
    return {Identifier(qualified.substr(0, dot)), Identifier(qualified.substr(dot + 1))};
}

// The list holds plain pointers to views made through the builder, so the builder has to live
// until the text is complete.
std::wstring ordered(const OrderCase& c)
{
    ModelBuilder model;
    std::vector<const schema::View*> views;
    for (const auto& [name, reads] : c.views) {
        const auto [owner, view] = split(name);
        schema::View& made = model.view(owner, view, L"SELECT 1 A FROM DUAL", {L"A"});
        // Taken by value because the :T mark is cut off below: S.T:T becomes S.T with the table
        // type.
        for (std::wstring read : reads) {
            int type = schema::objtype::kView;
            if (read.ends_with(L":T")) {
                read.resize(read.size() - 2);
                type = schema::objtype::kTable;
            }
            const auto [readOwner, readName] = split(read);
            // release() gives up the pointer, leaving the dependency to the view.
            made.addDependency(ModelBuilder::dependency(readOwner, readName, type).release());
        }
        views.push_back(&made);
    }
    // Sorting by name first makes the order in which a case lists its views irrelevant: B, A, C
    // enters the dependency sort as A, B, C.
    std::sort(views.begin(), views.end(), schema::SchemaObjectNameLess());
    schema::sortByViewDependencies(views);
    std::wstring text;
    for (const schema::View* view : views) {
        if (!text.empty())
            text += L' ';
        text += view->getSchemaName(nullptr).toString() + L'.' + view->getName().toString();
    }
    return text;
}

class ViewDependencyOrderTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(ViewDependencyOrderTest, putsEachViewAfterTheViewsItReadsAndNameOrderBetweenOthers)
{
    EXPECT_EQ(ordered(GetParam()), GetParam().expected);
}

// A table, a view outside the list or the view itself holds nothing back, and reading B.LOW twice
// counts as once. In the cycle case E is free and goes first. C and D then wait for each other and
// A waits for C; C is written to break the cycle, after which A and D are both ready and follow by
// name.
INSTANTIATE_TEST_SUITE_P(
    Cases, ViewDependencyOrderTest,
    ::testing::Values(
        OrderCase{"independentInNameOrder", {{L"S.B", {}}, {L"S.A", {L"S.T:T"}}, {L"S.C", {}}}, L"S.A S.B S.C"},
        OrderCase{"chainAgainstItsNames",
                  {{L"S.A_OUTER", {L"S.M_MIDDLE"}}, {L"S.M_MIDDLE", {L"S.Z_INNER"}}, {L"S.Z_INNER", {L"S.T:T"}}},
                  L"S.Z_INNER S.M_MIDDLE S.A_OUTER"},
        // B's chain waits; C, which reads nothing of the list, keeps its place in name order.
        OrderCase{"acrossSchemas",
                  {{L"A.TOP", {L"B.MID"}}, {L"B.MID", {L"B.LOW", L"B.LOW"}}, {L"B.LOW", {}}, {L"C.FREE", {}}},
                  L"B.LOW B.MID A.TOP C.FREE"},
        OrderCase{"readsAViewNotListed", {{L"S.B", {L"S.GONE"}}, {L"S.A", {L"S.B"}}}, L"S.B S.A"},
        OrderCase{"readsItself", {{L"S.A", {L"S.A"}}, {L"S.B", {}}}, L"S.A S.B"},
        // A cycle is broken, not dropped; what reads the cycle follows it.
        OrderCase{
            "cycle", {{L"S.C", {L"S.D"}}, {L"S.D", {L"S.C"}}, {L"S.A", {L"S.C"}}, {L"S.E", {}}}, L"S.E S.C S.A S.D"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
