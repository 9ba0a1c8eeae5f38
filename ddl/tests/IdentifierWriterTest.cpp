/*
 * Runs the DDL generators over single identifiers, owner prefixes, member paths and column lists,
 * and compares the text they write, and in many tests the returned character count, with literals.
 * Most generators come from a helper that picks the dialect by name; a small subclass stands in
 * for the dialect-neutral base, and a further subclass of it switches to leading commas.
 * Table-driven suites feed structs of literals through one test body, so a new case usually needs
 * just a new row. A stream buffer with a put area of chosen size shows that names come out the
 * same whether or not they fit into it.
 */
#include "ddl/DdlGen_Base.h"
#include "ddl/DdlGenerator.h"
#include "ddl/DdlOptions.h"
#include "foundation/sql/QualifiedName.h"
#include "schema/ColumnList.h"
#include "schema/ColumnNameObject.h"
#include "schema/NestedColumnNameObject.h"
#include "schema/QualMemberName.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>

namespace orvo::schema {
namespace {

using sql::Identifier;

// The dialect-neutral generator on its own, which quotes every identifier.
class BaseOnly : public DdlGen_Base {
public:
    using DdlGen_Base::DdlGen_Base;
    DdlGenerator* clone() const override { return new BaseOnly(*this); }
    std::wstring getServerName() const override { return L"base"; }
};

// The base generator is built directly and the dialects come from the factory, whose raw pointer
// the unique_ptr takes over. Leaving out the map gives a generator that renames no owners.
std::unique_ptr<DdlGenerator> make(const std::wstring& serverType, int identifierStyle, int keywordStyle = 0,
                                   const IdentMap* map = nullptr)
{
    const DdlOptions options(identifierStyle, keywordStyle);
    if (serverType == L"base")
        return std::make_unique<BaseOnly>(options, map);
    return std::unique_ptr<DdlGenerator>(DdlGenerator::create(options, serverType, L"", map));
}

// Holds pointers to string literals, so cases can be copied freely. The name becomes part of the
// test's name, so it must be unique in its suite and keep to letters, digits and underscores.
struct IdentifierCase {
    const char* name;
    const wchar_t* serverType;
    // As the rows show, 0 writes plain names as stored, 1 in lower case, 2 with initial capitals,
    // and 3 quotes regardless of need.
    int style;
    const wchar_t* identifier;
    const wchar_t* written;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as the raw bytes of the struct.
void PrintTo(const IdentifierCase& c, std::ostream* out)
{
    *out << c.name;
}

class IdentifierQuoting : public testing::TestWithParam<IdentifierCase> {};

TEST_P(IdentifierQuoting, writesPlainOrQuoted)
{
    const IdentifierCase& c = GetParam();
    auto generator = make(c.serverType, c.style);
    std::wostringstream out;
    // The count returned includes the quotes and doubled quotes: A"B has three characters, but six
    // are written and counted.
    const int length = generator->writeIdentifier(out, Identifier(c.identifier));
    EXPECT_EQ(out.str(), c.written);
    EXPECT_EQ(length, static_cast<int>(out.str().size()));
}

// Letter case is changed in plain names alone; a quoted name keeps its stored spelling, since
// quoted names are case-sensitive in Oracle. With style 1 EMP becomes emp, while Emp can't be
// written plain without changing its meaning and so becomes "Emp". Style 2 starts a new capital
// after an underscore or a digit, as in Dept_No and Emp2Name.
INSTANTIATE_TEST_SUITE_P(
    Dialects, IdentifierQuoting,
    testing::Values(
        // Oracle: upper case, digits, _ $ # after the first letter; reserved words quoted.
        IdentifierCase{"oracleLowerCase", L"ORACLE", 1, L"EMP", L"emp"},
        IdentifierCase{"oracleAsStored", L"ORACLE", 0, L"EMP", L"EMP"},
        IdentifierCase{"oracleMixedCaseQuoted", L"ORACLE", 1, L"Emp", L"\"Emp\""},
        IdentifierCase{"oracleReservedWordQuoted", L"ORACLE", 1, L"SELECT", L"\"SELECT\""},
        IdentifierCase{"oracleReservedWordWithDigitQuoted", L"ORACLE", 1, L"VARCHAR2", L"\"VARCHAR2\""},
        IdentifierCase{"oracleDollarHashAndDigitAfterFirst", L"ORACLE", 1, L"A$B#1", L"a$b#1"},
        IdentifierCase{"oracleLeadingDigitQuoted", L"ORACLE", 1, L"1ABC", L"\"1ABC\""},
        IdentifierCase{"oracleLeadingUnderscoreQuoted", L"ORACLE", 1, L"_A", L"\"_A\""},
        IdentifierCase{"oracleBlankQuoted", L"ORACLE", 1, L"A B", L"\"A B\""},
        IdentifierCase{"oracleEmptyQuoted", L"ORACLE", 1, L"", L"\"\""},
        IdentifierCase{"oracleCapitalisedAtUnderscore", L"ORACLE", 2, L"DEPT_NO", L"Dept_No"},
        IdentifierCase{"oracleCapitalisedAfterDigit", L"ORACLE", 2, L"EMP2NAME", L"Emp2Name"},
        IdentifierCase{"oracleAlwaysQuoted", L"ORACLE", 3, L"EMP", L"\"EMP\""},
        IdentifierCase{"oracleWordHoldingReservedWordPlain", L"ORACLE", 0, L"SELECTED", L"SELECTED"},
        IdentifierCase{"oracleNonAsciiLowerCase", L"ORACLE", 1, L"\u00c4RGER", L"\u00e4rger"},
        IdentifierCase{"oracleNonAsciiUpperAfterFirstLowerCase", L"ORACLE", 1, L"A\u00c4_B", L"a\u00e4_b"},
        IdentifierCase{"oracleNonAsciiLowerAfterFirstQuoted", L"ORACLE", 1, L"AB\u00e4", L"\"AB\u00e4\""},
        IdentifierCase{"oracleBlankAfterNonAsciiQuoted", L"ORACLE", 1, L"\u00c4 B", L"\"\u00c4 B\""},
        IdentifierCase{"oracleSingleLetter", L"ORACLE", 1, L"A", L"a"},
        IdentifierCase{"oracleQuoteDoubled", L"ORACLE", 0, L"A\"B", L"\"A\"\"B\""},
        // MySQL: back-quotes; a digit may come first, digits only are quoted; # is not allowed.
        IdentifierCase{"mySqlDigitsOnlyQuoted", L"MySQL", 1, L"123", L"`123`"},
        IdentifierCase{"mySqlLeadingDigitPlain", L"MySQL", 1, L"1ABC", L"1abc"},
        IdentifierCase{"mySqlHashQuoted", L"MySQL", 1, L"A#B", L"`A#B`"},
        IdentifierCase{"mySqlDollarPlain", L"MySQL", 1, L"A$B", L"a$b"},
        IdentifierCase{"mySqlStraightJoinQuoted", L"MySQL", 1, L"STRAIGHT_JOIN", L"`STRAIGHT_JOIN`"},
        IdentifierCase{"mySqlReservedWordQuoted", L"MySQL", 1, L"ORDER", L"`ORDER`"},
        IdentifierCase{"mySqlLowerCase", L"MySQL", 1, L"EMP", L"emp"},
        IdentifierCase{"mySqlAlwaysQuoted", L"MySQL", 3, L"EMP", L"`EMP`"},
        IdentifierCase{"mySqlBackQuoteDoubled", L"MySQL", 0, L"A`B", L"`A``B`"},
        // SQL-92: no $ or #; its own reserved words.
        IdentifierCase{"sql92DollarQuoted", L"SQL92", 1, L"A$B", L"\"A$B\""},
        IdentifierCase{"sql92ReservedWordQuoted", L"SQL92", 1, L"ORDER", L"\"ORDER\""},
        IdentifierCase{"sql92LowerCase", L"SQL92", 1, L"A_1", L"a_1"},
        IdentifierCase{"sql92MinusPlain", L"SQL92", 1, L"MINUS", L"minus"},
        IdentifierCase{"oracleMinusQuoted", L"ORACLE", 1, L"MINUS", L"\"MINUS\""},
        // The base generator quotes everything.
        IdentifierCase{"baseQuotesUpperCase", L"base", 1, L"EMP", L"\"EMP\""},
        IdentifierCase{"baseQuotesMixedCase", L"base", 0, L"Emp", L"\"Emp\""}),
    [](const testing::TestParamInfo<IdentifierCase>& info) { return std::string(info.param.name); });

// Keyword style 0 writes upper case, 1 lower case and 2 the text as passed. Upper texts have no
// mixed form of their own: they stay upper with style 0 and are lowered with both others.
TEST(KeywordCase, stylesAndUpperTexts)
{
    // Both arrays are indexed by the keyword style, so their order must follow its numbers.
    const wchar_t* const written[] = {L"CREATE TABLE ", L"create table ", L"Create table "};
    const wchar_t* const upperTexts[] = {L"KEEP", L"keep", L"keep"};
    for (int style = 0; style < 3; ++style) {
        BaseOnly generator(DdlOptions(1, style), nullptr);
        std::wostringstream out;
        // Thirteen counts the trailing blank: 6 + 1 + 5 + 1.
        EXPECT_EQ(generator.writeKeyword(out, L"Create table "), 13);
        // A null text writes nothing and counts as 0. The cast gives the null pointer a definite
        // text type for the call.
        EXPECT_EQ(generator.writeKeyword(out, static_cast<const wchar_t*>(nullptr)), 0);
        EXPECT_EQ(generator.writeUpperText(out, L"KEEP"), 4);
        // The keyword and the upper text stand side by side in one stream, so anything written for
        // the null text would show up between them.
        EXPECT_EQ(out.str(), std::wstring(written[style]) + upperTexts[style]);
    }
}

// Owner prefixes with current schema SCOTT and a map HR -> HR_TEST.
struct PrefixCase {
    const char* name;
    // 0 writes no prefix, 1 prefixes owners other than the current schema, 2 prefixes regardless
    // of it; 3 and 4 do the same as 1 and 2 but through the template. A number beyond these, such
    // as 5, gives no prefix.
    int mode;
    // %OWNER% is replaced by the owner and %% gives a single percent sign. An empty template gives
    // no prefix and no dot either.
    const wchar_t* prefixTemplate;
    // The owner before mapping, so HR here can appear as HR_TEST in the expected text.
    const wchar_t* owner;
    const wchar_t* written;
};

void PrintTo(const PrefixCase& c, std::ostream* out)
{
    *out << c.name;
}

class OwnerPrefix : public testing::TestWithParam<PrefixCase> {};

TEST_P(OwnerPrefix, followsModeMapAndTemplate)
{
    const PrefixCase& c = GetParam();
    // Declared before the generator, which gets its address, so that the map is destroyed after
    // it.
    const IdentMap map{{Identifier(L"HR"), Identifier(L"HR_TEST")}};
    auto generator = make(L"ORACLE", 0, 0, &map);
    generator->setCurrentSchema(Identifier(L"SCOTT"));
    // The cast lets the table hold plain numbers, including 5, which tests a value outside the
    // modes in use.
    generator->setSchemaPrefixMode(static_cast<orvo::schema::SchemaPrefixMode>(c.mode));
    generator->setSchemaPrefixTemplate(c.prefixTemplate);
    std::wostringstream out;
    const int length = generator->writeQualifiedName(out, Identifier(c.owner), Identifier(L"EMP"));
    EXPECT_EQ(out.str(), c.written);
    EXPECT_EQ(length, static_cast<int>(out.str().size()));
}

// The generator adds its own dot after the expanded template. With &%OWNER%_UID. and HR the mapped
// owner gives &HR_TEST_UID. and then .EMP, hence two dots: SQL*Plus takes the first as the end of
// the variable name and the second separates owner and object. SYS bypasses the template, and an
// owner with blanks and a semicolon is written as a quoted name instead, while Hr goes into the
// template unquoted.
INSTANTIATE_TEST_SUITE_P(
    Modes, OwnerPrefix,
    testing::Values(PrefixCase{"noPrefix", 0, L"", L"HR", L"EMP"},
                    PrefixCase{"otherSchemaCurrentLeftOut", 1, L"", L"SCOTT", L"EMP"},
                    PrefixCase{"otherSchemaMapped", 1, L"", L"HR", L"HR_TEST.EMP"},
                    PrefixCase{"otherSchemaQuoted", 1, L"", L"Hr", L"\"Hr\".EMP"},
                    PrefixCase{"alwaysCurrentSchema", 2, L"", L"SCOTT", L"SCOTT.EMP"},
                    PrefixCase{"alwaysMapped", 2, L"", L"HR", L"HR_TEST.EMP"},
                    PrefixCase{"templateEmpty", 3, L"", L"HR", L"EMP"},
                    PrefixCase{"templateCurrentLeftOut", 3, L"&%OWNER%_UID.", L"SCOTT", L"EMP"},
                    PrefixCase{"templateOfMappedOwner", 3, L"&%OWNER%_UID.", L"HR", L"&HR_TEST_UID..EMP"},
                    PrefixCase{"templateSysPlain", 3, L"&%OWNER%_UID.", L"SYS", L"SYS.EMP"},
                    PrefixCase{"templateAlwaysCurrentSchema", 4, L"&%OWNER%_UID.", L"SCOTT", L"&SCOTT_UID..EMP"},
                    PrefixCase{"templateAlwaysOwnerAsStored", 4, L"%OWNER%", L"Hr", L"Hr.EMP"},
                    PrefixCase{"templateAlwaysPercentDoubled", 4, L"100%%", L"A", L"100%.EMP"},
                    PrefixCase{"templateAlwaysEmpty", 4, L"", L"SCOTT", L"EMP"},
                    PrefixCase{"templateAlwaysHostileOwnerQuoted", 4, L"&%OWNER%_UID.", L"X; DROP USER Y",
                               L"\"X; DROP USER Y\".EMP"},
                    PrefixCase{"templateAlwaysNonAsciiOwner", 4, L"&%OWNER%_UID.", L"\u00c4B", L"&\u00c4B_UID..EMP"},
                    PrefixCase{"unknownModeNoPrefix", 5, L"%OWNER%", L"HR", L"EMP"}),
    [](const testing::TestParamInfo<PrefixCase>& info) { return std::string(info.param.name); });

// A put area of its own, drained into `taken` when full: a name that fits goes straight into it, one that does
// not goes through the buffer, and both must write the same.
struct OwnPutArea : std::wstreambuf {
    std::wstring taken;
    // Must be from 1 to 200: more would run past the array, and overflow needs at least one slot
    // for its character.
    std::size_t size;
    wchar_t area[200];
    explicit OwnPutArea(std::size_t areaSize) : size(areaSize) { setp(area, area + size); }
    // Needs a last call by the test, because characters that didn't fill the area are still in it
    // and the default sync of a stream buffer doesn't move them.
    void drain()
    {
        // Has to come before setp, which moves the write position back to the start and so forgets
        // how much was written.
        taken.append(pbase(), pptr());
        setp(area, area + size);
    }
    int_type overflow(int_type ch) override
    {
        drain();
        // overflow may be called with end-of-file just to empty the area; then there is no
        // character to store.
        if (!traits_type::eq_int_type(ch, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(ch);
            pbump(1);
        }
        // Returns something other than end-of-file even when called with it, since end-of-file
        // would tell the stream that the write failed.
        return traits_type::not_eof(ch);
    }
};

// Each row runs with both area sizes, so the expected text can't depend on the size.
struct PutAreaCase {
    const char* name;
    int style;
    int mode;
    const wchar_t* owner;
    const wchar_t* identifier;
    const wchar_t* written;
};

void PrintTo(const PutAreaCase& c, std::ostream* out)
{
    *out << c.name;
}

class QualifiedNameInPutArea : public testing::TestWithParam<PutAreaCase> {};

TEST_P(QualifiedNameInPutArea, writesAsThroughTheBuffer)
{
    const PutAreaCase& c = GetParam();
    // Size 4 is shorter than hr.emp with its 6 characters, so the area is drained in the middle of
    // a name. Size 200 holds both rounds of the longest row, 2 * 11 characters for hr."SELECT",
    // without overflowing.
    for (const std::size_t areaSize : {std::size_t{4}, std::size_t{200}}) {
        SCOPED_TRACE(testing::Message() << "put area of " << areaSize);
        auto generator = make(L"ORACLE", c.style);
        generator->setCurrentSchema(Identifier(L"SCOTT"));
        generator->setSchemaPrefixMode(static_cast<orvo::schema::SchemaPrefixMode>(c.mode));
        // Declared before the stream that points to it, so it outlives the stream.
        OwnPutArea buffer(areaSize);
        std::wostream out(&buffer);
        // Owner and name are built anew for each area size, so that the first round starts with
        // fresh objects both times.
        const Identifier owner(c.owner);
        const Identifier name(c.identifier);
        // The second write finds the verdicts kept in the names.
        for (int round = 0; round < 2; ++round)
            EXPECT_EQ(generator->writeQualifiedName(out, owner, name), static_cast<int>(std::wcslen(c.written)));
        buffer.drain();
        EXPECT_TRUE(out.good());
        // Two rounds wrote the name twice with nothing in between.
        EXPECT_EQ(buffer.taken, std::wstring(c.written) + c.written);
    }
}

INSTANTIATE_TEST_SUITE_P(Styles, QualifiedNameInPutArea,
                         testing::Values(PutAreaCase{"lowerCase", 1, 2, L"HR", L"EMP", L"hr.emp"},
                                         PutAreaCase{"asStored", 0, 2, L"HR", L"EMP", L"HR.EMP"},
                                         PutAreaCase{"initialCapitals", 2, 2, L"HR", L"DEPT_NO", L"Hr.Dept_No"},
                                         PutAreaCase{"alwaysQuoted", 3, 2, L"HR", L"EMP", L"\"HR\".\"EMP\""},
                                         PutAreaCase{"mixedCaseQuoted", 1, 1, L"Hr", L"Emp", L"\"Hr\".\"Emp\""},
                                         PutAreaCase{"quoteDoubled", 1, 1, L"HR", L"A\"B", L"hr.\"A\"\"B\""},
                                         PutAreaCase{"nonAsciiLowered", 1, 1, L"\u00c4RGER", L"EMP", L"\u00e4rger.emp"},
                                         PutAreaCase{"reservedWordQuoted", 1, 1, L"HR", L"SELECT", L"hr.\"SELECT\""},
                                         PutAreaCase{"currentSchemaLeftOut", 1, 1, L"SCOTT", L"EMP", L"emp"}),
                         [](const testing::TestParamInfo<PutAreaCase>& info) { return std::string(info.param.name); });

// The map is applied before the comparison with the current schema: HR becomes HR_TEST, which is
// the current schema, so the prefix goes. No mode is set, so this also pins the generator's
// default, which leaves out the current schema.
TEST(OwnerPrefix, mappedOwnerEqualToCurrentSchemaIsLeftOut)
{
    const IdentMap map{{Identifier(L"HR"), Identifier(L"HR_TEST")}};
    auto generator = make(L"ORACLE", 1, 0, &map);
    generator->setCurrentSchema(Identifier(L"HR_TEST"));
    std::wostringstream out;
    generator->writeQualifiedName(out, Identifier(L"HR"), Identifier(L"EMP"));
    EXPECT_EQ(out.str(), L"emp");
}

TEST(OwnerPrefix, unterminatedTemplateParameterThrows)
{
    auto generator = make(L"ORACLE", 1);
    generator->setSchemaPrefixMode(orvo::schema::SchemaPrefixMode::TemplateAlways);
    // Setting the template sits outside the try block, so it must accept the open percent sign;
    // the error is expected when a name is written.
    generator->setSchemaPrefixTemplate(L"&%OWNER");
    std::wostringstream out;
    try {
        generator->writeQualifiedName(out, Identifier(L"HR"), Identifier(L"EMP"));
        FAIL() << "no error";
    } catch (const std::exception& error) {
        // rfind with position 0 matches at the start only, so this checks how the message begins
        // and lets further detail follow.
        EXPECT_EQ(std::string(error.what()).rfind("A parameter name is missing a terminating '%' character", 0), 0u)
            << error.what();
    }
}

TEST(MemberPaths, headAndAttributesEachThroughTheIdentifierWriter)
{
    auto generator = make(L"ORACLE", 1);
    // The member path writer is reached through the base class. The reference form of the cast
    // throws if the factory returns something else, so the test fails instead of going on with a
    // null pointer.
    auto& base = dynamic_cast<DdlGen_Base&>(*generator);
    std::wostringstream out;
    // The quotes of the input are syntax, not part of the names: ADDR can be plain and is lowered,
    // City needs its quotes. 4 + 1 + 6 gives 11.
    EXPECT_EQ(base.writeMemberPath(out, QualMemberName(std::wstring(L"\"ADDR\".\"City\""))), 11);
    out << L' ';
    EXPECT_EQ(base.writeQualifiedName(out, sql::QualifiedName(Identifier(L"HR"), Identifier(L"T"))), 4);
    EXPECT_EQ(out.str(), L"addr.\"City\" hr.t");
}

// A name that starts with a double quote is taken as a nested attribute path, anything else as a
// simple column name.
ColumnList makeList(std::initializer_list<const wchar_t*> names)
{
    ColumnList list;
    for (const wchar_t* name : names) {
        if (name[0] == L'"')
            list.appendColumn(new NestedColumnNameObject(name));
        else
            list.appendColumn(new ColumnNameObject(Identifier(name)));
    }
    return list;
}

// Layout 1 puts each name on a line of its own, 0 runs them on. The start column also gives the
// indent after a break, and a margin of 0 means no wrapping.
std::wstring columnList(DdlGenerator& generator, const ColumnList& list, int start, int layout, int margin)
{
    std::wostringstream out;
    generator.writeColumnNameList(out, list, start, layout, margin);
    return out.str();
}

TEST(ColumnNameLists, layouts)
{
    const ColumnList three = makeList({L"EMPNO", L"ENAME", L"\"ADDR\".\"CITY\""});
    BaseOnly trailing(DdlOptions(1, 0), nullptr);
    auto oracle = make(L"ORACLE", 1);

    EXPECT_EQ(columnList(*oracle, three, 4, 1, 0), L"empno,\n    ename,\n    addr.city");
    EXPECT_EQ(columnList(*oracle, three, 4, 0, 0), L"empno, ename, addr.city");
    // With the layout off, neither layout 1 nor the margin of 10 breaks the line any more.
    oracle->setPrettyPrint(false);
    EXPECT_EQ(columnList(*oracle, three, 4, 1, 10), L"empno, ename, addr.city");
    EXPECT_EQ(columnList(*oracle, ColumnList(), 4, 1, 0), L"");
}

// Leading commas are a setting of the base state that no operation changes; a subclass can.
class LeadingCommas : public BaseOnly {
public:
    // Set after the base constructor has run, so that this value is the one that stays.
    LeadingCommas() : BaseOnly(DdlOptions(1, 0), nullptr) { trailingCommas_ = false; }
};

TEST(ColumnNameLists, leadingCommasAndWrapping)
{
    const ColumnList three = makeList({L"EMPNO", L"ENAME", L"SAL"});
    LeadingCommas leading;
    // The comma lines are indented by 4 - 2 = 2, so that after the comma and blank the names line
    // up in column 4.
    EXPECT_EQ(columnList(leading, three, 4, 1, 0), L"\"EMPNO\"\n  , \"ENAME\"\n  , \"SAL\"");

    // Running column: 4 + 5 = 9; "ename" would end at 9 + 5 + 2 = 16 > 15, so it wraps; after the
    // break the column restarts at 4 and "sal" fits again (4 + 5 + 2 + 3 = 14).
    auto oracle = make(L"ORACLE", 1);
    EXPECT_EQ(columnList(*oracle, three, 4, 0, 15), L"empno,\n    ename, sal");
    // One column more keeps "ename" on the line, as it ends at exactly 16. "sal" would then end at
    // 16 + 2 + 3 = 21 and wraps.
    EXPECT_EQ(columnList(*oracle, three, 4, 0, 16), L"empno, ename,\n    sal");
    // The first name is never preceded by a break, though 1 + 5 is already over the margin of 5.
    // The later lines are indented by 2 although the start column is 1.
    EXPECT_EQ(columnList(*oracle, three, 1, 0, 5), L"empno,\n  ename,\n  sal");
}

TEST(ColumnNameLists, holesAreSkipped)
{
    ColumnList list;
    // Positions 1 and 3 are filled and 2 stays empty. The separator must be written between names,
    // not between positions, or a second comma would appear.
    list.insertColumn(new ColumnNameObject(1, Identifier(L"A")));
    list.insertColumn(new ColumnNameObject(3, Identifier(L"C")));
    auto oracle = make(L"ORACLE", 0);
    EXPECT_EQ(columnList(*oracle, list, 0, 0, 0), L"A, C");
}

// A key list stays on its line when it fits within the width; else it breaks after every name, aligned after its
// parenthesis (negative offset) or on a new line at indent + offset.
TEST(KeyColumnLists, oneLineOrBrokenByWidthAndOffset)
{
    const ColumnList three = makeList({L"EMPNO", L"ENAME", L"SAL"});
    auto oracle = make(L"ORACLE", 1);
    auto& base = dynamic_cast<DdlGen_Base&>(*oracle);
    // The indent is fixed at 2 and the width at 80, so the cases differ only in the column already
    // reached and the offset.
    const auto keyColumns = [&](int column, int offset) {
        std::wostringstream out;
        base.writeKeyColumns(out, three, column, 2, offset, 80);
        return out.str();
    };
    // 73 is column 70 plus the three characters of the blank, parenthesis and blank before the
    // first name.
    const std::wstring aligned(73, L' ');
    EXPECT_EQ(keyColumns(10, -1), L" ( empno, ename, sal )");
    // The whole list takes 22 characters, so from column 58 it ends at exactly 80 and still fits;
    // from 70 it would end at 92 and is broken.
    EXPECT_EQ(keyColumns(58, -1), L" ( empno, ename, sal )");
    EXPECT_EQ(keyColumns(70, -1), L" ( empno,\n" + aligned + L"ename,\n" + aligned + L"sal )");
    // Indent 2 plus offset 2 puts the parenthesis after four blanks and the names after six.
    EXPECT_EQ(keyColumns(70, 2), L"\n    ( empno,\n      ename,\n      sal )");
    oracle->setPrettyPrint(false);
    EXPECT_EQ(keyColumns(70, 2), L" ( empno, ename, sal )");
}

} // namespace
} // namespace orvo::schema
