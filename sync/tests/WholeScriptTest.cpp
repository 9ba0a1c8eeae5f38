// One synchronisation script that reaches nearly every section, written whole through the Oracle 9.2 generator
// with internal preservation and fast copy: compared byte for byte, read by the SQL*Plus checker, and its
// units listed in script order so that the section order shows without the whole file.
#include "OracleScript.h"

#include "dbi/GregorianCalendar.h"
#include "dbi/Number.h"
#include "ddl/DdlOptions.h"
#include "ddl/DdlScripter.h"
#include "delta/DatabaseDelta.h"
#include "foundation/transcode/LenientUtf8.h"
#include "schema/Cluster.h"
#include "schema/Database.h"
#include "schema/DatabaseLink.h"
#include "schema/ForeignKey.h"
#include "schema/Index.h"
#include "schema/IndexColumn.h"
#include "schema/Library.h"
#include "schema/NumericDataType.h"
#include "schema/PackageBody.h"
#include "schema/PackageDecl.h"
#include "schema/PrimaryKey.h"
#include "schema/Sequence.h"
#include "schema/StoredFunction.h"
#include "schema/StoredPackage.h"
#include "schema/Synonym.h"
#include "schema/Table.h"
#include "schema/Trigger.h"
#include "schema/UDT.h"
#include "schema/UDTBody.h"
#include "schema/UDTDecl.h"
#include "schema/View.h"
#include "schema/ViewColumn.h"
#include "sync/DbBrenix.h"
#include "testsupport/CaseTable.h"
#include "testsupport/DeltaFixture.h"
#include "testsupport/ModelBuilder.h"
#include "testsupport/SqlPlusScriptChecker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace whole_script_test {
namespace {

using namespace orvo;
using sql::Identifier;
using sql::QualifiedName;
using testsupport::DeltaFixture;
using testsupport::ModelBuilder;

// Holds the two cases the tests read: script.allSections with the full script, and
// units.allSections with the listing of its units.
const char kGoldens[] = "whole_script.txt";
/// Compared and synchronised on both sides under its own name.
const Identifier kS(L"S");
/// The working schema O is the reference schema R.
const Identifier kO(L"O");
const Identifier kR(L"R");
/// A schema captured only for its references to the others.
const Identifier kX(L"X");

// The scale is fixed at 0, so two columns made through here differ in type only by their
// precision. Each call allocates a new type object, so no two columns share one.
schema::DataType* number(int precision)
{
    return new schema::NumericDataType(schema::datatype::kNumber, precision, 0, bdt::NInteger());
}

dbi::Timestamp at(const wchar_t* text)
{
    return dbi::GregorianCalendar::getInstance().parseTimestamp(text);
}

// Both sides get the same server version, user and service; only the archive name and the capture
// time tell the two models apart.
void describe(schema::Database& database, const wchar_t* archive, const wchar_t* timestamp)
{
    database.setArchiveName(archive);
    database.setServerVersion(L"9.2.0.8");
    database.setUserName(L"SYSTEM");
    database.setServiceName(L"ORCL");
    database.setArchiveTimestamp(at(timestamp));
}

/// A primary key with its supporting unique index of the same name, as a capture finds them.
schema::PrimaryKey& primaryKey(ModelBuilder& model, schema::Table& table, const wchar_t* name, const wchar_t* column)
{
    model.index(table, Identifier(name), {column}, schema::Index::kNormal, true);
    return model.primaryKey(table, Identifier(name), {column});
}

// The defaults describe an ordinary key: enabled, validated, without RELY. A call names just the
// flags that depart from this, so {.validated = false} still means an enabled key.
struct ForeignKeyFlags {
    bool enabled = true;
    bool validated = true;
    bool rely = false;
};

// Builds a one-column key and links it at both ends: the table that holds it and the constraint it
// points at. The referenced constraint must belong to the same model as the table, since the link
// is made with plain pointers.
schema::ForeignKey& foreignKey(schema::Table& table, const wchar_t* name, const wchar_t* column,
                               schema::UniqueConstraint& referenced, const ForeignKeyFlags& flags = {})
{
    // The unique_ptr holds the key while it is being set up, so a throw from addColumn still frees
    // it. release() comes last, once the table has been given the pointer.
    auto key = std::make_unique<schema::ForeignKey>(&table, Identifier(name), false, flags.enabled, 0, flags.validated,
                                                    false, flags.rely, 0, 0, 0);
    key->addColumn(column);
    // The constructor is told only the owning table, so this call is what ties the key to the
    // constraint it references.
    referenced.addReferencingKey(key.get());
    table.addForeignKey(key.get());
    return *key.release();
}

/// An index on ABS of the column.
schema::Index& functionIndex(ModelBuilder& model, schema::Table& table, const wchar_t* name, const wchar_t* column)
{
    // The index starts as a plain one on the column, then its single column, number 1, is given an
    // expression. For REF_ID that is ABS("REF_ID"), where the quotes make Oracle take the name
    // exactly as spelled.
    schema::Index& index = model.index(table, Identifier(name), {column});
    index.getColumn(1)->setExpression(L"ABS(\"" + std::wstring(column) + L"\")");
    return index;
}

// The maximum, the increment and the last number are the same for every sequence made here, so a
// pair of the same name can differ only in its minimum and its cache size.
schema::Sequence& sequence(schema::Database& database, const wchar_t* name, int minimum, int cache)
{
    schema::Sequence& made = *database.createSequence(kS, Identifier(name));
    made.setMinValue(dbi::Number(static_cast<std::int32_t>(minimum)));
    made.setMaxValue(dbi::Number(static_cast<std::int32_t>(1000)));
    made.setIncrement(dbi::Number(static_cast<std::int32_t>(1)));
    made.setCacheSize(cache);
    made.setLastNumber(dbi::Number(static_cast<std::int32_t>(100)));
    return made;
}

void source(schema::ProgramUnit& unit, const std::wstring& text)
{
    unit.setSource(text, false);
}

/// O.PARENT (R.PARENT in the reference) is re-built as V narrows; X.CHILD references its primary key.
void rebuiltTable(DeltaFixture& f)
{
    // Both tables are called PARENT but sit in different schemas, so they are compared as one
    // table only through the O to R mapping that buildFixture sets. V goes from NUMBER(12) to
    // NUMBER(10), and Oracle refuses to lower the precision of a column that holds values, which
    // is why an ALTER in place will not do.
    schema::Table& working = f.working().table(kO, Identifier(L"PARENT"), {L"ID"});
    schema::Table& reference = f.reference().table(kR, Identifier(L"PARENT"), {L"ID"});
    f.working().column(working, Identifier(L"V"), number(12), true);
    f.reference().column(reference, Identifier(L"V"), number(10), true);
    schema::PrimaryKey& key = primaryKey(f.working(), working, L"PARENT_PK", L"ID");
    primaryKey(f.reference(), reference, L"PARENT_PK", L"ID");
    // Matched to the new key by its own column names.
    schema::Table& child = f.working().table(kX, Identifier(L"CHILD"), {L"CHILD_ID", L"ID"});
    // CHILD exists on the working side alone, so its key is linked to the working PARENT_PK and
    // not to the reference's.
    foreignKey(child, L"CHILD_PARENT_FK", L"ID", key);
}

/// S.ORDERS is altered in place: QTY widens, OLD_NAME becomes NEW_NAME, NOTE is added, a check is new, the
/// comment and the grants change; three kept foreign keys change state and one is dropped, an index is
/// dropped, one trigger is disabled and a function-based index stops logging. Returns the reference's
/// primary key.
schema::PrimaryKey& modifiedTable(DeltaFixture& f)
{
    // ID and REF_ID are the same on both sides. The differences are added one by one below, and
    // each of them must be made on the right side: working is the state to change, reference the
    // state to reach.
    auto [working, reference] = f.bothTables(kS, Identifier(L"ORDERS"), {L"ID", L"REF_ID"});
    f.working().column(*working, Identifier(L"QTY"), number(5), true);
    f.reference().column(*reference, Identifier(L"QTY"), number(12), true);
    f.working().column(*working, Identifier(L"OLD_NAME"), number(10), true);
    f.reference().column(*reference, Identifier(L"NEW_NAME"), number(10), true);
    f.reference().column(*reference, Identifier(L"NOTE"), number(10), true);
    // The two columns have the same type, so the name is their whole difference. Without this
    // entry nothing would say that they are one column, and they would look like a dropped
    // OLD_NAME and an unrelated new NEW_NAME.
    f.renameColumn(kS, Identifier(L"ORDERS"), Identifier(L"OLD_NAME"), Identifier(L"NEW_NAME"));
    f.reference().check(*reference, Identifier(L"ORDERS_QTY_CK"), L"QTY > 0");
    reference->setComment(L"Open orders");
    // CLERK holds SELECT only on the working side and AUDITOR only on the reference side, so the
    // difference has one grant to take away and one to give.
    ModelBuilder::grant(working->getGrants(), kS, Identifier(L"CLERK"), L"SELECT");
    ModelBuilder::grant(reference->getGrants(), kS, Identifier(L"AUDITOR"), L"SELECT");

    // The primary keys come before the foreign keys, which all point back at ORDERS itself. Each
    // side must use the key of its own model.
    schema::PrimaryKey& workingKey = primaryKey(f.working(), *working, L"ORDERS_PK", L"ID");
    schema::PrimaryKey& referenceKey = primaryKey(f.reference(), *reference, L"ORDERS_PK", L"ID");
    // Three keys exist on both sides and differ in state alone. ORDERS_VALID_FK goes from not
    // validated to validated, ORDERS_RELY_FK gains RELY, and ORDERS_OFF_FK goes from disabled and
    // not validated to enabled and validated.
    foreignKey(*working, L"ORDERS_VALID_FK", L"REF_ID", workingKey, {.validated = false});
    foreignKey(*reference, L"ORDERS_VALID_FK", L"REF_ID", referenceKey);
    foreignKey(*working, L"ORDERS_RELY_FK", L"REF_ID", workingKey);
    foreignKey(*reference, L"ORDERS_RELY_FK", L"REF_ID", referenceKey, {.rely = true});
    foreignKey(*working, L"ORDERS_OFF_FK", L"REF_ID", workingKey, {.enabled = false, .validated = false});
    foreignKey(*reference, L"ORDERS_OFF_FK", L"REF_ID", referenceKey);
    // Has no partner on the reference side, so it is the key to drop.
    foreignKey(*working, L"ORDERS_GONE_FK", L"ID", workingKey);
    // Only the working side has this index, and it lies on QTY, the column that is widened in the
    // same script.
    f.working().index(*working, Identifier(L"ORDERS_QTY_IX"), {L"QTY"});

    f.working().tableTrigger(*working, Identifier(L"ORDERS_BI")).setEnabled(true);
    f.reference().tableTrigger(*reference, Identifier(L"ORDERS_BI")).setEnabled(false);
    // The expression is ABS("REF_ID") on both sides, so the logging attribute is the only
    // difference between the two indexes.
    functionIndex(f.working(), *working, L"ORDERS_REF_IX", L"REF_ID").setLogging(true);
    functionIndex(f.reference(), *reference, L"ORDERS_REF_IX", L"REF_ID").setLogging(false);
    // createdTable needs this key for CUSTOMERS_ORDER_FK. It has to be the reference's one,
    // because CUSTOMERS is built in the reference model.
    return referenceKey;
}

/// S.CUSTOMERS, which only the reference has: keys, a NOT NULL, a check, a foreign key to S.ORDERS, a trigger and
/// a function-based index.
void createdTable(DeltaFixture& f, schema::PrimaryKey& orders)
{
    schema::Table& table = f.reference().table(kS, Identifier(L"CUSTOMERS"), {L"ID", L"NAME", L"ORDER_ID"});
    primaryKey(f.reference(), table, L"CUSTOMERS_PK", L"ID");
    f.reference().notNull(table, Identifier(L"CUSTOMERS_NAME_NN"), L"NAME");
    f.reference().check(table, Identifier(L"CUSTOMERS_ID_CK"), L"ID > 0");
    foreignKey(table, L"CUSTOMERS_ORDER_FK", L"ORDER_ID", orders);
    f.reference().tableTrigger(table, Identifier(L"CUSTOMERS_BI"));
    functionIndex(f.reference(), table, L"CUSTOMERS_NAME_IX", L"NAME");
}

// Covers three cases: V_OLD is only in the working model, V_NEW only in the reference, and V_ALT
// is in both with the same query text.
void views(DeltaFixture& f)
{
    f.working().view(kS, Identifier(L"V_OLD"), L"SELECT 1 A FROM DUAL", {L"A"});
    f.working().view(kS, Identifier(L"V_ALT"), L"SELECT ID A, QTY B FROM ORDERS", {L"A", L"B"});
    schema::View& altered =
        f.reference().view(kS, Identifier(L"V_ALT"), L"SELECT ID A, QTY B FROM ORDERS", {L"A", L"B"});
    // The lookup by name gives a pointer to const, so the cast is needed to set the type. B
    // selects QTY, which modifiedTable makes NUMBER(12) in the reference, so the view column
    // follows its table. Together with the comment on A this is what makes V_ALT differ, as its
    // query is the same on both sides.
    const_cast<schema::ViewColumn*>(altered.getColumn(Identifier(L"B")))->setDataType(number(12));
    altered.setColumnComment(Identifier(L"A"), L"Order number");
    // Reads from CUSTOMERS, which is itself only in the reference, so the script has to create the
    // table before this view can compile.
    f.reference().view(kS, Identifier(L"V_NEW"), L"SELECT ID, NAME FROM CUSTOMERS", {L"ID", L"NAME"});
}

// The side an object is put on decides what becomes of it: one that only the reference has is to
// be created, one that only the working model has is to be dropped, and one in both is compared.
void additionalObjects(DeltaFixture& f)
{
    schema::Database& reference = f.referenceDatabase();
    schema::Database& working = f.workingDatabase();
    schema::DatabaseLink& link = *reference.createDatabaseLink(kS, Identifier(L"L_REMOTE"));
    link.setHost(L"remote");
    link.setUserName(Identifier(L"HR"));
    link.setPassword(L"secret");
    schema::Library& library = *reference.createLibrary(kS, Identifier(L"LIB_C"));
    library.setFileName(L"/opt/lib/libc.so");
    library.setDynamic(true);
    // Owned by PUBLIC and named like the table it stands for. Oracle allows this, since public
    // synonyms have a namespace of their own.
    schema::Synonym& synonym = *reference.createSynonym(sql::PUBLIC(), Identifier(L"ORDERS"));
    synonym.setObjectName(QualifiedName(kS, Identifier(L"ORDERS")));

    // SEQ_R differs only in its minimum, 1 against 0, and SEQ_A only in its cache size, 20 against
    // 50. SEQ_C has no working counterpart.
    sequence(working, L"SEQ_R", 1, 20);
    sequence(reference, L"SEQ_R", 0, 20);
    sequence(working, L"SEQ_A", 1, 20);
    sequence(reference, L"SEQ_A", 1, 50);
    sequence(reference, L"SEQ_C", 1, 20);

    // CL and its index are only in the reference, CL_OLD and its index only in the working model.
    // CL_M is in both and differs in its cache setting alone.
    schema::Cluster& created = f.reference().cluster(kS, Identifier(L"CL"), {L"K"});
    f.reference().clusterIndex(created, Identifier(L"CL_IX"));
    f.working().clusterIndex(f.working().cluster(kS, Identifier(L"CL_OLD"), {L"K"}), Identifier(L"CL_OLD_IX"));
    f.working().cluster(kS, Identifier(L"CL_M"), {L"K"}).setCache(false);
    f.reference().cluster(kS, Identifier(L"CL_M"), {L"K"}).setCache(true);
}

void programs(DeltaFixture& f)
{
    schema::Database& working = f.workingDatabase();
    schema::Database& reference = f.referenceDatabase();
    source(*working.createFunction(kS, Identifier(L"F_TOTAL")),
           L"FUNCTION F_TOTAL RETURN NUMBER IS BEGIN RETURN 0; END;");
    source(*reference.createFunction(kS, Identifier(L"F_TOTAL")),
           L"FUNCTION F_TOTAL RETURN NUMBER IS BEGIN RETURN 1; END;");
    // The package declaration has the same text on both sides, so only its grant and the body
    // differ. A change to the body must therefore show up without a change to the declaration.
    for (schema::Database* database : {&working, &reference}) {
        schema::StoredPackage& package = *database->createPackage(kS, Identifier(L"PKG"));
        package.setDecl(new schema::PackageDecl());
        source(*package.getDecl(), L"PACKAGE PKG IS PROCEDURE P; END;");
        // The side is told by comparing the database pointer: CLERK is granted EXECUTE in the
        // working model, AUDITOR in the reference.
        ModelBuilder::grant(package.getDecl()->getGrants(), kS,
                            Identifier(database == &working ? L"CLERK" : L"AUDITOR"), L"EXECUTE");
        package.setBody(new schema::PackageBody());
        source(*package.getBody(), database == &working
                                       ? L"PACKAGE BODY PKG IS PROCEDURE P IS BEGIN NULL; END; END;"
                                       : L"PACKAGE BODY PKG IS PROCEDURE P IS BEGIN RETURN; END; END;");
    }
    // T_OLD has a declaration and no body, as it declares no member function. T_ADDR, on the
    // reference side, declares F and so gets a body that implements it.
    schema::UDT& dropped = *working.createUDT(kS, Identifier(L"T_OLD"));
    dropped.setDecl(new schema::UDTDecl());
    source(*dropped.getDecl(), L"TYPE T_OLD AS OBJECT (N NUMBER);");
    schema::UDT& created = *reference.createUDT(kS, Identifier(L"T_ADDR"));
    created.setDecl(new schema::UDTDecl());
    source(*created.getDecl(), L"TYPE T_ADDR AS OBJECT (N NUMBER, MEMBER FUNCTION F RETURN NUMBER);");
    created.setBody(new schema::UDTBody());
    source(*created.getBody(), L"TYPE BODY T_ADDR IS MEMBER FUNCTION F RETURN NUMBER IS BEGIN RETURN N; END; END;");
}

// Schemas, mapping and descriptions come first, then the objects that live in them. All of it must
// be done before compare() runs.
void buildFixture(DeltaFixture& f)
{
    // The fixture's default options pass over those of the grants kind, so they are dealt with
    // here; the CLERK and AUDITOR grants are there to be compared.
    sync::testing::compareGrants(f);
    for (ModelBuilder* model : {&f.working(), &f.reference()}) {
        model->schema(kS);
        model->schema(sql::PUBLIC());
    }
    f.working().schema(kO);
    f.reference().schema(kR);
    // X is made in the working model only, for the one table CHILD whose foreign key leads into O.
    f.working().schema(kX, schema::Schema::kReferenced);
    // The working schema is the first argument and the reference schema the second.
    f.mapSchema(kO, kR);
    describe(f.workingDatabase(), L"working.xml", L"2026-12-14T10:30:00+00:00");
    describe(f.referenceDatabase(), L"reference.xml", L"2026-12-13T09:15:00+00:00");

    rebuiltTable(f);
    // modifiedTable runs first, as its result is the argument: the reference's ORDERS_PK, which
    // the foreign key of CUSTOMERS points at.
    createdTable(f, modifiedTable(f));
    views(f);
    additionalObjects(f);
    programs(f);
}

/// The whole script, with the warning counter given.
std::wstring wholeScript()
{
    // The fixture owns both models and the comparison result, so it has to stay alive until the
    // script is written.
    DeltaFixture fixture;
    buildFixture(fixture);
    const delta::DatabaseDelta* result = fixture.compare();
    // compare() gives null when it finds no difference. ADD_FAILURE records this without leaving
    // the function, which must still return a value, and the caller goes on with an empty script.
    if (result == nullptr) {
        ADD_FAILURE() << "the two models do not differ";
        return {};
    }
    delta::SyncAnalysisOptions analysisOptions;
    // A fixed clock, so that a time the analysis takes from it is the same on every run. The
    // golden is compared byte for byte and could not hold the real time.
    analysisOptions.clock = [] { return at(L"2026-12-15T08:00:00+00:00"); };
    std::wostringstream log;
    delta::DbBrenix analysis(
        log, 2, *result, fixture.deltaOptions(), fixture.deltaOptions().getSchemaMappings(),
        schema::DdlOptions(schema::DdlOptions::kIdentifierUpper, schema::DdlOptions::kKeywordUpper), analysisOptions);
    delta::SyncScriptOptions options;
    options.preserveData = true;
    options.preferFastCopy = true;
    // Starts at 0 and is handed over by address. The check after writing fails the test if the
    // script raised it, but the text is still returned, so the golden comparison also reports.
    int counter = 0;
    options.nonPortableCounter = &counter;
    options.version = schema::DdlScriptVersion{L"Orvo", L"orvo", L"Schema tools", L"1.2.3.4"};
    options.version.legalCopyright = L"2026 The Orvo developers";
    std::wostringstream out;
    analysis.writeSyncScript(out, options);
    EXPECT_EQ(counter, 0);
    return out.str();
}

// Shared by both tests, so the listing is made from units read under the same rules as the check
// for problems.
testsupport::SqlPlusCheckOptions wholeScriptRules()
{
    testsupport::SqlPlusCheckOptions rules;
    rules.frameRules = true;
    rules.wholeScript = true;
    return rules;
}

// These words appear in the golden listing, so changing one changes the expected text. The
// longest, "whenever", has 8 letters and fits the 9-wide column with a space to spare.
const char* kindName(testsupport::SqlPlusUnitKind kind)
{
    switch (kind) {
    case testsupport::SqlPlusUnitKind::Set:
        return "set";
    case testsupport::SqlPlusUnitKind::Whenever:
        return "whenever";
    case testsupport::SqlPlusUnitKind::Connect:
        return "connect";
    case testsupport::SqlPlusUnitKind::Comment:
        return "comment";
    case testsupport::SqlPlusUnitKind::Sql:
        return "sql";
    case testsupport::SqlPlusUnitKind::PlSql:
        return "plsql";
    case testsupport::SqlPlusUnitKind::Token:
        return "token";
    }
    return "?";
}

/// The units after the header box, one line each: a section banner alone on its line, every other unit
/// indented with the schema it runs in ("-" before the first CONNECT), its kind and first words. SET lines
/// and CONNECT blocks are left out, since the schema column shows where each statement runs.
std::string unitListing(const std::wstring& script)
{
    // Only the units are used here; the problems found are judged by the golden test.
    const auto checked = testsupport::checkSqlPlusScript(script, wholeScriptRules());
    // The views point into script, so they are valid only while it is. For a last line without a
    // line feed, find returns npos and min brings the end back to the size. For "a\nb" the lines
    // are "a" and "b"; a closing line feed adds no empty line.
    std::vector<std::wstring_view> lines;
    for (std::size_t start = 0; start < script.size();) {
        const std::size_t end = std::min(script.find(L'\n', start), script.size());
        lines.push_back(std::wstring_view(script).substr(start, end - start));
        start = end + 1;
    }
    std::string listing;
    bool inHeader = true;
    for (const testsupport::SqlPlusUnit& unit : checked.units) {
        std::string words;
        for (const std::wstring& word : unit.firstWords)
            words += (words.empty() ? "" : " ") + transcode::toUtf8Lenient(word);
        if (inHeader) {
            inHeader = unit.kind != testsupport::SqlPlusUnitKind::Comment || words.rfind("/* ---", 0) != 0;
            continue;
        }
        if (unit.kind == testsupport::SqlPlusUnitKind::Set || unit.kind == testsupport::SqlPlusUnitKind::Connect)
            continue;
        if (unit.kind == testsupport::SqlPlusUnitKind::Comment && words.rfind("/* -- ", 0) == 0) {
            // The banner is taken whole from the script, since the unit carries only its first
            // words. firstLine counts from 1, hence the minus 1, and at() throws if the number is
            // out of range.
            listing += transcode::toUtf8Lenient(std::wstring(lines.at(unit.firstLine - 1))) + "\n";
            continue;
        }
        std::string schema = unit.schema.empty() ? "-" : transcode::toUtf8Lenient(unit.schema);
        // Pads to 17 characters, but leaves at least one space after a longer name: "S" becomes 17
        // wide, a name of 20 characters becomes 21.
        schema.resize(std::max<std::size_t>(schema.size() + 1, 17), ' ');
        std::string kind = kindName(unit.kind);
        kind.resize(9, ' ');
        listing += "  " + schema + kind + words + "\n";
    }
    return listing;
}

// Both checks are EXPECTs, so a script that departs from the golden is still read by the checker
// and both results are reported. A case absent from the golden file makes at() throw, which also
// fails the test.
TEST(WholeScriptTest, matchesItsGoldenAndReadsAsOneCleanScript)
{
    const std::wstring script = wholeScript();
    const auto goldens = testsupport::readCaseTable(kGoldens);
    EXPECT_EQ(transcode::toUtf8Lenient(script), goldens.at("script.allSections"));
    const auto checked = testsupport::checkSqlPlusScript(script, wholeScriptRules());
    EXPECT_TRUE(checked.problems.empty()) << testsupport::describeProblems(checked);
}

// Builds the fixture and the script anew, so it does not depend on the other test having run. A
// statement that moves to another section shows here as a moved line.
TEST(WholeScriptTest, unitsComeInSectionOrder)
{
    const auto goldens = testsupport::readCaseTable(kGoldens);
    EXPECT_EQ(unitListing(wholeScript()), goldens.at("units.allSections"));
}

} // namespace
} // namespace whole_script_test
