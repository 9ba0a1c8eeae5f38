// The export-format generator: the dump's own statements, read back through the dump walker, and the
// operations it hands to the generator it wraps.
#include "GoldenCases.h"

#include "dbi/GregorianCalendar.h"
#include "dbi/Number.h"
#include "ddl/DdlGen_Export.h"
#include "ddl/DdlGenerator.h"
#include "ddl/DdlOptions.h"
#include "foundation/sql/QualifiedName.h"
#include "schema/CheckConstraint.h"
#include "schema/Cluster.h"
#include "schema/ColumnList.h"
#include "schema/ColumnNameObject.h"
#include "schema/DatabaseLink.h"
#include "schema/Directory.h"
#include "schema/ForeignKey.h"
#include "schema/Index.h"
#include "schema/Library.h"
#include "schema/MatView.h"
#include "schema/NotNullConstraint.h"
#include "schema/PrimaryKey.h"
#include "schema/Priv.h"
#include "schema/ProgramUnit.h"
#include "schema/Sequence.h"
#include "schema/Synonym.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"
#include "schema/Trigger.h"
#include "schema/UniqueKey.h"
#include "schema/View.h"
#include "sync/odx/ExportStream.h"
#include "testsupport/ExportDumpWalker.h"
#include "testsupport/ModelBuilder.h"
#include "testsupport/TestData.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <typeinfo>

namespace orvo::schema {
namespace {

using sql::Identifier;
using sql::QualifiedName;

// Length in bytes of the header that SetUp writes for user SCOTT. The byte tests cut this much off
// the front of the dump, and the control-character test expects a file of exactly this size, so a
// change to the header settings in SetUp that alters its length has to be matched here.
constexpr std::size_t kHeaderSize = 129;

// Makes the generator for one Oracle release. create() hands back a raw pointer, which is wrapped
// at once so that the caller owns it. The options are the same for each version, so two generators
// made here differ by release only.
std::unique_ptr<DdlGenerator> oracle(const wchar_t* version)
{
    return std::unique_ptr<DdlGenerator>(DdlGenerator::create(DdlOptions(1, 2), L"ORACLE", version, nullptr));
}

// The time used both for the dump's export time and as the generator's clock. Month, day, hour,
// minute and second are mostly single digits, so a missing leading zero would show: the compile
// line must read 2009-12-07:09:05:03. As a plain function without state it can be passed directly
// to setClock.
dbi::Timestamp fixedTime()
{
    return dbi::GregorianCalendar::getInstance().makeTimestamp(0, 0, 2009, 12, 7, 9, 5, 3, 0);
}

// Builds a procedure, function, package or type part with the given source and no model behind it.
// The owner is fixed to SCOTT, the schema the fixture's generator starts in. The caller owns the
// result, and where it is written as *unit(...) inside a call it lives until that whole statement
// has finished.
std::unique_ptr<ProgramUnit> unit(int objectType, const wchar_t* name, const wchar_t* source)
{
    auto made = ProgramUnit::create(objectType);
    made->setQualifiedName(QualifiedName(Identifier(L"SCOTT"), Identifier(name)));
    made->setSource(source, false);
    return made;
}

// Turns raw bytes into the text form of the .hex golden files: two upper-case digits a byte, a
// space between bytes, sixteen bytes a line. The two bytes 0x41 0x0A give "41 0A" and a line end.
// Empty input gives an empty string without a line end.
std::string hexListing(const std::string& bytes)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string result;
    for (std::size_t idx = 0; idx < bytes.size(); ++idx) {
        // The cast keeps bytes from 0x80 up positive. Where char is signed, 0xE9 would be -23, and
        // shifting that right by four gives -2, an index in front of kDigits.
        const auto byte = static_cast<unsigned char>(bytes[idx]);
        // The first byte of a line gets no space in front, so lines neither start nor end with a
        // blank.
        result += idx % 16 == 0 ? "" : " ";
        result += kDigits[byte >> 4];
        result += kDigits[byte & 0xF];
        // A line ends after its sixteenth byte or after the last byte of all. Because this is one
        // condition, 16 bytes end in a single line break and not two, while 17 bytes give a full
        // line and a line with one byte.
        if (idx % 16 == 15 || idx + 1 == bytes.size())
            result += '\n';
    }
    return result;
}

/// A dump on a scratch file with its header written, and an export generator over the 9.2 generator.
class ExportDdlTest : public ::testing::Test {
protected:
    // Runs before each test. The stream gets its mode, user and time before writeHeader, so the
    // header is written with them in place, and the generator comes last because nothing in the
    // header needs it. After this the dump stands right behind its header, ready for the first
    // statement.
    void SetUp() override
    {
        std::random_device random;
        // The process id and a random number keep test processes that run at the same time from
        // writing to the same dump file.
        folder_ = std::filesystem::temp_directory_path() /
                  ("orvo-ddl-export-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
        std::filesystem::create_directories(folder_);
        const std::string file = (folder_ / "dump").string();
        dump_.open(std::wstring(file.begin(), file.end()));
        // Without padding the file stops after what was written, so the tests can compare its
        // exact size and its exact tail.
        dump_.setPadLastBlock(false);
        dump_.setExportMode(1);
        dump_.setUserName(L"SCOTT");
        dump_.setExportTime(fixedTime());
        dump_.writeHeader();
        // The 9.2 generator passed in is a temporary that is destroyed at the end of this
        // statement. That works because the export generator keeps a copy of its own; if it kept a
        // reference instead, each later call in the fixture would reach a dead object.
        generator_ = std::make_unique<DdlGen_Export>(*oracle(L"9.2.0"));
        generator_->setCurrentSchema(Identifier(L"SCOTT"));
        // Compile lines carry the time the clock returns. With the real time the golden listings
        // and hex files would differ on each run.
        generator_->setClock(fixedTime);
    }

    // Closes the dump before deleting its folder. In a test that has called written() or listing()
    // this is the second close, so close() has to accept being called again. The error code
    // overload keeps a failed removal from throwing out of the teardown.
    void TearDown() override
    {
        dump_.close();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    /// Closes the dump; its bytes.
    std::string written()
    {
        // Closing first brings buffered bytes into the file, since the dump is read back by name
        // through a second stream. For the same reason a test must do all its writing before it
        // calls written() or listing().
        dump_.close();
        std::ifstream in(folder_ / "dump", std::ios::binary);
        // The stream buffer iterators copy the bytes one for one. Formatted input would skip
        // blanks and line ends, which are part of the dump.
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    /// The walker's listing of the records after the header.
    std::string listing()
    {
        // Takes the bytes through written(), so calling listing() ends the writing too. The walker
        // reads the whole dump including the header.
        const testsupport::ExportDumpWalker walker(written());
        // A dump that the walker cannot read fails the test here and prints how far the listing
        // got. The check does not stop the test, so the comparison that follows still shows its
        // own difference.
        EXPECT_TRUE(walker.ok()) << walker.listing();
        const std::string text = walker.listing();
        // Drops the first line, which stands for the header. If the listing has no line break,
        // find returns npos, adding 1 wraps to 0, and the whole text comes back instead of an
        // exception.
        return text.substr(text.find('\n') + 1);
    }

    // Scratch folder of this one test, created in SetUp and removed with everything in it in
    // TearDown.
    std::filesystem::path folder_;
    // The stream under test. GoogleTest builds a new fixture object for each test, so each test
    // starts with a fresh stream and no records from another.
    odx::ExportStream dump_{262144, 2048, true};
    // Held by pointer because it is built only in SetUp, and because the clone test destroys it
    // early to show that the copy does not depend on it.
    std::unique_ptr<DdlGen_Export> generator_;
    // Holds objects that only one test needs, such as those with control characters in their
    // names. Objects shared by several tests come from listingModel() and must stay as they were
    // built.
    testsupport::ModelBuilder model_;
};

// One entry of the golden listing test. The name is both the key of the expected text in
// export_listings.txt and the last part of the GoogleTest name, so it must be unique and consist
// of letters, digits and underscores. The writer receives the base classes, so it calls the export
// generator the way ordinary callers of a DdlGenerator do.
struct DumpCase {
    std::string name;
    std::function<void(DdlGenerator&, std::wostream&)> write;
};

// GoogleTest finds this function through the namespace of DumpCase and uses it in failure
// messages. Without it the parameter would be printed as a run of raw bytes.
void PrintTo(const DumpCase& dumpCase, std::ostream* out)
{
    *out << dumpCase.name;
}

// Combines the fixture with a case parameter, so each case gets its own dump file and generator.
class ExportListing : public ExportDdlTest, public ::testing::WithParamInterface<DumpCase> {};

// One model for the whole test process, built on first use. The objects made in it are handed out
// as references held in static variables, so the model must live as long as they do. Tests may
// read these objects but not change them, or the result of one test would depend on which ran
// before it.
testsupport::ModelBuilder& listingModel()
{
    static testsupport::ModelBuilder model;
    return model;
}

// The table in the current schema. The lambda makes the static initialiser a single step, so the
// table is added to the shared model and given its comments exactly once, however many tests ask
// for it. ID is left without a comment on purpose for the cases that need a column with nothing to
// write.
Table& empTable()
{
    static Table& table = []() -> Table& {
        Table& made = listingModel().table(Identifier(L"SCOTT"), Identifier(L"EMP"), {L"ID", L"NAME"});
        made.setComment(L"Main table");
        made.setColumnComment(Identifier(L"NAME"), L"Full name");
        return made;
    }();
    return table;
}

// A table outside the current schema with an apostrophe both in its name and in its comment. The
// comment ends up inside a quoted SQL literal while the name does not, so the golden text shows
// how each place treats the character.
Table& quotedTable()
{
    static Table& table = []() -> Table& {
        Table& made = listingModel().table(Identifier(L"HR"), Identifier(L"O'NEIL"), {L"ID"});
        made.setComment(L"Bob's table");
        return made;
    }();
    return table;
}

// Returns one of two shared views. Both are created by the first call, whichever is asked for, so
// the contents of the shared model do not depend on the argument.
View& empView(bool emptyQuery)
{
    static View& withQuery =
        listingModel().view(Identifier(L"SCOTT"), Identifier(L"EMP_V"), L"SELECT ID, NAME FROM EMP", {L"ID", L"NAME"});
    static View& withoutQuery = listingModel().view(Identifier(L"SCOTT"), Identifier(L"EMPTY_V"), L"", {L"A"});
    return emptyQuery ? withoutQuery : withQuery;
}

// The text need not be a valid query, since only its length matters here. The final '!' differs
// from the x's before it, so the single character of the second piece can be recognised in the
// listing.
View& longView()
{
    // 4001 encoded bytes: a piece of 4000 and a piece of 1.
    static View& view =
        listingModel().view(Identifier(L"SCOTT"), Identifier(L"LONG_V"), std::wstring(4000, L'x') + L"!", {L"X"});
    return view;
}

// Returns the enabled or the disabled trigger on EMP. The first keeps the body the model builder
// gives it; the second is switched off and has a body of several lines, so line breaks inside
// trigger text are covered as well. The first call creates both.
Trigger& empTrigger(bool enabled)
{
    static Trigger& on = listingModel().tableTrigger(empTable(), Identifier(L"EMP_BI"));
    static Trigger& off = []() -> Trigger& {
        Trigger& made = listingModel().tableTrigger(empTable(), Identifier(L"EMP_OFF"));
        made.setEnabled(false);
        made.setBody(L"BEGIN\n  NULL;\nEND;");
        return made;
    }();
    return enabled ? on : off;
}

// A view whose own name and column name contain a double quote, the character that delimits quoted
// identifiers. It reaches the writers as part of the name, and the golden listing fixes what they
// make of it.
View& quoteNamedView()
{
    static View& view =
        listingModel().view(Identifier(L"SCOTT"), Identifier(L"A\"B"), L"SELECT 1 FROM DUAL", {L"C\"D"});
    return view;
}

// The table of listing cases. It is built twice, once to register the tests and once to compare
// its names with the golden file, so the lambdas capture nothing and fetch their objects only when
// run. A new case needs a text of the same name in export_listings.txt, and a removed one must
// lose its text there.
std::vector<DumpCase> dumpCases()
{
    return {
        {"comment_on_table",
         [](DdlGenerator& g, std::wostream& out) {
             // The return value says whether there was a comment to write. Both tables have one,
             // so both calls must answer true; EMP is in the current schema and the other table is
             // in HR, which puts both forms of the table name into the listing.
             EXPECT_TRUE(g.writeTableComment(out, empTable(), false));
             EXPECT_TRUE(g.writeTableComment(out, quotedTable(), false));
         }},
        {"comment_on_column",
         [](DdlGenerator& g, std::wostream& out) {
             // Columns are counted from 1. Column 2 is NAME with the text "Full name" and gives
             // true; column 1 is ID, which has no comment, and gives false.
             EXPECT_TRUE(g.writeColumnComment(out, empTable(), 2, false));
             EXPECT_FALSE(g.writeColumnComment(out, empTable(), 1, false));
             // This form takes names and text directly, so it needs no table in the model. The
             // apostrophe checks the quoting of the comment text.
             g.writeCommentOnColumn(out, Identifier(L"HR"), Identifier(L"EMP"), Identifier(L"ID"), L"it's");
         }},
        {"empty_comment",
         [](DdlGenerator& g, std::wostream& out) {
             // A table without any comment must answer false for either value of the last flag,
             // and so must the view. The golden text for this case then shows that no statement
             // was left behind in the dump.
             Table& bare = listingModel().table(Identifier(L"SCOTT"), Identifier(L"BARE"), {L"ID"});
             EXPECT_FALSE(g.writeTableComment(out, bare, false));
             EXPECT_FALSE(g.writeTableComment(out, bare, true));
             EXPECT_FALSE(g.writeViewComment(out, empView(false), true));
         }},
        {"modify_default",
         [](DdlGenerator& g, std::wostream& out) {
             // The default is passed on as SQL text: a string default such as 'x' already brings
             // its own quotes, while 0 has none. The two calls also cover a table inside and one
             // outside the current schema.
             g.writeAlterColumnDefault(out, Identifier(L"SCOTT"), Identifier(L"EMP"), Identifier(L"ID"), L"0");
             g.writeAlterColumnDefault(out, Identifier(L"HR"), Identifier(L"EMP"), Identifier(L"NAME"), L"'x'");
         }},
        {"create_view",
         [](DdlGenerator& g, std::wostream& out) {
             // Runs one view through the four combinations of the two flags, then a view whose
             // query text is empty.
             g.writeCreateView(out, empView(false), false, false);
             g.writeCreateView(out, empView(false), true, false);
             g.writeCreateView(out, empView(false), false, true);
             g.writeCreateView(out, empView(false), true, true);
             g.writeCreateView(out, empView(true), false, false);
         }},
        {"create_view_two_pieces",
         [](DdlGenerator& g, std::wostream& out) { g.writeCreateView(out, longView(), false, false); }},
        {"create_trigger",
         [](DdlGenerator& g, std::wostream& out) {
             // Covers the enabled and the disabled trigger, each with a different value of the
             // last flag.
             g.writeCreateTrigger(out, empTrigger(true), false);
             g.writeCreateTrigger(out, empTrigger(false), true);
         }},
        {"create_program_units",
         [](DdlGenerator& g, std::wostream& out) {
             // The source of P stops without a line break, while the sources below end with one,
             // so the listing covers both ways a source can end in front of the compile line.
             g.writeCreateProgramUnit(out, *unit(objtype::kProcedure, L"P", L"PROCEDURE p IS\nBEGIN NULL; END;"),
                                      false);
             g.writeCreateProgramUnit(
                 out, *unit(objtype::kFunction, L"F", L"FUNCTION f RETURN NUMBER IS\nBEGIN RETURN 1; END;\n"), true);
             g.writeCreateProgramUnit(out, *unit(objtype::kPackageDecl, L"PKG", L"PACKAGE pkg IS\nEND;\n"), false);
             g.writeCreateProgramUnit(out, *unit(objtype::kPackageBody, L"PKG", L"PACKAGE BODY pkg IS\nEND;\n"), false);
             g.writeCreateProgramUnit(out, *unit(objtype::kTypeDecl, L"T", L"TYPE t AS OBJECT (n NUMBER);\n"), false);
             g.writeCreateProgramUnit(out, *unit(objtype::kTypeBody, L"T", L"TYPE BODY t IS\nEND;\n"), false);
         }},
        {"quote_in_names",
         [](DdlGenerator& g, std::wostream& out) {
             // The same two quoted names go through the view writer and the comment writer, so a
             // difference in how the two handle them would show up side by side.
             g.writeCreateView(out, quoteNamedView(), false, false);
             g.writeCommentOnColumn(out, Identifier(L"SCOTT"), Identifier(L"A\"B"), Identifier(L"C\"D"), L"q");
         }},
    };
}

// Runs one case against the fixture's dump and compares the walker's listing with the stored text.
// The case writes first and listing() comes last, because reading the dump closes it.
TEST_P(ExportListing, matchesGoldenListing)
{
    // Static, so the golden file is read once for all cases in the process and not once for each.
    static const std::map<std::string, std::string> expected = golden::readCaseTable("export_listings.txt");
    const auto found = expected.find(GetParam().name);
    // This check stops the test, since the comparison below dereferences the iterator. A case
    // added without a golden text therefore fails with its name instead of reading past the end of
    // the map.
    ASSERT_NE(found, expected.end()) << "no golden listing for " << GetParam().name;
    GetParam().write(*generator_, dump_);
    EXPECT_EQ(listing(), found->second);
}

// The last argument names each test after its case instead of its position, for example
// Dump/ExportListing.matchesGoldenListing/create_view. A single case can then be picked by name,
// and adding one does not rename the others.
INSTANTIATE_TEST_SUITE_P(Dump, ExportListing, ::testing::ValuesIn(dumpCases()),
                         [](const ::testing::TestParamInfo<DumpCase>& info) { return info.param.name; });

// The opposite check to the lookup in matchesGoldenListing: a stored text whose case was renamed
// or deleted would otherwise stay in the file without ever being compared. Only the case names are
// used, so no dump is needed.
TEST(ExportListingFile, holdsNoCaseThatIsNotRun)
{
    std::set<std::string> run;
    for (const DumpCase& c : dumpCases())
        run.insert(c.name);
    for (const auto& [name, text] : golden::readCaseTable("export_listings.txt"))
        EXPECT_EQ(run.count(name), 1u) << "golden case not run: " << name;
}

// Compares the raw bytes and not the walker's listing, so an error shared by the writer and the
// walker cannot hide here. The stored file must have exactly the layout hexListing produces.
// Should the dump be shorter than its header, substr throws and the test fails.
TEST_F(ExportDdlTest, commentBytesAreCountedPiecesAfterTheirLine)
{
    generator_->writeTableComment(dump_, empTable(), false);
    EXPECT_EQ(hexListing(written().substr(kHeaderSize)), testsupport::readTestFile("export_comment.hex"));
}

// Does the same for a package body, whose source here ends without a line break. The bytes include
// the compile line, so they depend on the fixed clock from SetUp.
TEST_F(ExportDdlTest, packageBodyBytesHoldTheSourcePiecesAndTheCompileLine)
{
    generator_->writeCreateProgramUnit(dump_, *unit(objtype::kPackageBody, L"PKG", L"PACKAGE BODY pkg IS\nEND;"),
                                       false);
    EXPECT_EQ(hexListing(written().substr(kHeaderSize)), testsupport::readTestFile("export_package_body.hex"));
}

// A view, program unit or trigger whose name cannot be written is left out, its warning in the log only; a
// comment or default on such a name is refused. Neither writes a byte.
TEST_F(ExportDdlTest, nameWithControlCharacterIsLeftOutOrRefusedBeforeAnyByte)
{
    // The line break sits in the middle of the name, so that if the name were copied out as it is,
    // the rest of it would start a new line that reads like a command of its own.
    View& view = model_.view(Identifier(L"SCOTT"), Identifier(L"V\nCONNECT"), L"SELECT 1 FROM DUAL", {L"A"});
    Table& table = model_.table(Identifier(L"SCOTT"), Identifier(L"T"), {L"A\nB"});
    table.setComment(L"x");
    table.setColumnComment(Identifier(L"A\nB"), L"y");
    auto procedure = unit(objtype::kProcedure, L"P\r", L"PROCEDURE p IS BEGIN NULL; END;");
    // The hex escape ends before the G because G is not a hexadecimal digit. A letter from A to F
    // in its place would be taken into the escape and give a different character.
    Trigger& trigger = model_.tableTrigger(table, Identifier(L"TR\x01G"));
    // The counter is compared with its value before the calls, so the test does not rely on it
    // starting at zero.
    const unsigned leftOut = generator_->getLeftOutCount();
    EXPECT_NO_THROW(generator_->writeCreateView(dump_, view, false, false));
    EXPECT_NO_THROW(generator_->writeCreateProgramUnit(dump_, *procedure, false));
    EXPECT_NO_THROW(generator_->writeCreateTrigger(dump_, trigger, false));
    // One for the view, one for the procedure and one for the trigger. The refused calls below
    // throw and are outside this count.
    EXPECT_EQ(generator_->getLeftOutCount(), leftOut + 3);
    // Column 1 is the one with the line break in its name, and it has a comment. Without the
    // comment there would be nothing to write and the call would have no need to look at the name.
    EXPECT_THROW(generator_->writeColumnComment(dump_, table, 1, false), std::invalid_argument);
    EXPECT_THROW(
        generator_->writeAlterColumnDefault(dump_, Identifier(L"SCOTT"), Identifier(L"T\t"), Identifier(L"A"), L"0"),
        std::invalid_argument);
    // Comes last because written() closes the dump. A size equal to the header's shows that
    // neither the skipped nor the refused objects left a partial record, which would upset the
    // reading of all records after it.
    EXPECT_EQ(written().size(), kHeaderSize);
}

// The export statements need the dump stream behind the std::wostream they are given.
// std::bad_cast is what a failed dynamic_cast to a reference throws, and it must come before any
// text reaches the other stream.
TEST_F(ExportDdlTest, ownOperationsOnAnotherStreamThrowBadCastAndWriteNothing)
{
    View& view = empView(false);
    Trigger& trigger = empTrigger(true);
    auto procedure = unit(objtype::kProcedure, L"P", L"PROCEDURE p IS BEGIN NULL; END;");
    // Some entries have nothing to write: column 1 of EMP and the view carry no comment. On the
    // dump such a call just answers false, as the empty_comment case shows, but here it must
    // throw, so the stream has to be checked before the content is looked at.
    const std::vector<std::pair<const char*, std::function<void(DdlGenerator&, std::wostream&)>>> operations = {
        {"writeCommentOnTable",
         [](DdlGenerator& g, std::wostream& out) {
             g.writeCommentOnTable(out, Identifier(L"SCOTT"), Identifier(L"EMP"), L"c");
         }},
        {"writeCommentOnColumn",
         [](DdlGenerator& g, std::wostream& out) {
             g.writeCommentOnColumn(out, Identifier(L"SCOTT"), Identifier(L"EMP"), Identifier(L"ID"), L"c");
         }},
        {"writeTableComment", [](DdlGenerator& g, std::wostream& out) { g.writeTableComment(out, empTable(), true); }},
        {"writeColumnComment",
         [](DdlGenerator& g, std::wostream& out) { g.writeColumnComment(out, empTable(), 1, false); }},
        {"writeViewComment", [&](DdlGenerator& g, std::wostream& out) { g.writeViewComment(out, view, false); }},
        {"writeViewColumnComment",
         [&](DdlGenerator& g, std::wostream& out) { g.writeViewColumnComment(out, view, 1, false); }},
        {"writeAlterColumnDefault",
         [](DdlGenerator& g, std::wostream& out) {
             g.writeAlterColumnDefault(out, Identifier(L"SCOTT"), Identifier(L"EMP"), Identifier(L"ID"), L"0");
         }},
        {"writeCreateView", [&](DdlGenerator& g, std::wostream& out) { g.writeCreateView(out, view, true, true); }},
        {"writeCreateTrigger", [&](DdlGenerator& g, std::wostream& out) { g.writeCreateTrigger(out, trigger, false); }},
        {"writeCreateProgramUnit",
         [&](DdlGenerator& g, std::wostream& out) { g.writeCreateProgramUnit(out, *procedure, false); }},
    };
    for (const auto& [name, write] : operations) {
        SCOPED_TRACE(name);
        // Each operation gets a new stream, so the check for empty output belongs to that
        // operation alone.
        std::wostringstream out;
        EXPECT_THROW(write(*generator_, out), std::bad_cast);
        EXPECT_TRUE(out.str().empty());
    }
}

/// A clone of the 9.2 generator set up as the export generator sets up its own.
std::unique_ptr<DdlGenerator> configuredLikeTheWrapper(const DdlGenerator& generator)
{
    // Works on a clone, so the generator passed in keeps its settings and can still serve as the
    // base of the wrapper under test.
    std::unique_ptr<DdlGenerator> copy(generator.clone());
    // The options are read, changed in two places and set again. The other options keep the values
    // of the release, as they must in the wrapper for the texts to agree.
    DdlOptions options = copy->getOptions();
    options.identifierStyle = DdlOptions::kIdentifierQuoted;
    options.keywordStyle = DdlOptions::kKeywordUpper;
    copy->setOptions(options);
    copy->setPrettyPrint(false);
    // Statements end with a bare line break and blocks with nothing, in place of the separators
    // used for scripts. These values repeat what the export generator chooses for itself, so a
    // change there has to be made here too, or the comparisons in the forwarding test fail.
    copy->setStatementTerminator(L"\n");
    copy->setBlockTerminator(L"");
    // The owner is written only for objects outside the current schema. With SCOTT current,
    // SCOTT.EMP appears as "EMP", while DEPT in HR keeps its owner.
    copy->setSchemaPrefixMode(orvo::schema::SchemaPrefixMode::OtherSchemas);
    return copy;
}

// Sends each call to the wrapper and to a separately configured copy of the same generator and
// expects equal text. It shows that calls and arguments are passed through unchanged, not that the
// SQL itself is right, since an error in the wrapped generator would appear on both sides.
TEST(ExportForwarding, writersWriteWhatTheConfiguredWrappedGeneratorWrites)
{
    // A model of its own, because this test adds keys, indexes and constraints to EMP that the
    // shared EMP table must not have.
    testsupport::ModelBuilder model;
    Table& emp = model.table(Identifier(L"SCOTT"), Identifier(L"EMP"), {L"ID", L"NAME"});
    Table& dept = model.table(Identifier(L"HR"), Identifier(L"DEPT"), {L"DEPTNO"});
    // The key of DEPT is created first because the foreign key on EMP below takes a pointer to it.
    PrimaryKey& deptKey = model.primaryKey(dept, Identifier(L"DEPT_PK"), {L"DEPTNO"});
    PrimaryKey& key = model.primaryKey(emp, Identifier(L"EMP_PK"), {L"ID"});
    UniqueKey& unique = model.uniqueKey(emp, Identifier(L"EMP_UK"), {L"NAME"});
    const ForeignKey& foreign = model.foreignKey(emp, Identifier(L"EMP_FK"), {L"ID"}, &deptKey);
    Index& index = model.index(emp, Identifier(L"EMP_NAME_IX"), {L"NAME"});
    View& view = model.view(Identifier(L"SCOTT"), Identifier(L"EMP_V"), L"select id from emp", {L"ID"});
    Trigger& trigger = model.tableTrigger(emp, Identifier(L"EMP_BI"));
    auto sequence = Sequence::create();
    // The sequence belongs to HR while the generators run with SCOTT as current schema, so its
    // statements need an owner prefix. The synonym is the mixed case: it belongs to SCOTT itself
    // but points to an object in HR.
    sequence->setQualifiedName(QualifiedName(Identifier(L"HR"), Identifier(L"EMP_SEQ")));
    auto synonym = Synonym::create();
    synonym->setQualifiedName(QualifiedName(Identifier(L"SCOTT"), Identifier(L"E")));
    synonym->setObjectName(QualifiedName(Identifier(L"HR"), Identifier(L"EMP")));
    auto procedure = unit(objtype::kProcedure, L"P", L"procedure p is begin null; end;");
    Cluster& cluster = model.cluster(Identifier(L"SCOTT"), Identifier(L"EMP_C"), {L"DEPTNO"});
    MatView& matView = model.matView(Identifier(L"SCOTT"), Identifier(L"EMP_MV"), L"select id from emp", {L"ID"});
    NotNullConstraint& notNull = model.notNull(emp, Identifier(L"EMP_NN"), L"NAME");
    CheckConstraint& check = model.check(emp, Identifier(L"EMP_CK"), L"id > 0");
    auto directory = Directory::create();
    directory->setQualifiedName(QualifiedName(Identifier(L"SYS"), Identifier(L"DATA_DIR")));
    directory->setPathName(L"/u01/data");
    auto library = Library::create();
    library->setQualifiedName(QualifiedName(Identifier(L"SCOTT"), Identifier(L"EXTLIB")));
    library->setFileName(L"/lib/ext.so");
    auto link = DatabaseLink::create();
    link->setQualifiedName(QualifiedName(Identifier(L"SCOTT"), Identifier(L"REMOTE")));
    link->setUserName(Identifier(L"HR"));
    link->setPassword(L"pw");
    link->setHost(L"tns");
    const Identifier scott(L"SCOTT");
    const Priv grant(QualifiedName(Identifier(L"SCOTT"), Identifier(L"EMP")), Identifier(L"SCOTT"), Identifier(L"HR"),
                     Priv::getPrivTypeCode(L"SELECT"), true);
    // A list of bare names that is not tied to a table. The column objects are handed over to the
    // list as they are made, and the same list serves as both sides of the foreign key and in the
    // calls that take columns.
    ColumnList columns;
    columns.appendColumn(new ColumnNameObject(Identifier(L"ID")));
    columns.appendColumn(new ColumnNameObject(Identifier(L"NAME")));

    using Write = std::function<void(DdlGenerator&, std::wostream&)>;
    // One entry for each call to compare, its label used only in failure messages. The lambdas
    // refer to the objects above by reference, so the table must not outlive this test. An entry
    // has to produce some text, because the loop below rejects an empty result; a call that merely
    // answers a question must print its answer.
    const std::vector<std::pair<const char*, Write>> writers = {
        {"drop table", [&](DdlGenerator& g, std::wostream& out) { g.writeDropTable(out, emp, true); }},
        {"drop table by name",
         [&](DdlGenerator& g, std::wostream& out) {
             g.writeDropTableByName(out, Identifier(L"HR"), Identifier(L"DEPT"), false);
         }},
        {"create table",
         [&](DdlGenerator& g, std::wostream& out) { g.writeCreateTable(out, emp, 0x20000, 2, nullptr, 0); }},
        {"create index", [&](DdlGenerator& g, std::wostream& out) { g.writeCreateIndex(out, index, 0); }},
        {"drop index", [&](DdlGenerator& g, std::wostream& out) { g.writeDropIndex(out, index); }},
        {"alter index",
         [&](DdlGenerator& g, std::wostream& out) {
             g.writeAlterIndex(out, Identifier(L"SCOTT"), Identifier(L"EMP_NAME_IX"), index, 0x10000);
         }},
        {"rename index",
         [&](DdlGenerator& g, std::wostream& out) {
             g.writeRenameIndex(out, Identifier(L"SCOTT"), Identifier(L"EMP_NAME_IX"), Identifier(L"EMP_IX"));
         }},
        {"add primary key",
         [&](DdlGenerator& g, std::wostream& out) { g.writeAddPrimaryKey(out, key, 0, 0, 0, 2, false); }},
        {"add unique key",
         [&](DdlGenerator& g, std::wostream& out) { g.writeAddUniqueKey(out, unique, 0, 2, 2, 0, false); }},
        {"drop primary key",
         [&](DdlGenerator& g, std::wostream& out) { g.writeDropPrimaryKey(out, key, true, true, false); }},
        {"drop constraint",
         [&](DdlGenerator& g, std::wostream& out) {
             g.writeDropConstraint(out, Identifier(L"SCOTT"), Identifier(L"EMP"), Identifier(L"EMP_UK"));
         }},
        {"enable constraint",
         [&](DdlGenerator& g, std::wostream& out) {
             g.writeEnableConstraint(out, Identifier(L"SCOTT"), Identifier(L"EMP"), Identifier(L"EMP_UK"), 1);
         }},
        {"add foreign key",
         [&](DdlGenerator& g, std::wostream& out) {
             // Passing each argument by position with differing values makes a swapped or dropped
             // argument in the wrapper change the text.
             g.writeAddForeignKey(out, Identifier(L"SCOTT"), Identifier(L"EMP"), Identifier(L"EMP_FK"), columns,
                                  Identifier(L"HR"), Identifier(L"DEPT"), columns, 0, 0, 1, 0, 2);
         }},
        {"grant", [&](DdlGenerator& g, std::wostream& out) { g.writeGrant(out, grant, nullptr); }},
        {"revoke", [&](DdlGenerator& g, std::wostream& out) { g.writeRevoke(out, grant); }},
        {"grant statement",
         [&](DdlGenerator& g, std::wostream& out) {
             // The column is passed by address and is a local of the lambda, so it is valid for
             // the length of the call.
             const Identifier column(L"NAME");
             g.writeGrantStatement(out, L"UPDATE", Identifier(L"SCOTT"), Identifier(L"EMP"), Identifier(L"PUBLIC"),
                                   false, &column);
         }},
        {"create sequence",
         [&](DdlGenerator& g, std::wostream& out) { g.writeCreateSequence(out, *sequence, L"10"); }},
        {"create sequence from model",
         [&](DdlGenerator& g, std::wostream& out) { g.writeCreateSequenceFromModel(out, *sequence, 0); }},
        {"drop sequence", [&](DdlGenerator& g, std::wostream& out) { g.writeDropSequence(out, *sequence); }},
        {"create synonym", [&](DdlGenerator& g, std::wostream& out) { g.writeCreateSynonym(out, *synonym); }},
        {"drop synonym", [&](DdlGenerator& g, std::wostream& out) { g.writeDropSynonym(out, *synonym); }},
        {"create directory",
         [&](DdlGenerator& g, std::wostream& out) { g.writeCreateDirectory(out, *directory, true); }},
        {"drop directory", [&](DdlGenerator& g, std::wostream& out) { g.writeDropDirectory(out, *directory); }},
        {"create library", [&](DdlGenerator& g, std::wostream& out) { g.writeCreateLibrary(out, *library, false); }},
        {"drop library", [&](DdlGenerator& g, std::wostream& out) { g.writeDropLibrary(out, *library); }},
        {"create database link",
         [&](DdlGenerator& g, std::wostream& out) { g.writeCreateDatabaseLink(out, *link, true); }},
        {"database link statement",
         [&](DdlGenerator& g, std::wostream& out) {
             g.writeDatabaseLinkStatement(out, scott, Identifier(L"L2"), true, L"U", L"P", L"AU", L"AP", L"h", false);
         }},
        {"drop database link", [&](DdlGenerator& g, std::wostream& out) { g.writeDropDatabaseLink(out, *link); }},
        {"rename synonym",
         [&](DdlGenerator& g, std::wostream& out) { g.renameSynonym(out, scott, Identifier(L"E"), Identifier(L"E2")); }},
        {"create sequence starting at",
         [&](DdlGenerator& g, std::wostream& out) {
             // The number is built from text with the decimal separator named explicitly, so the
             // value does not depend on the locale of the machine.
             g.writeCreateSequenceStartingAt(out, *sequence, dbi::Number(L"42", L'.'));
         }},
        {"drop sequence by name",
         [&](DdlGenerator& g, std::wostream& out) {
             g.writeDropSequenceByName(out, Identifier(L"HR"), Identifier(L"EMP_SEQ"));
         }},
        {"rename sequence",
         [&](DdlGenerator& g, std::wostream& out) {
             g.renameSequence(out, scott, Identifier(L"S1"), Identifier(L"S2"));
         }},
        {"alter sequence",
         [&](DdlGenerator& g, std::wostream& out) { g.writeAlterSequence(out, *sequence, 0x02 | 0x20 | 0x40); }},
        {"create cluster", [&](DdlGenerator& g, std::wostream& out) { g.writeCreateCluster(out, cluster, 0); }},
        {"drop cluster", [&](DdlGenerator& g, std::wostream& out) { g.writeDropCluster(out, cluster); }},
        {"rename cluster",
         [&](DdlGenerator& g, std::wostream& out) {
             g.writeRenameCluster(out, scott, Identifier(L"EMP_C"), Identifier(L"EMP_C2"));
         }},
        {"alter cluster", [&](DdlGenerator& g, std::wostream& out) { g.writeAlterCluster(out, cluster, 0x10000 | 0x40000 | 0x20000 | 0x1); }},
        {"alter table attributes",
         [&](DdlGenerator& g, std::wostream& out) { g.writeAlterTableAttributes(out, emp, 0xFFFFFFFF); }},
        {"alter table logging",
         [&](DdlGenerator& g, std::wostream& out) { g.writeAlterTableLogging(out, scott, Identifier(L"EMP"), false); }},
        {"modify column type",
         [&](DdlGenerator& g, std::wostream& out) {
             g.writeModifyColumnType(out, scott, Identifier(L"EMP"), Identifier(L"ID"),
                                     emp.getColumn(1)->getDataType());
         }},
        {"add columns",
         [&](DdlGenerator& g, std::wostream& out) { g.writeAddColumns(out, emp, columns, false, 2); }},
        {"drop columns",
         [&](DdlGenerator& g, std::wostream& out) {
             g.writeDropColumns(out, scott, Identifier(L"EMP"), columns, 1, true);
         }},
        {"rename view",
         [&](DdlGenerator& g, std::wostream& out) { g.renameView(out, scott, Identifier(L"EMP_V"), Identifier(L"V2")); }},
        {"create materialized view",
         [&](DdlGenerator& g, std::wostream& out) { g.writeCreateMatView(out, matView); }},
        {"drop materialized view", [&](DdlGenerator& g, std::wostream& out) { g.writeDropMatView(out, matView); }},
        {"rename materialized view",
         [&](DdlGenerator& g, std::wostream& out) {
             g.renameMatView(out, scott, Identifier(L"EMP_MV"), Identifier(L"MV2"));
         }},
        {"rename trigger",
         [&](DdlGenerator& g, std::wostream& out) {
             g.writeRenameTrigger(out, scott, Identifier(L"EMP_BI"), Identifier(L"EMP_BI2"));
         }},
        {"rename constraint",
         [&](DdlGenerator& g, std::wostream& out) {
             g.writeRenameConstraint(out, scott, Identifier(L"EMP"), Identifier(L"EMP_UK"), Identifier(L"EMP_UK2"));
         }},
        {"modify constraint state",
         [&](DdlGenerator& g, std::wostream& out) {
             g.writeModifyConstraintState(out, scott, Identifier(L"EMP"), Identifier(L"EMP_CK"), 0x5, 0x1);
         }},
        {"modify primary key state",
         [&](DdlGenerator& g, std::wostream& out) {
             g.writeModifyPrimaryKeyState(out, scott, Identifier(L"EMP"), 0x5, 0x1);
         }},
        {"modify unique state",
         [&](DdlGenerator& g, std::wostream& out) {
             g.writeModifyUniqueState(out, scott, Identifier(L"EMP"), columns, 0x5, 0x4);
         }},
        {"add not null", [&](DdlGenerator& g, std::wostream& out) { g.writeAddNotNull(out, notNull, 2); }},
        {"drop not null", [&](DdlGenerator& g, std::wostream& out) { g.writeDropNotNull(out, notNull, true); }},
        {"add check", [&](DdlGenerator& g, std::wostream& out) { g.writeAddCheckConstraint(out, check, 1); }},
        {"add key constraint",
         [&](DdlGenerator& g, std::wostream& out) { g.writeAddKeyConstraint(out, unique, 0, 2, 0, 2, true); }},
        {"drop key constraint",
         [&](DdlGenerator& g, std::wostream& out) { g.writeDropKeyConstraint(out, unique, false, true, true); }},
        {"enable key constraint",
         [&](DdlGenerator& g, std::wostream& out) { g.writeEnableKeyConstraint(out, key, 0, false, false, 2); }},
        {"enable constraint using index",
         [&](DdlGenerator& g, std::wostream& out) {
             g.writeEnableConstraintUsingIndex(out, scott, Identifier(L"EMP"), Identifier(L"EMP_UK"), scott,
                                               Identifier(L"EMP_NAME_IX"), false);
         }},
        {"enable primary key using index",
         [&](DdlGenerator& g, std::wostream& out) {
             g.writeEnablePrimaryKeyUsingIndex(out, scott, Identifier(L"EMP"), scott, Identifier(L"EMP_PK_IX"), true);
         }},
        {"enable unique using index",
         [&](DdlGenerator& g, std::wostream& out) {
             g.writeEnableUniqueUsingIndex(out, scott, Identifier(L"EMP"), columns, Identifier(L"HR"),
                                           Identifier(L"EMP_IX"), false);
         }},
        {"enable key using index",
         [&](DdlGenerator& g, std::wostream& out) {
             g.writeEnableKeyUsingIndex(out, unique, scott, Identifier(L"EMP_NAME_IX"), true, true);
         }},
        {"disable key constraint",
         [&](DdlGenerator& g, std::wostream& out) { g.writeDisableKeyConstraint(out, key, false, true, true); }},
        {"drop unique key",
         [&](DdlGenerator& g, std::wostream& out) { g.writeDropUniqueKey(out, unique, true, false, true); }},
        {"add foreign key constraint",
         [&](DdlGenerator& g, std::wostream& out) { g.writeAddForeignKeyConstraint(out, foreign, 1); }},
        {"revoke statement",
         [&](DdlGenerator& g, std::wostream& out) {
             g.writeRevokeStatement(out, L"DELETE", scott, Identifier(L"EMP"), Identifier(L"HR"));
         }},
        {"rename statement",
         [&](DdlGenerator& g, std::wostream& out) {
             g.writeRenameStatement(out, Identifier(L"EMP"), Identifier(L"EMP2"));
         }},
        {"index questions",
         [&](DdlGenerator& g, std::wostream& out) {
             // These calls return answers and write nothing themselves. Printing the answers into
             // the stream lets the loop compare them like any other text and keeps the result from
             // being empty.
             out << g.isIndexCreatedByConstraint(index) << g.isIndexOfEnabledKey(index)
                 << g.isConstraintIndexImplicit(key) << g.usesNonUniqueIndex(unique);
         }},
        {"drop view", [&](DdlGenerator& g, std::wostream& out) { g.writeDropView(out, view); }},
        {"compile view", [&](DdlGenerator& g, std::wostream& out) { g.writeCompileView(out, view); }},
        {"trigger spec", [&](DdlGenerator& g, std::wostream& out) { g.writeTriggerSpec(out, trigger, true); }},
        {"drop trigger", [&](DdlGenerator& g, std::wostream& out) { g.writeDropTrigger(out, trigger); }},
        {"compile trigger", [&](DdlGenerator& g, std::wostream& out) { g.writeCompileTrigger(out, trigger); }},
        {"disable trigger",
         [&](DdlGenerator& g, std::wostream& out) { g.writeEnableTrigger(out, trigger, false); }},
        {"drop program unit",
         [&](DdlGenerator& g, std::wostream& out) { g.writeDropProgramUnit(out, *procedure); }},
        {"compile program unit",
         [&](DdlGenerator& g, std::wostream& out) { g.writeCompileProgramUnit(out, *procedure); }},
        {"add column",
         [&](DdlGenerator& g, std::wostream& out) { g.writeAddColumn(out, emp, Identifier(L"NAME"), true, 1); }},
        {"drop column",
         [&](DdlGenerator& g, std::wostream& out) {
             g.writeDropColumn(out, Identifier(L"SCOTT"), Identifier(L"EMP"), Identifier(L"NAME"), 0, false);
         }},
        {"rename column",
         [&](DdlGenerator& g, std::wostream& out) {
             g.writeRenameColumn(out, Identifier(L"SCOTT"), Identifier(L"EMP"), Identifier(L"NAME"),
                                 Identifier(L"ENAME"));
         }},
        {"drop column default",
         [&](DdlGenerator& g, std::wostream& out) {
             g.writeDropColumnDefault(out, Identifier(L"SCOTT"), Identifier(L"EMP"), Identifier(L"NAME"));
         }},
        {"set column default",
         [&](DdlGenerator& g, std::wostream& out) {
             g.writeSetColumnDefault(out, Identifier(L"SCOTT"), Identifier(L"EMP"), Identifier(L"NAME"), L"'x'");
         }},
        {"rename table",
         [&](DdlGenerator& g, std::wostream& out) {
             g.renameTable(out, Identifier(L"SCOTT"), Identifier(L"EMP"), Identifier(L"EMP2"));
         }},
        {"rename object",
         [&](DdlGenerator& g, std::wostream& out) {
             g.renameObject(out, objtype::kView, Identifier(L"SCOTT"), Identifier(L"EMP_V"), Identifier(L"V2"));
         }},
        {"statement and block end",
         [&](DdlGenerator& g, std::wostream& out) {
             // Puts some text in front of the two endings, so that there is something for them to
             // end.
             out << L"x";
             g.writeStatementEnd(out);
             g.writeBlockEnd(out);
         }},
        {"size", [&](DdlGenerator& g, std::wostream& out) { g.writeSize(out, dbi::Number(L"2097152", L'.'), 0, 1); }},
        {"data type",
         [&](DdlGenerator& g, std::wostream& out) { out << g.writeDataType(out, emp.getColumn(1)->getDataType()); }},
        {"keyword", [&](DdlGenerator& g, std::wostream& out) { out << g.writeKeyword(out, L"select "); }},
        {"keyword text",
         [&](DdlGenerator& g, std::wostream& out) { out << g.writeKeyword(out, std::wstring(L"from")); }},
        {"identifier", [&](DdlGenerator& g, std::wostream& out) { out << g.writeIdentifier(out, Identifier(L"a")); }},
        {"qualified name",
         [&](DdlGenerator& g, std::wostream& out) {
             // The call writes the name first, and its return value is then printed behind it.
             // Both what was written and what was returned are compared this way, as in the
             // neighbouring entries for data type, keyword and identifier.
             out << g.writeQualifiedName(out, Identifier(L"HR"), Identifier(L"DEPT"));
         }},
        {"column name list",
         [&](DdlGenerator& g, std::wostream& out) { g.writeColumnNameList(out, columns, 4, 1, 0); }},
    };

    const std::unique_ptr<DdlGenerator> release = oracle(L"9.2.0");
    // Must come before the next two objects are made, since the wrapper and the reference each
    // copy the generator with its current schema. Set later, it would reach neither of them.
    release->setCurrentSchema(Identifier(L"SCOTT"));
    DdlGen_Export wrapper(*release);
    const std::unique_ptr<DdlGenerator> reference = configuredLikeTheWrapper(*release);
    for (const auto& [name, write] : writers) {
        SCOPED_TRACE(name);
        std::wostringstream expected;
        // The reference writes first into a stream of its own, and then the same lambda runs on
        // the wrapper, so both sides receive identical arguments.
        write(*reference, expected);
        std::wostringstream actual;
        write(wrapper, actual);
        // Two empty texts would be equal as well. This check keeps an entry from passing when
        // neither side wrote anything.
        EXPECT_FALSE(expected.str().empty());
        EXPECT_EQ(actual.str(), expected.str());
    }

    // One literal result beside the comparisons, in case the reference and the wrapper were both
    // set up wrongly in the same way. SCOTT is current, so EMP has no owner; the name is quoted,
    // the keywords are upper-case and the statement ends with a line break and no semicolon.
    std::wostringstream drop;
    wrapper.writeDropTable(drop, emp, false);
    EXPECT_EQ(drop.str(), L"DROP TABLE \"EMP\"\n");
}

// Checks settings in two ways: through the getter where one is called here, and otherwise through
// the text written afterwards, which must match that of a plain generator given the same settings.
TEST(ExportForwarding, settingsAndGettersReachTheWrappedGenerator)
{
    const std::unique_ptr<DdlGenerator> release = oracle(L"9.2.0");
    DdlGen_Export wrapper(*release);
    // These are the values the wrapper chooses in its constructor. The release generator still has
    // its own terminator, which shows that the wrapper configured a copy.
    EXPECT_EQ(wrapper.getOptions().identifierStyle, DdlOptions::kIdentifierQuoted);
    EXPECT_EQ(wrapper.getOptions().keywordStyle, DdlOptions::kKeywordUpper);
    EXPECT_EQ(wrapper.getStatementTerminator(), L"\n");
    EXPECT_EQ(wrapper.getSchemaPrefixMode(), orvo::schema::SchemaPrefixMode::OtherSchemas);
    EXPECT_EQ(release->getStatementTerminator(), L";\n\n") << "the given generator is left as it was";

    // The return value tells whether the schema changed: the first call answers true, and
    // repeating it with the same name answers false.
    EXPECT_TRUE(wrapper.setCurrentSchema(Identifier(L"HR")));
    EXPECT_FALSE(wrapper.setCurrentSchema(Identifier(L"HR")));
    EXPECT_EQ(wrapper.getCurrentSchema(), Identifier(L"HR"));
    // The getter returns the very pointer that was set, so the map is not copied and must stay
    // alive while the wrapper or the reference writes. An empty map is enough here.
    const IdentMap map;
    wrapper.setIdentMap(&map);
    EXPECT_EQ(wrapper.getIdentMap(), &map);
    wrapper.setLengthSemantics(2);
    EXPECT_EQ(wrapper.getLengthSemantics(), 2);
    wrapper.setSchemaPrefixMode(orvo::schema::SchemaPrefixMode::TemplateAlways);
    wrapper.setSchemaPrefixTemplate(L"&%OWNER%_X");
    EXPECT_EQ(wrapper.getSchemaPrefixMode(), orvo::schema::SchemaPrefixMode::TemplateAlways);

    // These values differ from the ones the wrapper sets for itself, so a setter that failed to
    // reach the wrapped generator would leave a difference in the texts compared below.
    wrapper.setPrettyPrint(true);
    wrapper.setIndentWidth(2);
    wrapper.setBlockTerminator(L"/\n");
    wrapper.setStatementTerminator(L";\n");
    // Starts from the untouched release generator, so each setting made on the wrapper has to be
    // repeated here. A setting added above but not here would make the texts differ without any
    // error in the wrapper.
    const std::unique_ptr<DdlGenerator> reference(release->clone());
    reference->setOptions(wrapper.getOptions());
    reference->setCurrentSchema(Identifier(L"HR"));
    reference->setIdentMap(&map);
    reference->setLengthSemantics(2);
    reference->setSchemaPrefixMode(orvo::schema::SchemaPrefixMode::TemplateAlways);
    reference->setSchemaPrefixTemplate(L"&%OWNER%_X");
    reference->setPrettyPrint(true);
    reference->setIndentWidth(2);
    reference->setBlockTerminator(L"/\n");
    reference->setStatementTerminator(L";\n");
    testsupport::ModelBuilder model;
    Table& emp = model.table(Identifier(L"SCOTT"), Identifier(L"EMP"), {L"ID", L"NAME"});
    auto procedure = unit(objtype::kProcedure, L"P", L"procedure p is begin null; end;");
    std::wostringstream expected;
    // The three calls are chosen to use the settings above between them. The last one brings in
    // the block terminator, which the statements before it need not contain.
    reference->writeCreateTable(expected, emp, 0, 2, nullptr, 0);
    reference->writeCompileProgramUnit(expected, *procedure);
    reference->writeBlockEnd(expected);
    std::wostringstream actual;
    wrapper.writeCreateTable(actual, emp, 0, 2, nullptr, 0);
    wrapper.writeCompileProgramUnit(actual, *procedure);
    wrapper.writeBlockEnd(actual);
    EXPECT_EQ(actual.str(), expected.str());

    std::wostringstream log;
    wrapper.setLogStream(&log);
    // The query contains a line with a single slash, which in SQL*Plus runs the statement before
    // it. The generator must mention such an object in its log, and finding the name there shows
    // that the log stream reached the wrapped generator.
    MatView& unsafe = model.matView(Identifier(L"SCOTT"), Identifier(L"BAD_MV"), L"select 1\n/\nfrom dual", {L"X"});
    std::wostringstream script;
    wrapper.writeCreateMatView(script, unsafe);
    // The log is declared after the wrapper and therefore destroyed before it, so the pointer is
    // taken back before it can dangle.
    wrapper.setLogStream(nullptr);
    EXPECT_NE(log.str().find(L"BAD_MV"), std::wstring::npos) << log.str();
    // The note is kept by object and number together: 7 is found again for this table, while 8 for
    // the same table is not.
    wrapper.noteCreateWritten(&emp, 7);
    EXPECT_TRUE(wrapper.wasCreateWritten(&emp, 7));
    EXPECT_FALSE(wrapper.wasCreateWritten(&emp, 8));
}

// Asks each capability of the wrapper and of the generator it wraps and expects the same answer.
// The text writers do not cover these functions, since they produce no output.
TEST(ExportForwarding, capabilitiesAnswerAsTheWrappedRelease)
{
    // Pointers to virtual member functions still call the override of the object they are used on,
    // so the loop runs the wrapper's own version on one side and the release's on the other. A new
    // capability has to be added by hand, as nothing checks that the table is complete.
    const std::vector<std::pair<const char*, bool (DdlGenerator::*)() const>> capabilities = {
        {"canAddColumn", &DdlGenerator::canAddColumn},
        {"canAddColumns", &DdlGenerator::canAddColumns},
        {"canAddColumnWithDefault", &DdlGenerator::canAddColumnWithDefault},
        {"canAddNotNullColumn", &DdlGenerator::canAddNotNullColumn},
        {"canSetNotNullState", &DdlGenerator::canSetNotNullState},
        {"canDropColumn", &DdlGenerator::canDropColumn},
        {"canDropColumns", &DdlGenerator::canDropColumns},
        {"canDropColumnCascade", &DdlGenerator::canDropColumnCascade},
        {"canSetColumnUnused", &DdlGenerator::canSetColumnUnused},
        {"canRenameColumn", &DdlGenerator::canRenameColumn},
        {"canRenameClusteredColumn", &DdlGenerator::canRenameClusteredColumn},
        {"canReorderColumns", &DdlGenerator::canReorderColumns},
        {"canAlterColumnType", &DdlGenerator::canAlterColumnType},
        {"canAddColumnDefault", &DdlGenerator::canAddColumnDefault},
        {"canAlterColumnDefault", &DdlGenerator::canAlterColumnDefault},
        {"canDropColumnDefault", &DdlGenerator::canDropColumnDefault},
        {"canAddClusteredColumnDefault", &DdlGenerator::canAddClusteredColumnDefault},
        {"canAlterClusteredColumnDefault", &DdlGenerator::canAlterClusteredColumnDefault},
        {"canDropClusteredColumnDefault", &DdlGenerator::canDropClusteredColumnDefault},
        {"isReservedCapability31", &DdlGenerator::isReservedCapability31},
        {"canRenameDatabaseLink", &DdlGenerator::canRenameDatabaseLink},
        {"isReservedCapability33", &DdlGenerator::isReservedCapability33},
        {"canRenameLibrary", &DdlGenerator::canRenameLibrary},
        {"canRenameSynonym", &DdlGenerator::canRenameSynonym},
        {"canRenameSequence", &DdlGenerator::canRenameSequence},
        {"canRenameCluster", &DdlGenerator::canRenameCluster},
        {"canRenameTable", &DdlGenerator::canRenameTable},
        {"canRenameView", &DdlGenerator::canRenameView},
        {"canRenameMatView", &DdlGenerator::canRenameMatView},
        {"canRenameIndex", &DdlGenerator::canRenameIndex},
        {"canRenameConstraint", &DdlGenerator::canRenameConstraint},
        {"canRenameTrigger", &DdlGenerator::canRenameTrigger},
        {"canRenameProgramUnit", &DdlGenerator::canRenameProgramUnit},
        {"canRenameUdt", &DdlGenerator::canRenameUdt},
        {"canAddNotNullConstraint", &DdlGenerator::canAddNotNullConstraint},
        {"canDropNotNullConstraint", &DdlGenerator::canDropNotNullConstraint},
        {"canDropNotNullByIdentity", &DdlGenerator::canDropNotNullByIdentity},
        {"canDropCheckConstraint", &DdlGenerator::canDropCheckConstraint},
        {"canDropPrimaryKey", &DdlGenerator::canDropPrimaryKey},
        {"canDropPrimaryKeyByIdentity", &DdlGenerator::canDropPrimaryKeyByIdentity},
        {"canDropUniqueKey", &DdlGenerator::canDropUniqueKey},
        {"canDropUniqueKeyByIdentity", &DdlGenerator::canDropUniqueKeyByIdentity},
        {"canDropForeignKey", &DdlGenerator::canDropForeignKey},
        {"canAlterNotNullState", &DdlGenerator::canAlterNotNullState},
        {"canAlterNotNullByIdentity", &DdlGenerator::canAlterNotNullByIdentity},
        {"canAlterCheckState", &DdlGenerator::canAlterCheckState},
        {"canAlterPrimaryKeyState", &DdlGenerator::canAlterPrimaryKeyState},
        {"canAlterPrimaryKeyByIdentity", &DdlGenerator::canAlterPrimaryKeyByIdentity},
        {"canAlterUniqueKeyState", &DdlGenerator::canAlterUniqueKeyState},
        {"canAlterUniqueKeyByIdentity", &DdlGenerator::canAlterUniqueKeyByIdentity},
        {"canAlterForeignKeyState", &DdlGenerator::canAlterForeignKeyState},
        {"canAlterUpdateRule", &DdlGenerator::canAlterUpdateRule},
        {"canAlterDeleteRule", &DdlGenerator::canAlterDeleteRule},
        {"canAlterMatchType", &DdlGenerator::canAlterMatchType},
        {"canAlterNotNullDeferrability", &DdlGenerator::canAlterNotNullDeferrability},
        {"canAlterCheckDeferrability", &DdlGenerator::canAlterCheckDeferrability},
        {"canAlterPrimaryKeyDeferrability", &DdlGenerator::canAlterPrimaryKeyDeferrability},
        {"canAlterUniqueKeyDeferrability", &DdlGenerator::canAlterUniqueKeyDeferrability},
        {"canAlterForeignKeyDeferrability", &DdlGenerator::canAlterForeignKeyDeferrability},
        {"canAlterNotNullInitialState", &DdlGenerator::canAlterNotNullInitialState},
        {"canAlterCheckInitialState", &DdlGenerator::canAlterCheckInitialState},
        {"canAlterPrimaryKeyInitialState", &DdlGenerator::canAlterPrimaryKeyInitialState},
        {"canAlterUniqueKeyInitialState", &DdlGenerator::canAlterUniqueKeyInitialState},
        {"canAlterForeignKeyInitialState", &DdlGenerator::canAlterForeignKeyInitialState},
        {"canRebuildIndex", &DdlGenerator::canRebuildIndex},
        {"canDisableUniqueKeyCascade", &DdlGenerator::canDisableUniqueKeyCascade},
        {"canDropUniqueKeyCascade", &DdlGenerator::canDropUniqueKeyCascade},
        {"canDropTableCascade", &DdlGenerator::canDropTableCascade},
        {"canDropClusterIncludingTables", &DdlGenerator::canDropClusterIncludingTables},
        {"canDropClusterCascade", &DdlGenerator::canDropClusterCascade},
        {"canModifyUdt", &DdlGenerator::canModifyUdt},
        {"canKeepSupportingIndex", &DdlGenerator::canKeepSupportingIndex},
        {"canNameSupportingIndex", &DdlGenerator::canNameSupportingIndex},
        {"canQualifySupportingIndex", &DdlGenerator::canQualifySupportingIndex},
        {"canDirectLoadInsert", &DdlGenerator::canDirectLoadInsert},
        {"canDropUniqueKeyWithForeignIndex", &DdlGenerator::canDropUniqueKeyWithForeignIndex},
        {"canDropKeyWithoutDisable", &DdlGenerator::canDropKeyWithoutDisable},
    };
    // If the wrapper failed to forward a question, it would answer from what it inherits, and this
    // would show only for a release that answers differently. Asking several releases makes such a
    // chance agreement less likely.
    for (const wchar_t* version : {L"7.3.4", L"8.1.7", L"9.2.0", L"11.2.0"}) {
        const std::unique_ptr<DdlGenerator> release = oracle(version);
        const DdlGen_Export wrapper(*release);
        for (const auto& [name, query] : capabilities) {
            SCOPED_TRACE(name);
            EXPECT_EQ((wrapper.*query)(), ((*release).*query)());
        }
        EXPECT_EQ(wrapper.getServerName(), release->getServerName());
        EXPECT_EQ(wrapper.getMaxIdentifierLength(), release->getMaxIdentifierLength());
    }
}

// Covers what a clone must carry over, namely schema, clock and the wrapped generator, and what it
// must not share, namely later changes on either side.
TEST_F(ExportDdlTest, cloneKeepsWritingAfterTheOriginalIsGoneAndSettingsStayApart)
{
    const IdentMap map;
    std::unique_ptr<DdlGenerator> copy(generator_->clone());
    // The copy must itself be an export generator. A clone of only the wrapped generator would
    // satisfy the return type but write ordinary script text into the dump.
    ASSERT_NE(dynamic_cast<DdlGen_Export*>(copy.get()), nullptr);
    // The map is set on the original after cloning and the schema is changed on the copy, so the
    // four checks cover both directions. The copy starts with SCOTT, which is why changing to HR
    // answers true.
    generator_->setIdentMap(&map);
    EXPECT_TRUE(copy->setCurrentSchema(Identifier(L"HR")));
    EXPECT_EQ(generator_->getCurrentSchema(), Identifier(L"SCOTT"));
    EXPECT_EQ(copy->getIdentMap(), nullptr);
    EXPECT_EQ(generator_->getIdentMap(), &map);
    // From here on the copy works alone. If it shared the wrapped generator with the original
    // without owning it, the calls below would reach a destroyed object.
    generator_.reset();

    copy->writeCreateProgramUnit(dump_, *unit(objtype::kProcedure, L"P", L"PROCEDURE p IS BEGIN NULL; END;"), false);
    std::wostringstream out;
    copy->writeDropTable(out, empTable(), false);
    // The copy's current schema is HR, so the SCOTT table now carries its owner, unlike in the
    // forwarding test where the same kind of statement reads DROP TABLE "EMP".
    EXPECT_EQ(out.str(), L"DROP TABLE \"SCOTT\".\"EMP\"\n");
    const std::string text = listing();
    // The time is that of fixedTime, so the clock was cloned too. The name in the compile line has
    // no owner although the copy's current schema is HR and the procedure belongs to SCOTT.
    EXPECT_NE(text.find("ALTER PROCEDURE \"P\" COMPILE TIMESTAMP '2009-12-07:09:05:03'"), std::string::npos) << text;
}

// The sign stands in front of a year that is still padded to four digits: year -44 becomes -0044.
// Padding to four characters with the sign included would give -044 instead.
TEST_F(ExportDdlTest, compileTimeOfANegativeYearKeepsItsSign)
{
    // Replaces the clock from SetUp for this test only. The minute is 0 and the second is 9, so
    // the time must come out as 23:00:09 with both fields padded.
    generator_->setClock(
        [] { return dbi::GregorianCalendar::getInstance().makeTimestamp(0, 0, -44, 3, 15, 23, 0, 9, 0); });
    generator_->writeCreateProgramUnit(dump_, *unit(objtype::kFunction, L"F", L"FUNCTION f RETURN NUMBER;"), false);
    const std::string text = listing();
    EXPECT_NE(text.find("ALTER FUNCTION \"F\" COMPILE TIMESTAMP '-0044-03-15:23:00:09'"), std::string::npos) << text;
}

} // namespace
} // namespace orvo::schema
