// Every query text of the capture, in every variant, prepared on every server profile and catalog mode.
#include "CaptureTestSupport.h"

#include "oraemu/dictionary/ServerProfile.h"
#include "testsupport/DictionaryFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

namespace {

using namespace orvo;
using schema::CatalogMode;
using schema::DbCapture;

/// A login as the run would see it and the catalog mode it gives.
struct SweepMode {
    // Selects the rows a login takes part in: sweep returns an empty text for a login whose user
    // name differs.
    const char* login;
    bool sysTables; ///< UseBaseTables 2, else 0
    // Expected result, not an input: sweep checks that the capture arrives at this mode from the
    // login and the flag.
    CatalogMode mode;
};

// DbaViews is reached in two ways: by DICT with base tables switched off, and by CATALOG although
// they are switched on. Both rows matter because some variants also ask hasDictionaryAccess. The
// broken-text test multiplies by the number of rows here, so adding a row means changing its
// factor of 4.
const SweepMode kModes[] = {{"DICT", true, CatalogMode::SysTables},
                            {"DICT", false, CatalogMode::DbaViews},
                            {"CATALOG", true, CatalogMode::DbaViews},
                            {"PLAIN", true, CatalogMode::UserViews}};

/// One text of a builder; empty where the capture never runs it.
struct SweepVariant {
    // Appears in square brackets in each failure line, so it should be unique within its builder.
    std::string name;
    // Takes the capture by non-const reference because many variants set the type mask, privileges
    // or foreign key option before building. These settings cannot leak into another variant, as
    // sweep makes a new capture for each call.
    std::function<std::wstring(DbCapture& capture)> text;
};

// The name is a bare pointer that must outlive the list; the string literals used below do.
struct SweepBuilder {
    const char* name;
    std::vector<SweepVariant> variants;
};

// The text is an argument, so the caller's builder has already run by the time the mode is
// compared. In other modes the builder must therefore still be callable; only its result is
// dropped.
std::wstring onlyIn(const DbCapture& capture, CatalogMode mode, const std::wstring& text)
{
    return capture.getCatalogMode() == mode ? text : std::wstring();
}

/// The capture's query builders. Later steps add theirs here.
std::vector<SweepBuilder> builders()
{
    std::vector<SweepBuilder> list;
    list.push_back({"userNameQuery", {{"baseTables", [](DbCapture& c) {
                                           return onlyIn(c, CatalogMode::SysTables, c.userNameQuery());
                                       }}}});
    list.push_back({"roleQuery", {{"any", [](DbCapture& c) { return c.roleQuery(); }}}});
    list.push_back({"publicSynonymQuery", {{"any", [](DbCapture& c) { return c.publicSynonymQuery(); }}}});
    list.push_back({"objectQuery", {{"any", [](DbCapture& c) { return c.objectQuery(); }}}});
    // One variant for each probed view, named after its suffix, so that a failure line tells which
    // view could not be read.
    std::vector<SweepVariant> probes;
    for (const DbCapture::ViewFlag& view : DbCapture::catalogProbeViews()) {
        // The run probes only without dictionary access, and a plain login is expected to fail them.
        probes.push_back({capture::test::narrow(view.suffix), [suffix = std::wstring(view.suffix)](DbCapture& c) {
                              // The mode alone would not be enough, since DICT without base tables
                              // also gives DbaViews; the access test narrows this to the login for
                              // which the run really probes.
                              return !c.hasDictionaryAccess() && c.getCatalogMode() == CatalogMode::DbaViews
                                         ? L"SELECT NULL FROM " + c.getCatalogPrefixDba() + suffix
                                         : std::wstring();
                          }});
    }
    list.push_back({"probeCatalogViews", probes});

    // Returns a variant function that sets the mask, and SYSDBA if asked, before building. Mask
    // and flag are captured by value because they are parameters that end with this call.
    const auto withMask = [](std::uint32_t mask, bool sysdba) {
        return [mask, sysdba](DbCapture& c) {
            c.setObjectTypeMask(mask);
            // The setter receives a complete set of privileges, so the login's own are looked up
            // again and SYSDBA is added to them. Passing SYSDBA alone would lose the others. A
            // login without dictionary access takes those of PLAIN.
            if (sysdba)
                c.setSessionPrivileges(
                    capture::test::factsOf(c.getServerType(), c.hasDictionaryAccess() ? "DICT" : "PLAIN").privileges |
                    ora::OraSession::kSysdba);
            return c.queryObjectCounts();
        };
    };
    // 0x1fffff sets the lowest 21 bits. Clearing 0x7f80 removes bits 7 to 14 and leaves 0x1f807f,
    // so the kinds below and above that gap are still counted. A mask of 0 checks that the text
    // still parses when no kind is chosen.
    list.push_back({"queryObjectCounts",
                    {{"allKinds", withMask(0x1fffff, false)},
                     {"allKindsSysdba", withMask(0x1fffff, true)},
                     {"noTablesViewsOrUnits", withMask(0x1fffff & ~0x7f80U, false)},
                     {"emptyTypeList", withMask(0, false)},
                     {"linksOnly", withMask(0x4, false)}}});
    // The column builders return only a fragment of a select list, which cannot be prepared alone.
    // NULL AS x gives it a first column, so a fragment that is not empty has to begin with its own
    // comma. The view name starts with an underscore because it is joined directly to the catType
    // prefix.
    const auto inViews = [](DbCapture& c, const wchar_t* view, const std::wstring& columns) {
        return c.getCatalogMode() == CatalogMode::SysTables
                   ? std::wstring()
                   : L"SELECT NULL AS x" + columns + L" FROM " + c.catType() + view;
    };
    list.push_back(
        {"preparePhysAttsColumns",
         {{"tables", [inViews](DbCapture& c) { return inViews(c, L"_tables", c.getTablePhysAttsColumns()); }},
          {"indexes", [inViews](DbCapture& c) { return inViews(c, L"_indexes", c.getIndexPhysAttsColumns()); }}}});
    // Asks the capture whether this particular query reads base tables, instead of comparing the
    // catalog mode. The builder is called only if it does, unlike with onlyIn, where it runs
    // first.
    list.push_back({"buildNotNullQuery", {{"baseTables", [](DbCapture& c) {
                                               return c.useBaseTables(schema::CaptureQuery::Constraints)
                                                          ? c.buildNotNullQuery()
                                                          : std::wstring();
                                           }}}});
    // Takes non-const builders, which masked below cannot accept. The option is set explicitly in
    // both variants, so neither depends on the capture's default.
    const auto refFKs = [](std::wstring (DbCapture::*build)(), bool on) {
        return [build, on](DbCapture& c) {
            c.setIncludeRefFKs(on);
            return (c.*build)();
        };
    };
    for (const auto& [name, build] : std::vector<std::pair<const char*, std::wstring (DbCapture::*)()>>{
             {"buildCheckQuery", &DbCapture::buildCheckQuery},
             {"buildUniqueQuery", &DbCapture::buildUniqueQuery},
             {"buildForeignKeyQuery", &DbCapture::buildForeignKeyQuery},
             {"buildConsColumnsQuery", &DbCapture::buildConsColumnsQuery}})
        list.push_back({name, {{"withRefFKs", refFKs(build, true)}, {"withoutRefFKs", refFKs(build, false)}}});
    // Does for any const builder what withMask does for the object counts: mask first, then
    // privileges, then the text, since the builder can only see what was set before it runs.
    const auto masked = [](std::wstring (DbCapture::*build)() const, std::uint32_t mask, bool sysdba) {
        return [build, mask, sysdba](DbCapture& c) {
            c.setObjectTypeMask(mask);
            if (sysdba)
                c.setSessionPrivileges(
                    capture::test::factsOf(c.getServerType(), c.hasDictionaryAccess() ? "DICT" : "PLAIN").privileges |
                    ora::OraSession::kSysdba);
            return (c.*build)();
        };
    };
    // Directories and libraries run from Oracle 8.0 on.
    const auto from80 = [](std::function<std::wstring(DbCapture&)> text) {
        // The server type is tested before the wrapped function is called, so below type 5, which
        // is Oracle 8.0, neither the mask is set nor the builder run.
        return [text](DbCapture& c) { return c.getServerType() >= 5 ? text(c) : std::wstring(); };
    };
    list.push_back({"buildDirectoryQuery", {{"any", from80(masked(&DbCapture::buildDirectoryQuery, 0x1, false))}}});
    list.push_back({"buildLibraryQuery", {{"any", from80(masked(&DbCapture::buildLibraryQuery, 0x2, false))}}});
    // The link bits are tried singly and together: 0x4 for own links, 0x8 for public ones, and 0x4
    // | 0x8 = 0xc for both. The synonym variants follow the same pattern with 0x10, 0x20 and 0x30.
    list.push_back({"buildDatabaseLinkQuery",
                    {{"ownLinks", masked(&DbCapture::buildDatabaseLinkQuery, 0x4, false)},
                     {"publicLinks", masked(&DbCapture::buildDatabaseLinkQuery, 0x8, false)},
                     {"bothLinks", masked(&DbCapture::buildDatabaseLinkQuery, 0xc, false)},
                     {"bothLinksSysdba", masked(&DbCapture::buildDatabaseLinkQuery, 0xc, true)}}});
    list.push_back({"buildSynonymQuery",
                    {{"private", masked(&DbCapture::buildSynonymQuery, 0x10, false)},
                     {"public", masked(&DbCapture::buildSynonymQuery, 0x20, false)},
                     {"both", masked(&DbCapture::buildSynonymQuery, 0x30, false)}}});
    list.push_back({"buildViewQuery", {{"any", masked(&DbCapture::buildViewQuery, 0x100, false)}}});
    // 0x600 is 0x200 | 0x400, so proceduresOnly differs from allUnits by leaving out the 0x400
    // bit.
    list.push_back({"buildProgramUnitQuery",
                    {{"allUnits", masked(&DbCapture::buildProgramUnitQuery, 0x600, false)},
                     {"proceduresOnly", masked(&DbCapture::buildProgramUnitQuery, 0x200, false)}}});
    list.push_back({"buildSourceQuery", {{"any", [](DbCapture& c) {
                                              // Needed only for the call; the sweep prepares the
                                              // text and does not look at the bind mode
                                              // afterwards.
                                              int bindMode = 0;
                                              return c.buildSourceQuery(bindMode);
                                          }}}});
    list.push_back({"buildSequenceQuery", {{"any", masked(&DbCapture::buildSequenceQuery, 0x40, false)}}});
    list.push_back({"buildTablespaceQuery", {{"any", [](DbCapture& c) { return c.buildTablespaceQuery(); }}}});
    list.push_back({"buildClusterQuery", {{"any", [](DbCapture& c) { return c.buildClusterQuery(); }}}});
    list.push_back(
        {"buildClusterHashExprQuery", {{"any", [](DbCapture& c) { return c.buildClusterHashExprQuery(); }}}});
    const auto tables = [](bool objectTables, bool withoutCompression) {
        // Only the object table variant depends on the server: relational texts are built for
        // every profile, while type 4, for example, gets an empty text for object tables.
        return [objectTables, withoutCompression](DbCapture& c) {
            // Object tables are read from 8.0 on.
            return objectTables && c.getServerType() < 5 ? std::wstring()
                                                         : c.buildTableQuery(objectTables, withoutCompression);
        };
    };
    list.push_back({"buildTableQuery",
                    {{"relational", tables(false, false)},
                     {"relationalWithoutCompression", tables(false, true)},
                     {"objectTables", tables(true, false)}}});
    // Partitioning is read from 8.1 on, subpartition and LOB partition templates from 9.2 on.
    const auto fromServer = [](int serverType, std::wstring (DbCapture::*build)() const) {
        // Leaves the type mask as the set-up made it. The limits passed in are server types, not
        // versions: 6 stands for 8.1, 9 for 9.0 and 10 for 9.2.
        return [serverType, build](DbCapture& c) {
            return c.getServerType() >= serverType ? (c.*build)() : std::wstring();
        };
    };
    // The third value is the first server type for which the builder is called. The two template
    // queries start at 10, so a profile of type 9 gets the partition texts but an empty text for
    // the templates.
    for (const auto& [name, build, from] :
         std::vector<std::tuple<const char*, std::wstring (DbCapture::*)() const, int>>{
             {"buildTablePartitioningQuery", &DbCapture::buildTablePartitioningQuery, 6},
             {"buildPartitionKeyColumnQuery", &DbCapture::buildPartitionKeyColumnQuery, 6},
             {"buildSubpartitionKeyColumnQuery", &DbCapture::buildSubpartitionKeyColumnQuery, 6},
             {"buildSubpartTemplateQuery", &DbCapture::buildSubpartTemplateQuery, 10},
             {"buildTablePartitionQuery", &DbCapture::buildTablePartitionQuery, 6},
             {"buildTableSubpartitionQuery", &DbCapture::buildTableSubpartitionQuery, 6},
             {"buildIndexPartitioningQuery", &DbCapture::buildIndexPartitioningQuery, 6},
             {"buildIndexPartitionKeyColumnQuery", &DbCapture::buildIndexPartitionKeyColumnQuery, 6},
             {"buildIndexSubpartitionKeyColumnQuery", &DbCapture::buildIndexSubpartitionKeyColumnQuery, 6},
             {"buildIndexPartitionQuery", &DbCapture::buildIndexPartitionQuery, 6},
             {"buildIndexSubpartitionQuery", &DbCapture::buildIndexSubpartitionQuery, 6},
             {"buildLobPartitioningQuery", &DbCapture::buildLobPartitioningQuery, 6},
             {"buildLobPartitionQuery", &DbCapture::buildLobPartitionQuery, 6},
             {"buildLobPartitionTemplateQuery", &DbCapture::buildLobPartitionTemplateQuery, 10},
             {"buildLobSubpartitionQuery", &DbCapture::buildLobSubpartitionQuery, 6}})
        list.push_back({name, {{"any", fromServer(from, build)}}});
    list.push_back({"buildExternalTableQuery", {{"any", [](DbCapture& c) { return c.buildExternalTableQuery(); }}}});
    list.push_back(
        {"buildExternalLocationQuery", {{"any", [](DbCapture& c) { return c.buildExternalLocationQuery(); }}}});
    list.push_back({"buildXmlTableQuery", {{"any", [](DbCapture& c) { return c.buildXmlTableQuery(); }}}});
    // 0x80 selects tables and 0x100 views. The comment and column privilege variants below combine
    // them as 0x180.
    list.push_back({"buildColumnQuery",
                    {{"allKinds", masked(&DbCapture::buildColumnQuery, 0x1fffff, false)},
                     {"tablesOnly", masked(&DbCapture::buildColumnQuery, 0x80, false)},
                     {"viewsOnly", masked(&DbCapture::buildColumnQuery, 0x100, false)}}});
    list.push_back({"buildDuplicateNameQuery", {{"any", [](DbCapture& c) { return c.buildDuplicateNameQuery(); }}}});
    list.push_back({"buildClusterColumnQuery", {{"any", [](DbCapture& c) { return c.buildClusterColumnQuery(); }}}});
    for (const auto& [name, build] : std::vector<std::pair<const char*, std::wstring (DbCapture::*)() const>>{
             {"buildTableCommentQuery", &DbCapture::buildTableCommentQuery},
             {"buildColumnCommentQuery", &DbCapture::buildColumnCommentQuery}})
        list.push_back({name,
                        {{"tablesAndViews", masked(build, 0x180, false)},
                         {"tablesOnly", masked(build, 0x80, false)},
                         {"viewsOnly", masked(build, 0x100, false)}}});
    // LOB storage from 8.0 on; join conditions from 9.0 and expressions from 8.1 on, where the dictionary has them.
    list.push_back({"buildLobStorageQuery", {{"any", [](DbCapture& c) { return c.buildLobStorageQuery(); }}}});
    list.push_back({"buildIndexQuery", {{"any", [](DbCapture& c) { return c.buildIndexQuery(); }}}});
    list.push_back({"buildIndexColumnQuery", {{"any", [](DbCapture& c) { return c.buildIndexColumnQuery(); }}}});
    list.push_back({"buildJoinConditionQuery", {{"any", fromServer(9, &DbCapture::buildJoinConditionQuery)}}});
    list.push_back({"buildIndexExpressionQuery", {{"any", fromServer(6, &DbCapture::buildIndexExpressionQuery)}}});
    // Table and view triggers need two bits, the trigger bit 0x800 and that of the parent kind:
    // 0x800 | 0x80 = 0x880 for tables and 0x800 | 0x100 = 0x900 for views. Schema and database
    // triggers have single bits of their own.
    list.push_back({"buildTriggerQuery",
                    {{"allKinds", masked(&DbCapture::buildTriggerQuery, 0x1fffff, false)},
                     {"tableTriggers", masked(&DbCapture::buildTriggerQuery, 0x880, false)},
                     {"viewTriggers", masked(&DbCapture::buildTriggerQuery, 0x900, false)},
                     {"schemaTriggers", masked(&DbCapture::buildTriggerQuery, 0x1000, false)},
                     {"databaseTriggers", masked(&DbCapture::buildTriggerQuery, 0x2000, false)}}});
    list.push_back({"buildTriggerColumnQuery", {{"any", [](DbCapture& c) { return c.buildTriggerColumnQuery(); }}}});
    list.push_back({"buildMatViewQuery", {{"any", [](DbCapture& c) { return c.buildMatViewQuery(); }}}});
    list.push_back({"buildDependencyQuery",
                    {{"allKinds", masked(&DbCapture::buildDependencyQuery, 0x1fffff, false)},
                     {"noKinds", masked(&DbCapture::buildDependencyQuery, 0, false)}}});
    // With directories read into SYS first, the object grants of an uncaptured SYS's directories are added.
    const auto withSysDirectories = [](DbCapture& c) {
        // The order counts: mask, then directories, then the text, which depends on the
        // directories already read. Where the fetch is skipped, the text is built just as in the
        // allKinds variant.
        c.setObjectTypeMask(0x1fffff);
        if (c.getServerType() >= 5 && !c.isSysCaptured())
            c.fetchDirectories();
        return c.buildObjectPrivilegeQuery();
    };
    list.push_back({"buildObjectPrivilegeQuery",
                    {{"allKinds", masked(&DbCapture::buildObjectPrivilegeQuery, 0x1fffff, false)},
                     {"withSysDirectories", withSysDirectories}}});
    list.push_back({"buildColumnPrivilegeQuery",
                    {{"tablesAndViews", masked(&DbCapture::buildColumnPrivilegeQuery, 0x180, false)}}});
    return list;
}

class ParseAllSweepTest : public ::testing::Test {
protected:
    // This one session, on server type 15, is handed to every capture that sweep makes. The
    // profile and login under test come from setUpAsRun instead, so no session has to be opened
    // for each combination.
    void SetUp() override { session_ = capture::test::profileSession(15, testsupport::DictionaryFixture::logins()[0]); }
    void TearDown() override { session_.reset(); }

    /// The failures of every variant of a builder, each line naming builder, variant, mode, profile and the text
    /// at the error offset.
    std::vector<std::string> sweep(const SweepBuilder& builder)
    {
        std::vector<std::string> failures;
        for (const SweepMode& mode : kModes) {
            for (const SweepVariant& variant : builder.variants) {
                // The harness calls the lambda with a server type and a login, and prepares the
                // text it gets back. An empty text means there is nothing to prepare for that
                // pair.
                const auto found = capture::test::harness().prepareEverywhere(
                    [&](int serverType, const testsupport::Login& login) -> std::wstring {
                        if (login.user != mode.login)
                            return {};
                        DbCapture capture(nullptr, session_.get());
                        // The apostrophe in O'BRIEN is deliberate input: a builder that put the
                        // name into a string literal without doubling it would end the literal
                        // early and fail to parse.
                        capture::test::setUpAsRun(capture, serverType, login.user, mode.sysTables, {L"HR", L"O'BRIEN"});
                        // Checked before the text is built, because a wrong mode would make
                        // variants return empty texts and the sweep would pass without testing
                        // them.
                        EXPECT_EQ(capture.getCatalogMode(), mode.mode);
                        return variant.text(capture);
                    });
                // The mode is printed as its number, so both DbaViews rows of kModes give the same
                // prefix. The broken-text test relies on this wording.
                for (const testsupport::ParseFailure& failure : found)
                    failures.push_back(std::string(builder.name) + " [" + variant.name + "], catalog mode " +
                                       std::to_string(static_cast<int>(mode.mode)) + ": " +
                                       capture::test::narrow(failure.describe()));
            }
        }
        return failures;
    }

    std::unique_ptr<ora::OraSession> session_;
};

TEST_F(ParseAllSweepTest, everyQueryPreparesOnEveryProfileAndMode)
{
    // Each failure is added without stopping the test, so one run reports all broken texts.
    for (const SweepBuilder& builder : builders()) {
        for (const std::string& failure : sweep(builder))
            ADD_FAILURE() << failure;
    }
}

TEST_F(ParseAllSweepTest, aBrokenTextFailsNamingBuilderModeAndOffset)
{
    // Proves that the sweep can fail at all. It relies on the object query containing WHERE with a
    // space on both sides; otherwise nothing would be replaced and the count below would not
    // match.
    const SweepBuilder broken{
        "objectQuery",
        {{"misspelt", [](DbCapture& c) { return DbCapture::replaceFirst(c.objectQuery(), L" WHERE ", L" WHER "); }}}};
    const auto failures = sweep(broken);
    // One failure for each row of kModes on each profile, as there is a single variant and each
    // row matches one login. Twelve profiles, for instance, would give 48.
    ASSERT_EQ(failures.size(), 4 * oraemu::ServerProfile::all().size());
    for (const std::string& failure : failures) {
        // Searching backwards from position 0 can only match at the very start, so this tests the
        // prefix.
        EXPECT_EQ(failure.rfind("objectQuery [misspelt], catalog mode ", 0), 0U) << failure;
        EXPECT_NE(failure.find("server type "), std::string::npos) << failure;
        EXPECT_NE(failure.find("<*>"), std::string::npos) << failure;
    }
}

TEST_F(ParseAllSweepTest, probesFindTheViewsOfTheCatalogRoleOnly)
{
    // Unlike the sweep, this runs the probes, so it opens a session for each profile and user
    // instead of using session_.
    for (const oraemu::ServerProfile& profile : oraemu::ServerProfile::all()) {
        for (const char* user : {"CATALOG", "PLAIN"}) {
            // Both user names have to occur in the fixture's logins, since the pointer is
            // dereferenced right after the search.
            const testsupport::Login* login = nullptr;
            for (const testsupport::Login& entry : testsupport::DictionaryFixture::logins())
                login = entry.user == user ? &entry : login;
            auto session = capture::test::profileSession(profile.serverType(), *login);
            DbCapture capture(nullptr, session.get());
            // The result combines the flags of the views that could be read: 1024 + 512 + 32768 =
            // 34304 for CATALOG and 0 for PLAIN.
            EXPECT_EQ(DbCapture::probeCatalogViews(capture.getRunStatement(), DbCapture::catalogProbeViews(),
                                                   capture.getCatalogPrefixDba()),
                      user == std::string("CATALOG") ? 1024 + 512 + 32768 : 0)
                << user << " on " << profile.serverType();
            // A view that does not exist must give a plain false for both users, not an exception.
            EXPECT_FALSE(DbCapture::canSelectFrom(capture.getRunStatement(), L"sys.dba_no_such_view"));
        }
    }
}

} // namespace
