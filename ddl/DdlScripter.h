// The whole-schema SQL*Plus script (single or a pre-load/post-load pair) and the grants, constraints and
// indexes scripts.
#pragma once

#include "ddl/DdlContentMask.h"
#include "ddl/DdlObjectPasses.h"
#include "ddl/DdlOptions.h"
#include "ddl/DdlTableRun.h"
#include "foundation/sql/Identifier.h"
#include "schema/Schema.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace dbi {
class Timestamp;
}

namespace orvo::schema {

class Database;
class DbObject;
class DdlGenerator;
class Table;

/// The strings of the program's version resource that the script header names.
struct DdlScriptVersion {
    std::wstring productName;
    std::wstring internalName;
    std::wstring comments;
    std::wstring fileVersion;
    /// Printed by the synchronisation script's header.
    std::wstring legalCopyright = {};
};

/// Writes one script, one script pair or one category script; made for that and destroyed after it.
/// Nothing is caught: an exception leaves the script where it stands, and the caller checks the streams.
class DdlScripter {
public:
    using ProgressFunction = void (*)(void* context, unsigned percent);
    using Clock = std::function<dbi::Timestamp()>;

    /// An entry of the creation list: the object and the mask it is written with.
    struct CreateObject {
        const DbObject* object;
        DdlContentMask mask;
    };

    /// With a non-empty ownership template, substitution stays on for the whole script and every "&" that
    /// the model's texts bring is escaped. The map must outlive the scripter.
    DdlScripter(const DdlOptions& options, DdlContentMask mask, const std::wstring& ownershipTemplate,
                const IdentMap* schemaMap);
    ~DdlScripter();
    DdlScripter(const DdlScripter&) = delete;
    DdlScripter& operator=(const DdlScripter&) = delete;

    void setProgressCallback(ProgressFunction function, void* context);
    /// Selects the CONNECT block with the <schema>_UID variable as the user name.
    void setUseSubstitution(bool on) { useSubstitution_ = on; }
    bool getUseSubstitution() const { return useSubstitution_; }
    /// Replaces the generator (and drops the second one); an empty server type changes nothing. Throws what
    /// DdlGenerator::create throws.
    void setTarget(const std::wstring& serverType, const std::wstring& serverVersion);
    /// The version strings and the clock of the header; by default empty strings and dbi::Timestamp::now.
    void setVersionInfo(const DdlScriptVersion& version) { version_ = version; }
    void setClock(Clock clock);
    /// Receives the generators' warnings and the notice of a target that leaves object kinds out; may be null.
    void setLogStream(std::wostream* log);
    /// How the runs of tables are shared among threads; by default defaultDdlTableShares(). The script and the
    /// log are the same for every setting; a log stream that is also a script stream keeps one thread.
    void setTableShares(const DdlTableShares& shares) { tableShares_ = shares; }

    /// One script, or a pre-load and a post-load script when the streams are different objects. Throws
    /// std::runtime_error before writing anything when no generator can be chosen.
    void writeScript(std::wostream& first, std::wostream& second, const Database& database,
                     const sql::IdentifierSet* selection);
    /// The indexes, grants or constraints of the selected schemas, the category told by the mask.
    void writeCategoryScript(std::wostream& out, const Database& database, const sql::IdentifierSet* selection);

    void writeHeader(std::wostream& out, const Database& database);
    void writeFooter(std::wostream& out);
    /// Adds to the done weight and reports the percentage (at most 100) when it changed.
    void advanceProgress(std::uint64_t weight);

    /// The object kinds that the MySQL and SQL-92 targets leave out, as a phrase.
    static const wchar_t* leftOutKinds();

    /// True while "SET define ON" holds for the whole script, so the model's "&" characters are escaped.
    bool escapesAmpersands() const { return !ownershipTemplate_.empty(); }

private:
    struct Streams;

    void requireGenerator(const Database& database);
    /// Logs which kinds the target leaves out, for the MySQL and SQL-92 targets.
    void logTargetNotice();
    /// The ownership template as the generators get it: its "&" as the marker that the output filter
    /// turns back into a live "&".
    std::wstring generatorTemplate() const;
    /// A core schema other than PUBLIC, in the selection.
    bool isVisitable(const Schema& schema, const sql::IdentifierSet* selection) const;
    /// Visitable, and its name can be written in a CONNECT line when the script switches schemas.
    bool isVisited(const Schema& schema, const sql::IdentifierSet* selection) const;
    /// The warning for every visitable schema that is not visited.
    void writeLeftOutSchemas(std::wostream& out, const Database& database, const sql::IdentifierSet* selection);
    void addScriptWeights(const Database& database, const sql::IdentifierSet* selection);
    void addCategoryWeights(const Database& database, const sql::IdentifierSet* selection);
    void writePublicObjects(Streams& streams, const Database& database, const sql::IdentifierSet* selection);
    void writeSchemaPass(const Schema& schema, Streams& streams, bool singleScript);
    void queueCreations(const Schema& schema, Streams& streams, bool singleScript);
    void writeCreationList(Streams& streams);
    /// After the creation list: compiles the views that read an object the list creates after them, directly
    /// or through other views, in dependency order.
    void writeViewCompiles(std::wostream& out, DdlGenerator& generator);
    /// The tables of the schema into tableList_; container tables of materialized views as null entries
    /// when `skipContainers`.
    void listTables(const Schema& schema, bool skipContainers);
    /// writeTableDdl for every entry of tableList_ (null entries write nothing) in order, on several threads
    /// where the shares allow; `written(index)` once that entry's text is out.
    void writeTableList(std::wostream& out, DdlGenerator& generator, DdlContentMask mask,
                        const std::function<void(std::size_t)>& written = {});
    void writeCategorySchema(std::wostream& out, const Schema& schema, DdlGenerator& generator);
    void writeIndexCategory(std::wostream& out, const Schema& schema, DdlGenerator& generator);
    void writeGrantsCategory(std::wostream& out, const Schema& schema, DdlGenerator& generator);

    DdlOptions options_;
    DdlContentMask mask_;
    std::wstring ownershipTemplate_;
    const IdentMap* schemaMap_;
    bool useSubstitution_ = false;
    int pass_ = 0;
    std::unique_ptr<DdlGenerator> primaryGenerator_;
    std::unique_ptr<DdlGenerator> secondaryGenerator_;
    ProgressFunction progressFunction_ = nullptr;
    void* progressContext_ = nullptr;
    std::uint64_t totalWeight_ = 0;
    std::uint64_t doneWeight_ = 0;
    std::vector<CreateObject> creationList_;
    std::vector<const Table*> tableList_;
    /// The tables of each schema listed so far in this script, in container order: the passes list them again.
    std::unordered_map<const Schema*, std::vector<const Table*>> schemaTables_;
    DdlTableShares tableShares_ = defaultDdlTableShares();
    /// The threads of the table runs, started by the first run that shares its tables out.
    std::unique_ptr<DdlTableThreads> tableThreads_;
    /// The streams of the script being written, to tell whether the log is one of them.
    const std::wostream* scriptStreams_[2] = {nullptr, nullptr};
    DdlScriptVersion version_;
    Clock clock_;
    std::wostream* log_ = nullptr;
};

/// True for a schema name that a CONNECT line can hold as it stands.
bool isConnectableSchemaName(const sql::Identifier& name);
/// The name with its control characters shown as code points, for a warning.
std::wstring shownSchemaName(const std::wstring& name);

/// The CONNECT block for the schema; the schema-switch callback of every pass. The context is a scripter
/// or null. Throws std::invalid_argument for a name that SQL*Plus would not take as it stands (anything but an
/// upper-case letter followed by upper-case letters, digits, "_", "$" and "#").
void writeScriptConnect(std::wostream& out, const sql::Identifier& schema, void* context);

/// writeDatabaseLinkDdl for every link in container order.
void writeDatabaseLinks(const SchemaDatabaseLinkCntr& links, std::wostream& out, DdlGenerator& generator,
                        DdlContentMask mask, SchemaSwitchCallback callback, void* context);

} // namespace orvo::schema
