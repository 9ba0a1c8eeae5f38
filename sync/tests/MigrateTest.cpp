// The statements that copy rows into a table of another definition: the conversion of each type pair,
// goldens through the real generators, the copy method, the classification of new columns and the refusals.
#include "sync/Migrate.h"

#include "ddl/DdlGenerator.h"
#include "ddl/DdlOptions.h"
#include "foundation/sql/QualifiedName.h"
#include "foundation/transcode/LenientUtf8.h"
#include "schema/CharacterDataType.h"
#include "schema/ColumnList.h"
#include "schema/DateTimeDataType.h"
#include "schema/IntervalDataType.h"
#include "schema/NumericDataType.h"
#include "schema/SimpleDataType.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"
#include "schema/TableOrgIot.h"
#include "schema/UserDataType.h"
#include "schema/VarLengthDataType.h"
#include "testsupport/CaseTable.h"
#include "testsupport/ModelBuilder.h"
#include "testsupport/SqlPlusScriptChecker.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace migrate_test {
namespace {

using namespace orvo;
using delta::ColumnCopyKind;
using delta::CopyMethod;
using delta::Migrate;
using sql::Identifier;
namespace dt = schema::datatype;

// Compares the SQL that Migrate writes with exact texts: the expression for each pair of types,
// whole statements held in a golden file, and the messages of the refusals. makeType and makeTable
// build the columns and tables, and oracle builds the generator that each test keeps beside its
// Migrate. pairOf and copyPair build their tables on first use and hand the same ones to later
// callers as const, so a test that needs other columns builds its own models. The flow is the same
// throughout: two models go in, a wide string stream collects the script, and its UTF-8 form is
// compared.
constexpr int kNone = static_cast<int>(0x80000000);

/// A data type by its code; `size` is the length of character, raw and bit types and the precision of
/// numbers.
struct Type {
    int code;
    // A size or scale that is not given stays kNone and not 0, because 0 is a real scale with its
    // own result: NUMBER(10,0) from a year-month interval counts months, while FLOAT without a
    // scale gets years with a fraction.
    int size = kNone;
    int scale = kNone;
};

// Allocates a new type on each call, so no two columns share one. The callers hand the pointer
// straight to a column and never delete it themselves.
schema::DataType* makeType(const Type& type)
{
    const bdt::NInteger size(type.size);
    const bdt::NInteger scale(type.scale);
    const bdt::NInteger none;
    switch (type.code) {
    case dt::kChar:
    case dt::kNChar:
    case dt::kCharVarying:
    case dt::kVarchar2:
    case dt::kNCharVarying:
    case dt::kNVarchar2:
        return new schema::CharacterDataType(type.code, size, false);
    case dt::kNumber:
    case dt::kInteger:
    case dt::kFloat:
    case dt::kBinaryFloat:
    case dt::kBinaryDouble:
        return new schema::NumericDataType(type.code, size, scale, none);
    case dt::kURowid:
    case dt::kRaw:
    case dt::kBit:
    case dt::kBitVarying:
        // A type of this group listed without a size gets length 16; the character types above
        // pass a missing size on as it is.
        return new schema::VarLengthDataType(type.code, size.isNull() ? bdt::NInteger(16) : size);
    case dt::kDate:
        return new schema::DateTimeDataType();
    case dt::kTime:
    case dt::kTimeTz:
    case dt::kTimestamp:
    case dt::kTimestampTz:
    case dt::kTimestampLtz:
        // These types are all built with 6, yet the expected casts read timestamp(9). The
        // precision in those casts is therefore not taken from the column.
        return new schema::DateTimeDataType(type.code, 6);
    case dt::kIntervalYM:
        return new schema::IntervalDataType(schema::IntervalDataType::kYear, 2, none);
    case dt::kIntervalDS:
        return new schema::IntervalDataType(schema::IntervalDataType::kDay, 2, 6);
    case dt::kUserDefined:
        // The name is fixed because expected texts quote it: the placeholder for the ADDRESS
        // column in MigrateSelect names ADDRESS_T.
        return new schema::UserDataType(sql::QualifiedName(Identifier(L"SCOTT"), Identifier(L"ADDRESS_T")), false);
    default:
        // Types that need nothing but their code end here, among them LONG, ROWID, BFILE and the
        // LOB types; a size given for one of them would be ignored.
        return new schema::SimpleDataType(type.code);
    }
}

std::unique_ptr<schema::DdlGenerator> oracle(const wchar_t* version, int keywordStyle)
{
    std::unique_ptr<schema::DdlGenerator> generator(schema::DdlGenerator::create(
        schema::DdlOptions(schema::DdlOptions::kIdentifierUpper, keywordStyle), L"ORACLE", version, nullptr));
    // Objects of the current schema are written without their owner. That is why the expected
    // texts say "from T$1" for a table of SCOTT but "from HR.EMP" for one of HR.
    generator->setCurrentSchema(Identifier(L"SCOTT"));
    return generator;
}

// ---- The conversion of each type pair.

const std::string kConversionError = " /* <-- WARNING: POSSIBLE CONVERSION ERROR */";
// The warnings are SQL comments placed behind the expression, so a statement that carries one can
// still be run as it stands.
const std::string kTruncationError = " /* <-- WARNING: POSSIBLE TRUNCATION ERROR */";
const std::string kSessionDateFormat =
    " /* <-- WARNING: POSSIBLE CONVERSION ERROR, READ IN THE SESSION NLS_DATE_FORMAT */";
// NULL keeps the select list complete when no conversion exists, at the price of the old value.
// Migrate::unconvertedColumns lists the old columns this happens to.
const std::string kUnhandled = "NULL /* <-- WARNING: UNHANDLED CONVERSION */";

// One pair of types with the exact text and kind expected for it. The name is also what a failure
// is traced by, so the test insists that it is unique.
struct ConversionCase {
    const char* name;
    Type newType;
    Type oldType;
    /// The select feeds an INSERT.
    bool toLob;
    /// The old column's name is A; a copied column is nullable unless the case says NOT NULL.
    std::string expression;
    // The kind does not follow from the text: CHAR(10) from CHAR(5) is a bare A and still
    // Converted, while NCHAR from NVARCHAR2 is rtrim(A) and counts as copied.
    ColumnCopyKind kind;
    // Turns the kind of a plain copy from CopiedNullable into CopiedNotNull, as in
    // clob_from_not_null_char. A copy through to_lob stays CopiedNullable even so, which
    // long_from_not_null_clob_to_lob pins down.
    bool oldNotNull = false;
};

// Converted also covers the NULL of an unhandled pair, so this kind alone does not tell whether
// the old value survives.
constexpr auto kConverted = ColumnCopyKind::Converted;
constexpr auto kCopied = ColumnCopyKind::CopiedNullable;

// Several rows stand in pairs on either side of a limit. CHAR(18) takes a rowid and CHAR(17) is
// unhandled; for a urowid the limit lies between CHAR(23) and CHAR(22). CHAR(5) from CHAR(10)
// needs rtrim, as the padding alone would be too long for it, while CHAR(10) from CHAR(5) does
// not. A date of the same length 30 brings a truncation warning for CHAR but none for VARCHAR2.
// When changing a rule, look at both rows of such a pair.
const std::vector<ConversionCase>& conversionCases()
{
    // The scale of the new number decides the unit of an interval. Two years and three months
    // become 2 * 12 + 3 = 27 at scale 0 and 2 + 3 / 12 = 2.25 at scale 2; one day and twelve hours
    // become 1 at scale 0 and 1.5 at scale 2. A date becomes its Julian day plus the seconds of
    // the day over 86400, so noon adds 43200 / 86400 = 0.5, and the conversion from NUMBER to DATE
    // splits the value the same way with trunc.
    static const std::vector<ConversionCase> cases{
        {"char_from_longer_char", {dt::kChar, 5}, {dt::kChar, 10}, true, "rtrim(A)", kConverted},
        {"char_from_shorter_char", {dt::kChar, 10}, {dt::kChar, 5}, true, "A", kConverted},
        {"char_from_nvarchar2",
         {dt::kChar, 10},
         {dt::kNVarchar2, 10},
         true,
         "translate(rtrim(A) using char_cs)",
         kConverted},
        {"char_from_varchar2_not_null",
         {dt::kChar, 10},
         {dt::kVarchar2, 10},
         true,
         "A",
         ColumnCopyKind::CopiedNotNull,
         true},
        {"char_from_number", {dt::kChar, 10}, {dt::kNumber, 10, 2}, true, "to_char(A)" + kTruncationError, kConverted},
        {"char_from_date",
         {dt::kChar, 30},
         {dt::kDate},
         true,
         "to_char(A,'syyyy-mm-dd hh24:mi:ss')" + kTruncationError,
         kConverted},
        {"nchar_from_date",
         {dt::kNChar, 30},
         {dt::kDate},
         true,
         "translate(to_char(A,'syyyy-mm-dd hh24:mi:ss') using nchar_cs)",
         kConverted},
        {"varchar2_from_date",
         {dt::kVarchar2, 30},
         {dt::kDate},
         true,
         "to_char(A,'syyyy-mm-dd hh24:mi:ss')",
         kConverted},
        {"char_18_from_rowid", {dt::kChar, 18}, {dt::kRowid}, true, "rowidtochar(A)", kConverted},
        {"char_17_from_rowid", {dt::kChar, 17}, {dt::kRowid}, true, kUnhandled, kConverted},
        {"char_23_from_urowid", {dt::kChar, 23}, {dt::kURowid, 4000}, true, "rowidtochar(A)", kConverted},
        {"char_22_from_urowid", {dt::kChar, 22}, {dt::kURowid, 4000}, true, kUnhandled, kConverted},
        {"char_from_long", {dt::kChar, 10}, {dt::kLong}, true, "A" + kTruncationError, kCopied},
        {"nchar_from_varchar2",
         {dt::kNChar, 10},
         {dt::kVarchar2, 10},
         true,
         "translate(rtrim(A) using nchar_cs)",
         kConverted},
        {"nchar_from_longer_nchar", {dt::kNChar, 5}, {dt::kNChar, 10}, true, "rtrim(A)", kConverted},
        {"nchar_from_nvarchar2", {dt::kNChar, 10}, {dt::kNVarchar2, 10}, true, "rtrim(A)", kCopied},
        {"nchar_from_integer",
         {dt::kNChar, 10},
         {dt::kInteger},
         true,
         "translate(to_char(A) using nchar_cs)",
         kConverted},
        {"varchar2_from_char", {dt::kVarchar2, 10}, {dt::kChar, 10}, true, "rtrim(A)", kConverted},
        {"char_varying_from_nchar",
         {dt::kCharVarying, 10},
         {dt::kNChar, 10},
         true,
         "translate(rtrim(A) using char_cs)",
         kConverted},
        {"varchar2_from_char_varying", {dt::kVarchar2, 10}, {dt::kCharVarying, 20}, true, "A", kCopied},
        {"varchar2_from_nchar_varying",
         {dt::kVarchar2, 10},
         {dt::kNCharVarying, 10},
         true,
         "translate(A using char_cs)",
         kConverted},
        {"varchar2_from_number", {dt::kVarchar2, 40}, {dt::kNumber, 10, 2}, true, "to_char(A)", kConverted},
        {"varchar2_from_urowid", {dt::kVarchar2, 40}, {dt::kURowid, 4000}, true, "rowidtochar(A)", kConverted},
        {"varchar2_from_long", {dt::kVarchar2, 4000}, {dt::kLong}, true, "A" + kTruncationError, kCopied},
        {"nvarchar2_from_char",
         {dt::kNVarchar2, 10},
         {dt::kChar, 10},
         true,
         "translate(rtrim(A) using nchar_cs)",
         kConverted},
        {"nvarchar2_from_nchar", {dt::kNVarchar2, 10}, {dt::kNChar, 10}, true, "rtrim(A)", kConverted},
        {"nchar_varying_from_varchar2",
         {dt::kNCharVarying, 10},
         {dt::kVarchar2, 10},
         true,
         "translate(A using nchar_cs)",
         kConverted},
        {"nvarchar2_from_nchar_varying", {dt::kNVarchar2, 10}, {dt::kNCharVarying, 10}, true, "A", kCopied},
        {"nvarchar2_from_date",
         {dt::kNVarchar2, 30},
         {dt::kDate},
         true,
         "translate(to_char(A,'syyyy-mm-dd hh24:mi:ss') using nchar_cs)",
         kConverted},
        {"number_from_varchar2",
         {dt::kNumber, 10, 2},
         {dt::kVarchar2, 10},
         true,
         "to_number(A)" + kConversionError,
         kConverted},
        {"float_from_binary_double", {dt::kFloat, 10}, {dt::kBinaryDouble}, true, "A", kCopied},
        {"number_from_date",
         {dt::kNumber, 12, 5},
         {dt::kDate},
         true,
         "to_number(to_char(A,'J')) + to_number(to_char(A,'SSSSS'))/86400" + kConversionError,
         kConverted},
        {"number_scale_0_from_year_month",
         {dt::kNumber, 10, 0},
         {dt::kIntervalYM},
         true,
         "( extract ( year from A ) * 12 + extract ( month from A ) )" + kConversionError,
         kConverted},
        {"number_from_year_month",
         {dt::kNumber, 10, 2},
         {dt::kIntervalYM},
         true,
         "( extract ( year from A ) + extract ( month from A ) / 12 )" + kConversionError,
         kConverted},
        {"float_without_scale_from_year_month",
         {dt::kFloat},
         {dt::kIntervalYM},
         true,
         "( extract ( year from A ) + extract ( month from A ) / 12 )" + kConversionError,
         kConverted},
        {"number_scale_0_from_day_time",
         {dt::kNumber, 10, 0},
         {dt::kIntervalDS},
         true,
         "extract ( day from A )" + kConversionError,
         kConverted},
        {"number_from_day_time",
         {dt::kNumber, 10, 2},
         {dt::kIntervalDS},
         true,
         "( extract ( day from A ) + extract ( hour from A ) / 24 + extract ( minute from A ) / 1440 + "
         "extract ( second from A ) / 86400 )" +
             kConversionError,
         kConverted},
        {"rowid_from_urowid", {dt::kRowid}, {dt::kURowid, 4000}, true, "A", kCopied},
        {"mlslabel_from_mlslabel", {dt::kMlsLabel}, {dt::kMlsLabel}, true, "A", kCopied},
        {"raw_from_raw", {dt::kRaw, 16}, {dt::kRaw, 32}, true, "A", kCopied},
        {"raw_from_blob", {dt::kRaw, 16}, {dt::kBlob}, true, "A" + kTruncationError, kCopied},
        {"long_from_char", {dt::kLong}, {dt::kChar, 10}, true, "rtrim(A)", kConverted},
        {"long_from_nchar", {dt::kLong}, {dt::kNChar, 10}, true, "translate(rtrim(A) using char_cs)", kConverted},
        {"long_from_varchar2", {dt::kLong}, {dt::kVarchar2, 10}, true, "A", kCopied},
        {"long_from_nvarchar2", {dt::kLong}, {dt::kNVarchar2, 10}, true, "translate(A using char_cs)", kConverted},
        {"long_from_clob_to_lob", {dt::kLong}, {dt::kClob}, true, "to_lob(A)", kCopied},
        {"long_from_not_null_clob_to_lob", {dt::kLong}, {dt::kClob}, true, "to_lob(A)", kCopied, true},
        {"long_from_not_null_clob", {dt::kLong}, {dt::kClob}, false, "A", ColumnCopyKind::CopiedNotNull, true},
        {"long_raw_from_raw", {dt::kLongRaw}, {dt::kRaw, 16}, true, "A", kCopied},
        {"long_raw_from_blob_to_lob", {dt::kLongRaw}, {dt::kBlob}, true, "to_lob(A)", kCopied},
        {"long_raw_from_blob", {dt::kLongRaw}, {dt::kBlob}, false, "A", kCopied},
        {"nclob_from_nclob", {dt::kNClob}, {dt::kNClob}, true, "A", kCopied},
        {"clob_from_long", {dt::kClob}, {dt::kLong}, true, "A", kCopied},
        {"blob_from_long_raw", {dt::kBlob}, {dt::kLongRaw}, true, "A", kCopied},
        {"bfile_from_bfile", {dt::kBFile}, {dt::kBFile}, true, "A", kCopied},
        {"date_from_nchar", {dt::kDate}, {dt::kNChar, 10}, true, "to_date(rtrim(A))" + kSessionDateFormat, kConverted},
        {"date_from_nvarchar2", {dt::kDate}, {dt::kNVarchar2, 10}, true, "to_date(A)" + kSessionDateFormat, kConverted},
        {"date_from_integer",
         {dt::kDate},
         {dt::kInteger},
         true,
         "to_date(to_char(A),'J')" + kConversionError,
         kConverted},
        {"date_from_number",
         {dt::kDate},
         {dt::kNumber, 12, 5},
         true,
         "to_date(to_char(trunc(to_number(A))),'J') + (to_number(A) - trunc(to_number(A)))" + kConversionError,
         kConverted},
        {"date_from_binary_float",
         {dt::kDate},
         {dt::kBinaryFloat},
         true,
         "to_date(to_char(trunc(to_number(A))),'J') + (to_number(A) - trunc(to_number(A)))" + kConversionError,
         kConverted},
        {"date_from_date", {dt::kDate}, {dt::kDate}, true, "A", kCopied},
        {"date_from_timestamp_ltz",
         {dt::kDate},
         {dt::kTimestampLtz},
         true,
         "to_date(to_char(A at local,'syyyy-mm-dd hh24:mi:ss'),'syyyy-mm-dd hh24:mi:ss')",
         kConverted},
        {"timestamp_from_date",
         {dt::kTimestamp},
         {dt::kDate},
         true,
         "to_timestamp(to_char(A,'syyyy-mm-dd hh24:mi:ss'),'syyyy-mm-dd hh24:mi:ss')",
         kConverted},
        {"timestamp_from_timestamp", {dt::kTimestamp}, {dt::kTimestamp}, true, "A", kCopied},
        {"timestamp_from_timestamp_tz",
         {dt::kTimestamp},
         {dt::kTimestampTz},
         true,
         "cast ( A as timestamp(9) )",
         kConverted},
        {"timestamp_tz_from_date",
         {dt::kTimestampTz},
         {dt::kDate},
         true,
         "to_timestamp(to_char(A,'syyyy-mm-dd hh24:mi:ss'),'syyyy-mm-dd hh24:mi:ss') at local",
         kConverted},
        {"timestamp_tz_from_timestamp_ltz",
         {dt::kTimestampTz},
         {dt::kTimestampLtz},
         true,
         "cast ( A as timestamp(9) with time zone )",
         kConverted},
        {"timestamp_tz_from_timestamp_tz", {dt::kTimestampTz}, {dt::kTimestampTz}, true, "A", kCopied},
        {"timestamp_ltz_from_date",
         {dt::kTimestampLtz},
         {dt::kDate},
         true,
         "cast ( to_timestamp(to_char(A,'syyyy-mm-dd hh24:mi:ss'),'syyyy-mm-dd hh24:mi:ss') at local as "
         "timestamp(9) with local time zone )",
         kConverted},
        {"timestamp_ltz_from_timestamp",
         {dt::kTimestampLtz},
         {dt::kTimestamp},
         true,
         "cast ( A as timestamp(9) with local time zone )",
         kConverted},
        {"timestamp_ltz_from_timestamp_ltz", {dt::kTimestampLtz}, {dt::kTimestampLtz}, true, "A", kCopied},
        {"year_month_from_float",
         {dt::kIntervalYM},
         {dt::kFloat, 10},
         true,
         "numtoyminterval(A,'YEAR')" + kConversionError,
         kConverted},
        {"year_month_from_binary_double",
         {dt::kIntervalYM},
         {dt::kBinaryDouble},
         true,
         "numtoyminterval(to_number(A),'YEAR')" + kConversionError,
         kConverted},
        {"year_month_from_year_month", {dt::kIntervalYM}, {dt::kIntervalYM}, true, "A", kCopied},
        {"day_time_from_integer",
         {dt::kIntervalDS},
         {dt::kInteger},
         true,
         "numtodsinterval(A,'DAY')" + kConversionError,
         kConverted},
        {"day_time_from_binary_float",
         {dt::kIntervalDS},
         {dt::kBinaryFloat},
         true,
         "numtodsinterval(to_number(A),'DAY')" + kConversionError,
         kConverted},
        {"day_time_from_day_time", {dt::kIntervalDS}, {dt::kIntervalDS}, true, "A", kCopied},
        {"clob_from_varchar2", {dt::kClob}, {dt::kVarchar2, 4000}, true, "A", kCopied},
        {"clob_from_not_null_char", {dt::kClob}, {dt::kChar, 10}, false, "A", ColumnCopyKind::CopiedNotNull, true},
        {"clob_from_nvarchar2", {dt::kClob}, {dt::kNVarchar2, 100}, true, "A", kCopied},
        {"nclob_from_nchar", {dt::kNClob}, {dt::kNChar, 10}, false, "A", kCopied},
        {"nclob_from_varchar2", {dt::kNClob}, {dt::kVarchar2, 100}, true, "A", kCopied},
        {"varchar2_from_clob", {dt::kVarchar2, 80}, {dt::kClob}, true, "A" + kTruncationError, kCopied},
        {"char_from_nclob", {dt::kChar, 10}, {dt::kNClob}, false, "A" + kTruncationError, kCopied},
        {"nvarchar2_from_nclob", {dt::kNVarchar2, 80}, {dt::kNClob}, true, "A" + kTruncationError, kCopied},
        {"nchar_from_clob", {dt::kNChar, 10}, {dt::kClob}, false, "A" + kTruncationError, kCopied},
        {"unhandled_clob_from_number", {dt::kClob}, {dt::kNumber, 10, 2}, true, kUnhandled, kConverted},
        {"unhandled_nclob_from_clob", {dt::kNClob}, {dt::kClob}, true, kUnhandled, kConverted},
        {"unhandled_number_from_blob", {dt::kNumber, 10, 2}, {dt::kBlob}, true, kUnhandled, kConverted},
        {"unhandled_long_from_date", {dt::kLong}, {dt::kDate}, true, kUnhandled, kConverted},
        {"unhandled_user_defined", {dt::kUserDefined}, {dt::kUserDefined}, true, kUnhandled, kConverted},
        {"unhandled_boolean", {dt::kBoolean}, {dt::kBoolean}, true, kUnhandled, kConverted},
    };
    return cases;
}

TEST(MigrateConversion, eachTypePairGivesItsExpressionWarningAndKind)
{
    // The upper keyword style is chosen here, yet the expected expressions are in lower case: the
    // conversion texts do not follow the keyword style, unlike the SELECT and AS around them.
    auto generator = oracle(L"9.2.0.8", schema::DdlOptions::kKeywordUpper);
    const auto migrate = Migrate::create(generator.get(), L"9.2.0.8");
    std::set<std::string> names;
    for (const ConversionCase& c : conversionCases()) {
        SCOPED_TRACE(c.name);
        // A name used twice would make the trace of a failure ambiguous, so this stops the test.
        ASSERT_TRUE(names.insert(c.name).second) << "case listed twice";
        const schema::TableColumn oldColumn(nullptr, Identifier(L"A"), makeType(c.oldType), !c.oldNotNull);
        // The new column is always nullable, so a CopiedNotNull can come only from the old column.
        // The names differ, A and B, to show that the expression is built on the old one.
        const schema::TableColumn newColumn(nullptr, Identifier(L"B"), makeType(c.newType), true);
        std::wostringstream out;
        // Starting at 3 and not at 0 shows that the call adds to the caller's count instead of
        // setting it.
        int longCount = 3;
        const ColumnCopyKind kind = migrate->writeColumnConversion(out, oldColumn, newColumn, c.toLob, longCount);
        EXPECT_EQ(transcode::toUtf8Lenient(out.str()), c.expression);
        EXPECT_EQ(kind, c.kind);
        // Only the new type counts. LONG from DATE has no conversion and still gives 4, while CLOB
        // from LONG leaves the count at 3.
        const bool longTarget = c.newType.code == dt::kLong || c.newType.code == dt::kLongRaw;
        EXPECT_EQ(longCount, longTarget ? 4 : 3);
    }
}

TEST(MigrateConversion, listsTheOldColumnsThatNoConversionCarries)
{
    auto generator = oracle(L"9.2.0.8", schema::DdlOptions::kKeywordUpper);
    const auto migrate = Migrate::create(generator.get(), L"9.2.0.8");
    testsupport::ModelBuilder working;
    testsupport::ModelBuilder reference;
    schema::Table& oldTable = working.table(Identifier(L"SCOTT"), Identifier(L"T"), {});
    schema::Table& newTable = reference.table(Identifier(L"SCOTT"), Identifier(L"T"), {});
    // BODY and PHOTO are carried; D and N are not, R is renamed from OLD_R, and NEW has no old column.
    for (const auto& [name, oldType, newType] :
         std::vector<std::tuple<const wchar_t*, Type, Type>>{{L"BODY", {dt::kVarchar2, 40}, {dt::kClob}},
                                                             {L"N", {dt::kNumber, 10}, {dt::kClob}},
                                                             {L"D", {dt::kDate}, {dt::kNClob}},
                                                             {L"PHOTO", {dt::kBlob}, {dt::kBlob}}}) {
        working.column(oldTable, Identifier(name), makeType(oldType), true);
        reference.column(newTable, Identifier(name), makeType(newType), true);
    }
    // OLD_R can be found only through the rename map, and DATE to BLOB has no conversion. The
    // result therefore has to name OLD_R, the old column, and not R.
    working.column(oldTable, Identifier(L"OLD_R"), makeType({dt::kDate}), true);
    reference.column(newTable, Identifier(L"R"), makeType({dt::kBlob}), true);
    reference.column(newTable, Identifier(L"NEW"), makeType({dt::kBlob}), true);

    IdentMap renames;
    renames[Identifier(L"R")] = Identifier(L"OLD_R");
    std::vector<std::string> names;
    for (const schema::TableColumn* column : migrate->unconvertedColumns(newTable, oldTable, &renames))
        names.push_back(transcode::toUtf8Lenient(column->getName().toString()));
    // NEW is missing here because it has no old column whose values could be lost.
    EXPECT_EQ(names, (std::vector<std::string>{"N", "D", "OLD_R"}));
    // A table compared with itself loses nothing, and a null rename map is accepted.
    EXPECT_TRUE(migrate->unconvertedColumns(oldTable, oldTable, nullptr).empty());
}

TEST(MigrateConversion, everyMarkOfTheTemplateTakesTheNameAsTheGeneratorWritesIt)
{
    auto generator = oracle(L"9.2.0.8", schema::DdlOptions::kKeywordLower);
    const auto migrate = Migrate::create(generator.get(), L"9.2.0.8");
    // The blank and the quotes force the name into its quoted form with the inner quotes doubled.
    // The day-time conversion uses the name four times, so a template filled in only once would
    // show up at once.
    const schema::TableColumn oldColumn(nullptr, Identifier(L"Span \"x\""), makeType({dt::kIntervalDS}), true);
    const schema::TableColumn newColumn(nullptr, Identifier(L"B"), makeType({dt::kNumber, 10, 2}), true);
    std::wostringstream out;
    int longCount = 0;
    migrate->writeColumnConversion(out, oldColumn, newColumn, true, longCount);
    EXPECT_EQ(transcode::toUtf8Lenient(out.str()),
              "( extract ( day from \"Span \"\"x\"\"\" ) + extract ( hour from \"Span \"\"x\"\"\" ) / 24 + "
              "extract ( minute from \"Span \"\"x\"\"\" ) / 1440 + extract ( second from \"Span \"\"x\"\"\" ) / "
              "86400 )" +
                  kConversionError);
}

// ---- Goldens through the real generators.

struct Column {
    // Only the pointer is kept, so the text has to live until makeTable has turned it into an
    // Identifier. Literals do; names built at run time need a holder, as in the wide table test.
    const wchar_t* name;
    Type type;
    bool nullable = true;
    const wchar_t* defaultText = L"";
};

// Creates the table in SCOTT without columns and then adds them one by one, since this is the way
// to give each its own type, nullability and default. The reference points into the model, which
// has to outlive its use.
schema::Table& makeTable(testsupport::ModelBuilder& model, const wchar_t* name, const std::vector<Column>& columns)
{
    schema::Table& table = model.table(Identifier(L"SCOTT"), Identifier(name), {});
    for (const Column& column : columns) {
        schema::TableColumn& added =
            model.column(table, Identifier(column.name), makeType(column.type), column.nullable);
        added.setDataDefault(column.defaultText);
    }
    return table;
}

/// The working table of the goldens and the reference table it is rebuilt to.
struct TablePair {
    testsupport::ModelBuilder working;
    testsupport::ModelBuilder reference;
    // Null until the pair is filled: pairOf and copyPair take that as the sign that the tables
    // still have to be built. Afterwards both pointers lead into the builders above, so a filled
    // pair must not outlive or lose them.
    schema::Table* oldTable = nullptr;
    schema::Table* newTable = nullptr;
    // Keyed by the new name, with the old name as the value: STARTED leads to HIRED_ON.
    IdentMap renames;
};

// Columns kept, converted and renamed, new ones of every fill, and a CLOB that becomes LONG when `withLong`.
void fillPair(TablePair& pair, bool withLong)
{
    std::vector<Column> oldColumns{
        {L"EMPNO", {dt::kNumber, 4, 0}, false},
        {L"ENAME", {dt::kChar, 10}},
        {L"SAL", {dt::kNumber, 7, 2}},
        {L"HIRED_ON", {dt::kDate}},
    };
    // Each new column stands for one way to be filled. EMPNO is copied, ENAME shrinks and needs
    // rtrim, SAL turns into text, and STARTED takes HIRED_ON through the rename. The other four
    // have no old column: CREATED is NOT NULL and gets sysdate, ADDRESS is NOT NULL with no usable
    // value and gets a commented null, BONUS may be null and gets a typed null, and STATUS gets
    // its own default.
    std::vector<Column> newColumns{
        {L"EMPNO", {dt::kNumber, 4, 0}, false}, {L"ENAME", {dt::kChar, 5}},
        {L"SAL", {dt::kVarchar2, 20}},          {L"STARTED", {dt::kDate}},
        {L"CREATED", {dt::kDate}, false},       {L"ADDRESS", {dt::kUserDefined}, false},
        {L"BONUS", {dt::kNumber, 7, 2}},        {L"STATUS", {dt::kChar, 1}, false, L"'A'"},
    };
    // NOTES goes to both sides, because a LONG without an old column would not exercise the copy
    // from CLOB. It is added last, so the columns before it are the same in both variants.
    if (withLong) {
        oldColumns.push_back({L"NOTES", {dt::kClob}});
        newColumns.push_back({L"NOTES", {dt::kLong}});
    }
    pair.oldTable = &makeTable(pair.working, L"EMP", oldColumns);
    pair.newTable = &makeTable(pair.reference, L"EMP", newColumns);
    pair.renames[Identifier(L"STARTED")] = Identifier(L"HIRED_ON");
}

// A golden case couples a name with a writer, so that one test body can run table creations,
// inserts and row loops alike.
struct GoldenCase {
    // With "body." in front this is the key in migrate.txt, so renaming a case means renaming its
    // entry there.
    std::string name;
    const wchar_t* version;
    int keywordStyle;
    std::function<void(const Migrate&, std::wostream&)> write;
};

// googletest finds this function through the namespace of its argument, so it has to stay beside
// GoldenCase. Without it a failing parameter would be shown as raw bytes.
void PrintTo(const GoldenCase& c, std::ostream* out)
{
    *out << c.name;
}

const Identifier kScott(L"SCOTT");
const Identifier kEmp(L"EMP");
// The create statements make this table from EMP, and the insert and the row loop read from it
// back into EMP.
const Identifier kEmpCopy(L"EMP$1");

// The columns of the table copies: a LONG, a name of 33 characters, a short one and a LONG RAW.
const TablePair& copyPair()
{
    static TablePair pair;
    // Filled once only: a second call would add another EMP to the same builder.
    if (pair.oldTable == nullptr) {
        pair.oldTable = &makeTable(pair.working, L"EMP",
                                   {{L"EMPNO", {dt::kNumber, 4, 0}, false},
                                    {L"A_COLUMN_NAME_OF_33_CHARACTERS_XY", {dt::kVarchar2, 30}},
                                    {L"NOTES", {dt::kLong}},
                                    {L"PHOTO", {dt::kLongRaw}}});
        // The create statements read only oldTable. Both pointers name one table of `working`, and
        // `reference` stays empty.
        pair.newTable = pair.oldTable;
    }
    return pair;
}

const TablePair& pairOf(bool withLong)
{
    static TablePair plain;
    static TablePair withClob;
    // The two variants live in separate statics, so filling one never changes the tables that the
    // cases of the other have already used.
    TablePair& pair = withLong ? withClob : plain;
    if (pair.oldTable == nullptr)
        fillPair(pair, withLong);
    return pair;
}

void writeInsert(const Migrate& migrate, std::wostream& out, bool append)
{
    // Always the pair with NOTES, so each insert golden also covers a LONG filled from a CLOB. The
    // commit follows in the same text, which makes the blank lines between the two statements part
    // of the golden.
    const TablePair& pair = pairOf(true);
    migrate.writeInsertSelect(out, *pair.newTable, kScott, kEmp, *pair.oldTable, kScott, kEmpCopy, append,
                              &pair.renames);
    migrate.writeCommit(out);
}

void writeLoop(const Migrate& migrate, std::wostream& out, bool withLong)
{
    const TablePair& pair = pairOf(withLong);
    // The argument order differs from writeInsertSelect: here both tables come first and then the
    // owner and name of each, target before source. There each table is followed directly by its
    // own owner and name. As the owners and names share one type, a mix-up would compile.
    migrate.writeRowLoop(out, *pair.newTable, *pair.oldTable, kScott, kEmp, kScott, kEmpCopy, &pair.renames);
}

std::vector<GoldenCase> goldenCases()
{
    constexpr int kUpper = schema::DdlOptions::kKeywordUpper;
    constexpr int kLower = schema::DdlOptions::kKeywordLower;
    // Each of these factories returns a writer that holds its flag by value. The writers run long
    // after goldenCases has returned, so a captured reference would dangle.
    const auto createAsSelect = [](bool logging) {
        return [logging](const Migrate& migrate, std::wostream& out) {
            migrate.writeCreateTableAsSelect(out, kScott, kEmpCopy, kEmp, copyPair().oldTable->getColumns(), logging);
        };
    };
    const auto createTable = [](bool logging) {
        return [logging](const Migrate& migrate, std::wostream& out) {
            migrate.writeCreateTable(out, kScott, kEmpCopy, copyPair().oldTable->getColumns(), logging);
        };
    };
    const auto insert = [](bool append) {
        return [append](const Migrate& migrate, std::wostream& out) { writeInsert(migrate, out, append); };
    };
    const auto loop = [](bool withLong) {
        return [withLong](const Migrate& migrate, std::wostream& out) { writeLoop(migrate, out, withLong); };
    };
    // A row added here needs its text in migrate.txt, or its test stops with "no golden text"; a
    // text left there without a row fails in MigrateGoldenFile. The rows vary version, keyword
    // style and flag together, so two goldens can differ for more than one reason.
    return {
        {"create_as_select_9.2_upper", L"9.2.0.8", kUpper, createAsSelect(true)},
        {"create_as_select_9.2_lower", L"9.2.0.8", kLower, createAsSelect(false)},
        {"create_as_select_7.3", L"7.3.4", kLower, createAsSelect(true)},
        {"create_table_9.2_upper", L"9.2.0.8", kUpper, createTable(false)},
        {"create_table_9.2_lower", L"9.2.0.8", kLower, createTable(true)},
        {"create_table_7.3", L"7.3.4", kLower, createTable(true)},
        {"insert_append_9.2_upper", L"9.2.0.8", kUpper, insert(true)},
        {"insert_9.2_lower", L"9.2.0.8", kLower, insert(false)},
        {"insert_7.3", L"7.3.4", kLower, insert(false)},
        {"row_loop_9.2_upper", L"9.2.0.8", kUpper, loop(false)},
        {"row_loop_with_long_9.2_lower", L"9.2.0.8", kLower, loop(true)},
        {"row_loop_7.3", L"7.3.4", kLower, loop(false)},
    };
}

class MigrateGoldenTest : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(MigrateGoldenTest, writesTheGoldenScript)
{
    const GoldenCase& c = GetParam();
    const std::map<std::string, std::string> expected = testsupport::readCaseTable("migrate.txt");
    const auto found = expected.find("body." + c.name);
    // An assertion and not an expectation, since found->second is read further down and end() must
    // not be dereferenced.
    ASSERT_NE(found, expected.end()) << "no golden text for " << c.name;

    auto generator = oracle(c.version, c.keywordStyle);
    const auto migrate = Migrate::create(generator.get(), c.version);
    std::wostringstream out;
    c.write(*migrate, out);
    EXPECT_EQ(transcode::toUtf8Lenient(out.str()), found->second);

    // The golden text alone would accept whatever was stored in the file. This check holds the
    // output to the rules for a SQL*Plus script as well, so a golden refreshed with a broken
    // statement still fails.
    const testsupport::SqlPlusCheckResult check = testsupport::checkSqlPlusScript(out.str());
    EXPECT_TRUE(check.problems.empty()) << testsupport::describeProblems(check);

    // A copy writes the same.
    std::wostringstream again;
    // The clone writes through the same writer into a stream of its own, after the original has
    // already written, so anything that the first run left behind in the original and that was
    // copied along would show as a difference.
    c.write(*migrate->clone(), again);
    EXPECT_EQ(again.str(), out.str());
}

INSTANTIATE_TEST_SUITE_P(MigrateGoldens, MigrateGoldenTest, ::testing::ValuesIn(goldenCases()),
                         [](const ::testing::TestParamInfo<GoldenCase>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name) {
                                 // Test names may hold only letters, digits and underscores, so
                                 // insert_7.3 is shown as insert_7_3. The key into migrate.txt
                                 // keeps the dot, as only this copy is changed.
                                 if (ch == '.')
                                     ch = '_';
                             }
                             return name;
                         });

TEST(MigrateGoldenFile, holdsNoCaseThatIsNotRun)
{
    std::set<std::string> run;
    for (const GoldenCase& c : goldenCases())
        run.insert("body." + c.name);
    // The opposite direction of the lookup in the golden test: a text whose case was renamed or
    // removed is reported here instead of lying unused.
    for (const auto& [name, text] : testsupport::readCaseTable("migrate.txt"))
        EXPECT_EQ(run.count(name), 1u) << "golden case not run: " << name;
}

TEST(MigrateSelect, onOneLineSeparatesItemsWithCommaAndBlank)
{
    auto generator = oracle(L"9.2.0.8", schema::DdlOptions::kKeywordLower);
    const auto migrate = Migrate::create(generator.get(), L"9.2.0.8");
    const TablePair& pair = pairOf(true);
    std::wostringstream out;
    // The returned count is that of LONG columns in the new table, here NOTES alone. The `false`
    // says that the select feeds no INSERT, so NOTES is written bare and not as to_lob(NOTES); the
    // 0 after it asks for the list on one line.
    const int longCount =
        migrate->writeSelect(out, *pair.newTable, *pair.oldTable, Identifier(L"HR"), kEmp, false, 0, &pair.renames);
    EXPECT_EQ(transcode::toUtf8Lenient(out.str()),
              "select EMPNO as EMPNO, rtrim(ENAME) as ENAME, to_char(SAL) as SAL, HIRED_ON as STARTED, "
              "sysdate as CREATED, null /* Cannot determine a suitable default for non null datatype "
              "ADDRESS_T */ as ADDRESS, to_number(null) as BONUS, 'A' /* <-- Using default */ as STATUS, "
              "NOTES as NOTES from HR.EMP");
    EXPECT_EQ(longCount, 1);
}

// Called by itself, not after the row loop's select list, the values list asks the generator for each name.
TEST(MigrateValues, onTheirOwnNameEachColumnAfterTheRecordOrAlone)
{
    auto generator = oracle(L"9.2.0.8", schema::DdlOptions::kKeywordLower);
    const auto migrate = Migrate::create(generator.get(), L"9.2.0.8");
    const TablePair& pair = pairOf(true);
    const struct {
        const char* name;
        // An Identifier without a name stands for no record, and the columns are then written
        // bare, without a leading dot.
        Identifier record;
        std::string expected;
    } cases[] = {
        {"record", Identifier(L"ROW$"),
         "ROW$.EMPNO,\n    ROW$.ENAME,\n    ROW$.SAL,\n    ROW$.STARTED,\n    ROW$.CREATED,\n    ROW$.ADDRESS,\n"
         "    ROW$.BONUS,\n    ROW$.STATUS,\n    ROW$.NOTES"},
        {"noRecord", Identifier(),
         "EMPNO,\n    ENAME,\n    SAL,\n    STARTED,\n    CREATED,\n    ADDRESS,\n    BONUS,\n    STATUS,\n    NOTES"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::wostringstream out;
        // The indent of 2 shows as four blanks before each name but the first, which continues the
        // caller's line. Nothing is written after the last name, so the caller closes the list.
        migrate->writeValuesList(out, pair.newTable->getColumns(), c.record, 2);
        EXPECT_EQ(transcode::toUtf8Lenient(out.str()), c.expected);
    }
}

// A wide table whose columns were reordered, one dropped and one added: each new column still finds its own
// old column, whether by its neighbour, its position or the search by name; of 24 columns the old ones fit the
// finder's own room, of 40 they do not.
class MigrateWideSelectTest : public ::testing::TestWithParam<int> {};

TEST_P(MigrateWideSelectTest, findsTheOldColumnsOfAWideReorderedTable)
{
    // For 24 columns the new order is C1 to C4, C24 down to C15, ADDED, C14 down to C11 and C9
    // down to C5. That is 24 again, one dropped and one added, so comparing the number of columns
    // would not reveal the change.
    const int kWide = GetParam();
    testsupport::ModelBuilder working;
    testsupport::ModelBuilder reference;
    std::vector<std::wstring> names;
    // All names are made before the columns below take pointers to their text. Adding to the
    // vector later could move the strings and leave those pointers dangling.
    for (int index = 1; index <= kWide; ++index)
        names.push_back(L"C" + std::to_wstring(index));
    std::vector<Column> oldColumns;
    for (const std::wstring& name : names)
        oldColumns.push_back({name.c_str(), {dt::kNumber, 4, 0}});
    // C1..C4 as they were, then the rest backwards without C10, a new column in the middle.
    std::vector<Column> newColumns(oldColumns.begin(), oldColumns.begin() + 4);
    std::string expected = "select C1 as C1, C2 as C2, C3 as C3, C4 as C4";
    // The expected text grows in step with the columns, so both follow the same order. The loop
    // ends at 5, as C1 to C4 are already in place.
    for (int index = kWide; index > 4; --index) {
        if (index == 10)
            continue;
        // The names count from 1 and the vector from 0: C15 stands at position 14.
        newColumns.push_back(oldColumns[index - 1]);
        expected += ", C" + std::to_string(index) + " as C" + std::to_string(index);
        // ADDED comes right after C15, so C14 follows a column that has no old counterpart. Its
        // own old column has to be found without help from that neighbour.
        if (index == 15) {
            newColumns.push_back({L"ADDED", {dt::kNumber, 4, 0}});
            expected += ", to_number(null) as ADDED";
        }
    }
    expected += " from T$1";
    const schema::Table& oldTable = makeTable(working, L"T", oldColumns);
    const schema::Table& newTable = makeTable(reference, L"T", newColumns);
    auto generator = oracle(L"9.2.0.8", schema::DdlOptions::kKeywordLower);
    const auto migrate = Migrate::create(generator.get(), L"9.2.0.8");
    std::wostringstream out;
    // No renames are passed, so the old columns can be matched by their own names alone.
    migrate->writeSelect(out, newTable, oldTable, kScott, Identifier(L"T$1"), true, 0, nullptr);
    EXPECT_EQ(transcode::toUtf8Lenient(out.str()), expected);
}

INSTANTIATE_TEST_SUITE_P(Widths, MigrateWideSelectTest, ::testing::Values(24, 40),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "columns" + std::to_string(info.param);
                         });

// A column list with an empty position, as a capture still filling it leaves: every list of the copies skips it
// and the old columns are still found by name, whether the hole is in the old table or the new one.
TEST(MigrateHoles, theCopiesSkipAnEmptyPositionOfEitherTable)
{
    // Builds columns with chosen IDs, which is what opens the holes; makeTable gives no say in the
    // IDs.
    const auto tableWithIds = [](testsupport::ModelBuilder& model,
                                 std::initializer_list<std::pair<const wchar_t*, unsigned>> columns) -> schema::Table& {
        schema::Table& table = model.table(kScott, Identifier(L"T"), {});
        for (const auto& [name, id] : columns) {
            auto column =
                std::make_unique<schema::TableColumn>(&table, Identifier(name), makeType({dt::kNumber, 4, 0}), true);
            // The ID is set before the column joins the table, since it decides the position the
            // column takes there.
            column->setID(id);
            // Ownership is given up only after addColumn has returned. Should it throw, the
            // unique_ptr still frees the column; releasing it first would leak.
            table.addColumn(column.get());
            column.release();
        }
        return table;
    };
    testsupport::ModelBuilder working;
    testsupport::ModelBuilder reference;
    // The IDs 1, 3 and 4 leave position 2 of the old table empty, and 1, 2 and 4 leave position 3
    // of the new one empty. C moves from position 4 to 1, so its position cannot be used to find
    // it.
    const schema::Table& oldTable = tableWithIds(working, {{L"A", 1}, {L"B", 3}, {L"C", 4}});
    const schema::Table& newTable = tableWithIds(reference, {{L"C", 1}, {L"A", 2}, {L"D", 4}});
    // Both assertions guard the setup: if the lists closed their gaps, the rest would pass without
    // testing any hole.
    ASSERT_FALSE(oldTable.getColumns().isComplete());
    ASSERT_FALSE(newTable.getColumns().isComplete());
    auto generator = oracle(L"9.2.0.8", schema::DdlOptions::kKeywordLower);
    const auto migrate = Migrate::create(generator.get(), L"9.2.0.8");

    std::wostringstream insert;
    // D exists only in the new table and gets a typed null, while the old B is left out without a
    // trace. No empty item or doubled comma may mark the hole.
    migrate->writeInsertSelect(insert, newTable, kScott, Identifier(L"T"), oldTable, kScott, Identifier(L"T$1"), false,
                               nullptr);
    EXPECT_EQ(transcode::toUtf8Lenient(insert.str()), "insert into T\n"
                                                      "  ( C,\n"
                                                      "    A,\n"
                                                      "    D )\n"
                                                      "  select\n"
                                                      "    C as C,\n"
                                                      "    A as A,\n"
                                                      "    to_number(null) as D\n"
                                                      "  from T$1;\n\n");
    std::wostringstream loop;
    migrate->writeRowLoop(loop, newTable, oldTable, kScott, Identifier(L"T"), kScott, Identifier(L"T$1"), nullptr);
    const std::string text = transcode::toUtf8Lenient(loop.str());
    // The row loop holds two lists, the target columns and the values taken from the record. Both
    // have to skip the same position, or the values would land in the wrong columns.
    EXPECT_NE(text.find("      ( C,\n        A,\n        D )\n"), std::string::npos) << text;
    EXPECT_NE(text.find("      ( ROW$.C,\n        ROW$.A,\n        ROW$.D );"), std::string::npos) << text;
    for (const std::wstring& script : {insert.str(), loop.str()}) {
        const testsupport::SqlPlusCheckResult check = testsupport::checkSqlPlusScript(script);
        EXPECT_TRUE(check.problems.empty()) << testsupport::describeProblems(check);
    }
}

TEST(MigrateCreateTable, padsByTheNameInUtf16UnitsNotByWhatTheGeneratorWrote)
{
    testsupport::ModelBuilder model;
    // "Mixed" is written quoted (seven characters); the clef is two UTF-16 units.
    const schema::Table& table = makeTable(model, L"T", {{L"Mixed", {dt::kDate}}, {L"CLEF_\U0001D11E", {dt::kDate}}});
    auto generator = oracle(L"9.2.0.8", schema::DdlOptions::kKeywordLower);
    const auto migrate = Migrate::create(generator.get(), L"9.2.0.8");
    std::wostringstream out;
    migrate->writeCreateTable(out, kScott, Identifier(L"T$1"), table.getColumns(), true);
    const std::wstring text = out.str();
    // The blanks fill up to 34 units, counted on the bare name without its quotes: Mixed has 5 and
    // gets 34 - 5 = 29, and CLEF_ with the clef has 5 + 2 = 7 and gets 34 - 7 = 27. The clef
    // counts as two even where one wchar_t holds it, so the output does not depend on the
    // platform.
    EXPECT_NE(text.find(L"  ( \"Mixed\"" + std::wstring(29, L' ') + L"date,\n"), std::wstring::npos);
    EXPECT_NE(text.find(L"    \"CLEF_\U0001D11E\"" + std::wstring(27, L' ') + L"date )\n"), std::wstring::npos);
}

// ---- The copy method, the classification and whether a table can be created as a select.

struct CopyMethodCase {
    const char* name;
    std::vector<Column> oldColumns;
    std::vector<Column> newColumns;
    /// 1 heap, 2 clustered, 3 index-organised.
    int organisation;
    CopyMethod expected;
};

// Taken together the rows give an order of precedence. An old LONG or LONG RAW that is carried
// over forces the row loop, even into an index-organised table. Otherwise a cluster, an index
// organisation or a new LOB, BFILE or user-defined column calls for the conventional insert, and
// what remains takes the direct path. A LONG that the new table drops does not count.
TEST(MigrateCopyMethod, followsLongsOrganisationAndLobs)
{
    const std::vector<CopyMethodCase> cases{
        {"plain_heap", {{L"A", {dt::kNumber, 4, 0}}}, {{L"A", {dt::kNumber, 4, 0}}}, 1, CopyMethod::DirectPathInsert},
        {"clustered", {{L"A", {dt::kNumber, 4, 0}}}, {{L"A", {dt::kNumber, 4, 0}}}, 2, CopyMethod::ConventionalInsert},
        {"index_organised",
         {{L"A", {dt::kNumber, 4, 0}}},
         {{L"A", {dt::kNumber, 4, 0}}},
         3,
         CopyMethod::ConventionalInsert},
        {"new_clob",
         {{L"A", {dt::kNumber, 4, 0}}},
         {{L"A", {dt::kNumber, 4, 0}}, {L"C", {dt::kClob}}},
         1,
         CopyMethod::ConventionalInsert},
        {"new_bfile",
         {{L"A", {dt::kNumber, 4, 0}}},
         {{L"A", {dt::kNumber, 4, 0}}, {L"F", {dt::kBFile}}},
         1,
         CopyMethod::ConventionalInsert},
        {"new_user_defined",
         {{L"A", {dt::kNumber, 4, 0}}},
         {{L"A", {dt::kUserDefined}}},
         1,
         CopyMethod::ConventionalInsert},
        {"old_long_carried_into_index_organised",
         {{L"A", {dt::kNumber, 4, 0}}, {L"L", {dt::kLong}}},
         {{L"A", {dt::kNumber, 4, 0}}, {L"L", {dt::kClob}}},
         3,
         CopyMethod::RowLoop},
        {"old_long_raw_carried_by_rename",
         {{L"A", {dt::kNumber, 4, 0}}, {L"L", {dt::kLongRaw}}},
         {{L"A", {dt::kNumber, 4, 0}}, {L"PICTURE", {dt::kLongRaw}}},
         1,
         CopyMethod::RowLoop},
        {"old_long_dropped",
         {{L"A", {dt::kNumber, 4, 0}}, {L"L", {dt::kLong}}},
         {{L"A", {dt::kNumber, 4, 0}}},
         1,
         CopyMethod::DirectPathInsert},
    };
    auto generator = oracle(L"9.2.0.8", schema::DdlOptions::kKeywordUpper);
    const auto migrate = Migrate::create(generator.get(), L"9.2.0.8");
    // Shared by all cases. Only old_long_raw_carried_by_rename has a column PICTURE, so the entry
    // changes nothing for the others.
    IdentMap renames{{Identifier(L"PICTURE"), Identifier(L"L")}};
    for (const CopyMethodCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets fresh builders, as each of them creates a table T.
        testsupport::ModelBuilder working;
        testsupport::ModelBuilder reference;
        const schema::Table& oldTable = makeTable(working, L"T", c.oldColumns);
        schema::Table* newTable = nullptr;
        if (c.organisation == 2) {
            schema::Cluster& cluster = reference.cluster(kScott, Identifier(L"CL"), {L"K"});
            // makeTable cannot place a table in a cluster, so this one is built by hand. It starts
            // with the cluster key K, which the old table lacks, and the columns of the case come
            // after it.
            newTable = &reference.clusteredTable(cluster, kScott, Identifier(L"T"), {L"K"});
            for (const Column& column : c.newColumns)
                reference.column(*newTable, Identifier(column.name), makeType(column.type), column.nullable);
        } else {
            newTable = &makeTable(reference, L"T", c.newColumns);
            if (c.organisation == 3)
                newTable->setOrganization(new schema::TableOrgIot());
        }
        // Checks that the setup really gave the organisation the case asks for. Otherwise a case
        // could pass on the method of a plain heap table.
        ASSERT_EQ(newTable->getOrganizationType(), c.organisation);
        EXPECT_EQ(migrate->chooseCopyMethod(*newTable, oldTable, &renames), c.expected);
    }
}

TEST(MigrateClassify, givesEachNewColumnItsKindByName)
{
    auto generator = oracle(L"9.2.0.8", schema::DdlOptions::kKeywordUpper);
    const auto migrate = Migrate::create(generator.get(), L"9.2.0.8");
    const TablePair& pair = pairOf(true);
    // The map is not empty on entry, to show how earlier entries are treated. ENAME carries a
    // wrong kind that has to be replaced, and GONE is no column of the new table and has to stay
    // as it is.
    std::map<Identifier, ColumnCopyKind> kinds{{Identifier(L"ENAME"), ColumnCopyKind::NewDefault},
                                               {Identifier(L"GONE"), ColumnCopyKind::Placeholder}};
    migrate->classifyColumns(*pair.newTable, *pair.oldTable, kinds, &pair.renames);
    // The keys are the new names, so the renamed column appears as STARTED. BONUS has no old
    // column and still counts as Converted, since it may be null; CREATED and ADDRESS are NOT NULL
    // without a default and become placeholders, and STATUS has a default of its own.
    const std::map<Identifier, ColumnCopyKind> expected{
        {Identifier(L"EMPNO"), ColumnCopyKind::CopiedNotNull},
        {Identifier(L"ENAME"), ColumnCopyKind::Converted},
        {Identifier(L"SAL"), ColumnCopyKind::Converted},
        {Identifier(L"STARTED"), ColumnCopyKind::CopiedNullable},
        {Identifier(L"CREATED"), ColumnCopyKind::Placeholder},
        {Identifier(L"ADDRESS"), ColumnCopyKind::Placeholder},
        {Identifier(L"BONUS"), ColumnCopyKind::Converted},
        {Identifier(L"STATUS"), ColumnCopyKind::NewDefault},
        {Identifier(L"NOTES"), ColumnCopyKind::CopiedNullable},
        {Identifier(L"GONE"), ColumnCopyKind::Placeholder},
    };
    EXPECT_EQ(kinds, expected);
}

TEST(MigrateCreateAsSelect, before80OnlyWithoutALongColumn)
{
    struct Case {
        const char* name;
        const wchar_t* version;
        bool withLong;
        bool expected;
    };
    const std::vector<Case> cases{
        {"8.0_with_long", L"8.0.5", true, true},
        {"9.2_with_long", L"9.2.0.8", true, true},
        {"7.3_without_long", L"7.3.4", false, true},
        {"7.3_with_long", L"7.3.4", true, false},
    };
    testsupport::ModelBuilder model;
    const schema::Table& plain = makeTable(model, L"PLAIN", {{L"A", {dt::kNumber, 4, 0}}});
    const schema::Table& withLong = makeTable(model, L"WITH_LONG", {{L"A", {dt::kNumber, 4, 0}}, {L"L", {dt::kLong}}});
    // One generator for 9.2 serves all cases, so the answer can depend only on the version given
    // to Migrate::create.
    auto generator = oracle(L"9.2.0.8", schema::DdlOptions::kKeywordUpper);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto migrate = Migrate::create(generator.get(), c.version);
        EXPECT_EQ(migrate->canCreateAsSelect(c.withLong ? withLong : plain), c.expected);
    }
}

// ---- Names and defaults that would change the script.

TEST(MigrateRefusal, namesWithControlCharactersAndDefaultsThatEndTheStatement)
{
    struct Case {
        const char* name;
        std::function<void(const Migrate&, std::wostream&)> write;
        /// What the message must hold.
        std::vector<std::string> named;
    };
    testsupport::ModelBuilder working;
    testsupport::ModelBuilder reference;
    const schema::Table& oldTable = makeTable(working, L"T", {{L"A", {dt::kNumber, 4, 0}}});
    // SQL*Plus takes a slash alone on a line as the order to run what it has read so far. This
    // default would thus cut the statement in two in the middle of a division.
    const schema::Table& division =
        makeTable(reference, L"T", {{L"A", {dt::kNumber, 4, 0}}, {L"B", {dt::kNumber, 4, 0}, true, L"10\n/\n2"}});
    // The line break would put HOST at the start of a line, where SQL*Plus reads it as a command
    // of its own and not as part of a name.
    const schema::Table& badColumn =
        makeTable(reference, L"U", {{L"A", {dt::kNumber, 4, 0}}, {L"B\nHOST x", {dt::kNumber, 4, 0}}});
    const Identifier badTable(L"T\n/");
    // The method named in a message is the one that found the problem, not always the one called.
    // A bad default surfaces in writeSelectList even through writeInsertSelect, whereas a bad
    // column name is refused by writeInsertSelect itself. The line break appears as <U+000A>, so
    // the message stays on one line.
    const std::vector<Case> cases{
        {"default_with_a_slash_line",
         [&](const Migrate& m, std::wostream& out) {
             m.writeInsertSelect(out, division, kScott, Identifier(L"T"), oldTable, kScott, Identifier(L"T$1"), false,
                                 nullptr);
         },
         {"writeSelectList", "default", "\"B\"", "\"SCOTT\".\"T\""}},
        {"column_name_in_insert",
         [&](const Migrate& m, std::wostream& out) {
             m.writeInsertSelect(out, badColumn, kScott, Identifier(L"U"), oldTable, kScott, Identifier(L"U$1"), true,
                                 nullptr);
         },
         {"writeInsertSelect", "\"B<U+000A>HOST x\"", "\"SCOTT\".\"U\"", "control character"}},
        {"column_name_in_row_loop",
         [&](const Migrate& m, std::wostream& out) {
             m.writeRowLoop(out, badColumn, oldTable, kScott, Identifier(L"U"), kScott, Identifier(L"U$1"), nullptr);
         },
         {"writeRowLoop", "\"B<U+000A>HOST x\""}},
        {"column_name_in_select",
         [&](const Migrate& m, std::wostream& out) {
             m.writeSelect(out, badColumn, oldTable, kScott, Identifier(L"U"), false, 0, nullptr);
         },
         {"writeSelectList", "\"B<U+000A>HOST x\"", "\"SCOTT\".\"U\""}},
        {"table_name_in_create_table",
         [&](const Migrate& m, std::wostream& out) {
             m.writeCreateTable(out, kScott, badTable, oldTable.getColumns(), true);
         },
         {"writeCreateTable", "\"SCOTT\".\"T<U+000A>/\""}},
        {"source_name_in_create_as_select",
         [&](const Migrate& m, std::wostream& out) {
             m.writeCreateTableAsSelect(out, kScott, Identifier(L"T$1"), badTable, oldTable.getColumns(), true);
         },
         {"writeCreateTableAsSelect", "\"T<U+000A>/\""}},
        {"column_name_in_create_as_select",
         [&](const Migrate& m, std::wostream& out) {
             m.writeCreateTableAsSelect(out, kScott, Identifier(L"U$1"), Identifier(L"U"), badColumn.getColumns(),
                                        true);
         },
         {"writeCreateTableAsSelect", "\"B<U+000A>HOST x\"", "\"SCOTT\".\"U$1\""}},
    };
    auto generator = oracle(L"9.2.0.8", schema::DdlOptions::kKeywordUpper);
    const auto migrate = Migrate::create(generator.get(), L"9.2.0.8");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::wostringstream out;
        try {
            c.write(*migrate, out);
            // Reached only when the writer returns normally. An exception of another type is not
            // caught below and fails the whole test.
            ADD_FAILURE() << "not refused";
        } catch (const std::invalid_argument& error) {
            const std::string message = error.what();
            // All the parts must be present, so that a message leads to the method, the column and
            // the table without a look at the script.
            for (const std::string& part : c.named)
                EXPECT_NE(message.find(part), std::string::npos) << message;
        }
    }
}

// The statement is collected before it reaches the stream: a refusal halfway still leaves what came before it.
TEST(MigrateRefusal, leavesWhatWasWrittenBeforeTheRefusedDefault)
{
    testsupport::ModelBuilder working;
    testsupport::ModelBuilder reference;
    const schema::Table& oldTable = makeTable(working, L"T", {{L"A", {dt::kNumber, 4, 0}}});
    const schema::Table& newTable =
        makeTable(reference, L"T", {{L"A", {dt::kNumber, 4, 0}}, {L"B", {dt::kNumber, 4, 0}, true, L"10\n/\n2"}});
    auto generator = oracle(L"9.2.0.8", schema::DdlOptions::kKeywordUpper);
    const auto migrate = Migrate::create(generator.get(), L"9.2.0.8");
    std::wostringstream out;
    EXPECT_THROW(migrate->writeInsertSelect(out, newTable, kScott, Identifier(L"T"), oldTable, kScott,
                                            Identifier(L"T$1"), false, nullptr),
                 std::invalid_argument);
    // The text ends just before the value of B: the column list and A are already out. A caller
    // that catches the refusal therefore holds half a statement and has to discard it.
    EXPECT_EQ(transcode::toUtf8Lenient(out.str()), "INSERT INTO T\n  ( A,\n    B )\n  SELECT\n    A AS A,\n    ");
    // The next statement starts afresh.
    out.str(L"");
    // The same Migrate is used again on purpose. Text of the refused statement still held inside
    // it would appear in front of COMMIT.
    migrate->writeCommit(out);
    migrate->writeSelect(out, oldTable, oldTable, kScott, Identifier(L"T$1"), true, 0, nullptr);
    EXPECT_EQ(transcode::toUtf8Lenient(out.str()), "COMMIT;\n\nSELECT A AS A FROM T$1");
}

TEST(MigrateRefusal, aDefaultOnOneLineWithADivisionPasses)
{
    testsupport::ModelBuilder working;
    testsupport::ModelBuilder reference;
    const schema::Table& oldTable = makeTable(working, L"T", {{L"A", {dt::kNumber, 4, 0}}});
    // The same division as in the refused default, but with the slash inside a line. It is a line
    // holding nothing but the slash that is refused, not the character.
    const schema::Table& newTable =
        makeTable(reference, L"T", {{L"A", {dt::kNumber, 4, 0}}, {L"B", {dt::kNumber, 4, 0}, true, L"10 / 2"}});
    auto generator = oracle(L"9.2.0.8", schema::DdlOptions::kKeywordUpper);
    const auto migrate = Migrate::create(generator.get(), L"9.2.0.8");
    std::wostringstream out;
    migrate->writeSelect(out, newTable, oldTable, kScott, Identifier(L"T$1"), true, 0, nullptr);
    // B may be null, yet its default is used and marked with a comment; without a default the
    // column would get a typed null.
    EXPECT_EQ(transcode::toUtf8Lenient(out.str()), "SELECT A AS A, 10 / 2 /* <-- Using default */ AS B FROM T$1");
}

} // namespace
} // namespace migrate_test
