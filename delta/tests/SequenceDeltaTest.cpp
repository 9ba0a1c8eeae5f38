/*
 * Checks which flags a sequence comparison sets under which option, how the delta is written as
 * XML, and how a reset request affects it. Most cases take two equal sequences, change one or
 * both, and compare them with a single option off and then on. A flag stays null while its
 * property is not compared, which the tests keep apart from false. The remaining tests cover a
 * differing owner under default options, the order of rows in the output, and a reset request that
 * counts as a difference but is not written.
 */
#include "delta/SequenceDelta.h"

#include "dbi/Number.h"
#include "delta/CompareOptions.h"
#include "delta/DeltaOptions.h"
#include "delta/tests/GoldenFile.h"
#include "schema/Sequence.h"
#include "testsupport/ModelBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

namespace sequence_delta_test {
namespace {

using namespace orvo;
using delta::CompareOptions;
using delta::DeltaOptions;
using delta::SequenceDelta;
using sql::Identifier;
using sql::QualifiedName;
using testsupport::ModelBuilder;

// Builds equal sequences apart from the owner. The last number is left unset, which matters below:
// the start value is compared only as long as neither side has one.
std::unique_ptr<schema::Sequence> makeSequence(const wchar_t* owner)
{
    auto sequence = schema::Sequence::create();
    sequence->setQualifiedName(QualifiedName(Identifier(owner), Identifier(L"SEQ")));
    sequence->setMinValue(dbi::Number(1));
    sequence->setMaxValue(dbi::Number(1000));
    sequence->setIncrement(dbi::Number(1));
    sequence->setStartWith(dbi::Number(1));
    sequence->setCacheSize(20);
    return sequence;
}

// Turns the three states into numbers, so that a failed comparison prints a readable value and
// null is not mistaken for false.
int flagCode(const bdt::Boolean& flag)
{
    return flag.isNull() ? -1 : (flag.isTrue() ? 1 : 0);
}

// Ties an option setter to the flag it controls, both held as member pointers, so that one test
// body serves every property.
struct GatingCase {
    const char* name;
    void (CompareOptions::*option)(bool);
    std::function<void(schema::Sequence& oldObj, schema::Sequence& newObj)> change;
    bdt::Boolean (SequenceDelta::*flag)() const noexcept;
    // The flag with the option off and on: -1 null, 0 false, 1 true.
    int offCode;
    int onCode;
};

void PrintTo(const GatingCase& param, std::ostream* out)
{
    *out << param.name;
}

class SequenceGatingTest : public ::testing::TestWithParam<GatingCase> {};

// Runs each case with the option off and on. The sequences are built anew each time, so the change
// of the first round does not carry over to the second.
TEST_P(SequenceGatingTest, flagFollowsItsOption)
{
    const GatingCase& param = GetParam();
    for (bool on : {false, true}) {
        auto oldSeq = makeSequence(L"A");
        auto newSeq = makeSequence(L"A");
        param.change(*oldSeq, *newSeq);
        // A grant only on the new side makes every case yield a delta without touching a flag.
        ModelBuilder::grant(newSeq->getGrants(), Identifier(L"A"), Identifier(L"SCOTT"), L"SELECT");
        CompareOptions compareOptions;
        compareOptions.setSequenceGrants(true, false);
        (compareOptions.*param.option)(on);
        DeltaOptions options;
        options.setCompareOptions(compareOptions);
        auto result = SequenceDelta::compare(oldSeq.get(), newSeq.get(), options);
        ASSERT_TRUE(result);
        // compare() returns the delta through a more general type, hence the cast before the
        // flag's member pointer can be applied.
        EXPECT_EQ(flagCode((static_cast<SequenceDelta&>(*result).*param.flag)()), on ? param.onCode : param.offCode)
            << (on ? "on" : "off");
    }
}

// Setting a last number is what makes a sequence count as captured in the cases below.
void captured(schema::Sequence& sequence, int lastNumber)
{
    sequence.setLastNumber(dbi::Number(lastNumber));
}

// Owner and name share one option. Two null minimums are compared and equal, giving 0, while null
// against 1 is a difference. The start value 5 against 1 gives 1 when neither side is captured,
// but null as soon as one side has a last number, even with the option on. The last number itself
// needs both sides: 7 against 8 gives 1, and 7 against nothing gives null.
const GatingCase kGatingCases[] = {
    {"owner", &CompareOptions::setSequenceName,
     [](auto&, auto& n) { n.setQualifiedName(QualifiedName(Identifier(L"B"), Identifier(L"SEQ"))); },
     &SequenceDelta::getOwnerDiffers, -1, 1},
    {"name", &CompareOptions::setSequenceName,
     [](auto&, auto& n) { n.setQualifiedName(QualifiedName(Identifier(L"A"), Identifier(L"OTHER"))); },
     &SequenceDelta::getNameDiffers, -1, 1},
    {"minimumBothNull", &CompareOptions::setSequenceMinimum,
     [](auto& o, auto& n) {
         o.setMinValue(dbi::Number());
         n.setMinValue(dbi::Number());
     },
     &SequenceDelta::getMinimumDiffers, -1, 0},
    {"minimumNullAgainstOne", &CompareOptions::setSequenceMinimum, [](auto& o, auto&) { o.setMinValue(dbi::Number()); },
     &SequenceDelta::getMinimumDiffers, -1, 1},
    {"maximum", &CompareOptions::setSequenceMaximum, [](auto&, auto& n) { n.setMaxValue(dbi::Number(99)); },
     &SequenceDelta::getMaximumDiffers, -1, 1},
    {"increment", &CompareOptions::setSequenceIncrement, [](auto&, auto& n) { n.setIncrement(dbi::Number(2)); },
     &SequenceDelta::getIncrementDiffers, -1, 1},
    {"cacheSize", &CompareOptions::setSequenceCacheSize, [](auto&, auto& n) { n.setCacheSize(0); },
     &SequenceDelta::getCacheSizeDiffers, -1, 1},
    {"cycle", &CompareOptions::setSequenceCycle, [](auto&, auto& n) { n.setCycle(true); },
     &SequenceDelta::getCycleDiffers, -1, 1},
    {"order", &CompareOptions::setSequenceOrder, [](auto&, auto& n) { n.setOrder(true); },
     &SequenceDelta::getOrderDiffers, -1, 1},
    {"startWithWithoutLastNumbers", &CompareOptions::setSequenceStartWith,
     [](auto&, auto& n) { n.setStartWith(dbi::Number(5)); }, &SequenceDelta::getStartWithDiffers, -1, 1},
    {"startWithOfCapturedSequences", &CompareOptions::setSequenceStartWith,
     [](auto& o, auto& n) {
         captured(o, 7);
         captured(n, 7);
         n.setStartWith(dbi::Number(5));
     },
     &SequenceDelta::getStartWithDiffers, -1, -1},
    {"startWithOneSideCaptured", &CompareOptions::setSequenceStartWith,
     [](auto& o, auto& n) {
         captured(o, 7);
         n.setStartWith(dbi::Number(5));
     },
     &SequenceDelta::getStartWithDiffers, -1, -1},
    {"lastNumberBothCaptured", &CompareOptions::setSequenceLastNumber,
     [](auto& o, auto& n) {
         captured(o, 7);
         captured(n, 8);
     },
     &SequenceDelta::getLastNumberDiffers, -1, 1},
    {"lastNumberOneSideCaptured", &CompareOptions::setSequenceLastNumber, [](auto& o, auto&) { captured(o, 7); },
     &SequenceDelta::getLastNumberDiffers, -1, -1},
};

INSTANTIATE_TEST_SUITE_P(Flags, SequenceGatingTest, ::testing::ValuesIn(kGatingCases),
                         [](const ::testing::TestParamInfo<GatingCase>& info) { return std::string(info.param.name); });

// The owners A and B differ, but with default options that is not compared, so sequences matched
// across mapped schemas give no delta.
TEST(SequenceDelta, mappedOwnerWithoutNameOptionIsNotCompared)
{
    auto oldSeq = makeSequence(L"A");
    auto newSeq = makeSequence(L"B");
    DeltaOptions options;
    EXPECT_FALSE(SequenceDelta::compare(oldSeq.get(), newSeq.get(), options));
}

TEST(SequenceDelta, numberRowsComeInTheirOrderThenTheGrants)
{
    auto oldSeq = makeSequence(L"A");
    auto newSeq = makeSequence(L"A");
    // The value is far beyond the range of a 64-bit integer, and the increment below has a
    // fraction, so the numbers must be carried and printed as decimals.
    newSeq->setMaxValue(dbi::Number(L"1E+28", L'.'));
    newSeq->setIncrement(dbi::Number(L"2.5", L'.'));
    newSeq->setStartWith(dbi::Number(10));
    newSeq->setCycle(true);
    // The grant exists only on the old side, unlike in the gating test, where it is only on the
    // new one.
    ModelBuilder::grant(oldSeq->getGrants(), Identifier(L"A"), Identifier(L"SCOTT"), L"SELECT");
    CompareOptions compareOptions;
    compareOptions.setSequenceName(true);
    compareOptions.setSequenceMinimum(true);
    compareOptions.setSequenceMaximum(true);
    compareOptions.setSequenceIncrement(true);
    compareOptions.setSequenceCacheSize(true);
    compareOptions.setSequenceCycle(true);
    compareOptions.setSequenceOrder(true);
    compareOptions.setSequenceStartWith(true);
    // Switched on although neither sequence has a last number, so the start values are still
    // compared.
    compareOptions.setSequenceLastNumber(true);
    compareOptions.setSequenceGrants(true, false);
    DeltaOptions options;
    options.setCompareOptions(compareOptions);
    auto result = SequenceDelta::compare(oldSeq.get(), newSeq.get(), options);
    ASSERT_TRUE(result);
    std::wostringstream out;
    static_cast<const SequenceDelta&>(*result).writeXml(out, 1, 2, &options, true);
    delta::testing::expectGolden(out, "objects/sequence-numbers-grants.xml");
}

// A reset request is kept apart from the compared properties: it can be set after the comparison,
// and the written element must be the same with and without it.
TEST(SequenceDelta, resetRequestMakesTheDeltaDifferAndStaysOutOfTheElement)
{
    auto oldSeq = makeSequence(L"A");
    auto newSeq = makeSequence(L"A");
    // Some real difference is needed, since compare() would otherwise return null and there would
    // be no delta to attach the request to.
    newSeq->setCacheSize(0);
    CompareOptions compareOptions;
    compareOptions.setSequenceCacheSize(true);
    DeltaOptions options;
    options.setCompareOptions(compareOptions);
    auto result = SequenceDelta::compare(oldSeq.get(), newSeq.get(), options);
    ASSERT_TRUE(result);
    auto& delta = static_cast<SequenceDelta&>(*result);
    EXPECT_EQ(delta.getResetMode(), SequenceDelta::NoReset);
    EXPECT_TRUE(delta.getResetValue().isNull());
    std::wostringstream before;
    delta.writeXml(before, 0, 0, &options, true);

    // The value 4242 occurs nowhere else in the sequences, so finding it in the output could only
    // mean that the request was written.
    delta.setResetRequest(SequenceDelta::ResetToValue, dbi::Number(4242));
    EXPECT_EQ(delta.getResetMode(), SequenceDelta::ResetToValue);
    EXPECT_TRUE(delta.getResetValue() == dbi::Number(4242));
    std::wostringstream after;
    delta.writeXml(after, 0, 0, &options, true);
    EXPECT_EQ(after.str(), before.str());
    EXPECT_EQ(after.str().find(L"4242"), std::wstring::npos);

    // Only the request differs: still not equivalent.
    SequenceDelta requestOnly(oldSeq.get(), oldSeq.get());
    EXPECT_TRUE(requestOnly.isEquivalent());
    requestOnly.setResetRequest(SequenceDelta::ResetToStartWith, dbi::Number());
    EXPECT_FALSE(requestOnly.isEquivalent());
}

} // namespace
} // namespace sequence_delta_test
