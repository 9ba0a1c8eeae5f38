// The synchronized archive: the reference definitions as a loader folder or an export dump, with the unload
// parameter file whose queries read the working database's rows in the reference shape.
#pragma once

#include "dbi/Number.h"
#include "dbi/Timestamp.h"
#include "ddl/DdlScripter.h"
#include "foundation/sql/Identifier.h"

#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace dbi {
class Connection;
class auto_statement;
} // namespace dbi

namespace odx {
class ArchiveStream;
} // namespace odx

namespace orvo::schema {
class Database;
class DdlGenerator;
class DdlOptions;
class Schema;
class SchemaObject;
class Table;
} // namespace orvo::schema

namespace orvo::delta {

class DatabaseDelta;

struct SyncArchiveOptions {
    /// One log line per archived object.
    bool verboseLogging = false;
    /// Owners and CONNECT users of the loader-folder scripts as SQL*Plus substitution variables.
    bool substituteSchemaNames = false;
    /// The program's strings of the log header and the script banners.
    schema::DdlScriptVersion version;
    /// The time of the log header.
    std::function<dbi::Timestamp()> clock = &dbi::Timestamp::now;
};

/// Set up over a delta and the open connection to its working database; writes one archive. Neither the
/// connection nor the delta nor the mapping is owned; all must outlive the object.
class SyncArchive {
public:
    /// Reads the start value of every sequence that both databases hold and builds the unload query of
    /// every table that both hold. A database error of a start-value lookup is logged; anything else
    /// propagates.
    SyncArchive(std::wostream& log, dbi::Connection& connection, const std::wstring& workingServerVersion,
                const DatabaseDelta& delta, const IdentMap* schemaMappings, const schema::DdlOptions& ddlOptions,
                const SyncArchiveOptions& options);
    ~SyncArchive();
    SyncArchive(const SyncArchive&) = delete;
    SyncArchive& operator=(const SyncArchive&) = delete;

    /// "pre_load.sql", "post_load.sql" and "unload.par" in the folder; each file replaces its target only when
    /// complete. std::logic_error when an archive was already written.
    void writeLoaderArchive(int& errors, int& warnings, const std::wstring& folder, bool translateNewLines,
                            unsigned codePage, bool byteOrderMark, bool exitOnError);
    /// The dump skeleton and its parameter file. std::logic_error when an archive was already written.
    void writeExportArchive(int& errors, int& warnings, const std::wstring& parameterFile,
                            const std::wstring& dumpFile);

    /// The working database's LAST_NUMBER of the sequence; null when there is none or the query failed
    /// (logged). The statement is prepared into an empty holder and reused after.
    dbi::Number queryLastNumber(std::unique_ptr<dbi::auto_statement>& statement, const sql::Identifier& owner,
                                const sql::Identifier& sequence);
    /// "owner"."name" of the object itself, never mapped.
    static std::wstring quotedName(const schema::SchemaObject& object);
    /// Checks the query on the live connection and writes the table's parameter line; false, with the error
    /// counted and reported in errorText, when the check failed or the query cannot stand on one line.
    bool writeUnloadEntry(std::wostream& parameterFile, std::wostream& errorText, std::wostream& preLoadStream,
                          const std::wstring& owner, const std::wstring& table, const std::wstring& query,
                          bool exportMode, int& errors);
    /// The field, then a tab, or a line feed when last.
    static void writeUnloadField(std::wostream& os, const std::wstring& field, bool last);

    /// Some index of the table has an expression column.
    static bool hasFunctionBasedIndex(const schema::Table& table);
    /// The three lines of a boxed title.
    static std::wstring makeBanner(const std::wstring& title);
    /// n, a blank and the word, with "s" unless n is 1.
    static void writeCount(std::wostream& log, std::size_t n, const wchar_t* word);
    /// Line breaks and tabs outside quotes become blanks; false when the query then still holds one (inside
    /// a literal) or a "--" comment.
    static bool flattenQuery(std::wstring& query);

    /// Quoted sequence name to its start value (decimal text with ".").
    const std::map<std::wstring, std::wstring>& getSequenceStarts() const noexcept { return sequenceStarts_; }
    /// Quoted table name to its unload query.
    const std::map<std::wstring, std::wstring>& getUnloadQueries() const noexcept { return unloadQueries_; }

private:
    struct Output;
    class LineCountingLog;
    struct ArchiveRun;
    /// A pass over one ordinary schema, given with its (mapped) name.
    using SchemaPass = void (SyncArchive::*)(ArchiveRun&, const schema::Schema&, const sql::Identifier&);

    void claimArchive();
    /// The log header, the passes in their order, the trailers and the closing count.
    void writeArchive(std::wostream& parameterFile, Output& preLoad, Output& postLoad,
                      schema::DdlGenerator& preGenerator, schema::DdlGenerator& postGenerator, bool exportMode,
                      int& errors, int& warnings);
    /// The ordinary schemas, and their views, type specifications, programs and bodies in the order written.
    void collectArchived(ArchiveRun& run) const;
    /// The pass over every ordinary schema but PUBLIC.
    void forEachSchema(ArchiveRun& run, SchemaPass pass);
    /// The object's line, or the name's, in a verbose log.
    void verboseLine(const schema::SchemaObject& object);
    void verboseName(const sql::Identifier& name);
    /// "Exporting n words for user name."
    void forUser(std::size_t n, const wchar_t* word, const sql::Identifier& name);
    // The passes.
    void writePublicSynonyms(ArchiveRun& run);
    void writeSchemaObjects(ArchiveRun& run, const schema::Schema& schema, const sql::Identifier& name);
    void writeDatabaseLinks(ArchiveRun& run, const schema::Schema& schema, const sql::Identifier& name);
    void writeTypeSpecs(ArchiveRun& run);
    void writeTables(ArchiveRun& run, const schema::Schema& schema, const sql::Identifier& name);
    void writePrivateSynonyms(ArchiveRun& run, const schema::Schema& schema, const sql::Identifier& name);
    void writeViewsAndPrograms(ArchiveRun& run);
    void writeBodies(ArchiveRun& run);
    void writeAfterRows(ArchiveRun& run, const schema::Schema& schema, const sql::Identifier& name);
    void writeTrailers(ArchiveRun& run);
    /// Whether the table's owner, name or a column name holds a control character, which no script or unload
    /// entry can hold.
    static bool hasUnwritableName(const schema::Table& table);
    /// Whether the archive leaves the reference table out: its names, or those of its working table, cannot be
    /// written.
    bool leavesOutTable(const schema::Table& reference) const;
    /// The table's line in the log and its warning in the log and the pre-load script.
    void writeLeftOutTable(ArchiveRun& run, const schema::Table& table);
    /// Whether any database link that the archive writes holds a password or an authentication password.
    bool writesLinkPassword() const;
    static void connectAs(std::wostream& out, const sql::Identifier& owner, void* context);

    std::wostream& log_;
    SyncArchiveOptions options_;
    dbi::Connection& connection_;
    const schema::Database* reference_;
    const IdentMap* schemaMappings_;
    std::unique_ptr<schema::DdlGenerator> workingGenerator_;
    std::unique_ptr<schema::DdlGenerator> preLoadGenerator_;
    std::unique_ptr<schema::DdlGenerator> postLoadGenerator_;
    std::map<std::wstring, std::wstring> sequenceStarts_;
    std::map<std::wstring, std::wstring> unloadQueries_;
    /// Quoted names of the reference tables whose working table has a name no unload query can hold.
    std::set<std::wstring> unwritableUnloads_;
    bool written_ = false;
};

} // namespace orvo::delta
