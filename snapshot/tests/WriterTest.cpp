/*
 * Writes models as snapshot XML and checks the text, the progress calls and the files that come
 * out. Stored documents fix the exact output for a rich model, small models bring out single
 * rules, and some results go back through the reader or through a checker built on the format's
 * own tables. XmlSerialize formats and reports progress, and SnapshotWriter puts the result into a
 * file with the right mode, byte order mark and line ends, or fails without leaving a partial one.
 * Option bits choose what is written, and a set of schema names narrows it further.
 */
#include "dbi/GregorianCalendar.h"
#include "dbi/Timestamp.h"
#include "foundation/transcode/IOError.h"
#include "foundation/transcode/LenientUtf8.h"
#include "foundation/xml/AttributeDef.h"
#include "foundation/xml/EltTable.h"
#include "schema/Cluster.h"
#include "schema/Database.h"
#include "schema/Directory.h"
#include "schema/Schema.h"
#include "schema/Table.h"
#include "schema/View.h"
#include "snapshot/SnapshotEltTable.h"
#include "snapshot/SnapshotWriter.h"
#include "snapshot/XmlSerialize.h"
#include "snapshot/tests/WriterTestSupport.h"
#include "testsupport/GeneratedModel.h"
#include "testsupport/ModelBuilder.h"
#include "testsupport/SnapshotModel.h"
#include "testsupport/SnapshotReading.h"
#include "testsupport/TestData.h"

#include <expat.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <vector>

namespace orvo::schema {
namespace {

using testing::readFile;
using testing::ScratchFolder;
using testing::writeSnapshot;
using testsupport::readTestFile;

constexpr std::uint32_t kAll = XmlSerialize::kAllSnapshotOptions;
constexpr std::uint32_t kAllWithoutPasswords = kAll & ~XmlSerialize::kLinkPasswords;

// Keeps each reported percentage in order, so that tests can see gaps and repeats. The context has
// to be a std::vector<unsigned> that lives as long as the save, and as no lock is taken, calls
// must not overlap.
int recordPercent(void* context, unsigned percent)
{
    static_cast<std::vector<unsigned>*>(context)->push_back(percent);
    return 0;
}

// Widens byte by byte, which is right for ASCII paths only.
std::wstring wide(const std::filesystem::path& path)
{
    const std::string text = path.string();
    return std::wstring(text.begin(), text.end());
}

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// A model with only the header values the document needs.
std::unique_ptr<Database> headerOnlyModel()
{
    testsupport::ModelBuilder builder;
    builder.database().setServerType(L"Oracle10g");
    // A fixed timestamp keeps the writer from stamping the document with the time of the save.
    builder.database().setArchiveTimestamp(
        dbi::GregorianCalendar::getInstance().parseTimestamp(L"2024-03-01T10:20:30+01:00"));
    return builder.release();
}

TEST(XmlSerializeGoldenTest, writesRichModelUnderFullOptionsWithComment)
{
    const auto model = testsupport::buildSnapshotModel();
    ScratchFolder folder;
    SnapshotSaveSettings settings;
    // The comment contains a double hyphen, which XML forbids inside comments, so the stored
    // document also covers how it is broken up.
    settings.comment = L"nightly -- full save & more";
    settings.options = kAll;
    SnapshotWriter().write(wide(folder.path() / "full.xml"), *model, nullptr, settings);
    EXPECT_EQ(readFile(folder.path() / "full.xml"), readTestFile("writer-full.xml"));
}

TEST(XmlSerializeGoldenTest, writesOnlyEmptyCoreSchemasUnderOptionsZero)
{
    const auto model = testsupport::buildSnapshotModel();
    std::vector<unsigned> calls;
    XmlSerialize serializer;
    serializer.setProgressCallback(&recordPercent, &calls);
    EXPECT_EQ(writeSnapshot(*model, 0, {}, nullptr, &serializer), readTestFile("writer-options-0.xml"));
    // With no object kind selected there is no weight to count, so no percentage can be reported.
    EXPECT_TRUE(calls.empty());
}

TEST(XmlSerializeGoldenTest, writesReportFormWithOwnersColumnGrantsReferencesAndDdl)
{
    const auto model = testsupport::buildSnapshotModel();
    const Schema& app = *model->getSchema(L"APP");
    // The report form is a bit added to the normal options. The three calls below write bare
    // elements one after another into one stream, without the root element around them.
    const std::uint32_t report = XmlSerialize::kReportForm | kAllWithoutPasswords;
    // The DDL text goes by pointer and only to the table, so the view and the cluster are written
    // without one.
    const std::wstring ddl = L"CREATE TABLE DEPT (DEPTNO NUMBER(10) NOT NULL);";
    std::wostringstream out;
    XmlSerialize::writeTable(out, 0, report, *app.findTable(L"DEPT"), &ddl);
    XmlSerialize::writeView(out, 0, report, *app.findView(L"EMP_V"));
    XmlSerialize::writeCluster(out, 0, report, *app.findCluster(L"EMP_CLUSTER"));
    EXPECT_EQ(transcode::toUtf8Lenient(out.str()), readTestFile("writer-report-form.xml"));
}

// Checks each start tag against the format's element, children and attribute tables, as the reader will.
class DeclarationChecker {
public:
    // Does all the work at once: the document is parsed here, and afterwards problems() holds the
    // findings. The document itself is no longer needed then.
    explicit DeclarationChecker(const std::string& document)
    {
        // Called for its effect, as the result is dropped, and before the handlers read the
        // element, child and attribute tables.
        getSnapshotEltTable();
        XML_Parser parser = XML_ParserCreate(nullptr);
        // The handlers are static functions, as expat takes plain function pointers, and get back
        // to the checker through this user data.
        XML_SetUserData(parser, this);
        XML_SetElementHandler(parser, &DeclarationChecker::start, &DeclarationChecker::end);
        // The whole document goes in as one final piece. A parse error becomes an entry in the
        // list like the other findings, so a test needs to look in one place only.
        if (XML_Parse(parser, document.data(), static_cast<int>(document.size()), XML_TRUE) != XML_STATUS_OK)
            problems_.push_back("not well-formed at line " + std::to_string(XML_GetCurrentLineNumber(parser)));
        XML_ParserFree(parser);
    }

    const std::vector<std::string>& problems() const { return problems_; }

private:
    // Searches the element table up to the row without a tag. An unknown id gives an empty text,
    // which equals no tag name.
    static std::wstring tagOf(int id)
    {
        for (const XmlSaxParser::EltDef* element = getSnapshotElements(); element->tag; ++element)
            if (element->id == id)
                return element->tag;
        return {};
    }

    // Resolves the tag among the children allowed in the open element, checks the attributes
    // given, then looks for required ones that are absent. Findings are collected and parsing goes
    // on, so one run shows them all.
    static void XMLCALL start(void* data, const XML_Char* name, const XML_Char** attributes)
    {
        auto& self = *static_cast<DeclarationChecker*>(data);
        const std::wstring tag = transcode::fromUtf8Lenient(name);
        int id = -1;
        // The table ends with a row whose two ids are both 0. A parent id of 0 alone is no end
        // mark, because it stands for the document, in which the root element is a child.
        for (const XmlSaxParser::ChildDef* child = getSnapshotChildren(); child->parentId || child->childId; ++child)
            if (child->parentId == self.stack_.back() && tagOf(child->childId) == tag) {
                id = child->childId;
                break;
            }
        // An element that is not allowed here keeps the id -1. It is still pushed below, so its
        // own children are reported too, as being inside element -1.
        if (id < 0)
            self.problems_.push_back(std::string("<") + name + "> inside element " +
                                     std::to_string(self.stack_.back()));
        std::vector<std::wstring> present;
        // expat passes names and values alternately and ends them with a null, hence the step of
        // 2.
        for (const XML_Char** attr = attributes; *attr; attr += 2) {
            const std::wstring attribute = transcode::fromUtf8Lenient(attr[0]);
            const std::wstring value = transcode::fromUtf8Lenient(attr[1]);
            present.push_back(attribute);
            const XmlSaxParser::AttrDef* found = nullptr;
            for (const XmlSaxParser::AttrDef* def = getSnapshotAttributes(); def->name; ++def)
                if (def->eltId == id && attribute == def->name)
                    found = def;
            // An undeclared attribute has no list of values to check, so the loop moves on to the
            // next one.
            if (!found) {
                self.problems_.push_back(std::string("<") + name + "> " + attr[0] + " is not declared");
                continue;
            }
            // No list of values means that any value is allowed. Otherwise the value has to equal
            // one entry of the null-terminated list.
            bool listed = !found->values;
            for (const wchar_t* const* allowed = found->values; allowed && *allowed; ++allowed)
                listed = listed || value == *allowed;
            if (!listed)
                self.problems_.push_back(std::string("<") + name + "> " + attr[0] + "=\"" + attr[1] + "\" not listed");
        }
        // Runs over the declarations and not over the given attributes, as an absent attribute can
        // be found only from that side.
        for (const XmlSaxParser::AttrDef* def = getSnapshotAttributes(); def->name; ++def)
            if (def->eltId == id && def->kind == XmlSaxParser::AttributeDef::kRequired &&
                std::find(present.begin(), present.end(), def->name) == present.end())
                self.problems_.push_back(std::string("<") + name + "> lacks " + transcode::toUtf8Lenient(def->name));
        // Pushed for unknown elements as well, because the end handler pops once for every
        // element.
        self.stack_.push_back(id);
    }

    static void XMLCALL end(void* data, const XML_Char*) { static_cast<DeclarationChecker*>(data)->stack_.pop_back(); }

    // The 0 at the bottom stands for the document and is the parent of the root element. Starts
    // and ends are balanced, so it is never popped.
    std::vector<int> stack_{0};
    std::vector<std::string> problems_;
};

TEST(XmlSerializeDeclarationTest, everyElementAndAttributeWrittenIsDeclaredWhereItStands)
{
    const auto model = testsupport::buildSnapshotModel();
    const DeclarationChecker checker(writeSnapshot(*model, kAll, L"comment"));
    // Comparing with an empty list, and not just testing empty(), makes gtest print the problems
    // on failure.
    EXPECT_EQ(checker.problems(), std::vector<std::string>{});

    // The report form is refused, as it should be: owners and referenced-by are not part of the format.
    std::wostringstream report;
    XmlSerialize::writeTable(report, 2, XmlSerialize::kReportForm, *model->getSchema(L"HR")->findTable(L"LOC"));
    const std::string document = testsupport::snapshotDocument(
        "server-type=\"X\" archive-timestamp=\"2024-03-01T10:20:30+01:00\"",
        "  <schema name=\"HR\" >\n" + transcode::toUtf8Lenient(report.str()) + "  </schema>\n");
    const std::vector<std::string> problems = DeclarationChecker(document).problems();
    // Shows that the checker does find faults. The number in the second text is the id of the
    // parent element, so it has to follow if the element ids change.
    for (const char* expected : {"<table> owner is not declared", "<referenced-by> inside element 26"})
        EXPECT_NE(std::find(problems.begin(), problems.end(), expected), problems.end()) << expected;
}

TEST(XmlSerializeRolesTest, writesEveryRoleWithoutSelectionOrWhenAllCoreSchemasAreSelected)
{
    const auto model = testsupport::buildSnapshotModel();
    const sql::IdentifierSet allCore{L"APP", L"HR", L"SYS"};
    // The cast is needed because an initializer list in a range-for must have one element type,
    // and nullptr has a type of its own.
    for (const sql::IdentifierSet* selection : {static_cast<const sql::IdentifierSet*>(nullptr), &allCore}) {
        const std::string document = writeSnapshot(*model, kAllWithoutPasswords, {}, selection);
        // The expected text holds both roles on neighbouring lines, so their order is checked as
        // well as their presence.
        EXPECT_TRUE(contains(document, "  <role name=\"APP_ROLE\" />\n  <role name=\"IDLE_ROLE\" />\n"));
    }
}

TEST(XmlSerializeRolesTest, oneSelectedSchemaWritesOnlyRolesWithGrantsOfSelectedKinds)
{
    const auto model = testsupport::buildSnapshotModel();
    const sql::IdentifierSet hr{L"HR"};
    const std::string document = writeSnapshot(*model, kAllWithoutPasswords, {}, &hr);
    // APP_ROLE holds grants on objects of APP, which is not selected; IDLE_ROLE holds none.
    EXPECT_TRUE(contains(document, "<role name=\"APP_ROLE\" />"));
    EXPECT_FALSE(contains(document, "IDLE_ROLE"));
    EXPECT_FALSE(contains(document, "<schema name=\"APP\" >"));
    // Public synonyms only for the selected target owners; SYS only for its directories and database triggers.
    EXPECT_TRUE(contains(document, "<synonym name=\"LOC\" object-owner=\"HR\" />"));
    EXPECT_FALSE(contains(document, "<synonym name=\"EMP\""));
    EXPECT_TRUE(contains(document, "<schema name=\"SYS\" >\n    <directory name=\"DATA_DIR\""));

    // Only grants of the kinds the options select count: APP_ROLE's grants are all on kinds left out here.
    const std::uint32_t withoutAppRoleKinds = XmlSerialize::kGrants | XmlSerialize::kLibraries;
    // The same selection with fewer options: grants are on, but of the object kinds only libraries
    // are, so APP_ROLE loses its reason to be written.
    const std::string narrow = writeSnapshot(*model, withoutAppRoleKinds, {}, &hr);
    EXPECT_FALSE(contains(narrow, "<role "));
}

TEST(XmlSerializeRolesTest, withoutTheGrantsOptionNoRoleAndNoGrantIsWritten)
{
    const auto model = testsupport::buildSnapshotModel();
    const std::string document = writeSnapshot(*model, kAllWithoutPasswords & ~XmlSerialize::kGrants);
    // The space after the tag name keeps elements whose names merely begin with role from
    // matching.
    EXPECT_FALSE(contains(document, "<role "));
    EXPECT_FALSE(contains(document, "<grant "));
}

TEST(XmlSerializePasswordTest, noPasswordIsWrittenWithoutTheOption)
{
    const auto model = testsupport::buildSnapshotModel();
    const std::string document = writeSnapshot(*model, kAllWithoutPasswords);
    EXPECT_FALSE(contains(document, "password="));
    // The password's value is searched for separately, so it would be found under any attribute
    // name.
    EXPECT_FALSE(contains(document, "tiger"));
    EXPECT_TRUE(
        contains(document, "<database-link name=\"REMOTE\" host=\"remote.example.com\" user-name=\"SCOTT\" />"));
}

TEST(XmlSerializePasswordTest, aFileWithPasswordsIsReadableByItsOwnerOnly)
{
    const auto model = testsupport::buildSnapshotModel();
    ScratchFolder folder;
    const std::filesystem::path fresh = folder.path() / "fresh.xml";
    const std::filesystem::path existing = folder.path() / "existing.xml";
    {
        std::ofstream(existing) << "old";
        // The temporary stream is closed at the end of the statement before, so the file exists
        // and is complete when its mode is set. It starts readable by all, which the save has to
        // narrow.
        std::filesystem::permissions(existing, std::filesystem::perms(0644));
    }
    SnapshotSaveSettings settings;
    settings.options = kAll;
    for (const std::filesystem::path& file : {fresh, existing}) {
        SnapshotWriter().write(wide(file), *model, nullptr, settings);
        struct stat info {};
        ASSERT_EQ(::stat(file.c_str(), &info), 0);
        // The mask drops the bits for the kind of file. Both the new file and the replaced one
        // must end up as 0600, readable and writable by the owner and by nobody else.
        EXPECT_EQ(info.st_mode & 0777, 0600u) << file;
        EXPECT_TRUE(contains(readFile(file), "password=\"tiger\""));
    }
}

// While a save with passwords runs, nothing stands under the target's name but the old file, with its own mode.
TEST(XmlSerializePasswordTest, aSaveWithPasswordsTouchesTheTargetOnlyWhenComplete)
{
    struct Probe {
        std::filesystem::path target;
        bool targetSeen = false;
    };
    const auto model = testsupport::buildSnapshotModel();
    ScratchFolder folder;
    SnapshotSaveSettings settings;
    settings.options = kAll;

    Probe fresh{folder.path() / "fresh.xml"};
    SnapshotWriter writer;
    // The callback runs in the middle of the save, which makes it the place to look whether the
    // target's name exists already. targetSeen keeps a true once it is set.
    writer.setProgressCallback(
        [](void* context, unsigned) {
            auto* probe = static_cast<Probe*>(context);
            probe->targetSeen = probe->targetSeen || std::filesystem::exists(probe->target);
            return 0;
        },
        &fresh);
    writer.write(wide(fresh.target), *model, nullptr, settings);
    EXPECT_FALSE(fresh.targetSeen);

    Probe existing{folder.path() / "existing.xml"};
    {
        std::ofstream(existing.target) << "old";
        std::filesystem::permissions(existing.target, std::filesystem::perms(0644));
    }
    // Throwing from the callback breaks off the save halfway. The lambda needs its declared return
    // type, as without a return statement it would be deduced as void.
    writer.setProgressCallback(
        [](void* context, unsigned) -> int {
            static_cast<Probe*>(context)->targetSeen = true;
            throw std::runtime_error("killed");
        },
        &existing);
    // The callback's exception has to reach the caller with its own type.
    EXPECT_THROW(writer.write(wide(existing.target), *model, nullptr, settings), std::runtime_error);
    // The flag proves that the callback ran, so the save was broken off while under way and did
    // not fail before it began.
    EXPECT_TRUE(existing.targetSeen);
    struct stat info {};
    ASSERT_EQ(::stat(existing.target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    EXPECT_EQ(readFile(existing.target), "old");
    // The folder may hold the two targets and nothing else, so a file left behind by the broken
    // save would show up here.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        names.push_back(entry.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted before they are
    // compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"existing.xml", "fresh.xml"}));
}

TEST(XmlSerializeLayoutTest, sysAsReferencedSchemaIsWrittenWithOnlyItsDirectories)
{
    testsupport::ModelBuilder builder;
    builder.database().setServerType(L"Oracle10g");
    builder.schema(sql::SYS(), Schema::kReferenced);
    builder.database().createDirectory(sql::SYS(), L"DATA_DIR")->setPathName(L"/srv/data");
    // This table must not appear, since a referenced SYS is written for its directories alone. The
    // expected text below runs to the end of the document and leaves no room for it.
    builder.table(sql::SYS(), L"DUAL", {L"DUMMY"});
    builder.schema(L"APP");
    const auto model = builder.release();

    std::vector<unsigned> calls;
    XmlSerialize serializer;
    serializer.setProgressCallback(&recordPercent, &calls);
    const std::string document = writeSnapshot(*model, kAllWithoutPasswords, {}, nullptr, &serializer);
    EXPECT_TRUE(contains(document,
                         "  <schema name=\"SYS\" >\n    <directory name=\"DATA_DIR\" path-name=\"/srv/data\" />\n"
                         "  </schema>\n  <schema name=\"APP\" >\n  </schema>\n</database-archive>\n"));
    // The referenced SYS is not counted, so nothing was weighed: no percentage, and none above 100.
    EXPECT_TRUE(calls.empty());
}

TEST(XmlSerializeLayoutTest, textsLongerThan255CodeUnitsCarryTheirUtf16Length)
{
    std::wostringstream out;
    // Exactly 255 units is the longest text written without a length attribute.
    XmlSerialize::writeTextElement(out, 1, L"comment", std::wstring(255, L'a'));
    // A code point above U+FFFF counts as two code units.
    XmlSerialize::writeTextElement(out, 1, L"comment", std::wstring(254, L'b') + L"\U0001F600");
    // XML 1.0 allows the tab but not the bell character, so the bell has to be left out for the
    // document to be well-formed.
    XmlSerialize::writeTextElement(out, 1, L"comment", L"tab\tkept, bell\a dropped");
    const std::string text = transcode::toUtf8Lenient(out.str());
    EXPECT_TRUE(contains(text, "  <comment>" + std::string(255, 'a') + "</comment>\n"));
    // 254 letters plus 2 code units for the last character make 256, one above the limit. In UTF-8
    // that character takes 4 bytes, so the length is not the number of bytes, which would be 258.
    EXPECT_TRUE(contains(text, "  <comment length=\"256\" >" + std::string(254, 'b') + "\xF0\x9F\x98\x80</comment>\n"));
    EXPECT_TRUE(contains(text, "  <comment>tab\tkept, bell dropped</comment>\n"));
}

TEST(XmlSerializeDocumentTest, commentHyphenRunsAreBrokenSoTheDocumentStaysReadable)
{
    const auto model = headerOnlyModel();
    // XML allows neither two hyphens in a row inside a comment nor a hyphen right before its end.
    // A space goes between neighbouring hyphens, so a--b becomes a- -b and b---c becomes b- - -c,
    // and the space before the closing mark parts it from the last hyphen.
    const std::string document = writeSnapshot(*model, 0, L"a--b---c-");
    EXPECT_TRUE(contains(document, "\n\n<!-- a- -b- - -c- -->\n\n<database-archive "));
    EXPECT_NO_THROW(testsupport::readSnapshot(document));
}

TEST(XmlSerializeDocumentTest, modelWithoutArchiveTimestampIsStampedWithTheSaveTime)
{
    testsupport::ModelBuilder builder;
    builder.database().setServerType(L"Oracle10g");
    const auto model = builder.release();
    // The clock is read on both sides of the save, so the timestamp in the document can be tested
    // against a range without knowing the exact moment.
    const dbi::Timestamp before = dbi::Timestamp::now();
    const auto read = testsupport::readSnapshot(writeSnapshot(*model, 0));
    const dbi::Timestamp after = dbi::Timestamp::now();
    ASSERT_FALSE(read->getArchiveTimestamp().isNull());
    // Within a day of the save: the text keeps whole seconds only.
    EXPECT_FALSE(read->getArchiveTimestamp() < before - 1);
    EXPECT_FALSE(after + 1 < read->getArchiveTimestamp());
}

TEST(XmlSerializeProgressTest, reportsEveryWholePercentOnceUpToHundred)
{
    // With 100 equal tables one table makes one percent. With 1000 it takes ten, so the rounds
    // that do not reach a new whole percent must stay silent.
    for (const int tables : {100, 1000}) {
        testsupport::ModelBuilder builder;
        builder.database().setServerType(L"Oracle10g");
        builder.schema(L"APP");
        // Starting at 10000 gives all names five digits, so sorting by name keeps the order of
        // creation.
        for (int index = 0; index < tables; ++index)
            builder.table(L"APP", L"T" + std::to_wstring(10000 + index), {L"ID"});
        const auto model = builder.release();
        std::vector<unsigned> calls;
        XmlSerialize serializer;
        serializer.setProgressCallback(&recordPercent, &calls);
        writeSnapshot(*model, kAllWithoutPasswords, {}, nullptr, &serializer);
        // The list starts at 1: a percentage of 0 is not reported.
        std::vector<unsigned> expected;
        for (unsigned percent = 1; percent <= 100; ++percent)
            expected.push_back(percent);
        EXPECT_EQ(calls, expected) << tables << " tables";
    }
}

TEST(XmlSerializeProgressTest, doneWeightBeyondTheCountedTotalNeverReportsAboveHundred)
{
    XmlSerialize serializer;
    std::vector<unsigned> calls;
    serializer.setProgressCallback(&recordPercent, &calls);
    // A model of 150 weight units (one table) of which twice as much is written.
    testsupport::ModelBuilder builder;
    builder.database().setServerType(L"Oracle10g");
    builder.schema(L"APP");
    builder.table(L"APP", L"T", {L"ID"});
    const auto model = builder.release();
    // Writing the single table finishes all 150 units in one step, so the first and only report is
    // 100.
    writeSnapshot(*model, XmlSerialize::kTables, {}, nullptr, &serializer);
    // Adds 150 units to a finished count, which makes 300 of 150. The next call adds the largest
    // 32-bit value, so the sum no longer fits in 32 bits. Neither may lead to another report.
    serializer.reportProgress(150);
    serializer.reportProgress(0xFFFFFFFFu);
    EXPECT_EQ(calls, std::vector<unsigned>{100});
}

// Large enough for the file to be written in many blocks while the rest is formatted.
std::unique_ptr<Database> manyBlockModel(int tables)
{
    auto model = testsupport::buildGeneratedModel(tables);
    // The fixed timestamp makes separately built models give the same bytes.
    model->setArchiveTimestamp(dbi::GregorianCalendar::getInstance().parseTimestamp(L"2024-03-01T10:20:30+01:00"));
    return model;
}

TEST(XmlSerializeSharesTest, everySharingOfTheWorkWritesTheSameBytesAndTheSameProgress)
{
    // Each model is fresh, so that the shared writing meets state that the model computes on first use. The rich
    // model has runs of a few objects of each kind; blocks of one object share even those out.
    using Factory = std::unique_ptr<Database> (*)();
    // Both entries have to fit one function pointer type, which works for the lambda because it
    // captures nothing.
    const Factory factories[] = {&testsupport::buildSnapshotModel, [] { return manyBlockModel(300); }};
    // Pairs of thread count and objects per block, from two threads with single objects to eight
    // threads with blocks of 32.
    const FormattingShares sharings[] = {{2, 1}, {3, 2}, {4, 7}, {8, 32}};
    for (const Factory factory : factories) {
        XmlSerialize serial;
        // One thread sets the reference that the shared runs have to match.
        serial.setFormattingShares({1, 32});
        std::vector<unsigned> serialCalls;
        serial.setProgressCallback(&recordPercent, &serialCalls);
        const std::string expected = writeSnapshot(*factory(), kAllWithoutPasswords, L"shares", nullptr, &serial);
        for (const FormattingShares& shares : sharings) {
            XmlSerialize shared;
            shared.setFormattingShares(shares);
            std::vector<unsigned> calls;
            shared.setProgressCallback(&recordPercent, &calls);
            // EXPECT_TRUE on the comparison keeps a failure from printing two large documents, and
            // the message names the sharing instead.
            EXPECT_TRUE(writeSnapshot(*factory(), kAllWithoutPasswords, L"shares", nullptr, &shared) == expected)
                << shares.threads << " threads, " << shares.objectsPerBlock << " per block";
            // The percentages must come in the same order as with one thread, whichever thread
            // finishes its block first.
            EXPECT_EQ(calls, serialCalls);
        }
    }
}

TEST(SnapshotWriterTest, writesByteOrderMarkAndCrLfWhenAsked)
{
    const auto model = headerOnlyModel();
    ScratchFolder folder;
    SnapshotSaveSettings settings;
    settings.byteOrderMark = true;
    settings.crLf = true;
    SnapshotWriter().write(wide(folder.path() / "s.xml"), *model, nullptr, settings);
    const std::string bytes = readFile(folder.path() / "s.xml");
    // The 46 bytes are 3 for the byte order mark, 39 for the XML declaration and 4 for two CR LF
    // pairs.
    EXPECT_EQ(bytes.substr(0, 46), "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n\r\n");
    // Visits every line feed of the file. Looking one byte back is valid, since the text checked
    // above puts the first line feed at byte 43.
    for (std::size_t pos = bytes.find('\n'); pos != std::string::npos; pos = bytes.find('\n', pos + 1))
        ASSERT_EQ(bytes[pos - 1], '\r') << "at byte " << pos;
}

TEST(SnapshotWriterTest, aFailedSaveLeavesNoFile)
{
    const auto model = headerOnlyModel();
    ScratchFolder folder;
    SnapshotSaveSettings settings;
    settings.options = kAll;
    // The folder named missing does not exist, so no file can be created there. The save must
    // neither succeed nor create the folder to make it work.
    const std::filesystem::path target = folder.path() / "missing" / "s.xml";
    EXPECT_ANY_THROW(SnapshotWriter().write(wide(target), *model, nullptr, settings));
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST(SnapshotWriterTest, aFileOfManyBlocksHoldsTheWholeDocumentInOrder)
{
    const auto model = manyBlockModel(400);
    ScratchFolder folder;
    SnapshotSaveSettings settings;
    settings.options = kAllWithoutPasswords;
    SnapshotWriter().write(wide(folder.path() / "s.xml"), *model, nullptr, settings);
    const std::string bytes = readFile(folder.path() / "s.xml");
    // Makes sure that the document is larger than 655360 bytes, as a smaller model would no longer
    // test writing in many pieces.
    EXPECT_GT(bytes.size(), 10u * 65536u);
    // The same model is formatted again in memory and has to give the same bytes as the file, so a
    // lost, doubled or swapped block is noticed.
    EXPECT_TRUE(bytes == writeSnapshot(*model, kAllWithoutPasswords));
}

TEST(SnapshotWriterTest, aWriteFailureFailsTheSaveWhetherItComesFirstOrLast)
{
    // /dev/full is a Linux device on which every write fails for lack of space. Systems without it
    // skip the test.
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    SnapshotSaveSettings settings;
    settings.options = kAllWithoutPasswords;
    // One table gives a short document, whose write may fail only at the very end, while 400
    // tables fail with much still to be formatted. Both have to end in an IOError.
    for (const int tables : {1, 400}) {
        const auto model = manyBlockModel(tables);
        EXPECT_THROW(SnapshotWriter().write(L"/dev/full", *model, nullptr, settings), transcode::IOError) << tables;
    }
}

} // namespace
} // namespace orvo::schema
