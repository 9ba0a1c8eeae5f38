/*
 * Builds a small emulated Oracle database, turns schema models into scripts, replays them there
 * and captures the schemas back to compare them with what was expected. RoundTripDatabase holds
 * the database's folder and the driver, and opens a fresh connection for each statement batch,
 * query or capture. The free functions produce the whole-schema script, the synchronisation script
 * and the loader's files, and roundTripDifferences() gives the verdict on two models. The users'
 * creation and the later logins both take their passwords from passwordOf(), so the two sides
 * agree as long as that rule is kept in one place.
 */
#include "testsupport/RoundTrip.h"

#include "capture/DbCapture.h"
#include "dbi/Connection.h"
#include "dbi/ResultSet.h"
#include "dbi/SQLException.h"
#include "dbi/Statement.h"
#include "dbi/Timestamp.h"
#include "dbi/auto_statement.h"
#include "dbi/oracle/OraSession.h"
#include "dbi/oracle/Oracle7Driver.h"
#include "ddl/DdlContentMask.h"
#include "ddl/DdlOptions.h"
#include "ddl/DdlScripter.h"
#include "delta/CompareOptionDesc.h"
#include "delta/CompareOptions.h"
#include "delta/DatabaseDelta.h"
#include "delta/SchemaObjectRenames.h"
#include "delta/SchemaObjectRenamesFile.h"
#include "foundation/transcode/LenientUtf8.h"
#include "foundation/util/Fnv1a.h"
#include "foundation/util/PathText.h"
#include "oraemu/PasswordHash.h"
#include "oraemu/dictionary/DictionaryBuilder.h"
#include "oraemu/dictionary/ServerProfile.h"
#include "schema/Database.h"
#include "schema/DatabaseLink.h"
#include "schema/MatView.h"
#include "schema/Schema.h"
#include "sync/DbBrenix.h"
#include "sync/SyncArchive.h"
#include "testsupport/DeltaFixture.h"
#include "testsupport/DictionaryFixture.h"
#include "testsupport/FixtureCache.h"
#include "testsupport/SqlPlusScriptChecker.h"

#include <cstdlib>
#include <cwctype>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace orvo::testsupport {

namespace {

// The parts are joined by OR, so a named flag that the hexadecimal base already holds changes
// nothing. wholeSchemaScript() hands this mask to the scripter; the synchronisation script does
// not use it.
constexpr schema::DdlContentMask kWholeSchema =
    0x007FEFFF | schema::DdlContentBitmapJoinIndexes | schema::DdlContentFunctionIndexes |
    schema::DdlContentClusterIndexes | schema::DdlContentDirectories | schema::DdlContentLibraries |
    schema::DdlContentEnableNotNulls | schema::DdlContentEnableChecks | schema::DdlContentEnableUniqueKeys |
    schema::DdlContentEnableForeignKeys | schema::DdlContentValidateAsDefined | schema::DdlContentOrReplace |
    schema::DdlContentComments | schema::DdlContentSwitchSchema | schema::DdlContentGrants |
    schema::DdlContentBlockAttributes | schema::DdlContentSegmentStorage | schema::DdlContentPlacement |
    schema::DdlContentPartitioning | schema::DdlContentLobStorage |
    // The dictionary keeps a sequence's last number, not the value it started with.
    schema::DdlContentStartWithLastNumber |
    // As the DDL generation wizard writes views: a view may come before a table of a schema written later.
    schema::DdlContentForceViews;

// Gives the database file its name, roundtrip.db. connect() and run() spell the same word as a
// wide literal for the connect identifier, so change all three together.
constexpr const char* kDatabase = "roundtrip";
constexpr const wchar_t* kSystemPassword = L"manager";

// Folds the letters A to Z alone, whatever the locale: "HR_1" becomes "hr_1", and an accented
// capital stays as it is.
std::wstring lower(const std::wstring& text)
{
    std::wstring out = text;
    for (wchar_t& ch : out) {
        if (ch >= L'A' && ch <= L'Z')
            ch = static_cast<wchar_t>(ch - L'A' + L'a');
    }
    return out;
}

// The test for SYSTEM is exact, so user names must come in upper case: "SYSTEM" gives "manager",
// "HR" gives "hr".
std::wstring passwordOf(const std::wstring& user)
{
    return user == L"SYSTEM" ? std::wstring(kSystemPassword) : lower(user);
}

std::string narrow(const std::wstring& text)
{
    return transcode::toUtf8Lenient(text);
}

/// The empty database of the profile: SYSTEM, the schemas' users, the grantees, roles and tablespaces.
void writeEmptyDatabase(const std::filesystem::path& folder, int serverType, const std::vector<std::wstring>& schemas,
                        const RoundTripSetup& setup)
{
    // The file name must be the one that file() returns, because the constructor puts the finished
    // file into the database's folder under that name.
    oraemu::DictionaryBuilder builder(folder / (std::string(kDatabase) + ".db"),
                                      oraemu::ServerProfile::forServerType(serverType));
    // Tablespaces are added before the users, who name them as their defaults.
    for (const char* name : {"SYSTEM", "USERS", "TEMP"})
        builder.addTablespace({name});
    for (const std::string& name : setup.tablespaces)
        builder.addTablespace({name});
    for (const std::string& name : setup.roles)
        builder.addRole(name);
    oraemu::DictionaryBuilder::User system;
    system.name = "SYSTEM";
    system.password = narrow(kSystemPassword);
    system.defaultTablespace = "SYSTEM";
    // run() turns the script's DBA login into SYSTEM, which therefore needs the rights on public
    // synonyms, public links and directories. SELECT ANY DICTIONARY lets capture() read the
    // dictionary as SYSTEM.
    system.privileges = {
        "CREATE SESSION",     "CREATE PUBLIC SYNONYM",       "DROP PUBLIC SYNONYM",       "CREATE ANY DIRECTORY",
        "DROP ANY DIRECTORY", "CREATE PUBLIC DATABASE LINK", "DROP PUBLIC DATABASE LINK", "SELECT ANY DICTIONARY"};
    builder.addUser(system);
    // SYS, there from the start, logs on too: the whole-schema script makes a database's triggers as SYS. Its
    // password is its name in lower case; a server that folds passwords keeps the hash of the upper-case form.
    const bool folds = oraemu::PasswordHash::foldsCase(serverType);
    builder.runStatement(
        "UPDATE \"USER$\" SET \"PASSWORD\" = ?1 WHERE \"NAME\" = 'SYS'",
        {oraemu::DictionaryBuilder::Value(oraemu::PasswordHash::create(folds ? "SYS" : narrow(passwordOf(L"SYS"))))});
    for (const std::wstring& name : schemas) {
        oraemu::DictionaryBuilder::User user;
        user.name = narrow(name);
        user.password = narrow(passwordOf(name));
        // The lookup uses the schema's name exactly as it stands in the schemas list; a name
        // without an entry falls back to USERS.
        const auto tablespace = setup.defaultTablespaces.find(name);
        user.defaultTablespace = tablespace != setup.defaultTablespaces.end() ? tablespace->second : "USERS";
        user.privileges = {"CREATE SESSION"};
        builder.addUser(user);
    }
    for (const std::string& name : setup.grantees) {
        oraemu::DictionaryBuilder::User user;
        user.name = name;
        // Grantees are held as UTF-8 and passwordOf() takes wide text, hence the conversion there
        // and back. "BOB" logs on with "bob".
        user.password = narrow(passwordOf(transcode::fromUtf8Lenient(name)));
        user.defaultTablespace = "USERS";
        user.privileges = {"CREATE SESSION"};
        builder.addUser(user);
    }
    builder.commit();
}

/// Every switch on (DeltaFixture's options), grants too, with the grant option: what a round trip must bring back.
/// The comparison goldens that share DeltaFixture's options keep grants off.
void compareGrants(delta::CompareOptions& options)
{
    // Options are picked by their kind, not by name, so a further option of the Grants kind would
    // be switched on here without a change.
    for (const delta::CompareOptionDesc& desc : delta::getCompareOptionDescs()) {
        if (desc.kind == delta::CompareOptionKind::Grants)
            desc.set(options, 1);
    }
}

} // namespace

// The order matters: the folder must exist before a file is put into it, and the file is in place
// before the emulator is pointed at the folder and the driver is made.
RoundTripDatabase::RoundTripDatabase(const std::string& emulatorLibrary, const std::filesystem::path& folder,
                                     int serverType, const std::vector<std::wstring>& schemas,
                                     const RoundTripSetup& setup)
    : emulatorLibrary_(emulatorLibrary), folder_(folder), serverType_(serverType), schemas_(schemas)
{
    std::filesystem::create_directories(folder);
    if (!setup.copyOf.empty()) {
        // An earlier file of that name is overwritten. On this path the setup's tablespaces,
        // grantees and roles are not used, and schemas serves just for the logins in run(), so the
        // copied file must already hold those users.
        std::filesystem::copy_file(setup.copyOf, file(), std::filesystem::copy_options::overwrite_existing);
    } else {
        // An empty database of the same profile, users and storage is built once per build of the test program.
        std::string key = std::to_string(serverType);
        // The key spells out all that writeEmptyDatabase() depends on; a new setup field that it
        // reads must be added here too, or two different databases would share one cache entry.
        // Server type 13, schema HR, tablespace DATA and grantee BOB give "13|HR=/|DATA/|BOB/".
        for (const std::wstring& name : schemas)
            key += "|" + narrow(name) + "=" + [&] {
                const auto found = setup.defaultTablespaces.find(name);
                return found != setup.defaultTablespaces.end() ? found->second : std::string();
            }();
        // The slash before each list keeps the lists apart, so BOB as a grantee and BOB as a role
        // make different keys.
        for (const auto* list : {&setup.tablespaces, &setup.grantees, &setup.roles}) {
            key += "/";
            for (const std::string& name : *list)
                key += "|" + name;
        }
        // The hash makes a short cache name without characters that a path could not hold. The
        // cast to unsigned char gives bytes above 127 the same value whether char is signed or
        // not.
        util::Fnv1a64 hash;
        for (const char ch : key)
            hash.mix(static_cast<unsigned char>(ch));
        // The callback must write into the folder it is handed, which need not be the database's
        // own.
        fillFromCache("roundtrip-" + std::to_string(hash.value()), folder,
                      [&](const std::filesystem::path& into) { writeEmptyDatabase(into, serverType, schemas, setup); });
    }
    DictionaryFixture::useEmulator(emulatorLibrary, folder);
    driver_ = std::make_unique<dbi::Oracle7Driver>();
}

// Defined here because the header just declares Oracle7Driver, and the unique_ptr needs the
// complete type to delete it.
RoundTripDatabase::~RoundTripDatabase() = default;

std::filesystem::path RoundTripDatabase::file() const
{
    return folder_ / (std::string(kDatabase) + ".db");
}

std::wstring RoundTripDatabase::version() const
{
    // Widening character by character is enough, as a version holds plain digits and dots.
    const std::string& text = oraemu::ServerProfile::forServerType(serverType_).version();
    return std::wstring(text.begin(), text.end());
}

dbi::Connection* RoundTripDatabase::connect(const std::wstring& user)
{
    // The emulator is pointed at this folder again on each connect, since another
    // RoundTripDatabase may have pointed it elsewhere in the meantime.
    DictionaryFixture::useEmulator(emulatorLibrary_, folder_);
    return driver_->connect(L"roundtrip", user, passwordOf(user));
}

SqlPlusReplayResult RoundTripDatabase::run(const std::wstring& text, const SqlPlusCheckOptions& options)
{
    // The synchronisation script logs on as a DBA user it asks for, to make public objects: SYSTEM here.
    std::wstring script = text;
    const std::wstring dbaUser = L"&&DBA_USER_UID./&&DBA_USER_PWD.";
    // The search goes on from the place just replaced. It ends because the new text does not
    // contain the old one. SYSTEM_PWD is then a variable named after its user.
    for (std::size_t at = script.find(dbaUser); at != std::wstring::npos; at = script.find(dbaUser, at))
        script.replace(at, dbaUser.size(), L"SYSTEM/&&SYSTEM_PWD.");
    // The check reads the script after the replacement, and its units go to the replay together
    // with that same text; passing the original text would pair the units with another script.
    // Problems found here throw, while statements that fail in the replay are reported in its
    // listing.
    const SqlPlusCheckResult checked = checkSqlPlusScript(script, options);
    if (!checked.problems.empty())
        throw std::logic_error("the script does not pass the SQL*Plus check:\n" + describeProblems(checked));
    // These are the users the script can log on as: SYSTEM, SYS and the schemas' owners. The
    // setup's grantees get no entry.
    SqlPlusLogins logins;
    logins.connectIdentifier = L"roundtrip";
    logins.passwords[L"SYSTEM"] = kSystemPassword;
    logins.passwords[L"SYS"] = passwordOf(L"SYS");
    for (const std::wstring& name : schemas_)
        logins.passwords[name] = passwordOf(name);
    DictionaryFixture::useEmulator(emulatorLibrary_, folder_);
    return replaySqlPlusScript(script, checked.units, logins, *driver_);
}

void RoundTripDatabase::execute(const std::wstring& user, const std::vector<std::wstring>& statements)
{
    dbi::Connection* connection = connect(user);
    try {
        // Each statement object lives for one turn of the loop and is gone before the connection
        // closes. The commit comes after the last statement, so a failure skips it and goes on to
        // the caller once the connection is closed.
        for (const std::wstring& sql : statements) {
            dbi::auto_statement statement(connection->createStatement());
            statement->execute(sql);
        }
        connection->commit();
    } catch (...) {
        connection->close();
        throw;
    }
    connection->close();
}

RoundTripRows RoundTripDatabase::query(const std::wstring& user, const std::wstring& sql)
{
    dbi::Connection* connection = connect(user);
    RoundTripRows rows;
    try {
        // Declared inside the try block so that the statement is released before the connection is
        // closed, on success and on failure alike.
        dbi::auto_statement statement(connection->createStatement());
        dbi::ResultSet* result = statement->executeQuery(sql);
        while (result->next()) {
            std::vector<std::wstring> row;
            // Columns count from 1. NULL is asked for first and becomes the marker "<null>", so
            // that it does not look like an empty value.
            for (int column = 1; column <= result->getColumnCount(); ++column)
                row.push_back(result->isNull(column) ? L"<null>" : result->getString(column));
            rows.push_back(std::move(row));
        }
    } catch (...) {
        connection->close();
        throw;
    }
    connection->close();
    return rows;
}

std::unique_ptr<schema::Database> RoundTripDatabase::capture(const std::wstring& user,
                                                             const std::vector<std::wstring>& schemas, bool baseTables,
                                                             schema::CatalogMode expected)
{
    ora::OraSession session;
    session.setConnection(connect(user));
    std::wostringstream log;
    std::unique_ptr<schema::Database> result;
    {
        // The inner block ends the capture, which holds pointers to the log and the session,
        // before the session is closed. The model is released from it first and so outlives both.
        schema::DbCapture capture(&log, &session);
        std::set<sql::Identifier> names;
        for (const std::wstring& name : schemas)
            names.insert(sql::Identifier(name));
        capture.setSchemas(names);
        capture.setUseBaseTables(baseTables);
        const int status = capture.captureSchemas();
        if (status != 0)
            throw std::runtime_error("the capture as " + narrow(user) + " failed:\n" + narrow(log.str()));
        // Reading through other views than the case is about could still give a good model, so a
        // different catalog mode counts as a failure instead of passing unnoticed.
        if (capture.getCatalogMode() != expected)
            throw std::runtime_error("the capture as " + narrow(user) + " read in catalog mode " +
                                     std::to_string(static_cast<int>(capture.getCatalogMode())));
        result = capture.releaseDatabase();
    }
    session.close();
    return result;
}

std::wstring wholeSchemaScript(const schema::Database& model, const std::vector<std::wstring>& schemas,
                               const std::wstring& version)
{
    schema::DdlScripter scripter(
        schema::DdlOptions(schema::DdlOptions::kIdentifierUpper, schema::DdlOptions::kKeywordUpper), kWholeSchema, L"",
        nullptr);
    scripter.setTarget(L"ORACLE", version);
    // Fixed version strings keep the script the same from one program version to the next.
    scripter.setVersionInfo({L"Orvo", L"orvo", L"Schema tools", L"1.2.3.4"});
    std::wostringstream out;
    // The selection limits the script to the named schemas, though the model may hold more.
    sql::IdentifierSet selection;
    for (const std::wstring& name : schemas)
        selection.insert(sql::Identifier(name));
    // Both stream parameters get the same stream, so whatever goes to either ends up in one
    // script, in the order of writing.
    scripter.writeScript(out, out, model, &selection);
    return out.str();
}

std::wstring withLinkPasswords(std::wstring script)
{
    // The marker ends with the ampersand, so from points at it and the loop runs over the letters,
    // digits and underscores behind it: "IDENTIFIED BY &HR_PWD;" becomes "IDENTIFIED BY demo;".
    // With the ampersand gone, the next search from the same place cannot find this one again.
    const std::wstring marker = L"IDENTIFIED BY &";
    for (std::size_t at = script.find(marker); at != std::wstring::npos; at = script.find(marker, at)) {
        const std::size_t from = at + marker.size() - 1;
        std::size_t to = from + 1;
        while (to < script.size() && (std::iswalnum(script[to]) != 0 || script[to] == L'_'))
            ++to;
        script.replace(from, to - from, L"demo");
    }
    return script;
}

std::wstring synchronisationScript(std::unique_ptr<schema::Database> working,
                                   std::unique_ptr<schema::Database> reference, bool preferFastCopy,
                                   const std::filesystem::path& renamesFile, bool columnOrder)
{
    // The fixture takes both models over. Options and renames must be set on it before compare()
    // runs, as the result is built from them.
    DeltaFixture models(std::move(working), std::move(reference));
    compareGrants(models.compareOptions());
    if (!columnOrder)
        models.compareOptions().setTableColumnOrder(false);
    if (!renamesFile.empty()) {
        // The file may yield no renames, or just one of the two kinds, so each is tested before
        // use.
        const std::unique_ptr<delta::SchemaObjectRenames> renames = delta::loadObjectRenamesFile(renamesFile);
        if (renames && renames->getTableRenames() != nullptr) {
            // The map leads from the new name to the old one, while renameTable() takes the old
            // name first. The column renames below are turned round in the same way.
            for (const auto& [newName, oldName] : *renames->getTableRenames())
                models.renameTable(oldName, newName);
        }
        if (renames && renames->getColumnRenames() != nullptr) {
            // Column renames are kept by the reference-side table.
            for (const auto& [table, columns] : *renames->getColumnRenames()) {
                for (const auto& [newName, oldName] : columns)
                    models.renameColumn(table.getSchema(), table.getName(), oldName, newName);
            }
        }
    }
    // A null result means that the models agree, which the caller sees as an empty script. The
    // result is not freed here, so models must stay in scope until the script is written.
    const delta::DatabaseDelta* result = models.compare();
    if (result == nullptr)
        return {};
    delta::SyncAnalysisOptions analysisOptions;
    // A clock that returns a default Timestamp keeps the time of the run out of the script, so two
    // runs can be compared as text.
    analysisOptions.clock = [] { return dbi::Timestamp(); };
    std::wostringstream log;
    delta::DbBrenix analysis(
        log, 2, *result, models.deltaOptions(), models.deltaOptions().getSchemaMappings(),
        schema::DdlOptions(schema::DdlOptions::kIdentifierUpper, schema::DdlOptions::kKeywordUpper), analysisOptions);
    delta::SyncScriptOptions options;
    options.preserveData = true;
    options.preferFastCopy = preferFastCopy;
    options.version = schema::DdlScriptVersion{L"Orvo", L"orvo", L"Schema tools", L"1.2.3.4"};
    std::wostringstream out;
    analysis.writeSyncScript(out, options);
    return out.str();
}

void writeLoaderArchive(RoundTripDatabase& database, const std::wstring& user,
                        std::unique_ptr<schema::Database> working, std::unique_ptr<schema::Database> reference,
                        const std::filesystem::path& folder)
{
    DeltaFixture models(std::move(working), std::move(reference));
    compareGrants(models.compareOptions());
    // Unlike synchronisationScript(), equal models are an error here: without a difference there
    // is no archive to write, and a case that expects files would go wrong later.
    const delta::DatabaseDelta* result = models.compare();
    if (result == nullptr)
        throw std::logic_error("the models do not differ");
    delta::SyncArchiveOptions options;
    options.version = schema::DdlScriptVersion{L"Orvo", L"orvo", L"Schema tools", L"1.2.3.4"};
    options.clock = [] { return dbi::Timestamp(); };
    std::wostringstream log;
    // Opened after the comparison, so that the exception for equal models leaves no connection
    // behind.
    dbi::Connection* connection = database.connect(user);
    int errors = 0;
    int warnings = 0;
    try {
        // The archive works on the connection, so its scope ends with the try block, before the
        // connection is closed.
        delta::SyncArchive archive(
            log, *connection, database.version(), *result, models.deltaOptions().getSchemaMappings(),
            schema::DdlOptions(schema::DdlOptions::kIdentifierUpper, schema::DdlOptions::kKeywordUpper), options);
        archive.writeLoaderArchive(errors, warnings, orvo::util::fromPath(folder), false, 65001, false, true);
    } catch (...) {
        connection->close();
        throw;
    }
    connection->close();
    // Errors are judged after the connection is closed, and the log goes into the exception's
    // text. Warnings are counted but do not fail the call.
    if (errors != 0)
        throw std::runtime_error("the loader archive has errors:\n" + narrow(log.str()));
}

std::vector<std::wstring> unloadedRows(RoundTripDatabase& database, const std::wstring& user,
                                       const std::filesystem::path& parameterFile)
{
    std::ifstream in(parameterFile, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + parameterFile.string());
    std::vector<std::wstring> inserts;
    std::string line;
    while (std::getline(in, line)) {
        // The file is read in binary mode, which leaves the carriage return of a CR LF line ending
        // in place; without this step it would end up in the query.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // TABLE <tab> flags <tab> flags <tab> owner <tab> table <tab> query
        std::vector<std::wstring> fields;
        std::size_t from = 0;
        const std::wstring text = transcode::fromUtf8Lenient(line);
        // Splitting stops after five tabs, and from then points at the query, which may hold tabs
        // of its own. "TABLE", two flag fields, "HR" and "EMP" fill the five fields, and the rest
        // of the line is the query.
        while (fields.size() < 5) {
            const std::size_t tab = text.find(L'\t', from);
            if (tab == std::wstring::npos)
                break;
            fields.push_back(text.substr(from, tab - from));
            from = tab + 1;
        }
        // Lines of another kind, and those with too few fields, are passed over without an error.
        if (fields.size() < 5 || fields[0] != L"TABLE")
            continue;
        // The quotes keep the case of the owner and the table, as in "HR"."EMP".
        const std::wstring target = L"\"" + fields[3] + L"\".\"" + fields[4] + L"\"";
        dbi::Connection* connection = database.connect(user);
        try {
            dbi::auto_statement statement(connection->createStatement());
            dbi::ResultSet* rows = statement->executeQuery(text.substr(from));
            // The column list comes from the query's result, so it names the columns in the order
            // in which the values below are read.
            std::wstring columns;
            for (int column = 1; column <= rows->getColumnCount(); ++column)
                columns += (column > 1 ? L", \"" : L"\"") + rows->getColumnName(column) + L"\"";
            while (rows->next()) {
                std::wstring values;
                for (int column = 1; column <= rows->getColumnCount(); ++column) {
                    values += column > 1 ? L", " : L"";
                    // NULL is written without quotes, since 'NULL' would be a four-letter text.
                    if (rows->isNull(column)) {
                        values += L"NULL";
                        continue;
                    }
                    values += L'\'';
                    // A quote inside a value is doubled, so O'Brien becomes 'O''Brien'. Numbers
                    // and dates are written as text too and left to the server to convert.
                    for (const wchar_t ch : rows->getString(column))
                        values += ch == L'\'' ? std::wstring(L"''") : std::wstring(1, ch);
                    values += L'\'';
                }
                // A row with ID 7 and no NAME gives INSERT INTO "HR"."EMP" ("ID", "NAME") VALUES
                // ('7', NULL). There is no semicolon, so that execute() can run it as it stands.
                inserts.push_back(L"INSERT INTO " + target + L" (" + columns + L") VALUES (" + values + L")");
            }
        } catch (...) {
            connection->close();
            throw;
        }
        connection->close();
    }
    return inserts;
}

SqlPlusCheckOptions synchronisationCheck()
{
    SqlPlusCheckOptions options;
    options.frameRules = true;
    options.wholeScript = true;
    return options;
}

std::string replayFailures(const SqlPlusReplayResult& result)
{
    std::string out;
    const std::string listing = narrow(result.listing);
    std::size_t from = 0;
    // A last line without a line feed is still read: to is then the listing's size, and from moves
    // past it and ends the loop.
    while (from < listing.size()) {
        std::size_t to = listing.find('\n', from);
        if (to == std::string::npos)
            to = listing.size();
        const std::string line = listing.substr(from, to - from);
        // The word counts with a space on each side, so this depends on how the replay words its
        // listing. If that wording changes, failures would go unseen and the result would be
        // empty.
        if (line.find(" failed ") != std::string::npos)
            out += line + "\n";
        from = to + 1;
    }
    return out;
}

const std::vector<KnownDifference>& cannotComeBack()
{
    // Built on the first call and kept, so the reference returned stays valid. Each entry changes
    // the model it is given in place, and roundTripDifferences() applies it to both sides.
    static const std::vector<KnownDifference> list{
        // The script holds a placeholder in place of a link's password, which the user replaces; the user views
        // show the password given, the DBA views none.
        {"database link passwords",
         [](schema::Database& model) {
             for (const auto& entry : model.getSchemas()) {
                 for (const auto& link : entry.second->getDatabaseLinks()) {
                     link.second->setPassword(L"");
                     link.second->setAuthPassword(L"");
                 }
             }
         }},
        // The server stamps a materialized view at each refresh, its creation's included.
        {"materialized view refresh times",
         [](schema::Database& model) {
             for (const auto& entry : model.getSchemas()) {
                 for (const auto& view : entry.second->getMatViews())
                     view.second->setLastRefreshTime(dbi::Timestamp());
             }
         }},
    };
    return list;
}

void ignoreSequenceLastNumbers(delta::CompareOptions& options)
{
    options.setSequenceLastNumber(false);
}

std::string roundTripDifferences(std::unique_ptr<schema::Database> expected, std::unique_ptr<schema::Database> captured,
                                 const std::vector<KnownDifference>& known,
                                 const std::function<void(delta::CompareOptions&)>& adjust)
{
    std::unique_ptr<schema::Database> left = std::move(expected);
    std::unique_ptr<schema::Database> right = std::move(captured);
    for (const KnownDifference& difference : known) {
        difference.neutralise(*left);
        difference.neutralise(*right);
    }
    // The documents must be written after the known differences are neutralised and before the
    // models move into the fixture below, which leaves left and right empty.
    const std::string leftDocument = snapshotDocument(*left);
    const std::string rightDocument = snapshotDocument(*right);
    // ORVO_ROUNDTRIP_DUMP names a folder that receives the two documents of each comparison, numbered.
    if (const char* dump = std::getenv("ORVO_ROUNDTRIP_DUMP")) {
        // The count runs on through the whole process: the first call writes expected-1.xml and
        // captured-1.xml, the next one number 2. The folder is not created here.
        static int count = 0;
        const std::string number = std::to_string(++count);
        std::ofstream(std::filesystem::path(dump) / ("expected-" + number + ".xml"), std::ios::binary) << leftDocument;
        std::ofstream(std::filesystem::path(dump) / ("captured-" + number + ".xml"), std::ios::binary) << rightDocument;
    }
    DeltaFixture models(std::move(left), std::move(right));
    compareGrants(models.compareOptions());
    // The server numbers a generated NOT NULL constraint (SYS_C...) anew each time it creates one.
    models.compareOptions().setNotNullName(false);
    // A default dropped with DEFAULT NULL reads NULL on the server, where a column that never had one reads none.
    models.compareOptions().setColumnNullExprIsEmptyDefault(true);
    // The caller's changes come last, so they can override the switches set above.
    if (adjust)
        adjust(models.compareOptions());
    // The comparison alone decides whether the models agree; the documents just serve to show
    // where they differ.
    if (models.compare() == nullptr)
        return {};
    // The headers name the capture's login and mode; the schemas are what must agree.
    const auto schemas = [](const std::string& document) {
        // Cuts off all that stands before the first schema element. A document without one is kept
        // whole.
        const std::size_t at = document.find("  <schema ");
        std::string text = at == std::string::npos ? document : document.substr(at);
        // Generated names are left out of the comparison, so out of the listing too: the NOT NULL constraints'
        // (SYS_C...) and the hidden columns of function-based indexes (SYS_NC<number>$), which the comparison
        // matches by their expressions and which the server numbers by the table's columns when the index is made.
        for (const std::string_view prefix : {std::string_view("name=\"SYS_C"), std::string_view("name=\"SYS_NC")}) {
            // Only the part after the prefix is erased, so the prefix would match again at the
            // same place; the search therefore moves on by one. "SYS_C0012345" and "SYS_C0067890"
            // both become "SYS_C" and no longer differ.
            for (std::size_t name = text.find(prefix); name != std::string::npos; name = text.find(prefix, name + 1)) {
                const std::size_t from = name + prefix.size();
                const std::size_t end = text.find('"', from);
                if (end == std::string::npos)
                    continue;
                // SYS_NC must be followed by a digit to count as generated: SYS_NC00005$ is cut to
                // SYS_NC, while a column named SYS_NCODE keeps its name.
                if (prefix.ends_with("NC") && (from == end || text[from] < '0' || text[from] > '9'))
                    continue;
                text.erase(from, end - from);
            }
        }
        return text;
    };
    std::string lines = firstDifferingLines(schemas(leftDocument), schemas(rightDocument), 3);
    // An empty string would tell the caller that the models agree, so a difference that the
    // listing does not show needs a text of its own.
    return lines.empty() ? "the comparison finds a difference that the snapshot documents do not show" : lines;
}

} // namespace orvo::testsupport
