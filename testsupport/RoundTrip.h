// The round trip on the emulated Oracle: a model written as the whole-schema script, the script replayed as SQL*Plus
// would run it, the schemas captured back and compared with the model.
#pragma once

#include "testsupport/ModelComparison.h"
#include "testsupport/SqlPlusReplay.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace dbi {
class Connection;
class Oracle7Driver;
} // namespace dbi

namespace orvo::delta {
class CompareOptions;
} // namespace orvo::delta

namespace orvo::schema {
class Database;
enum class CatalogMode : int;
} // namespace orvo::schema

namespace orvo::testsupport {

/// A server profile the round trips run on: its name in case names and its server type.
struct RoundTripProfile {
    const char* name;
    int serverType;
};

/// The 9.2, 10.2 and 11.2 profiles.
inline constexpr RoundTripProfile kRoundTripProfiles[] = {{"v9_2", 11}, {"v10_2", 13}, {"v11_2", 15}};

/// Rows of a query, each value as text ("<null>" for NULL).
using RoundTripRows = std::vector<std::vector<std::wstring>>;

/// What a round-trip database holds besides its schemas' users.
struct RoundTripSetup {
    /// A database file to start from in place of an empty one (a copy is taken); the users' passwords must be
    /// their names in lower case.
    std::filesystem::path copyOf;
    /// Tablespaces beyond SYSTEM, USERS and TEMP.
    std::vector<std::string> tablespaces;
    /// A schema's default tablespace where it is not USERS.
    std::map<std::wstring, std::string> defaultTablespaces;
    /// Users and roles that the schemas' grants name.
    std::vector<std::string> grantees;
    std::vector<std::string> roles;
};

/// An empty emulated database of one server profile in a folder of its own: the users SYSTEM (password "manager",
/// with the dictionary privileges) and one user per schema, whose password is its name in lower case.
class RoundTripDatabase {
public:
    /// Loads the emulator library (by path) and builds the database "roundtrip" in the folder.
    RoundTripDatabase(const std::string& emulatorLibrary, const std::filesystem::path& folder, int serverType,
                      const std::vector<std::wstring>& schemas, const RoundTripSetup& setup = {});
    /// The database file.
    std::filesystem::path file() const;
    ~RoundTripDatabase();
    RoundTripDatabase(const RoundTripDatabase&) = delete;
    RoundTripDatabase& operator=(const RoundTripDatabase&) = delete;

    int serverType() const noexcept { return serverType_; }
    /// The profile's version, "10.2.0.4.0" ...
    std::wstring version() const;

    /// Checks the script as SQL*Plus reads it (throws std::logic_error naming the problems) and replays it.
    SqlPlusReplayResult run(const std::wstring& script, const SqlPlusCheckOptions& options = {});
    /// Runs the statements as the user, one by one, and commits; throws dbi::SQLException at the first failure.
    void execute(const std::wstring& user, const std::vector<std::wstring>& statements);
    RoundTripRows query(const std::wstring& user, const std::wstring& sql);

    /// A connection as the user, which the caller closes.
    dbi::Connection* connect(const std::wstring& user);

    /// The schemas captured as the login would capture them: SYSTEM through the DBA views, or through the base
    /// tables when asked; a schema's own user through the user views. Throws std::runtime_error with the capture's
    /// log when the capture fails or reads in another catalog mode.
    std::unique_ptr<schema::Database> capture(const std::wstring& user, const std::vector<std::wstring>& schemas,
                                              bool baseTables, schema::CatalogMode expected);

private:
    std::string emulatorLibrary_;
    std::filesystem::path folder_;
    int serverType_;
    std::vector<std::wstring> schemas_;
    std::unique_ptr<dbi::Oracle7Driver> driver_;
};

/// The whole-schema script of the schemas for the server version: every content switch the program offers for a
/// whole schema, upper-case names and keywords, fixed version strings.
std::wstring wholeSchemaScript(const schema::Database& model, const std::vector<std::wstring>& schemas,
                               const std::wstring& version);

/// The script with each database link's password placeholder replaced by a password, as a user does before
/// running it: left as it stands, a literal '&' under SET define OFF, the server refuses it.
std::wstring withLinkPasswords(std::wstring script);

/// The synchronisation script that brings the working model to the reference under internal preservation, with
/// the fast copy or the row loop; the comparison has every switch on, grants with their grant option too
/// (physical attributes off, as the emulated database keeps none), the header a fixed clock and fixed version
/// strings. Empty when the models agree.
/// A renames file, when given, pairs renamed tables and columns as the compare wizard's renames file does. Without
/// `columnOrder` the comparison leaves the column order out, so that a column the reference lacks is dropped
/// rather than the table rebuilt.
std::wstring synchronisationScript(std::unique_ptr<schema::Database> working,
                                   std::unique_ptr<schema::Database> reference, bool preferFastCopy,
                                   const std::filesystem::path& renamesFile = {}, bool columnOrder = true);

/// The loader archive ("pre_load.sql", "post_load.sql", "unload.par") that takes the working database's rows to
/// the reference, written into the folder over a connection as the schema's user; throws std::runtime_error with
/// the log when the writer reports errors.
void writeLoaderArchive(RoundTripDatabase& database, const std::wstring& user,
                        std::unique_ptr<schema::Database> working, std::unique_ptr<schema::Database> reference,
                        const std::filesystem::path& folder);

/// The rows that the unload parameter file selects from the database, read as the user, as INSERT statements
/// of text literals into the tables it names.
std::vector<std::wstring> unloadedRows(RoundTripDatabase& database, const std::wstring& user,
                                       const std::filesystem::path& parameterFile);

/// The SQL*Plus check options of a whole synchronisation script.
SqlPlusCheckOptions synchronisationCheck();

/// The lines of a replay listing that report a failure, each ended by a line feed.
std::string replayFailures(const SqlPlusReplayResult& result);

/// What cannot come back from a database by its nature and is taken away from both models before they are
/// compared, each with its reason (the generated NOT NULL names, which the README lists too, are left out of the
/// comparison itself).
const std::vector<KnownDifference>& cannotComeBack();

/// Leaves sequences' last numbers out of a comparison, for a case whose script creates a sequence: it starts at its
/// start value, which the dictionary does not keep, so its last number differs from the reference's.
void ignoreSequenceLastNumbers(delta::CompareOptions& options);

/// Empty when the comparison (every compare switch on, grants with their grant option too, a NULL default as no
/// default) finds no difference between the expected model and the captured one after the known differences are
/// neutralised on both; else the first differing lines of their snapshot documents, or a note that only the
/// comparison tells them apart. The models are taken, not copied: a model built by hand may hold a cluster index
/// without columns, which no snapshot can carry. adjust, when given, turns compare switches off for what a case cannot
/// bring back because the scripts are written so (the loader's constraints, enabled without validation).
std::string roundTripDifferences(std::unique_ptr<schema::Database> expected, std::unique_ptr<schema::Database> captured,
                                 const std::vector<KnownDifference>& known,
                                 const std::function<void(delta::CompareOptions&)>& adjust = {});

} // namespace orvo::testsupport
