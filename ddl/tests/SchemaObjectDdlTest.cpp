// Directories, libraries, database links, synonyms, sequences, program units and grants.
#include "GoldenCases.h"

#include "dbi/Number.h"
#include "ddl/DdlGenerator.h"
#include "ddl/DdlOptions.h"
#include "foundation/sql/QualifiedName.h"
#include "schema/DatabaseLink.h"
#include "schema/Directory.h"
#include "schema/Library.h"
#include "schema/Priv.h"
#include "schema/ProgramUnit.h"
#include "schema/Sequence.h"
#include "schema/Synonym.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <stdexcept>

namespace orvo::schema {
namespace {

using golden::DdlCase;
using sql::Identifier;
using sql::QualifiedName;

// Checks the statements written for whole schema objects: links, synonyms, sequences, program
// units and grants. Small helpers build the model objects, and each golden test lists cases that
// pair a database kind and version with a lambda calling the generator's writers, then hands the
// list to golden::expectCaseTable. The lambdas borrow the objects by reference, so the objects
// stay owned by the test body while the cases run. Three further tests create a generator
// themselves and compare output, log and exceptions directly, mainly for input that must be
// refused or altered.
template <class T> std::unique_ptr<T> named(std::unique_ptr<T> object, const wchar_t* owner, const wchar_t* name)
{
    object->setQualifiedName(QualifiedName(Identifier(owner), Identifier(name)));
    return object;
}

// Empty strings are passed on to the setters like other values, so a link without user, password
// or host is made by giving empty ones.
std::unique_ptr<DatabaseLink> link(const wchar_t* owner, const wchar_t* name, const wchar_t* user,
                                   const wchar_t* password, const wchar_t* host)
{
    auto made = named(DatabaseLink::create(), owner, name);
    made->setUserName(Identifier(user));
    made->setPassword(password);
    made->setHost(host);
    return made;
}

// The first pair names the synonym itself and the second pair the object it points to. The last
// argument is the database link of the target and is empty for a local object.
std::unique_ptr<Synonym> synonym(const wchar_t* owner, const wchar_t* name, const wchar_t* targetOwner,
                                 const wchar_t* target, const wchar_t* link)
{
    auto made = named(Synonym::create(), owner, name);
    made->setObjectName(QualifiedName(Identifier(targetOwner), Identifier(target)));
    made->setDatabaseLink(Identifier(link));
    return made;
}

// The kind has to be given to create(), and it is the only thing that tells a package from its
// body when both carry the same owner and name.
std::unique_ptr<ProgramUnit> ownedUnit(int objectType, const wchar_t* owner, const wchar_t* name)
{
    auto made = ProgramUnit::create(objectType);
    made->setQualifiedName(QualifiedName(Identifier(owner), Identifier(name)));
    return made;
}

// The objects are built once and reused by many cases, so a writer must leave its argument
// unchanged or later cases would see the change.
TEST(LinkAndSynonymDdl, matchesGoldenCases)
{
    auto dataDir = named(Directory::create(), L"SYS", L"DATA_DIR");
    dataDir->setPathName(L"/u01/data");
    auto extLib = named(Library::create(), L"HR", L"EXTLIB");
    extLib->setFileName(L"/lib/ext.so");
    auto agentLib = named(Library::create(), L"HR", L"AGENTLIB");
    // An apostrophe ends a quoted SQL literal unless it is doubled, so this path shows how the
    // file name is quoted.
    agentLib->setFileName(L"/lib/o'brien.so");
    agentLib->setAgentDatabaseLink(L"AGENT_LINK");

    // The dotted name is a single Identifier: WORLD belongs to the link's name and is not an
    // object inside a schema called REMOTE.
    auto remote = link(L"SCOTT", L"REMOTE.WORLD", L"HR", L"secret", L"remote_tns");
    // CURRENT_USER is a keyword in Oracle's connect clause, not an account name. The two links
    // differ only in whether a password is set beside it.
    auto currentUser = link(L"SCOTT", L"CU", L"CURRENT_USER", L"", L"");
    auto currentUserPassword = link(L"SCOTT", L"CU", L"CURRENT_USER", L"pw", L"");
    // A user without a password, together with separate authentication credentials, on a link
    // owned by PUBLIC.
    auto shared = link(L"PUBLIC", L"SHARED.LINK", L"HR", L"", L"tns");
    shared->setShared(true);
    shared->setAuthUserName(Identifier(L"AUTH"));
    shared->setAuthPassword(L"apw");
    auto bare = link(L"HR", L"BARE", L"", L"", L"");
    // A blank and a semicolon are allowed in an Oracle name only inside double quotes, and an
    // unquoted semicolon would end the statement.
    auto oddName = link(L"SCOTT", L"ODD LINK;X", L"", L"", L"");

    auto privateSyn = synonym(L"SCOTT", L"EMP_SYN", L"HR", L"EMP", L"");
    auto otherSyn = synonym(L"HR", L"S", L"SCOTT", L"EMP", L"");
    // The only synonym here that is owned by PUBLIC and whose target lies behind a link with an
    // ordinary name.
    auto publicSyn = synonym(L"PUBLIC", L"EMP", L"HR", L"EMP", L"REMOTE.WORLD");
    // The odd character sits in the link name, so quoting has to work for that part as well as for
    // the synonym and its target.
    auto oddLinkSyn = synonym(L"SCOTT", L"ODD", L"HR", L"EMP", L"A;B");

    // Touches each object kind of this test, and is run by the generators for SQL92 and MySQL to
    // cover what they do with Oracle objects.
    const auto allOfPart = [&](DdlGenerator& g, std::wostream& out) {
        g.writeCreateDirectory(out, *dataDir, true);
        g.writeDropDirectory(out, *dataDir);
        g.writeCreateLibrary(out, *extLib, true);
        g.writeDropLibrary(out, *extLib);
        g.writeCreateDatabaseLink(out, *remote, true);
        g.writeDropDatabaseLink(out, *remote);
        g.writeCreateSynonym(out, *publicSyn);
        g.writeDropSynonym(out, *publicSyn);
        g.renameSynonym(out, Identifier(L"HR"), Identifier(L"S"), Identifier(L"T"));
    };

    const std::vector<DdlCase> cases = {
        {"directory-8i", L"ORACLE", L"8.1.7", 0, 2,
         [&](DdlGenerator& g, std::wostream& out) {
             g.writeCreateDirectory(out, *dataDir, true);
             g.writeCreateDirectory(out, *dataDir, false);
             g.writeDropDirectory(out, *dataDir);
         }},
        {"library-8i", L"ORACLE", L"8.1.7", 0, 2,
         [&](DdlGenerator& g, std::wostream& out) {
             g.writeCreateLibrary(out, *extLib, true);
             g.writeCreateLibrary(out, *agentLib, false);
             g.writeDropLibrary(out, *extLib);
         }},
        {"directory-library-8.0-nothing", L"ORACLE", L"8.0.6", 0, 2,
         [&](DdlGenerator& g, std::wostream& out) {
             g.writeCreateDirectory(out, *dataDir, true);
             g.writeDropDirectory(out, *dataDir);
             g.writeCreateLibrary(out, *agentLib, true);
             g.writeDropLibrary(out, *agentLib);
         }},
        {"dblink-password-forms", L"ORACLE", L"7.3.4", 0, 2,
         [&](DdlGenerator& g, std::wostream& out) {
             // The same link is written with the last flag on and off, so the two statements
             // differ only by what that flag controls.
             g.writeCreateDatabaseLink(out, *remote, true);
             g.writeCreateDatabaseLink(out, *remote, false);
             // Passes the parts directly instead of a model object. The password holds an at sign,
             // a blank and a semicolon, which would break the clause if written without quotes.
             g.writeDatabaseLinkStatement(out, Identifier(L"SCOTT"), Identifier(L"REMOTE.WORLD"), false, L"HR",
                                          L"p@ss w;rd", L"", L"", L"", false);
         }},
        {"dblink-current-user", L"ORACLE", L"9.2.0", 0, 2,
         [&](DdlGenerator& g, std::wostream& out) {
             g.writeCreateDatabaseLink(out, *currentUser, false);
             g.writeCreateDatabaseLink(out, *currentUserPassword, false);
             // Of the three calls, only this one combines a set password with the flag turned on.
             g.writeCreateDatabaseLink(out, *currentUserPassword, true);
         }},
        {"dblink-current-user-upper", L"ORACLE", L"9.2.0", 1, 0,
         [&](DdlGenerator& g, std::wostream& out) { g.writeCreateDatabaseLink(out, *currentUser, false); }},
        {"dblink-shared-public", L"ORACLE", L"10.2.0", 0, 2,
         [&](DdlGenerator& g, std::wostream& out) {
             g.writeCreateDatabaseLink(out, *shared, false);
             g.writeCreateDatabaseLink(out, *shared, true);
             g.writeDropDatabaseLink(out, *shared);
         }},
        {"dblink-bare-and-odd-names", L"ORACLE", L"11.2.0", 0, 2,
         [&](DdlGenerator& g, std::wostream& out) {
             g.writeCreateDatabaseLink(out, *bare, true);
             g.writeDropDatabaseLink(out, *bare);
             g.writeCreateDatabaseLink(out, *oddName, true);
         }},
        {"dblink-one-line", L"ORACLE", L"9.2.0", 0, 2,
         [&](DdlGenerator& g, std::wostream& out) {
             // Must come before the write, as the layout is chosen from the generator's state at
             // that time.
             g.setPrettyPrint(false);
             g.writeCreateDatabaseLink(out, *remote, true);
         }},
        {"synonyms", L"ORACLE", L"7.3.4", 0, 2,
         [&](DdlGenerator& g, std::wostream& out) {
             g.writeCreateSynonym(out, *privateSyn);
             g.writeCreateSynonym(out, *otherSyn);
             g.writeDropSynonym(out, *otherSyn);
             g.writeCreateSynonym(out, *publicSyn);
             g.writeDropSynonym(out, *publicSyn);
             g.writeCreateSynonym(out, *oddLinkSyn);
             // The owner is SCOTT here. A rename is tied to the generator's current schema, and
             // the next test covers owners that do not match it.
             g.renameSynonym(out, Identifier(L"SCOTT"), Identifier(L"EMP_SYN"), Identifier(L"EMP_ALIAS"));
         }},
        {"synonyms-lower-case", L"ORACLE", L"9.2.0", 1, 1,
         [&](DdlGenerator& g, std::wostream& out) { g.writeCreateSynonym(out, *publicSyn); }},
        {"base-writes-none-of-these", L"SQL92", L"", 0, 2, allOfPart},
        {"mysql-writes-none-of-these", L"MySQL", L"", 0, 2, allOfPart},
    };
    golden::expectCaseTable("links_synonyms.txt", cases);
}

// A rename must throw when the owner is not the current schema. PUBLIC is no exception, and
// sequences follow the same rule as synonyms.
TEST(LinkAndSynonymDdl, renamesOnlyInTheCurrentSchema)
{
    auto generator = std::unique_ptr<DdlGenerator>(DdlGenerator::create(DdlOptions(0, 2), L"ORACLE", L"", nullptr));
    generator->setCurrentSchema(Identifier(L"SCOTT"));
    std::wostringstream out;
    // The catch block is needed to compare the message. FAIL() returns from the test instead of
    // throwing, so the catch cannot swallow it.
    try {
        generator->renameSynonym(out, sql::PUBLIC(), Identifier(L"S"), Identifier(L"T"));
        FAIL() << "renamed a public synonym";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "DdlGen_Base::renameSynonym(): owner does not match current schema!");
    }
    EXPECT_THROW(generator->renameSequence(out, Identifier(L"HR"), Identifier(L"S"), Identifier(L"T")),
                 std::logic_error);
    // The owner has to be checked before anything is written; otherwise a refused rename would
    // leave part of a statement in the stream.
    EXPECT_EQ(out.str(), L"");
}

// An Oracle quoted identifier cannot contain a double quote, so the password se"cret has no valid
// written form. The statement must still come out complete, and the warning may name the link but
// not the password.
TEST(LinkAndSynonymDdl, unquotablePasswordIsReplacedAndNeverLogged)
{
    auto generator = std::unique_ptr<DdlGenerator>(DdlGenerator::create(DdlOptions(0, 2), L"ORACLE", L"", nullptr));
    std::wostringstream log;
    // The generator gets the address of the stream, so log must exist while the statement is
    // written.
    generator->setLogStream(&log);
    std::wostringstream out;
    generator->writeDatabaseLinkStatement(out, Identifier(L"SCOTT"), Identifier(L"L"), false, L"HR", L"se\"cret", L"",
                                          L"", L"", false);
    // In SQL*Plus a word beginning with an ampersand is a substitution variable, so the script
    // asks for the value when it runs.
    EXPECT_EQ(out.str(), L"Create database link L\n  connect to HR identified by &Zfywy_Tmfy_Itzlgdpr;\n\n");
    EXPECT_EQ(log.str(), L"WARNING: A password of database link \"SCOTT\".\"L\" cannot be written as a quoted "
                         L"identifier; the placeholder is written instead.\n");
    // Looks for the part after the quote, so a password that was escaped or cut at the quote would
    // be found too. It also holds if the wording of the warning is changed.
    EXPECT_EQ(log.str().find(L"cret"), std::wstring::npos);
}

// A synonym or a grant holding a name with a control character is left out with a warning; a statement that
// names such an object on its own (a DROP) is still refused.
TEST(LinkAndSynonymDdl, leavesOutNamesWithControlCharacters)
{
    auto generator = std::unique_ptr<DdlGenerator>(DdlGenerator::create(DdlOptions(0, 2), L"ORACLE", L"", nullptr));
    // In SQL*Plus a slash alone on a line runs the buffered statement, so a line feed inside a
    // name could split the script at that point.
    auto bad = synonym(L"SCOTT", L"S\n/", L"HR", L"EMP", L"");
    // The synonym's own name is fine and its target's is not, so the warning has to identify the
    // synonym and quote the offending name separately.
    auto badTarget = synonym(L"SCOTT", L"S", L"HR", L"EMP\n#host id", L"");
    std::wostringstream out;
    generator->writeCreateSynonym(out, *bad);
    generator->writeCreateSynonym(out, *badTarget);
    // Uses a carriage return in the grantee, so the check is shown to cover more than line feeds
    // and more than object names.
    generator->writeGrantStatement(out, L"SELECT", Identifier(L"HR"), Identifier(L"EMP"), Identifier(L"A\rB"), false,
                                   nullptr);
    // The control characters appear as code points such as <U+000A>, which keeps each warning on
    // one line and inside its SQL comment.
    EXPECT_EQ(out.str(),
              L"/* WARNING: Synonym \"SCOTT\".\"S<U+000A>/\" left out: a name holds a control character. */\n"
              L"/* WARNING: Synonym \"SCOTT\".\"S\" left out: the name \"EMP<U+000A>#host id\" holds a control "
              L"character. */\n"
              L"/* WARNING: Grant of SELECT on \"HR\".\"EMP\" to \"A<U+000D>B\" left out: a name holds a control "
              L"character. */\n");
    // One for each of the three calls above: the count goes up per statement left out, not per
    // name.
    EXPECT_EQ(generator->getLeftOutCount(), 3u);
    // A drop throws instead of leaving a comment, and its message shows the name in the same
    // escaped form.
    try {
        generator->writeDropSynonym(out, *bad);
        FAIL() << "wrote a name with a line feed";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "DdlGen_Oracle::writeDropSynonym(): refused the name \"S<U+000A>/\", which "
                                   "holds a control character.");
    }
}

// The four sequences cover an ascending, a descending, a zero and a fractional increment.
// Attributes that are not set on one of them show how the writers treat missing values.
TEST(SequenceDdl, matchesGoldenCases)
{
    auto up = named(Sequence::create(), L"SCOTT", L"SEQ1");
    up->setIncrement(dbi::Number(std::int32_t{1}));
    up->setCacheSize(20);
    up->setStartWith(dbi::Number(std::int32_t{1}));
    // 41 is 1 + 2 * 20, two caches past the start value. As start and last number differ, the
    // output reveals which of them a writer used.
    up->setLastNumber(dbi::Number(std::int32_t{41}));
    // Minimum, maximum and cache size stay unset, while cycle and order are turned on.
    auto down = named(Sequence::create(), L"HR", L"DOWN");
    down->setIncrement(dbi::Number(std::int32_t{-1}));
    down->setCycle(true);
    down->setOrder(true);
    down->setStartWith(dbi::Number(std::int32_t{-1}));
    auto zero = named(Sequence::create(), L"SCOTT", L"SEQ0");
    // Zero is set explicitly here and is not the same input as an increment that was never set.
    zero->setIncrement(dbi::Number(std::int32_t{0}));
    zero->setCacheSize(20);
    auto bounded = named(Sequence::create(), L"SCOTT", L"BOUNDED");
    bounded->setMinValue(dbi::Number(L"-5", L'.'));
    // Built from text because 26 digits do not fit a 64-bit integer, which holds 19 at most. The
    // second argument is the decimal separator.
    bounded->setMaxValue(dbi::Number(L"12345678901234567890123456", L'.'));
    // A fractional increment must keep its decimals; converting it to an integer would turn 2.5
    // into 2.
    bounded->setIncrement(dbi::Number(L"2.5", L'.'));
    bounded->setCacheSize(5);

    const std::vector<DdlCase> cases = {
        {"create-ascending", L"ORACLE", L"9.2.0", 0, 2,
         [&](DdlGenerator& g, std::wostream& out) { g.writeCreateSequence(out, *up, L"100"); }},
        {"create-descending-from-model", L"ORACLE", L"9.2.0", 0, 2,
         [&](DdlGenerator& g, std::wostream& out) { g.writeCreateSequenceFromModel(out, *down, 1); }},
        {"create-start-variants", L"ORACLE", L"7.3.4", 0, 2,
         [&](DdlGenerator& g, std::wostream& out) {
             // The same sequence is written with 1 and then 0 as the last argument, so only that
             // argument can cause a difference. The third call gives a start value of its own.
             g.writeCreateSequenceFromModel(out, *up, 1);
             g.writeCreateSequenceFromModel(out, *up, 0);
             g.writeCreateSequenceStartingAt(out, *bounded, dbi::Number(std::int32_t{1000}));
         }},
        {"create-zero-increment-one-line", L"ORACLE", L"9.2.0", 0, 2,
         [&](DdlGenerator& g, std::wostream& out) {
             g.setPrettyPrint(false);
             g.writeCreateSequence(out, *zero, L"");
         }},
        {"alter", L"ORACLE", L"10.1.0", 0, 2,
         [&](DdlGenerator& g, std::wostream& out) {
             g.writeAlterSequence(out, *up, 0x20);
             // The bits add up to 0x5e, which leaves out exactly the 0x20 used alone in the call
             // above, so the two calls select different attributes of the same sequence.
             g.writeAlterSequence(out, *up, 0x02 | 0x04 | 0x40 | 0x10 | 0x08);
             g.writeAlterSequence(out, *down, 0x20 | 0x04);
         }},
        {"drop-and-rename", L"ORACLE", L"9.2.0", 0, 2,
         [&](DdlGenerator& g, std::wostream& out) {
             g.writeDropSequence(out, *up);
             // Needs only the two names and no Sequence object, unlike the drop before it.
             g.writeDropSequenceByName(out, Identifier(L"HR"), Identifier(L"DOWN"));
             g.renameSequence(out, Identifier(L"SCOTT"), Identifier(L"SEQ1"), Identifier(L"SEQ2"));
         }},
        {"sql92-upper-case", L"SQL92", L"", 1, 0,
         [&](DdlGenerator& g, std::wostream& out) {
             // A generator other than Oracle's receives the same model objects, which shows what
             // it writes for a sequence.
             g.writeCreateSequence(out, *up, L"1");
             g.writeDropSequence(out, *down);
         }},
    };
    golden::expectCaseTable("sequences.txt", cases);
}

// The units vary in kind, in whether a source is set and in how the source ends, since the create
// statement is made from the source text.
TEST(ProgramUnitDdl, matchesGoldenCases)
{
    auto function = ownedUnit(objtype::kFunction, L"SCOTT", L"F1");
    // This source ends without a line feed, the body's ends with a line feed and two blanks, and
    // the specification's with one line feed. The end of the statement must come out right for all
    // three.
    function->setSource(L"function f1 return number is begin return 1; end;", false);
    auto body = ownedUnit(objtype::kPackageBody, L"HR", L"PKG");
    body->setSource(L"package body pkg is\nend;\n  ", false);
    // Has the same owner and name as the body above, so compile and drop must tell them apart by
    // object type.
    auto spec = ownedUnit(objtype::kPackageDecl, L"HR", L"PKG");
    spec->setSource(L"package pkg is\nend;\n", false);
    // No source is ever set, so a create from this unit has no text to work from, while drop and
    // compile need only the name and the kind.
    auto noSource = ownedUnit(objtype::kProcedure, L"SCOTT", L"P1");
    auto typeBody = ownedUnit(objtype::kTypeBody, L"SCOTT", L"T1");
    auto typeSpec = ownedUnit(objtype::kTypeDecl, L"SCOTT", L"T1");
    auto unsafe = ownedUnit(objtype::kProcedure, L"SCOTT", L"P2");
    // The fourth line holds only a period. SQL*Plus takes that as the end of the block being
    // entered, so the rest of the procedure would be cut off.
    unsafe->setSource(L"procedure p2 is\nbegin\n  null;\n  .\nend;\n", false);

    const std::vector<DdlCase> cases = {
        {"create-from-source", L"ORACLE", L"9.2.0", 1, 0,
         [&](DdlGenerator& g, std::wostream& out) {
             g.writeCreateProgramUnit(out, *function, true);
             g.writeCreateProgramUnit(out, *body, false);
             g.writeCreateProgramUnit(out, *spec, true);
         }},
        {"without-source", L"ORACLE", L"9.2.0", 0, 2,
         [&](DdlGenerator& g, std::wostream& out) {
             g.writeCreateProgramUnit(out, *noSource, true);
             g.writeDropProgramUnit(out, *noSource);
             g.writeCompileProgramUnit(out, *noSource);
         }},
        {"compile-and-drop-kinds", L"ORACLE", L"9.2.0", 0, 0,
         [&](DdlGenerator& g, std::wostream& out) {
             // Bodies and specifications of packages and types are compiled in turn, so the
             // statements can be compared for the words that separate the two parts.
             g.writeCompileProgramUnit(out, *body);
             g.writeCompileProgramUnit(out, *spec);
             g.writeCompileProgramUnit(out, *typeBody);
             g.writeCompileProgramUnit(out, *typeSpec);
             g.writeCompileProgramUnit(out, *function);
             g.writeDropProgramUnit(out, *body);
             g.writeDropProgramUnit(out, *typeBody);
         }},
        {"unsafe-source", L"ORACLE", L"9.2.0", 0, 2,
         [&](DdlGenerator& g, std::wostream& out) { g.writeCreateProgramUnit(out, *unsafe, true); }},
    };
    golden::expectCaseTable("program_units.txt", cases);
}

// Varies the grantee (SCOTT, BLAKE, PUBLIC), the privilege, the column argument and the last flag.
// The later cases add a name map and the schema prefix settings.
TEST(GrantDdl, matchesGoldenCases)
{
    // The codes are looked up by privilege name, so the test does not depend on their numeric
    // values.
    const int select = Priv::getPrivTypeCode(L"SELECT");
    const int update = Priv::getPrivTypeCode(L"UPDATE");
    const int insert = Priv::getPrivTypeCode(L"INSERT");
    const QualifiedName emp(Identifier(L"HR"), Identifier(L"EMP"));
    const Priv toCurrent(emp, Identifier(L"HR"), Identifier(L"SCOTT"), select, false);
    const Priv toBlake(emp, Identifier(L"HR"), Identifier(L"BLAKE"), update, true);
    const Priv toPublic(emp, Identifier(L"HR"), sql::PUBLIC(), select, false);
    // The second argument, HR in the other three, is an empty identifier here.
    const Priv insertBlake(emp, Identifier(), Identifier(L"BLAKE"), insert, false);
    const Identifier sal(L"SAL");
    // An empty identifier passed by address is a different input from a null pointer, and both
    // occur in the grants below.
    const Identifier empty;
    // Only BLAKE is mapped, so SCOTT and PUBLIC serve as names that the map does not contain.
    const IdentMap map{{Identifier(L"BLAKE"), Identifier(L"BLAKE_T")}};

    const auto grantAll = [&](DdlGenerator& g, std::wostream& out) {
        g.writeGrant(out, toCurrent, nullptr);
        g.writeGrant(out, toBlake, &sal);
        g.writeGrant(out, toPublic, nullptr);
        g.writeGrant(out, insertBlake, &empty);
        // Takes no column argument, so this revoke covers toBlake as a whole although its grant
        // above was given SAL.
        g.writeRevoke(out, toBlake);
        g.writeRevoke(out, toPublic);
    };
    const std::vector<DdlCase> cases = {
        {"grant-and-revoke", L"ORACLE", L"9.2.0", 0, 2, grantAll},
        {"grant-and-revoke-upper-case", L"ORACLE", L"9.2.0", 1, 0, grantAll},
        {"grantee-mapped-every-prefix-mode", L"ORACLE", L"9.2.0", 0, 2,
         [&](DdlGenerator& g, std::wostream& out) {
             // The generator receives the address of the map, which therefore has to exist for as
             // long as this generator writes.
             g.setIdentMap(&map);
             // Runs through the five enum values by number. A mode added beyond 4 is not covered
             // until this bound is raised.
             for (int mode = 0; mode <= 4; ++mode) {
                 g.setSchemaPrefixMode(static_cast<orvo::schema::SchemaPrefixMode>(mode));
                 g.writeGrant(out, toCurrent, nullptr);
                 // Writes to the mapped grantee after the unmapped one, so each mode shows both
                 // side by side.
                 g.writeGrant(out, insertBlake, nullptr);
             }
         }},
        {"grantee-through-template", L"ORACLE", L"9.2.0", 0, 2,
         [&](DdlGenerator& g, std::wostream& out) {
             g.setIdentMap(&map);
             // In SQL*Plus a double ampersand keeps the value after the first prompt, and the
             // final period ends the variable's name. That period is therefore not the separator
             // between schema and object.
             g.setSchemaPrefixTemplate(L"&&%OWNER%_UID.");
             g.setSchemaPrefixMode(orvo::schema::SchemaPrefixMode::TemplateOtherSchemas);
             g.writeGrant(out, toCurrent, nullptr);
             g.writeGrant(out, insertBlake, nullptr);
             g.writeRevoke(out, toPublic);
         }},
        {"grant-mysql", L"MySQL", L"", 0, 2,
         [&](DdlGenerator& g, std::wostream& out) { g.writeGrant(out, toBlake, &sal); }},
    };
    golden::expectCaseTable("grants.txt", cases);
}

} // namespace
} // namespace orvo::schema
