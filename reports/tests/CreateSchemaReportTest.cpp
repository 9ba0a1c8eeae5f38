// The pages of one schema: object files, summaries, contents entries, progress and failures.
#include "reports/CreateSchemaReport.h"

#include "dbi/Number.h"
#include "ddl/DdlGenerator.h"
#include "ddl/DdlOptions.h"
#include "foundation/sql/Identifier.h"
#include "foundation/sql/QualifiedName.h"
#include "foundation/xml/dom/DomNodeList.h"
#include "reports/ReportFileNames.h"
#include "reports/tests/ReportTestSupport.h"
#include "reports/tests/SchemaReportTestSupport.h"
#include "schema/Database.h"
#include "schema/DatabaseLink.h"
#include "schema/PackageBody.h"
#include "schema/PackageDecl.h"
#include "schema/Sequence.h"
#include "schema/StoredFunction.h"
#include "schema/StoredPackage.h"
#include "schema/StoredProcedure.h"
#include "schema/Synonym.h"
#include "schema/Table.h"
#include "schema/UDT.h"
#include "schema/UDTBody.h"
#include "schema/UDTDecl.h"
#include "snapshot/XmlSerialize.h"
#include "testsupport/ModelBuilder.h"
#include "testsupport/SqlPlusScriptChecker.h"
#include "testsupport/TestData.h"

#include <QString>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using bcb_xmldom::XMLDOMDocument;
using bcb_xmldom::XMLDOMElement;
using bcb_xmldom::XMLDOMNode;
using orvo::CreateSchemaReport;
using orvo::schema::XmlSerialize;
using orvo::sql::Identifier;
using orvo::sql::QualifiedName;
using orvo::test::messageOf;
using orvo::testsupport::readTestFile;

/// What the run reports: every option but database-link passwords.
constexpr std::uint32_t kRunContentSet = 0x3FFFFF & ~XmlSerialize::kLinkPasswords;
/// The wizard's DDL mask.
using orvo::test::kWizardMask;

// Goes through QString, so the wide text of the report and the model can be compared and printed
// as std::string. QString reads wchar_t as UTF-16 or UCS-4 by its size on the platform.
std::string utf8(const std::wstring& text)
{
    return QString::fromStdWString(text).toStdString();
}

// Builds a fresh generator on each call, since ownership passes to the report that gets it. No DDL
// option is set. The prefix mode is set on the generator itself after it is made.
std::unique_ptr<orvo::schema::DdlGenerator> oracleGenerator()
{
    std::unique_ptr<orvo::schema::DdlGenerator> generator(
        orvo::schema::DdlGenerator::create(orvo::schema::DdlOptions(0, 0), L"ORACLE", L"10.2.0", nullptr));
    generator->setSchemaPrefixMode(orvo::schema::SchemaPrefixMode::OtherSchemas);
    return generator;
}

// Creates the package with either half, both or none, so a test can see what the report does with
// a part that is absent. The line "x NUMBER;" stands in the specification alone, which lets a test
// tell whether specification text got into a DDL.
orvo::schema::StoredPackage& package(orvo::schema::Database& database, const Identifier& owner, const Identifier& name,
                                     bool withSpecification, bool withBody)
{
    orvo::schema::StoredPackage* created = database.createPackage(owner, name);
    if (withSpecification) {
        created->setDecl(new orvo::schema::PackageDecl());
        created->getDecl()->setSource(L"PACKAGE " + name.toString() + L" IS\n  x NUMBER;\nEND;", false);
    }
    if (withBody) {
        created->setBody(new orvo::schema::PackageBody());
        created->getBody()->setSource(L"PACKAGE BODY " + name.toString() + L" IS\nEND;", false);
    }
    return *created;
}

// Each test fills the model through the builder, calls write once or more, and then looks at three
// results: the entries under the header element, the files in the output folder, and the weight,
// percentages and skipped objects of the report. The report and the contents document are made
// anew for each test, so nothing carries over between tests.
class WriteSchema : public ::testing::Test {
protected:
    void SetUp() override
    {
        report.setOutputFolder(folders.outputText());
        report.setStylesheetFolder(folders.stylesheetsText());
        report.setDdlMask(kWizardMask);
        report.setDdlGenerator(oracleGenerator());
        // The callback is a plain function with a context pointer, so the fixture passes itself as
        // the context and record casts it back.
        report.setProgressCallback(&WriteSchema::record, this);
        // With this total one percent is 1000 weight units. A small schema of 100 units therefore
        // reaches no whole percentage and causes no callback; tests about percentages set a
        // smaller total.
        report.setTotalWeight(100000);
        // The declaration has to come before the root element in the document, so it is appended
        // first. The header returned next is the parent that writeSchema gets for the schema
        // entries.
        orvo::appendXmlDeclaration(contents);
        header = orvo::appendReportHeader(contents, builder.database());
    }

    // Keeps the percentages in the order they arrive, so a test can compare the whole sequence and
    // would notice a repeated value.
    static bool record(void* context, unsigned percent)
    {
        static_cast<WriteSchema*>(context)->percents.push_back(percent);
        return true;
    }

    // The header, the done weight and the output folder are not reset here. A test that writes
    // twice must expect the results of the earlier call to be there still.
    void write(const Identifier& schema, std::uint32_t contentSet)
    {
        report.writeSchema(header, contentSet, builder.database(), builder.schema(schema));
    }

    /// The contents document's entries of the schemas, as XML.
    std::string contentsEntries() const
    {
        // Serializes the children one after another, not the header itself, so the header's own
        // content does not enter the comparison. With two schemas written, their entries would
        // simply follow each other.
        std::string text;
        for (XMLDOMNode child(XMLDOMNode(header).firstChild()); child.getInterface();
             child = XMLDOMNode(child.nextSibling()))
            text += utf8(child.getXML());
        return text;
    }

    /// The text of the "ddl" element of an object file; "(none)" without one.
    std::string ddlOf(const std::string& objectFile) const
    {
        XMLDOMDocument document;
        orvo::loadXmlDocument(document, (folders.output() / objectFile).wstring());
        // The root element is named after the kind of object, so the path takes any root.
        // Returning "(none)" keeps a missing element apart from one that is there but empty.
        const XMLDOMNode ddl(document.selectNode(L"/*/ddl"));
        return ddl.getInterface() ? utf8(ddl.getText()) : "(none)";
    }

    /// The stylesheet that made a page.
    std::string stylesheetOf(const std::string& page) const
    {
        // Relies on the test stylesheets starting their output with their own name. For a page
        // beginning with <page stylesheet="udt.xsl" the prefix is 18 characters long and the
        // closing quote is at 25, so 7 characters are taken: udt.xsl. Searching backwards from
        // position 0 makes rfind a test of the prefix.
        const std::string text = folders.outputFile(page);
        const std::string start = "<page stylesheet=\"";
        if (text.rfind(start, 0) != 0)
            return "(no page)";
        return text.substr(start.size(), text.find('"', start.size()) - start.size());
    }

    orvo::testsupport::ModelBuilder builder;
    orvo::test::SchemaReportFolders folders;
    CreateSchemaReport report;
    XMLDOMDocument contents;
    // The element of the contents document under which writeSchema places one entry per schema. It
    // is valid from SetUp on.
    XMLDOMElement header;
    std::vector<unsigned> percents;
};

TEST_F(WriteSchema, aSchemaWithoutReportedObjectsGetsItsEntryAndSchemaSummary)
{
    builder.schema(L"S");
    // The table exists in the model, but its bit is cleared in the content set below. The schema
    // must then look the same as one with no objects at all.
    builder.table(L"S", L"HIDDEN", {L"ID"});
    write(L"S", kRunContentSet & ~XmlSerialize::kTables);
    EXPECT_EQ(contentsEntries(), "<schema name=\"S\"/>");
    EXPECT_EQ(folders.outputNames(), (std::vector<std::string>{"schema-summary.S.htm", "schema-summary.S.xml"}));
    EXPECT_EQ(folders.outputFile("schema-summary.S.xml"), readTestFile("schema_report/schema-summary-empty.xml"));
    EXPECT_EQ(stylesheetOf("schema-summary.S.htm"), "schema_summary.xsl");
    EXPECT_EQ(report.getDoneWeight(), 100u);
    // 100 done units of 100000 are 0.1 percent, which is cut to 0. The percentage has not changed
    // from its start, so the callback is not called.
    EXPECT_EQ(percents, (std::vector<unsigned>{}));
}

// Covers both reasons for leaving a kind out: tables are switched off although one exists, while
// sequences and clusters are switched on but have no objects.
TEST_F(WriteSchema, aKindThatIsOffOrEmptyLoadsNoStylesheetAndMakesNoPage)
{
    // Their stylesheets are missing: loading one would fail the schema.
    folders.removeStylesheet("table.xsl");
    folders.removeStylesheet("sequence.xsl");
    folders.removeStylesheet("cluster.xsl");
    builder.table(L"S", L"T", {L"ID"});
    write(L"S", kRunContentSet & ~XmlSerialize::kTables);
    EXPECT_EQ(contentsEntries(), "<schema name=\"S\"/>");
    EXPECT_EQ(folders.outputNames(), (std::vector<std::string>{"schema-summary.S.htm", "schema-summary.S.xml"}));
}

// An empty content set and no DDL leave nothing that could ask for the type, yet it still gets its
// entry and page. The object file is written too, only without a "ddl" element.
TEST_F(WriteSchema, typesAreReportedWhateverTheContentSet)
{
    orvo::schema::UDT* type = builder.database().createUDT(L"S", L"POINT_T");
    type->setDecl(new orvo::schema::UDTDecl());
    type->getDecl()->setSource(L"TYPE POINT_T AS OBJECT (X NUMBER);", false);
    report.setIncludeDdl(false);
    write(L"S", 0);
    EXPECT_EQ(contentsEntries(), "<schema name=\"S\"><udts><udt name=\"POINT_T\"/></udts></schema>");
    EXPECT_EQ(stylesheetOf("udt.S.POINT_T.htm"), "udt.xsl");
    EXPECT_EQ(ddlOf("udt.S.POINT_T.xml"), "(none)");
}

// One choice of schema and content bits with the exact entry it must give. The name becomes part
// of the test's name, so it may hold only letters, digits and underscores.
struct SelectionCase {
    const char* name;
    const wchar_t* schema;
    std::uint32_t contentSet;
    const char* entries;
};

class WriteSchemaSelection : public WriteSchema, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(WriteSchemaSelection, linksAndSynonymsOfPublicAndOfOtherSchemas)
{
    // Both owners get a link and a synonym of the same names, whatever the case selects. A bit
    // applied to the wrong owner would thus show up as an extra element in the entry.
    for (const wchar_t* owner : {L"PUBLIC", L"HR"}) {
        builder.database().createDatabaseLink(owner, L"LINK")->setHost(L"remote");
        builder.database().createSynonym(owner, L"SYN")->setObjectName(QualifiedName(L"HR", L"EMP"));
    }
    write(GetParam().schema, GetParam().contentSet);
    EXPECT_EQ(contentsEntries(), GetParam().entries);
}

// Public and private bits are separate, and each works for its own kind of owner only. An empty
// synonyms element means that synonyms were selected and found, because single synonyms are not
// listed in the contents. Where the bit does not apply, the element is absent, as in the case with
// the links bit alone.
INSTANTIATE_TEST_SUITE_P(
    Bits, WriteSchemaSelection,
    ::testing::Values(
        SelectionCase{"PublicUnderPublicBits", L"PUBLIC",
                      XmlSerialize::kPublicDatabaseLinks | XmlSerialize::kPublicSynonyms,
                      "<schema name=\"PUBLIC\"><database-links><database-link name=\"LINK\"/></database-links>"
                      "<synonyms/></schema>"},
        SelectionCase{"PublicNotUnderPrivateBits", L"PUBLIC", XmlSerialize::kDatabaseLinks | XmlSerialize::kSynonyms,
                      "<schema name=\"PUBLIC\"/>"},
        SelectionCase{"OtherUnderPrivateBits", L"HR", XmlSerialize::kDatabaseLinks | XmlSerialize::kSynonyms,
                      "<schema name=\"HR\"><database-links><database-link name=\"LINK\"/></database-links>"
                      "<synonyms/></schema>"},
        SelectionCase{"OtherNotUnderPublicBits", L"HR",
                      XmlSerialize::kPublicDatabaseLinks | XmlSerialize::kPublicSynonyms, "<schema name=\"HR\"/>"},
        SelectionCase{"OnlyTheLinksBit", L"PUBLIC", XmlSerialize::kPublicDatabaseLinks,
                      "<schema name=\"PUBLIC\"><database-links><database-link name=\"LINK\"/></database-links>"
                      "</schema>"}),
    [](const ::testing::TestParamInfo<SelectionCase>& info) { return std::string(info.param.name); });

// Four synonyms cover the ways a synonym can relate to its target: same owner and name over a
// link, another name, another owner, and everything different. The summary's golden file shows
// which attributes each of them gets.
TEST_F(WriteSchema, synonymsAreGroupedInTheirSummaryOnly)
{
    Identifier hr(L"HR");
    orvo::schema::Database& database = builder.database();
    // The same owner and name, with a link: "name" and "database-link" only.
    orvo::schema::Synonym* remote = database.createSynonym(hr, L"LOC");
    remote->setObjectName(QualifiedName(hr, L"LOC"));
    remote->setDatabaseLink(L"REMOTE.EXAMPLE.COM");
    // Another name of the same owner: "object-name" only.
    database.createSynonym(hr, L"STAFF")->setObjectName(QualifiedName(hr, L"EMP"));
    // The same name of another owner: "object-owner" only.
    database.createSynonym(hr, L"DEPT")->setObjectName(QualifiedName(L"SCOTT", L"DEPT"));
    // Everything differs; the names are kept as they are.
    database.createSynonym(hr, L"Emp/1")->setObjectName(QualifiedName(L"Sales", L"E&\"<1>"));
    // Exactly the weight of this schema: four synonyms of one unit and 100 for the schema summary.
    // The run therefore ends at 100 percent.
    report.setTotalWeight(104);
    write(hr, kRunContentSet);

    EXPECT_EQ(contentsEntries(), "<schema name=\"HR\"><synonyms/></schema>");
    EXPECT_EQ(folders.outputNames(), (std::vector<std::string>{"schema-summary.HR.htm", "schema-summary.HR.xml",
                                                               "syn-summary.HR.htm", "syn-summary.HR.xml"}));
    EXPECT_EQ(folders.outputFile("syn-summary.HR.xml"), readTestFile("schema_report/syn-summary.xml"));
    EXPECT_EQ(stylesheetOf("syn-summary.HR.htm"), "syn_summary.xsl");
    // One weight unit per synonym, then the schema summary's 100.
    EXPECT_EQ(report.getDoneWeight(), 104u);
    // After one synonym 1 of 104 units is 0.96 percent, cut to 0 and not reported. Units 2, 3 and
    // 4 give 1.92, 2.88 and 3.85, reported as 1, 2 and 3, and the schema summary then takes the
    // weight to 104 of 104.
    EXPECT_EQ(percents, (std::vector<unsigned>{1, 2, 3, 100}));
}

// The table is there for contrast: the sequence summary is saved both as a page and as XML, the
// table summary as a page only. The contents list the sequences before the tables.
TEST_F(WriteSchema, sequencesGetObjectFilesPagesAndASummarySavedAsXml)
{
    orvo::schema::Sequence* first = builder.database().createSequence(L"S", L"A_SEQ");
    first->setIncrement(dbi::Number(1));
    builder.database().createSequence(L"S", L"B_SEQ")->setIncrement(dbi::Number(5));
    builder.table(L"S", L"T", {L"ID"});
    report.setIncludeDdl(false);
    write(L"S", kRunContentSet);

    EXPECT_EQ(contentsEntries(), "<schema name=\"S\"><sequences><sequence name=\"A_SEQ\"/><sequence name=\"B_SEQ\"/>"
                                 "</sequences><tables><table name=\"T\"/></tables></schema>");
    // The names are compared in sorted order. A hyphen sorts before a dot, so the summary of a
    // kind comes ahead of its object files.
    EXPECT_EQ(folders.outputNames(),
              (std::vector<std::string>{"schema-summary.S.htm", "schema-summary.S.xml", "seq-summary.S.htm",
                                        "seq-summary.S.xml", "seq.S.A_SEQ.htm", "seq.S.A_SEQ.xml", "seq.S.B_SEQ.htm",
                                        "seq.S.B_SEQ.xml", "tab-summary.S.htm", "tab.S.T.htm", "tab.S.T.xml"}));
    EXPECT_EQ(folders.outputFile("seq-summary.S.xml"), readTestFile("schema_report/seq-summary.xml"));
    EXPECT_EQ(folders.outputFile("schema-summary.S.xml"), readTestFile("schema_report/schema-summary-sequences.xml"));
    EXPECT_EQ(stylesheetOf("seq.S.A_SEQ.htm"), "sequence.xsl");
    EXPECT_EQ(stylesheetOf("seq-summary.S.htm"), "object_summary.xsl");
    EXPECT_EQ(ddlOf("seq.S.A_SEQ.xml"), "(none)");
    // Two sequences at 25 units, one table at 100 and the schema summary at 100 make 250. The
    // summaries of sequences and tables add no weight of their own.
    EXPECT_EQ(report.getDoneWeight(), 2 * 25u + 100u + 100u);
}

// The same table is written with and without DDL, each time against a golden file of its own.
TEST_F(WriteSchema, aTableFileHoldsTheDeclarationTheElementAndItsDdlWithConnectComments)
{
    orvo::schema::Table& table = builder.table(L"HR", L"EMP", {L"ID", L"NAME"});
    // Granted by another user: its GRANT is made connected as that user.
    orvo::testsupport::ModelBuilder::grant(table.getGrants(), L"SYSTEM", L"SCOTT", L"SELECT");
    write(L"HR", kRunContentSet);
    EXPECT_EQ(folders.outputFile("tab.HR.EMP.xml"), readTestFile("schema_report/tab.HR.EMP-ddl.xml"));
    const std::string ddl = ddlOf("tab.HR.EMP.xml");
    EXPECT_NE(ddl.find("-- Connect as \"SYSTEM\"\n\n"), std::string::npos) << ddl;
    // Searching for text cannot show that the DDL would run as a script, so the checker goes
    // through all of it. The comment for the other user's grant must not upset the statements
    // around it.
    const orvo::testsupport::SqlPlusCheckResult check =
        orvo::testsupport::checkSqlPlusScript(QString::fromStdString(ddl).toStdWString());
    EXPECT_TRUE(check.problems.empty()) << orvo::testsupport::describeProblems(check);
    EXPECT_EQ(stylesheetOf("tab.HR.EMP.htm"), "table.xsl");
    EXPECT_EQ(stylesheetOf("tab-summary.HR.htm"), "object_summary.xsl");

    // The second run writes to the same path. The file must be replaced as a whole, so that no
    // "ddl" element of the first run remains.
    report.setIncludeDdl(false);
    write(L"HR", kRunContentSet);
    EXPECT_EQ(folders.outputFile("tab.HR.EMP.xml"), readTestFile("schema_report/tab.HR.EMP.xml"));
}

// In file names a tilde goes before each lower-case letter, so Sales becomes S~a~l~e~s and differs
// from SALES even where the file system ignores case. A dot inside a name becomes &#46; because
// plain dots separate prefix, schema and object; a slash becomes &#47; because it would start a
// folder. The entries list A.B before Emp/1 although it was created later.
TEST_F(WriteSchema, fileNamesAreEscapedAndEntriesKeepTheNames)
{
    builder.table(L"Sales", L"Emp/1", {L"ID"});
    builder.table(L"Sales", L"A.B", {L"ID"});
    report.setIncludeDdl(false);
    write(L"Sales", kRunContentSet);
    EXPECT_EQ(contentsEntries(), "<schema name=\"Sales\"><tables><table name=\"A.B\"/><table name=\"Emp/1\"/></tables>"
                                 "</schema>");
    EXPECT_EQ(
        folders.outputNames(),
        (std::vector<std::string>{"schema-summary.S~a~l~e~s.htm", "schema-summary.S~a~l~e~s.xml",
                                  "tab-summary.S~a~l~e~s.htm", "tab.S~a~l~e~s.A&#46;B.htm", "tab.S~a~l~e~s.A&#46;B.xml",
                                  "tab.S~a~l~e~s.E~m~p&#47;1.htm", "tab.S~a~l~e~s.E~m~p&#47;1.xml"}));
}

// Two names too long for a file whose whole bases share their cut and their hash (found by a collision search
// over the tails): each table still gets its own file and page, and each summary link opens its own table's page.
TEST_F(WriteSchema, twoCutNamesOfOneHashKeepTwoFilesAndTwoPages)
{
    // Both names have 213 characters and differ in the last 13 alone, which the cut removes from
    // the file name.
    const std::wstring common(200, L'T');
    const Identifier first(common + L"AAKAUQZVPYT2J");
    const Identifier second(common + L"CKHXMCACIFU4K");
    // The test means something only while the two bases are equal. If the way of cutting or
    // hashing changes, this stops the test instead of letting it pass without a collision, and a
    // new pair of names has to be found.
    ASSERT_EQ(orvo::objectFileBase(L"tab", Identifier(L"APP"), first),
              orvo::objectFileBase(L"tab", Identifier(L"APP"), second));
    builder.table(L"APP", first, {L"ID"});
    builder.table(L"APP", second, {L"ID"});
    // The usual test stylesheet would show no links in the summary. This one writes them as href
    // attributes, which the loop below reads.
    folders.replaceStylesheet("object_summary.xsl", "links.xsl");
    report.setIncludeDdl(false);
    write(L"APP", kRunContentSet);

    EXPECT_TRUE(report.getSkippedObjects().empty());
    std::vector<std::string> files;
    std::vector<std::string> pages;
    for (const std::string& name : folders.outputNames()) {
        // The dot after "tab" keeps the summary out, since its name starts with "tab-summary".
        // What remains is one XML file and one page for each table.
        if (name.rfind("tab.APP.", 0) == 0)
            (name.ends_with(".xml") ? files : pages).push_back(name);
    }
    ASSERT_EQ(files.size(), 2u);
    ASSERT_EQ(pages.size(), 2u);
    const std::string summary = folders.outputFile("tab-summary.APP.htm");
    std::vector<std::string> links;
    // Six is the length of href=" up to and including the quote. The link runs from there to the
    // next quote, and the search goes on one character after the match.
    for (std::size_t at = summary.find("href=\""); at != std::string::npos; at = summary.find("href=\"", at + 1))
        links.push_back(summary.substr(at + 6, summary.find('"', at + 6) - at - 6));
    ASSERT_EQ(links.size(), 2u);
    // The summary lists the tables in name order, the first one first.
    for (std::size_t index = 0; index < 2; ++index) {
        // Follows the link as a reader would. The page must hold its own table's full name and not
        // the other's, so two links to the same page, or links that are swapped, would fail.
        const std::string page = folders.outputFile(links[index]);
        const std::string own = utf8((index == 0 ? first : second).toString());
        const std::string other = utf8((index == 0 ? second : first).toString());
        EXPECT_NE(page.find("name=\"" + own + "\""), std::string::npos) << links[index];
        EXPECT_EQ(page.find("name=\"" + other + "\""), std::string::npos) << links[index];
    }
}

// One schema holds an object of each kind that the report knows, and two that it leaves out. It
// checks in one run the stylesheet of each kind, the contents, which summaries are saved as XML,
// the DDL and the total weight.
TEST_F(WriteSchema, everyKindIsReportedWithItsStylesheetAndWeight)
{
    orvo::schema::Database& database = builder.database();
    const Identifier hr(L"HR");
    database.createDatabaseLink(hr, L"REMOTE")->setHost(L"remote");
    database.createSynonym(hr, L"STAFF")->setObjectName(QualifiedName(hr, L"EMP"));
    database.createSequence(hr, L"EMP_SEQ");
    orvo::schema::Cluster& cluster = builder.cluster(hr, L"EMP_CLU", {L"DEPT_ID"});
    // A table in a cluster is reported as an ordinary table, with its own page, besides the page
    // of the cluster.
    builder.clusteredTable(cluster, hr, L"DEPTS", {L"DEPT_ID"});
    orvo::schema::Table& table = builder.table(hr, L"EMP", {L"ID"});
    builder.view(hr, L"EMP_V", L"SELECT id FROM emp", {L"ID"});
    builder.matView(hr, L"EMP_MV", L"SELECT id FROM emp", {L"ID"});
    builder.tableTrigger(table, L"EMP_TRG");
    database.createFunction(hr, L"GET_SAL")
        ->setSource(L"FUNCTION GET_SAL RETURN NUMBER IS\nBEGIN RETURN 0; END;", false);
    database.createProcedure(hr, L"RAISE_SAL")->setSource(L"PROCEDURE RAISE_SAL IS\nBEGIN NULL; END;", false);
    package(database, hr, L"EMP_PKG", true, true);
    orvo::schema::UDT* type = database.createUDT(hr, L"ADDRESS_T");
    type->setDecl(new orvo::schema::UDTDecl());
    type->getDecl()->setSource(L"TYPE ADDRESS_T AS OBJECT (STREET VARCHAR2(40));", false);
    // Directories and libraries are never reported.
    database.createDirectory(hr, L"DIR");
    database.createLibrary(hr, L"LIB");
    write(hr, kRunContentSet);

    struct Page {
        const char* file;
        const char* stylesheet;
    };
    const Page pages[] = {
        {"lnk.HR.REMOTE.htm", "dblink.xsl"},
        {"lnk-summary.HR.htm", "object_summary.xsl"},
        {"syn-summary.HR.htm", "syn_summary.xsl"},
        {"seq.HR.EMP_SEQ.htm", "sequence.xsl"},
        {"clu.HR.EMP_CLU.htm", "cluster.xsl"},
        {"tab.HR.DEPTS.htm", "table.xsl"},
        {"tab.HR.EMP.htm", "table.xsl"},
        {"vw.HR.EMP_V.htm", "view.xsl"},
        {"mvw.HR.EMP_MV.htm", "matview.xsl"},
        {"trg.HR.EMP_TRG.htm", "trigger.xsl"},
        {"fnc.HR.GET_SAL.htm", "proc.xsl"},
        {"prc.HR.RAISE_SAL.htm", "proc.xsl"},
        {"pkg.HR.EMP_PKG.htm", "package.xsl"},
        {"udt.HR.ADDRESS_T.htm", "udt.xsl"},
        {"udt-summary.HR.htm", "object_summary.xsl"},
        {"schema-summary.HR.htm", "schema_summary.xsl"},
    };
    for (const Page& page : pages)
        EXPECT_EQ(stylesheetOf(page.file), page.stylesheet) << page.file;
    // The golden file ends with a line break, which the serialized entries do not have.
    EXPECT_EQ(contentsEntries() + "\n", readTestFile("schema_report/contents-every-kind.txt"));
    // Only the synonyms, sequences and schema summaries are also saved as XML.
    std::vector<std::string> summaries;
    for (const std::string& name : folders.outputNames()) {
        if (name.find("-summary.") != std::string::npos && name.ends_with(".xml"))
            summaries.push_back(name);
    }
    EXPECT_EQ(summaries,
              (std::vector<std::string>{"schema-summary.HR.xml", "seq-summary.HR.xml", "syn-summary.HR.xml"}));
    // Materialized views never carry DDL; the others do.
    EXPECT_EQ(ddlOf("mvw.HR.EMP_MV.xml"), "(none)");
    for (const char* file : {"lnk.HR.REMOTE.xml", "seq.HR.EMP_SEQ.xml", "clu.HR.EMP_CLU.xml", "tab.HR.EMP.xml",
                             "vw.HR.EMP_V.xml", "trg.HR.EMP_TRG.xml", "fnc.HR.GET_SAL.xml", "prc.HR.RAISE_SAL.xml",
                             "pkg.HR.EMP_PKG.xml", "udt.HR.ADDRESS_T.xml"}) {
        const std::string ddl = ddlOf(file);
        // Guards the script check that follows: a text without statements could pass that check
        // without proving anything.
        EXPECT_NE(ddl.find("CREATE"), std::string::npos) << file << ": " << ddl;
        const orvo::testsupport::SqlPlusCheckResult check =
            orvo::testsupport::checkSqlPlusScript(QString::fromStdString(ddl).toStdWString());
        EXPECT_TRUE(check.problems.empty()) << file << "\n" << orvo::testsupport::describeProblems(check);
    }
    // The sum is 1451 units. The leading terms are one link at 20, one synonym at 1, one sequence
    // at 25 and one cluster at 35; the final 100 is the schema summary. A kind that forgot to
    // advance, or did so twice, would change the total.
    EXPECT_EQ(report.getDoneWeight(), 20u + 1 + 25 + 35 + 3 * 100 + 50 + 50 + 70 + 100 + 100 + 300 + 300 + 100);
}

TEST_F(WriteSchema, triggersFilteredOutStillAdvanceAndLeaveEmptyListsAndTheSummary)
{
    orvo::schema::Table& table = builder.table(L"HR", L"EMP", {L"ID"});
    builder.tableTrigger(table, L"EMP_TRG");
    builder.schemaTrigger(L"HR", L"LOGON_TRG", L"HR");
    report.setIncludeDdl(false);
    // Selects triggers on the database. One trigger of the model is on a table and the other on a
    // schema, so neither matches.
    const std::uint32_t contentSet = XmlSerialize::kDatabaseTriggers;
    write(L"HR", contentSet);
    EXPECT_EQ(contentsEntries(), "<schema name=\"HR\"><triggers/></schema>");
    EXPECT_EQ(folders.outputNames(),
              (std::vector<std::string>{"schema-summary.HR.htm", "schema-summary.HR.xml", "trg-summary.HR.htm"}));
    // Both filtered triggers still add their 70 units, which with the schema summary makes 240.
    // The done weight thus does not depend on which trigger bits are set.
    EXPECT_EQ(report.getDoneWeight(), 2 * 70u + 100u);

    // Each trigger by its base object type.
    write(L"HR", XmlSerialize::kSchemaTriggers);
    // The header still holds what the first run added, so this searches for the trigger list
    // instead of comparing all entries. The list in the searched text is closed, which proves that
    // the other trigger is not in it.
    EXPECT_NE(contentsEntries().find("<triggers><trigger name=\"LOGON_TRG\"/></triggers>"), std::string::npos);
    write(L"HR", XmlSerialize::kObjectTriggers);
    EXPECT_NE(contentsEntries().find("<triggers><trigger name=\"EMP_TRG\"/></triggers>"), std::string::npos);
}

// A package or type may have a specification, a body or both. The DDL must contain the half that
// exists and nothing made up for the other one.
TEST_F(WriteSchema, packagesAndTypesGetTheDdlOfWhatTheyHave)
{
    orvo::schema::Database& database = builder.database();
    package(database, L"HR", L"BODY_ONLY", false, true);
    package(database, L"HR", L"SPEC_ONLY", true, false);
    orvo::schema::UDT* type = database.createUDT(L"HR", L"POINT_T");
    type->setBody(new orvo::schema::UDTBody());
    type->getBody()->setSource(L"TYPE BODY POINT_T IS\nEND;", false);
    write(L"HR", kRunContentSet);
    const std::string specificationOnly = ddlOf("pkg.HR.SPEC_ONLY.xml");
    EXPECT_NE(specificationOnly.find("PACKAGE SPEC_ONLY IS"), std::string::npos) << specificationOnly;
    // The word BODY appears in neither the name nor the source of this package, so finding it
    // would mean that a body was generated.
    EXPECT_EQ(specificationOnly.find("BODY"), std::string::npos) << specificationOnly;
    const std::string bodyOnly = ddlOf("pkg.HR.BODY_ONLY.xml");
    EXPECT_NE(bodyOnly.find("PACKAGE BODY BODY_ONLY IS"), std::string::npos) << bodyOnly;
    EXPECT_EQ(bodyOnly.find("x NUMBER"), std::string::npos) << bodyOnly;
    const std::string typeBody = ddlOf("udt.HR.POINT_T.xml");
    EXPECT_NE(typeBody.find("TYPE BODY POINT_T IS"), std::string::npos) << typeBody;
}

TEST_F(WriteSchema, noDatabaseLinkPasswordReachesAnyFile)
{
    orvo::schema::DatabaseLink* link = builder.database().createDatabaseLink(L"HR", L"REMOTE");
    link->setHost(L"remote");
    link->setUserName(L"SCOTT");
    // Both passwords contain "s3cret", so one search below finds either of them.
    link->setPassword(L"s3cret-word");
    link->setAuthUserName(L"AUTH");
    link->setAuthPassword(L"auth-s3cret");
    // Even when asked for: the password option and a mask that keeps passwords.
    report.setDdlMask(kWizardMask & ~orvo::schema::DdlContentOmitLinkPasswords);
    // The shared content set leaves the password bit out, so it is added here on purpose. The
    // report has to drop it by itself.
    write(L"HR", kRunContentSet | XmlSerialize::kLinkPasswords);
    // Shows that the link's DDL was written at all. Without this the search for the passwords
    // could succeed on files that never described the link.
    EXPECT_NE(ddlOf("lnk.HR.REMOTE.xml").find("CREATE DATABASE LINK"), std::string::npos);
    for (const std::string& name : folders.outputNames()) {
        const std::string text = folders.outputFile(name);
        EXPECT_EQ(text.find("s3cret"), std::string::npos) << name << ":\n" << text;
    }
}

// A stylesheet that cannot be loaded concerns all objects of a kind, so the error leaves
// writeSchema and no object is listed as skipped for it. The message gives the file and the
// position.
TEST_F(WriteSchema, aMalformedOrMissingStylesheetStopsTheSchemaWithTheLoadError)
{
    builder.table(L"HR", L"EMP", {L"ID"});
    folders.replaceStylesheet("object_summary.xsl", "malformed.xsl");
    const std::string message = messageOf([&] { write(L"HR", kRunContentSet); });
    const std::string file = (folders.stylesheets() / "object_summary.xsl").string();
    EXPECT_EQ(message.rfind("Error loading stylesheet:\n\n", 0), 0u) << message;
    EXPECT_TRUE(message.ends_with(" in \"" + file + "\" at line 4, position 19")) << message;

    // Puts a working summary stylesheet back, so the missing table stylesheet is the sole cause of
    // the second error.
    folders.replaceStylesheet("object_summary.xsl", "echo.xsl");
    folders.removeStylesheet("table.xsl");
    const std::string missing = (folders.stylesheets() / "table.xsl").string();
    // The path appears twice, in the reason and as the place of the error. Line and position are 0
    // because no text was read.
    EXPECT_EQ(messageOf([&] { write(L"HR", kRunContentSet); }),
              "Error loading stylesheet:\n\nThe file \"" + missing +
                  "\" cannot be read: No such file or directory in \"" + missing + "\" at line 0, position 0");
}

// This stylesheet loads and compiles but stops while it transforms. Such a failure belongs to one
// object, so writeSchema notes it with kind, name and reason, goes on with the next object and
// returns normally.
TEST_F(WriteSchema, anObjectWhosePageFailsIsSkippedAndTheOthersAreWritten)
{
    builder.table(L"HR", L"EMP", {L"ID"});
    builder.table(L"HR", L"ZED", {L"ID"});
    folders.replaceStylesheet("table.xsl", "failing.xsl");
    write(L"HR", kRunContentSet);
    const std::wstring file = (folders.stylesheets() / "table.xsl").wstring();
    EXPECT_EQ(report.getSkippedObjects(),
              (std::vector<std::wstring>{
                  L"table HR.EMP: Error transforming with stylesheet \"" + file + L"\":\n\nstopped at EMP",
                  L"table HR.ZED: Error transforming with stylesheet \"" + file + L"\":\n\nstopped at ZED"}));
    // Neither object file is left half made, and no summary links to a page that is not there.
    EXPECT_EQ(folders.outputNames(),
              (std::vector<std::string>{"schema-summary.HR.htm", "schema-summary.HR.xml", "tab-summary.HR.htm"}));
    EXPECT_EQ(folders.outputFile("tab-summary.HR.htm").find("EMP"), std::string::npos);
}

TEST_F(WriteSchema, anObjectFileThatCannotBeOpenedIsSkippedWithTheStreamsMessage)
{
    builder.table(L"HR", L"DEPT", {L"ID"});
    builder.table(L"HR", L"EMP", {L"ID"});
    // A folder with the name of the object file makes opening that file fail, even for a user who
    // may write everywhere. The other table's file is not affected.
    fs::create_directories(folders.output() / "tab.HR.DEPT.xml");
    write(L"HR", kRunContentSet);
    // Asserted and not just expected, because the next line reads the first element.
    ASSERT_EQ(report.getSkippedObjects().size(), 1u);
    const std::wstring& skipped = report.getSkippedObjects()[0];
    EXPECT_EQ(skipped.rfind(L"table HR.DEPT: ", 0), 0u) << utf8(skipped);
    EXPECT_NE(skipped.find((folders.output() / "tab.HR.DEPT.xml").wstring()), std::wstring::npos) << utf8(skipped);
    EXPECT_TRUE(fs::is_regular_file(folders.output() / "tab.HR.EMP.htm"));
    EXPECT_TRUE(fs::is_regular_file(folders.output() / "schema-summary.HR.htm"));
}

// The message begins like that of a page that fails, but the outcome is different: the stylesheet
// could serve no table, so the schema stops and the skipped list stays empty.
TEST_F(WriteSchema, aStylesheetThatDoesNotCompileStopsTheSchemaAtOnce)
{
    builder.table(L"HR", L"EMP", {L"ID"});
    folders.replaceStylesheet("table.xsl", "not-compiling.xsl");
    const std::string file = (folders.stylesheets() / "table.xsl").string();
    const std::string message = messageOf([&] { write(L"HR", kRunContentSet); });
    EXPECT_EQ(message.rfind("Error transforming with stylesheet \"" + file, 0), 0u) << message;
    EXPECT_TRUE(report.getSkippedObjects().empty());
}

TEST_F(WriteSchema, anUnwritableOutputFolderSkipsEachObjectAndStopsAtTheSummary)
{
    builder.table(L"HR", L"EMP", {L"ID"});
    // The folder is not created, here or by writeSchema, so every attempt to open a file in it
    // fails.
    const fs::path missing = folders.output() / "missing";
    report.setOutputFolder(missing.wstring());
    const std::string message = messageOf([&] { write(L"HR", kRunContentSet); });
    // The table's own failure was only noted. The error that ends the run comes from the summary
    // page, which is not an object that could be skipped, and it names that page.
    EXPECT_NE(message.find("\"" + (missing / "tab-summary.HR.htm").string() + "\""), std::string::npos) << message;
    ASSERT_EQ(report.getSkippedObjects().size(), 1u);
    EXPECT_NE(report.getSkippedObjects()[0].find((missing / "tab.HR.EMP.xml").wstring()), std::wstring::npos);
    EXPECT_FALSE(fs::exists(missing));
}

// Builds names without writing, so the folder need not exist. A missing slash at the end of the
// output folder is added.
TEST(CreateSchemaReportNames, objectAndSummaryFilesInTheOutputFolder)
{
    orvo::testsupport::ModelBuilder builder;
    CreateSchemaReport report;
    report.setOutputFolder(L"/out");
    EXPECT_EQ(report.getOutputFolder(), L"/out/");
    EXPECT_EQ(report.objectFileName(L"tab", builder.table(L"HR", L"EMP", {L"ID"})), L"/out/tab.HR.EMP.xml");
    EXPECT_EQ(report.objectFileName(L"tab", builder.table(L"Sales", L"Emp/1", {L"ID"})),
              L"/out/tab.S~a~l~e~s.E~m~p&#47;1.xml");
    EXPECT_EQ(report.summaryFileName(L"tab", Identifier(L"HR"), L".htm"), L"/out/tab-summary.HR.htm");
    EXPECT_EQ(report.summaryFileName(L"schema", Identifier(L"Hr"), L".xml"), L"/out/schema-summary.H~r.xml");
}

// The weights are passed to advance one by one; percents holds the callbacks they must cause and
// done the weight afterwards.
struct AdvanceCase {
    const char* name;
    bool withCallback;
    std::uint32_t total;
    std::vector<unsigned> weights;
    std::vector<unsigned> percents;
    std::uint32_t done;
};

class Advance : public ::testing::TestWithParam<AdvanceCase> {};

TEST_P(Advance, reportsEachChangedPercentageNeverAbove100)
{
    const AdvanceCase& testCase = GetParam();
    std::vector<unsigned> percents;
    CreateSchemaReport report;
    if (testCase.withCallback) {
        // A lambda without captures converts to the plain function pointer that the report takes,
        // so the vector travels as the context. It returns false, and the expected values show
        // that later percentages are reported all the same.
        report.setProgressCallback(
            [](void* context, unsigned percent) {
                static_cast<std::vector<unsigned>*>(context)->push_back(percent);
                return false;
            },
            &percents);
    }
    report.setTotalWeight(testCase.total);
    for (const unsigned weight : testCase.weights)
        report.advance(weight);
    EXPECT_EQ(percents, testCase.percents);
    EXPECT_EQ(report.getDoneWeight(), testCase.done);
}

// With a total of 200 the weights 1, 1, 100 and 98 reach 1, 2, 102 and 200 units, that is 0, 1, 51
// and 100 percent; the 0 is not reported. With a total of 100 the weights 90, 20 and 100 reach 90,
// 110 and 210: the percentage stops at 100 and is not sent again, while the done weight goes on.
// Without a callback advance does not even count, and a total of 0 counts without dividing.
INSTANTIATE_TEST_SUITE_P(
    Cases, Advance,
    ::testing::Values(AdvanceCase{"NoCallbackKeepsTheDoneWeight", false, 100, {50, 50}, {}, 0},
                      AdvanceCase{"ZeroTotalGrowsWithoutPercentages", true, 0, {50, 50}, {}, 100},
                      AdvanceCase{"OnlyChangedPercentages", true, 200, {1, 1, 100, 98}, {1, 51, 100}, 200},
                      AdvanceCase{"BeyondTheTotalStaysAt100", true, 100, {90, 20, 100}, {90, 100}, 210},
                      // 32-bit arithmetic would wrap done x 100 past 42,949,672 units.
                      AdvanceCase{"LargeWeightsIn64Bits", true, 100000000, {50000000, 45000000}, {50, 95}, 95000000}),
    [](const ::testing::TestParamInfo<AdvanceCase>& info) { return std::string(info.param.name); });

} // namespace
