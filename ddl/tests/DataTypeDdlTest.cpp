// Data-type spellings per target and release, sizes, comments, renames and the layout helpers.
#include "GoldenCases.h"

#include "dbi/Number.h"
#include "ddl/DdlGen_Base.h"
#include "ddl/DdlGenerator.h"
#include "ddl/DdlOptions.h"
#include "foundation/sql/QualifiedName.h"
#include "schema/CharacterDataType.h"
#include "schema/DateTimeDataType.h"
#include "schema/IntervalDataType.h"
#include "schema/NumericDataType.h"
#include "schema/SimpleDataType.h"
#include "schema/UserDataType.h"
#include "schema/VarLengthDataType.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace orvo::schema {
namespace {

using golden::DdlCase;
using sql::Identifier;
using sql::QualifiedName;

using Types = std::vector<std::unique_ptr<DataType>>;

// One type of every code, with the lengths and precisions whose spellings differ.
Types allTypes()
{
    // A default-constructed NInteger means that no value was declared, which differs from 0: the
    // list holds NUMBER once with neither precision nor scale, once with scale 0 and no precision,
    // and once with precision 5 and no scale.
    const bdt::NInteger none;
    Types types;
    // The last argument says whether the length counts characters (true) or bytes (false);
    // writeTypes() prints it back as CHAR or BYTE. The same code and length can appear with both
    // units because the unit can change the spelling.
    types.push_back(std::make_unique<CharacterDataType>(datatype::kChar, 1, false));
    types.push_back(std::make_unique<CharacterDataType>(datatype::kChar, 10, false));
    types.push_back(std::make_unique<CharacterDataType>(datatype::kChar, 10, true));
    types.push_back(std::make_unique<CharacterDataType>(datatype::kNChar, 1, true));
    types.push_back(std::make_unique<CharacterDataType>(datatype::kNChar, 10, true));
    types.push_back(std::make_unique<CharacterDataType>(datatype::kCharVarying, 20, false));
    types.push_back(std::make_unique<CharacterDataType>(datatype::kVarchar2, 20, false));
    types.push_back(std::make_unique<CharacterDataType>(datatype::kVarchar2, 20, true));
    types.push_back(std::make_unique<CharacterDataType>(datatype::kNCharVarying, 20, true));
    types.push_back(std::make_unique<CharacterDataType>(datatype::kNVarchar2, 20, true));
    types.push_back(std::make_unique<NumericDataType>(datatype::kNumber, none, none, none));
    // Precision comes before scale. A scale of 0 is not spelled out: for release 10.1 this type
    // gives "number (10)", as the repeated-spelling test below expects.
    types.push_back(std::make_unique<NumericDataType>(datatype::kNumber, 10, 0, none));
    types.push_back(std::make_unique<NumericDataType>(datatype::kNumber, 10, 2, none));
    types.push_back(std::make_unique<NumericDataType>(datatype::kNumber, none, 2, none));
    types.push_back(std::make_unique<NumericDataType>(datatype::kNumber, none, 0, none));
    types.push_back(std::make_unique<NumericDataType>(datatype::kFloat, none, none, none));
    types.push_back(std::make_unique<NumericDataType>(datatype::kNumber, 5, none, none));
    types.push_back(std::make_unique<NumericDataType>(datatype::kBinaryFloat, none, none, 4));
    types.push_back(std::make_unique<NumericDataType>(datatype::kBinaryDouble, none, none, 8));
    types.push_back(std::make_unique<SimpleDataType>(datatype::kRowid));
    types.push_back(std::make_unique<VarLengthDataType>(datatype::kURowid, 4000));
    types.push_back(std::make_unique<SimpleDataType>(datatype::kMlsLabel));
    types.push_back(std::make_unique<VarLengthDataType>(datatype::kRaw, 16));
    // The loop depends on the numeric order of the codes. A code added between kLong and kCFile
    // joins the list by itself and adds a line to the cases that write the full list.
    for (int code = datatype::kLong; code <= datatype::kCFile; ++code)
        types.push_back(std::make_unique<SimpleDataType>(code));
    types.push_back(std::make_unique<DateTimeDataType>());
    // These codes must stay in one run as well. kTime gets 3 and the codes after it get 6, so two
    // different precisions are covered.
    for (int code = datatype::kTime; code <= datatype::kTimestampLtz; ++code)
        types.push_back(std::make_unique<DateTimeDataType>(code, code == datatype::kTime ? 3 : 6));
    // A year interval has just the leading precision; a day interval also has one for the
    // fractional seconds, here 6.
    types.push_back(std::make_unique<IntervalDataType>(IntervalDataType::kYear, 2, none));
    types.push_back(std::make_unique<IntervalDataType>(IntervalDataType::kDay, 3, 6));
    types.push_back(std::make_unique<SimpleDataType>(datatype::kBoolean));
    types.push_back(std::make_unique<VarLengthDataType>(datatype::kBit, 1));
    types.push_back(std::make_unique<VarLengthDataType>(datatype::kBit, 8));
    types.push_back(std::make_unique<VarLengthDataType>(datatype::kBitVarying, 8));
    types.push_back(
        std::make_unique<UserDataType>(QualifiedName(Identifier(L"SCOTT"), Identifier(L"ADDRESS_T")), false));
    types.push_back(std::make_unique<UserDataType>(QualifiedName(Identifier(L"HR"), Identifier(L"PERSON_T")), true));
    types.push_back(std::make_unique<SimpleDataType>());
    return types;
}

// One line per type: its code's name, the declared length or precision, then the spelling.
void writeTypes(DdlGenerator& generator, std::wostream& out, const Types& types, bool characterOnly)
{
    // Lines follow the order of the vector, so inserting or moving a type shifts the text of the
    // cases that write it.
    for (const auto& type : types) {
        if (characterOnly && !type->isCharacter())
            continue;
        out << type->getTypeName();
        // The unchecked cast relies on isCharacter() being true for CharacterDataType objects
        // alone. A new class that answers true here would need its own branch.
        if (type->isCharacter())
            out << L' ' << type->getLength().getValue()
                << (static_cast<const CharacterDataType&>(*type).isLengthInChars() ? L" CHAR" : L" BYTE");
        out << L": ";
        // The spelling gets a stream of its own so that the count returned by writeDataType() can
        // be compared with exactly its characters. Written straight to out, it would be mixed with
        // the type name and the length before it.
        std::wostringstream spelling;
        const int written = generator.writeDataType(spelling, *type);
        EXPECT_EQ(written, static_cast<int>(spelling.str().size())) << spelling.str();
        out << spelling.str() << L'\n';
    }
}

// Runs the same list of types through one generator per case and compares the text with the golden
// file. A case gives its name, target, release, two option numbers and the function that writes
// its text.
TEST(DataTypeDdl, spellingsPerTargetAndRelease)
{
    // The functions in the case table keep a reference to this list, so it has to live until
    // expectCaseTable() returns.
    const Types types = allTypes();
    const auto all = [&](int semantics) {
        // semantics is captured by value because it is a parameter of the outer lambda and is gone
        // once that returns, while the inner function runs later.
        return [&types, semantics](DdlGenerator& g, std::wostream& out) {
            // The semantics must be set before the first type is written, since it decides whether
            // a character length carries its unit.
            g.setLengthSemantics(semantics);
            writeTypes(g, out, types, false);
        };
    };
    // Same steps, limited to character types. Release 9.0.1 uses it for semantics 1 and 2, after
    // one case has written the full list with semantics 0.
    const auto characters = [&](int semantics) {
        return [&types, semantics](DdlGenerator& g, std::wostream& out) {
            g.setLengthSemantics(semantics);
            writeTypes(g, out, types, true);
        };
    };
    // The last number before the function picks the letter case: 0 gives upper case, 1 lower case.
    // Targets other than ORACLE pass an empty release.
    const std::vector<DdlCase> cases = {
        {"sql92", L"SQL92", L"", 1, 1, all(0)},
        {"mysql", L"MySQL", L"", 1, 1, characters(0)},
        {"oracle-7.3", L"ORACLE", L"7.3.4", 1, 1, all(0)},
        {"oracle-8.0", L"ORACLE", L"8.0.6", 1, 1, all(0)},
        {"oracle-8i", L"ORACLE", L"8.1.7", 1, 1, all(0)},
        {"oracle-9i-semantics-0", L"ORACLE", L"9.0.1", 1, 1, all(0)},
        {"oracle-9i-semantics-1", L"ORACLE", L"9.0.1", 1, 1, characters(1)},
        {"oracle-9i-semantics-2", L"ORACLE", L"9.0.1", 1, 1, characters(2)},
        {"oracle-9iR2", L"ORACLE", L"9.2.0", 1, 1, all(1)},
        {"oracle-10g", L"ORACLE", L"10.1.0", 1, 1, all(0)},
        {"oracle-11gR2-upper-case", L"ORACLE", L"11.2.0", 0, 0, characters(1)},
    };
    golden::expectCaseTable("data_types.txt", cases);
}

TEST(DataTypeDdl, sizesCommentsAndRenames)
{
    const auto sizes = [](DdlGenerator& g, std::wostream& out) {
        // Values around the multiples of 1024: 65536 is 64 times 1024, 3145728 is 3 times 1048576,
        // 1536 is one and a half times 1024, and 1023 falls just short. 4294966272 is the last
        // multiple of 1024 below 2^32, 4294967295 is 2^32 - 1, and 8589934592 lies beyond 32 bits.
        // 12.5 is no whole number.
        const wchar_t* const values[] = {L"65536",      L"1048576",    L"10000",   L"8192", L"0",
                                         L"1023",       L"1024",       L"3145728", L"1536", L"4294966272",
                                         L"4294967295", L"8589934592", L"12.5"};
        for (const wchar_t* value : values) {
            // The brackets make leading blanks and empty output visible in the golden text.
            out << value << L" [";
            g.writeSize(out, dbi::Number(value, L'.'), 2, 1);
            out << L"] [";
            g.writeSize(out, dbi::Number(value, L'.'), 8, 2);
            out << L"]\n";
        }
        out << L"null [";
        // A default-constructed Number is null, a different input from the 0 in the table.
        g.writeSize(out, dbi::Number(), 2, 1);
        out << L"]\n";
    };
    // Covers a text with an apostrophe, which has to be doubled inside an SQL literal, an empty
    // text, and a mixed-case column name, which Oracle would fold to upper case if it were not
    // quoted.
    const auto comments = [](DdlGenerator& g, std::wostream& out) {
        g.writeCommentOnTable(out, Identifier(L"SCOTT"), Identifier(L"EMP"), L"O'Brien's table");
        g.writeCommentOnTable(out, Identifier(L"HR"), Identifier(L"EMP"), L"");
        g.writeCommentOnColumn(out, Identifier(L"HR"), Identifier(L"EMP"), Identifier(L"Name"), L"Full name");
        g.writeRenameStatement(out, Identifier(L"EMP"), Identifier(L"EMPLOYEES"));
    };
    const std::vector<DdlCase> cases = {
        {"sizes-upper-case", L"ORACLE", L"10.2.0", 1, 0, sizes},
        {"sizes-lower-case", L"ORACLE", L"10.2.0", 1, 1, sizes},
        {"comments-and-rename", L"ORACLE", L"9.2.0", 1, 2, comments},
        {"comments-and-rename-one-line", L"ORACLE", L"9.2.0", 0, 0,
         [&](DdlGenerator& g, std::wostream& out) {
             // Pretty printing is switched off before the shared function runs, so the same four
             // statements can be compared in both layouts.
             g.setPrettyPrint(false);
             comments(g, out);
         }},
        {"comments-sql92", L"SQL92", L"", 1, 1, comments},
    };
    golden::expectCaseTable("base_clauses.txt", cases);
}

TEST(DataTypeDdl, renameObjectRejectsOtherKinds)
{
    std::unique_ptr<DdlGenerator> generator(DdlGenerator::create(DdlOptions(1, 1), L"ORACLE", L"9.2.0", nullptr));
    std::wostringstream out;
    // The last value is 1008. One stream serves all three kinds, so a single check after the loop
    // covers them together.
    for (const int kind : {21, 0, 8 + 1000}) {
        try {
            generator->renameObject(out, kind, Identifier(L"SCOTT"), Identifier(L"P"), Identifier(L"Q"));
            // FAIL() records the failure and returns from the test, so the first kind that is
            // accepted ends the loop. An exception that is not a logic_error passes the handler
            // and fails the test too.
            FAIL() << "no error for " << kind;
        } catch (const std::logic_error& error) {
            EXPECT_STREQ(error.what(), "DdlGen_Base::renameObject(): unsupported object type.");
        }
    }
    // The kind has to be checked before anything is written; otherwise the caller's script would
    // hold half a statement.
    EXPECT_TRUE(out.str().empty());
}

// A spelling written again in a row is kept: a change of case, of length, of precision or of length semantics
// must each give their own text.
TEST(DataTypeDdl, repeatedSpellingFollowsCaseNumbersAndSemantics)
{
    // Three generators that differ just in letter case. For this type, lower case and as-written
    // both give "number", and the first gives "NUMBER".
    std::unique_ptr<DdlGenerator> upper(DdlGenerator::create(DdlOptions(1, 0), L"ORACLE", L"10.1.0", nullptr));
    std::unique_ptr<DdlGenerator> lower(DdlGenerator::create(DdlOptions(1, 1), L"ORACLE", L"10.1.0", nullptr));
    std::unique_ptr<DdlGenerator> asWritten(DdlGenerator::create(DdlOptions(1, 2), L"ORACLE", L"10.1.0", nullptr));
    const bdt::NInteger none;
    const NumericDataType ten(datatype::kNumber, 10, 0, none);
    const NumericDataType twelve(datatype::kNumber, 12, 0, none);
    const CharacterDataType bytes(datatype::kVarchar2, 20, false);
    std::wostringstream out;
    // The generators take turns on the same type object, and the second round asks each for a
    // spelling it has already produced. Text kept by one and handed to another would show up as
    // the wrong case.
    for (int round = 0; round < 2; ++round) {
        for (DdlGenerator* generator : {upper.get(), lower.get(), asWritten.get()}) {
            generator->writeDataType(out, ten);
            out << L'|';
        }
    }
    // Going from 10 to 12 and back shows that the precision takes part in recognising a repeat,
    // not the type code alone.
    lower->writeDataType(out, twelve);
    out << L'|';
    lower->writeDataType(out, ten);
    out << L'|';
    // The type object stays the same and the generator's setting changes. A byte length is written
    // "(20 byte)" under semantics 0 and "(20)" under 1, and the return to 0 must bring the unit
    // back.
    for (const int semantics : {0, 1, 0}) {
        lower->setLengthSemantics(semantics);
        lower->writeDataType(out, bytes);
        out << L'|';
    }
    EXPECT_EQ(out.str(), L"NUMBER (10)|number (10)|number (10)|NUMBER (10)|number (10)|number (10)|number (12)|"
                         L"number (10)|varchar2 (20 byte)|varchar2 (20)|varchar2 (20 byte)|");
}

TEST(DataTypeDdl, layoutHelpers)
{
    struct EndOfLineCase {
        const wchar_t* text;
        const wchar_t* written;
    };
    // writeEndOfLine() writes the text and adds a newline unless the text is empty or has just
    // blanks, tabs or carriage returns after its last newline. So "end;  " gets one after its
    // blanks, while "end;\n  \t\r" stays as it is.
    const EndOfLineCase endOfLine[] = {
        {L"", L""},
        {L"end;", L"end;\n"},
        {L"end;\n", L"end;\n"},
        {L"end;\n  \t\r", L"end;\n  \t\r"},
        {L"end;  ", L"end;  \n"},
        {L"\n x", L"\n x\n"},
    };
    for (const EndOfLineCase& c : endOfLine) {
        std::wostringstream out;
        DdlGen_Base::writeEndOfLine(out, c.text);
        EXPECT_EQ(out.str(), c.written);
    }
    std::wostringstream lines;
    // An indent of 3 gives a newline and three blanks, 0 a bare newline, and -1 a single blank
    // with no newline, which keeps the next word on the same line.
    DdlGen_Base::writeNewLineIndent(lines, 3);
    DdlGen_Base::writeNewLineIndent(lines, 0);
    DdlGen_Base::writeNewLineIndent(lines, -1);
    EXPECT_EQ(lines.str(), L"\n   \n ");

    std::unique_ptr<DdlGenerator> generator(DdlGenerator::create(DdlOptions(1, 1), L"ORACLE", L"9.2.0", nullptr));
    // The cast to a reference throws std::bad_cast if create() returns a generator of another
    // family, so the calls below cannot run on the wrong type.
    auto& base = dynamic_cast<DdlGen_Base&>(*generator);
    std::wostringstream keywords;
    // Two calls ask for enable and two for disable, and each pair differs in its last argument
    // alone. One call of each pair writes its keyword and the other writes nothing. Indent 2 puts
    // the word on a new line; -1 puts one blank before it.
    base.writeEnableKeyword(keywords, 2, true, 1);
    base.writeEnableKeyword(keywords, 2, true, 0);
    base.writeEnableKeyword(keywords, -1, false, -1);
    base.writeEnableKeyword(keywords, -1, false, 0);
    EXPECT_EQ(keywords.str(), L"\n  enable disable");
}

} // namespace
} // namespace orvo::schema
