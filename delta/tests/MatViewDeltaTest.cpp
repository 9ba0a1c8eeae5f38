/*
 * Checks which differences between two materialized views MatViewDelta::compare reports, which it
 * ignores, and how the result is written as XML. A parameterized test makes one small change per
 * row, compares the pair with the row's option off and then on, and reads one flag through a
 * common reader signature. Most properties have no option, and for them both passes must agree.
 * Two further tests fix the XML, one against a golden file and one against a literal string.
 */
#include "delta/MatViewDelta.h"

#include "dbi/DateTime.h"
#include "dbi/Timestamp.h"
#include "delta/CompareOptions.h"
#include "delta/DeltaOptions.h"
#include "delta/tests/GoldenFile.h"
#include "schema/MatView.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

namespace mat_view_delta_test {
namespace {

using namespace orvo;
using delta::CompareOptions;
using delta::DeltaOptions;
using delta::MatViewDelta;
using sql::Identifier;
using sql::QualifiedName;

// The first DateTime argument is fixed, so two results can differ only in their seconds and in
// tzd. That lets a row change the zone part alone.
dbi::Timestamp at(std::int32_t seconds, std::int32_t tzd = 0)
{
    return dbi::Timestamp(dbi::DateTime(2451545, seconds, 0), tzd);
}

// Properties not set here, such as the updatable flag, the error count or the refresh group, keep
// the values that create() gives them. Rows that set one of these and expect 1 rely on the value
// they set being different from that start value.
std::unique_ptr<schema::MatView> makeMatView(const wchar_t* owner)
{
    auto view = schema::MatView::create();
    view->setQualifiedName(QualifiedName(Identifier(owner), Identifier(L"MV")));
    view->setValid(true);
    view->setSubquery(L"SELECT A\nFROM T\n");
    view->setRefreshMethod(1);
    view->setRefreshType(1);
    view->setRefreshMode(1);
    // The master owner follows the view's owner. A test that changes the owner by passing another
    // name here therefore changes two properties, unless it sets the master owner back.
    view->setMasterOwner(Identifier(owner));
    view->setMasterName(Identifier(L"T"));
    view->setLastRefreshTime(at(3600));
    view->setNextExpression(L"SYSDATE + 1");
    return view;
}

// -2 no delta, -1 null, 0 false, 1 true.
using Reader = std::function<int(const MatViewDelta&)>;

// The getter is a template argument, so every getter yields its own function with the one
// signature that Reader accepts. It suits getters that return a plain bool, which have no null
// state; hence -1 cannot come from here.
template <bool (MatViewDelta::*Flag)() const noexcept> int plain(const MatViewDelta& delta)
{
    return (delta.*Flag)() ? 1 : 0;
}

// The query flag is a bdt::Boolean and needs its own reader, because null (-1, not compared) must
// stay apart from false (0, compared and equal).
int query(const MatViewDelta& delta)
{
    const bdt::Boolean flag = delta.getQueryDiffers();
    return flag.isNull() ? -1 : (flag.isTrue() ? 1 : 0);
}

struct GatingCase {
    const char* name;
    // Null for a property compared without an option.
    void (CompareOptions::*option)(bool);
    // The options are passed in as well, because a schema mapping is part of what a row may have
    // to set up.
    std::function<void(schema::MatView& oldObj, schema::MatView& newObj, DeltaOptions& options)> change;
    Reader flag;
    int offCode;
    int onCode;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// GatingCase. Without it a failure would show the parameter as raw bytes.
void PrintTo(const GatingCase& param, std::ostream* out)
{
    *out << param.name;
}

class MatViewGatingTest : public ::testing::TestWithParam<GatingCase> {};

TEST_P(MatViewGatingTest, flagFollowsItsOption)
{
    const GatingCase& param = GetParam();
    for (bool on : {false, true}) {
        auto oldView = makeMatView(L"A");
        auto newView = makeMatView(L"A");
        CompareOptions compareOptions;
        // Calling through a null member pointer is undefined, so rows without an option skip this.
        // Their two passes then run with the same settings, which is why such rows carry the same
        // code twice.
        if (param.option)
            (compareOptions.*param.option)(on);
        DeltaOptions options;
        options.setCompareOptions(compareOptions);
        // Runs on the options object that compare receives, after the compare options are in
        // place, so that a mapping added by a row takes effect.
        param.change(*oldView, *newView, options);
        auto result = MatViewDelta::compare(oldView.get(), newView.get(), options);
        const int expected = on ? param.onCode : param.offCode;
        // The code -2 describes the result and not a flag: compare must return nothing, so there
        // is no delta to hand to the reader. The loop goes on, so that the other pass is still
        // checked.
        if (expected == -2) {
            EXPECT_FALSE(result) << (on ? "on" : "off");
            continue;
        }
        ASSERT_TRUE(result) << (on ? "on" : "off");
        EXPECT_EQ(param.flag(static_cast<const MatViewDelta&>(*result)), expected) << (on ? "on" : "off");
    }
}

// MV_PLAIN(Valid) becomes &plain<&MatViewDelta::getValidDiffers>. The stem must match the getter's
// name exactly, and a wrong one fails to compile.
#define MV_PLAIN(Stem) &plain<&MatViewDelta::get##Stem##Differs>

// Unlike a flag on a delta that exists for other reasons, a row whose only change is ignored
// expects -2. The time zone row shows this: 3600 seconds against 3600 seconds with a tzd of 7200
// gives no delta. The next expression likewise ignores case, white space and comments, so "SYSDATE
// + 1" equals its lower-case form spread over two lines with "-- daily" behind it.
const GatingCase kGatingCases[] = {
    {"valid", &CompareOptions::setMatViewValidStatus, [](auto&, auto& n, auto&) { n.setValid(false); }, MV_PLAIN(Valid),
     -2, 1},
    {"query", &CompareOptions::setMatViewQuery, [](auto&, auto& n, auto&) { n.setSubquery(L"SELECT B FROM T"); }, query,
     -2, 1},
    {"queryBlanksAround", &CompareOptions::setMatViewQuery,
     [](auto&, auto& n, auto&) {
         n.setSubquery(L"  SELECT A\nFROM T\n\n");
         // Without a second difference there would be no delta to read. The query differs only in
         // surrounding blanks and line ends, so its flag is null with the option off and false
         // with it on.
         n.setUpdatable(true);
     },
     query, -1, 0},
    {"owner", nullptr,
     [](auto&, auto& n, auto&) { n.setQualifiedName(QualifiedName(Identifier(L"B"), Identifier(L"MV"))); },
     MV_PLAIN(Owner), 1, 1},
    {"ownerThroughMapping", nullptr,
     [](auto&, auto& n, auto& o) {
         n.setQualifiedName(QualifiedName(Identifier(L"B"), Identifier(L"MV")));
         // The baseline's master owner is A as well, and the mapping is expected to cover it too:
         // both the owner and the master owner go from A to B and neither may count.
         n.setMasterOwner(Identifier(L"B"));
         o.addSchemaMapping(Identifier(L"A"), Identifier(L"B"));
     },
     MV_PLAIN(Owner), -2, -2},
    {"name", nullptr,
     [](auto&, auto& n, auto&) { n.setQualifiedName(QualifiedName(Identifier(L"A"), Identifier(L"X"))); },
     MV_PLAIN(Name), 1, 1},
    {"refreshMethod", nullptr, [](auto&, auto& n, auto&) { n.setRefreshMethod(2); }, MV_PLAIN(RefreshMethod), 1, 1},
    {"refreshType", nullptr, [](auto&, auto& n, auto&) { n.setRefreshType(2); }, MV_PLAIN(RefreshType), 1, 1},
    {"refreshMode", nullptr, [](auto&, auto& n, auto&) { n.setRefreshMode(2); }, MV_PLAIN(RefreshMode), 1, 1},
    {"masterView", nullptr, [](auto&, auto& n, auto&) { n.setMasterView(Identifier(L"V")); }, MV_PLAIN(MasterView), 1,
     1},
    {"masterOwner", nullptr, [](auto&, auto& n, auto&) { n.setMasterOwner(Identifier(L"Z")); }, MV_PLAIN(MasterOwner),
     1, 1},
    {"masterName", nullptr, [](auto&, auto& n, auto&) { n.setMasterName(Identifier(L"U")); }, MV_PLAIN(MasterName), 1,
     1},
    {"masterLinkCase", nullptr,
     [](auto& o, auto& n, auto&) {
         // Link names are compared with their case, so these two differ.
         o.setMasterLink(L"remote");
         n.setMasterLink(L"REMOTE");
     },
     MV_PLAIN(MasterLink), 1, 1},
    {"canUseLog", nullptr, [](auto&, auto& n, auto&) { n.setCanUseLog(true); }, MV_PLAIN(CanUseLog), 1, 1},
    {"updatable", nullptr, [](auto&, auto& n, auto&) { n.setUpdatable(true); }, MV_PLAIN(Updatable), 1, 1},
    {"lastRefreshTime", nullptr, [](auto&, auto& n, auto&) { n.setLastRefreshTime(at(7200)); },
     MV_PLAIN(LastRefreshTime), 1, 1},
    {"lastRefreshTimeZoneOnly", nullptr, [](auto&, auto& n, auto&) { n.setLastRefreshTime(at(3600, 7200)); },
     MV_PLAIN(LastRefreshTime), -2, -2},
    {"errorCount", nullptr, [](auto&, auto& n, auto&) { n.setRefreshErrors(3); }, MV_PLAIN(ErrorCount), 1, 1},
    {"fastRefreshed", nullptr, [](auto&, auto& n, auto&) { n.setFastRefreshed(true); }, MV_PLAIN(FastRefreshed), 1, 1},
    {"completeRefreshed", nullptr, [](auto&, auto& n, auto&) { n.setCompleteRefreshed(true); },
     MV_PLAIN(CompleteRefreshed), 1, 1},
    {"nextExpressionBlanksCommentsCase", nullptr,
     [](auto&, auto& n, auto&) { n.setNextExpression(L" sysdate\n  +  1 -- daily\n"); }, MV_PLAIN(NextExpression), -2,
     -2},
    {"nextExpressionInsideLiteral", nullptr,
     [](auto& o, auto& n, auto&) {
         // Case is ignored in an expression only outside string literals; 'a' against 'A' is a
         // real difference.
         o.setNextExpression(L"TO_DATE('a')");
         n.setNextExpression(L"TO_DATE('A')");
     },
     MV_PLAIN(NextExpression), 1, 1},
    {"startWithTime", nullptr, [](auto&, auto& n, auto&) { n.setStartWithTime(at(60)); }, MV_PLAIN(StartWithTime), 1,
     1},
    {"refreshGroup", nullptr, [](auto&, auto& n, auto&) { n.setRefreshGroup(Identifier(L"G")); },
     MV_PLAIN(RefreshGroup), 1, 1},
    {"updateTrigger", nullptr, [](auto&, auto& n, auto&) { n.setUpdateTrigger(Identifier(L"TR")); },
     MV_PLAIN(UpdateTrigger), 1, 1},
    {"updateLog", nullptr, [](auto&, auto& n, auto&) { n.setUpdateLog(Identifier(L"LOG")); }, MV_PLAIN(UpdateLog), 1,
     1},
    {"masterRollbackSegment", nullptr, [](auto&, auto& n, auto&) { n.setMasterRollbackSegment(Identifier(L"RBS")); },
     MV_PLAIN(MasterRollbackSegment), 1, 1},
    {"prebuilt", nullptr, [](auto&, auto& n, auto&) { n.setPrebuilt(true); }, MV_PLAIN(Prebuilt), 1, 1},
};

#undef MV_PLAIN

INSTANTIATE_TEST_SUITE_P(Flags, MatViewGatingTest, ::testing::ValuesIn(kGatingCases),
                         [](const ::testing::TestParamInfo<GatingCase>& info) { return std::string(info.param.name); });

TEST(MatViewDelta, refreshDifferenceAndDifferingQueryWithChunks)
{
    auto oldView = makeMatView(L"A");
    auto newView = makeMatView(L"A");
    newView->setQualifiedName(QualifiedName(Identifier(L"A"), Identifier(L"MV2")));
    // Only the second line of the query changes, so the text comparison has one line that is equal
    // and one that differs.
    newView->setSubquery(L"SELECT A\nFROM U\n");
    newView->setRefreshType(2);
    newView->setLastRefreshTime(at(7200, 3600));
    CompareOptions compareOptions;
    compareOptions.setMatViewQuery(true);
    DeltaOptions options;
    options.setCompareOptions(compareOptions);
    auto result = MatViewDelta::compare(oldView.get(), newView.get(), options);
    ASSERT_TRUE(result);
    std::wostringstream out;
    static_cast<const MatViewDelta&>(*result).writeXml(out, 1, 2, &options, true);
    delta::testing::expectGolden(out, "objects/matview-refresh-query.xml");
}

TEST(MatViewDelta, ownerOnlyDifferenceGivesAStatedPropertiesElementWithoutRows)
{
    auto oldView = makeMatView(L"A");
    auto newView = makeMatView(L"B");
    // Puts the master owner back to A, which leaves the view's owner as the single difference. The
    // properties element must then state not-equal although it holds no rows, and the equal query
    // is written as an empty element.
    newView->setMasterOwner(Identifier(L"A"));
    CompareOptions compareOptions;
    compareOptions.setMatViewQuery(true);
    DeltaOptions options;
    options.setCompareOptions(compareOptions);
    auto result = MatViewDelta::compare(oldView.get(), newView.get(), options);
    ASSERT_TRUE(result);
    std::wostringstream out;
    static_cast<const MatViewDelta&>(*result).writeXml(out, 0, 0, &options, true);
    EXPECT_EQ(out.str(), L"<materialized-view name=\"MV\" state=\"not-equal\" >\n<properties state=\"not-equal\" >\n"
                         L"</properties>\n<query/>\n</materialized-view>\n");
}

} // namespace
} // namespace mat_view_delta_test
