/*
 * Checks the functions that write deltas as XML: property rows, text and comment elements, column
 * lists and source text with its changed chunks. Most tests collect the output of several calls in
 * one stream and hand it to expectGolden, which compares it with a stored file. The order of the
 * calls is therefore part of the expectation, and a call added in between changes the file. The
 * last test searches the output instead and needs no file.
 */
#include "delta/Deltaserialize.h"

#include "dbi/DateTime.h"
#include "dbi/Number.h"
#include "dbi/Timestamp.h"
#include "delta/DeltaOptions.h"
#include "delta/diff/TextCompare.h"
#include "foundation/bdt/Boolean.h"
#include "foundation/bdt/Long.h"
#include "foundation/bdt/NInteger.h"
#include "foundation/transcode/LenientUtf8.h"
#include "foundation/xml/XmlWriter.h"
#include "schema/ColumnNameList.h"
#include "schema/ColumnNameObject.h"
#include "testsupport/TestData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace deltaserialize_test {
namespace {

using namespace orvo;
using namespace orvo::delta;
using orvo::testsupport::readTestFile;
using sql::Identifier;

// Compares with the golden; on a mismatch the output is left in the test's temporary folder.
void expectGolden(const std::wostringstream& out, const std::string& name)
{
    const std::string actual = transcode::toUtf8Lenient(out.str());
    const std::string expected = readTestFile("deltaserialize/" + name);
    if (actual != expected) {
        std::string file = name;
        // A golden name may contain a folder, which does not exist below the temporary folder;
        // a/b.xml is therefore left as a_b.xml.
        for (char& ch : file)
            if (ch == '/')
                ch = '_';
        // Binary mode keeps line feeds as they are, so the file can be compared byte by byte with
        // the golden. The stream is a temporary and is closed at the end of this statement.
        std::ofstream(::testing::TempDir() + file, std::ios::binary) << actual;
    }
    EXPECT_EQ(actual, expected) << name;
}

// Gives the writers flags and states that do not always fit the values, so the golden records what
// each writer goes by when the two disagree.
TEST(Deltaserialize, rowWritersFollowTheirValueAndStateRules)
{
    std::wostringstream out;
    for (int code : {-1, 0, 1, 2, 3, 7}) {
        // 7 is no state: the writers' fallback.
        const auto state = static_cast<DeltaState>(code);
        writeAnyPropertyRow(out, 1, 2, L"Any", state);
        // Same and Other run through each state with equal and with unequal values, which
        // separates the effect of the state from that of the values.
        writeStatePropertyRow(out, 1, 2, L"Same", state, L"string", L"a", L"a");
        writeStatePropertyRow(out, 1, 2, L"Other", state, L"string", L"a", L"b");
        writeIdentifierRow(out, 1, 2, L"Owner", state, Identifier(L"A"), Identifier(L"B"));
    }
    // Each row is written once as equal and once as different. The values include characters that
    // XML must escape, a null text and default-constructed objects beside filled ones.
    for (bool differs : {false, true}) {
        writePropertyRow(out, 1, 2, L"Text", differs, L"string", L"x&\"y", L"x&\"y");
        writePropertyRow(out, 1, 2, L"Text", differs, L"string", std::wstring(L"a"), std::wstring(L"A"));
        writePropertyRow(out, 1, 2, L"Null", differs, L"string", nullptr, static_cast<const wchar_t*>(L"v"));
        writeBooleanRow(out, 1, 2, L"Valid?", differs, true, false);
        writeBooleanRow(out, 1, 2, L"Valid?", differs, true, true);
        writeBooleanRow(out, 1, 2, L"Flag", differs, bdt::Boolean(), bdt::Boolean(true));
        writeIntegerRow(out, 1, 2, L"Count", differs, -5, -5);
        writeIntegerRow(out, 1, 2, L"Count", differs, 1, 2);
        writeIntegerRow(out, 1, 2, L"Length", differs, bdt::NInteger(), bdt::NInteger(10));
        writeIntegerRow(out, 1, 2, L"Size", differs, bdt::Long(7), bdt::Long());
        writeIdentifierRow(out, 1, 2, L"Name", differs, Identifier(L"T"), Identifier(L"T"));
        writeIdentifierRow(out, 1, 2, L"Name", differs, Identifier(L"T"), Identifier(L"U"));
        writeNumberRow(out, 1, 2, L"Minimum", differs, dbi::Number(L"1.5", L'.'), dbi::Number(L"-20", L'.'));
        writeNumberRow(out, 1, 2, L"Maximum", differs, dbi::Number(), dbi::Number(3));
        writeTimestampRow(out, 1, 2, L"Refreshed", differs, dbi::Timestamp(), dbi::Timestamp());
        writeTimestampRow(out, 1, 2, L"Refreshed", differs, dbi::Timestamp(dbi::DateTime(2451545, 3600, 0), 3600),
                          dbi::Timestamp(dbi::DateTime(2451546, 0, 0), -19800));
    }
    expectGolden(out, "rows.xml");
}

// The subquery texts bring a line feed and angle brackets, the comments double quotes and empty
// strings. The two calls for when use the overload that takes a bool in place of a state.
TEST(Deltaserialize, textAndCommentElementsByState)
{
    std::wostringstream out;
    for (int code : {-1, 0, 1, 2, 3, 7})
        writeTextElement(out, L"subquery", 1, 2, static_cast<DeltaState>(code), L"select 1\nfrom dual", L"select <2>");
    writeTextElement(out, L"when", 1, 2, true, L"a", L"b");
    writeTextElement(out, L"when", 1, 2, false, L"a", L"a");
    writeCommentElement(out, 1, 2, DeltaState::NotCompared, L"a", L"b");
    writeCommentElement(out, 1, 2, DeltaState::Equal, L"", L"");
    writeCommentElement(out, 1, 2, DeltaState::Extra, L"", L"new \"comment\"");
    writeCommentElement(out, 1, 2, DeltaState::Absent, L"old", L"");
    writeCommentElement(out, 1, 2, DeltaState::Equal, L"same", L"same");
    expectGolden(out, "texts.xml");
}

// Writes a fixed element instead of real column details, so the golden shows where
// writeColumnsElement calls the delta and with which level. The indentation is level times indent,
// for example 4 for level 2 and indent 2.
class MarkedColumnDelta : public ColumnDelta {
public:
    const schema::ColumnObject* getOldColumn() const override { return nullptr; }
    const schema::ColumnObject* getNewColumn() const override { return nullptr; }
    bool isEquivalent() const override { return false; }
    void writeXml(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions*, bool) const override
    {
        xml::writeEmptyElement(out, L"column-delta", level * indent, 1);
    }
    bool nameDiffers() const override { return true; }
};

schema::ColumnNameList columnList(std::initializer_list<const wchar_t*> names)
{
    schema::ColumnNameList list;
    for (const wchar_t* name : names) {
        auto column = std::make_unique<schema::ColumnNameObject>(Identifier(name));
        list.appendColumn(column.get());
        column.release();
    }
    return list;
}

// The deltas cover the two positions that the lists share. In the first call the old list has a
// third column, C, which is absent from the new one; in the second the longer list adds Y and Z as
// extra columns.
TEST(Deltaserialize, columnsElementWritesTrailingAbsentAndExtraPositions)
{
    const schema::ColumnNameList oldList = columnList({L"A", L"B", L"C"});
    const schema::ColumnNameList newList = columnList({L"A", L"X"});
    const schema::ColumnNameList longerList = columnList({L"A", L"X", L"Y", L"Z"});
    std::vector<std::unique_ptr<ColumnDelta>> deltas;
    // Adds a null pointer, the entry for a position without a difference.
    deltas.emplace_back();
    deltas.push_back(std::make_unique<MarkedColumnDelta>());
    std::wostringstream out;
    writeColumnsElement(out, 1, 2, oldList, newList, deltas, nullptr, true);
    writeColumnsElement(out, 1, 2, newList, longerList, deltas, nullptr, true);
    expectGolden(out, "columns.xml");
}

// mask goes into the engine held by the options, while exact is passed to writeSourceElement
// itself. The name is also part of the golden's file name, so renaming a case means renaming its
// file.
struct SourceCase {
    const char* name;
    std::wstring oldText;
    std::wstring newText;
    int mask;
    bool includeTextDetails;
    bool exact;
};

void PrintTo(const SourceCase& param, std::ostream* out)
{
    *out << param.name;
}

class WriteSourceElementTest : public ::testing::TestWithParam<SourceCase> {};

TEST_P(WriteSourceElementTest, writesTheChunksOfEveryLine)
{
    const SourceCase& param = GetParam();
    DeltaOptions options;
    // Sets the mask directly on the engine, without going through CompareOptions and its modes.
    options.getTextCompare().setOptions(param.mask);
    std::wostringstream out;
    // The same texts are written first as different and then as equal. Both elements land in one
    // golden, which shows what the flag changes.
    writeSourceElement(out, L"source", 1, 2, true, param.oldText, param.newText, &options, param.includeTextDetails,
                       param.exact);
    writeSourceElement(out, L"source", 1, 2, false, param.oldText, param.newText, &options, param.includeTextDetails,
                       param.exact);
    expectGolden(out, std::string("source-") + param.name + ".xml");
}

const int kBlank = diff::TextCompare::kIgnoreBlankLines;

// The two blank line rows differ in one respect: the second also has a change that counts, c to C.
// The rows with kIgnoreAllSpace share the mask and a line that differs only in its leading blanks,
// but the second sets exact as well, so its golden shows which of the two wins. The row
// lastLineWithoutLineFeed also brings characters that need escaping.
INSTANTIATE_TEST_SUITE_P(
    Deltaserialize, WriteSourceElementTest,
    ::testing::Values(SourceCase{"insertOnly", L"a\nb\n", L"a\nX\nY\nb\n", 0, true, false},
                      SourceCase{"deleteOnly", L"a\nX\nb\nc\n", L"a\nb\nc\n", 0, true, false},
                      SourceCase{"threeLinesIntoOne", L"a\nx\ny\nz\nb\n", L"a\nN\nb\n", 0, true, false},
                      SourceCase{"blankLinesOnlyIgnored", L"a\nb\n", L"a\n\nb\n\n", kBlank, true, false},
                      SourceCase{"blankLinesWithACountingChange", L"a\nb\nc\n", L"a\n\nb\nC\n", kBlank, true, false},
                      SourceCase{"unchangedLineWritesTheOldText", L"a\n  b\nc\n", L"a\nb\nC\n",
                                 diff::TextCompare::kIgnoreAllSpace, true, false},
                      SourceCase{"exactEngineOverridesTheRun", L"a\n  b\n", L"a\nb\n",
                                 diff::TextCompare::kIgnoreAllSpace, true, true},
                      SourceCase{"carriageReturnIsKept", L"a\r\nb\r\n", L"a\r\nB\r\n", 0, true, false},
                      SourceCase{"lastLineWithoutLineFeed", L"a\nb", L"a\nc & <d>", 0, true, false},
                      SourceCase{"noTextDetails", L"a\n", L"b\n", 0, false, false}),
    [](const ::testing::TestParamInfo<SourceCase>& info) { return std::string(info.param.name); });

// The unchanged lines b and c keep the changes of a and d apart, so the engine finds two changes
// and not one. Looking for the new text of the second is enough to show that the writer got past
// the first.
TEST(Deltaserialize, sourceChunksRestoreTheChangeLinks)
{
    // Two changes: both are written, so the second stays reachable after the first was cut.
    DeltaOptions options;
    std::wostringstream out;
    writeSourceChunks(out, 0, 0, L"a\nb\nc\nd\n", L"A\nb\nc\nD\n", &options, true, false);
    EXPECT_NE(out.str().find(L"<i>D</i>"), std::wstring::npos);
}

} // namespace
} // namespace deltaserialize_test
