/*
 * Gathers, while the object is built, what the archive needs from the working database, and later
 * checks and writes the unload entries. The constructor fills two maps, the start values of
 * sequences and the unload queries of tables, both keyed by the unmapped quoted name of the
 * reference object; the archive passes look them up by that same key. A reference object without
 * an entry gets no start value or no unload line. A failed start-value lookup goes to the log,
 * while a failed query check raises the caller's error count and is described in its error text.
 */
#include "sync/SyncArchive.h"

#include "dbi/Connection.h"
#include "dbi/ResultSet.h"
#include "dbi/SQLDataException.h"
#include "dbi/SQLException.h"
#include "dbi/SQLParseException.h"
#include "dbi/Statement.h"
#include "dbi/auto_statement.h"
#include "ddl/DdlGenerator.h"
#include "delta/DatabaseDelta.h"
#include "delta/SequenceDelta.h"
#include "delta/TableDelta.h"
#include "foundation/sql/Literal.h"
#include "schema/Database.h"
#include "schema/Index.h"
#include "schema/Sequence.h"
#include "schema/Table.h"
#include "schema/TableOrg.h"
#include "sync/Migrate.h"

#include <sstream>

namespace orvo::delta {

namespace {

constexpr const wchar_t* kLastNumberQuery =
    L"SELECT last_number FROM all_sequences WHERE sequence_owner = :owner AND sequence_name = :sequence_name";

/// A data text this long or longer is cut to this length in a report.
constexpr std::size_t kDataTextLimit = 40;

void writeServerException(std::wostream& out, const dbi::SQLException& error)
{
    out << "\nException raised by Oracle server:\n" << error.getMessage();
    if (!error.getSQL().empty())
        out << "\nIn statement:\n" << error.getSQL();
    out << "\n\n";
}

} // namespace

SyncArchive::SyncArchive(std::wostream& log, dbi::Connection& connection, const std::wstring& workingServerVersion,
                         const DatabaseDelta& delta, const IdentMap* schemaMappings,
                         const schema::DdlOptions& ddlOptions, const SyncArchiveOptions& options)
    : log_(log), options_(options), connection_(connection), reference_(delta.getReferenceDatabase()),
      schemaMappings_(schemaMappings)
{
    workingGenerator_.reset(schema::DdlGenerator::create(ddlOptions, L"ORACLE", workingServerVersion, schemaMappings));
    // Names in the connected user's own schema are written without owner.
    workingGenerator_->setCurrentSchema(sql::Identifier(connection_.getUserName()));
    const std::unique_ptr<Migrate> migrate = Migrate::create(workingGenerator_.get(), workingServerVersion);
    preLoadGenerator_.reset(schema::DdlGenerator::create(
        ddlOptions, L"ORACLE", reference_ != nullptr ? reference_->getServerVersion() : std::wstring(),
        schemaMappings));

    // The first lookup that needs it prepares the statement, and later ones only bind new names.
    std::unique_ptr<dbi::auto_statement> lastNumber;
    // The reference's own start value wins; only when it is null is the working sequence asked, so
    // that the new sequence goes on from there. With no start in the reference and a LAST_NUMBER
    // of 1041, the map holds "1041"; when both are null no entry is made.
    const auto addStart = [&](const schema::Sequence& working, const schema::Sequence& reference) {
        dbi::Number start = reference.getStartWith();
        if (start.isNull())
            start = queryLastNumber(lastNumber, working.getSchemaName(), working.getName());
        if (!start.isNull())
            sequenceStarts_[quotedName(reference)] = start.toString(L'.');
    };
    for (const auto& [working, reference] : delta.getEquivalentSequences())
        addStart(*working, *reference);
    for (const auto& each : delta.getSequenceDeltas()) {
        const auto& sequenceDelta = static_cast<const SequenceDelta&>(*each);
        addStart(*sequenceDelta.getOld(), *sequenceDelta.getNew());
    }

    const auto addQuery = [&](const schema::Table& working, const schema::Table& reference) {
        // Such a table is left out of the archive, named in a warning.
        if (hasUnwritableName(working) || hasUnwritableName(reference)) {
            // The set keeps the fault under the reference name, since the passes see the reference
            // table alone and could not find a fault of the working table there.
            unwritableUnloads_.insert(quotedName(reference));
            return;
        }
        std::wostringstream query;
        migrate->writeSelect(query, reference, working, working.getSchemaName(), working.getName(), false, 0, nullptr);
        unloadQueries_[quotedName(reference)] = query.str();
    };
    for (const auto& [working, reference] : delta.getEquivalentTables()) {
        if (working->getOrganizationType() != schema::tableorg::kTemporary)
            addQuery(*working, *reference);
    }
    for (const auto& each : delta.getTableDeltas()) {
        const auto& tableDelta = static_cast<const TableDelta&>(*each);
        // A global temporary table shows a session only its own rows, so there is nothing to
        // unload from or into one; either side being temporary leaves the table without a query.
        if (tableDelta.getOld()->getOrganizationType() != schema::tableorg::kTemporary &&
            tableDelta.getNew()->getOrganizationType() != schema::tableorg::kTemporary)
            addQuery(*tableDelta.getOld(), *tableDelta.getNew());
    }
}

SyncArchive::~SyncArchive() = default;

dbi::Number SyncArchive::queryLastNumber(std::unique_ptr<dbi::auto_statement>& statement, const sql::Identifier& owner,
                                         const sql::Identifier& sequence)
{
    dbi::Number result;
    try {
        if (!statement)
            statement = std::make_unique<dbi::auto_statement>(connection_.createStatement(kLastNumberQuery));
        (*statement)->setString(L"OWNER", owner.toString(), 0);
        (*statement)->setString(L"SEQUENCE_NAME", sequence.toString(), 0);
        dbi::ResultSet* rows = (*statement)->executeQuery();
        if (rows->next())
            result = rows->getNumber(1);
    } catch (const dbi::SQLException& error) {
        // The error ends this lookup alone: the result is null, the sequence gets no entry, and
        // the constructor goes on with the next.
        writeServerException(log_, error);
        result = dbi::Number();
    }
    return result;
}

std::wstring SyncArchive::quotedName(const schema::SchemaObject& object)
{
    return L"\"" + object.getSchemaName().toString() + L"\".\"" + object.getName().toString() + L"\"";
}

bool SyncArchive::flattenQuery(std::wstring& query)
{
    return sql::putOnOneLine(query);
}

bool SyncArchive::writeUnloadEntry(std::wostream& parameterFile, std::wostream& errorText, std::wostream& preLoadStream,
                                   const std::wstring& owner, const std::wstring& table, const std::wstring& query,
                                   bool exportMode, int& errors)
{
    std::wstring line = query;
    if (!flattenQuery(line)) {
        // A line break inside a literal, or a comment, would end or cut the parameter line.
        ++errors;
        errorText << "\nUnload query cannot be written on one line:\n" << line << "\n\n";
        return false;
    }
    try {
        {
            // The query is run before any field is written, so a refused query leaves no half line
            // in the parameter file. No row is fetched here, and the block ends the statement
            // before the writing starts.
            const dbi::auto_statement statement(connection_.createStatement());
            statement->executeQuery(line);
        }
        // The offset is right only if the caller has flushed earlier text into this stream;
        // writeTables does so just before the call. In loader mode the field is 0.
        const std::uint32_t position = exportMode ? static_cast<std::uint32_t>(preLoadStream.tellp()) : 0;
        writeUnloadField(parameterFile, L"TABLE", false);
        writeUnloadField(parameterFile, std::to_wstring(position), false);
        writeUnloadField(parameterFile, L"0", false);
        writeUnloadField(parameterFile, owner, false);
        writeUnloadField(parameterFile, table, false);
        writeUnloadField(parameterFile, line, true);
        return true;
    } catch (const dbi::SQLDataException& error) {
        ++errors;
        errorText << "\nData error:\n" << error.getMessage() << "\n[ at row #" << error.getPosition();
        if (!error.getName().empty())
            errorText << ", column \"" << error.getName() << "\"";
        if (!error.getData().empty()) {
            errorText << " (value=\"";
            // A text of 39 characters is shown whole, one of 45 as its first 40 and three dots.
            if (error.getData().size() >= kDataTextLimit)
                errorText << error.getData().substr(0, kDataTextLimit) << "...";
            else
                errorText << error.getData();
            errorText << "\")";
        }
        errorText << " ]\nIn statement:\n" << error.getSQL() << "\n\n";
    } catch (const dbi::SQLParseException& error) {
        ++errors;
        // The offset is raised by one for the reader: offset 0 is reported as position 1.
        errorText << "\nParse error:\n" << error.getMessage() << "\nAt position " << (error.getOffset() + 1);
        if (!error.getSQL().empty())
            errorText << " in statement:\n" << error.getSQL();
        errorText << "\n\n";
    } catch (const dbi::SQLException& error) {
        ++errors;
        writeServerException(errorText, error);
    } catch (...) {
        // Anything else, such as a write failure of a parameter stream that throws, is counted and
        // passed on, so it ends the archive and not just this table's entry.
        ++errors;
        throw;
    }
    return false;
}

void SyncArchive::writeUnloadField(std::wostream& os, const std::wstring& field, bool last)
{
    // The field is written as it stands, so a tab or line feed in it would break the line apart:
    // flattenQuery rules them out for queries, and writeTables skips tables with unwritable names.
    os << field << (last ? L'\n' : L'\t');
}

bool SyncArchive::hasFunctionBasedIndex(const schema::Table& table)
{
    for (const schema::Index* index : table.getIndexes(true)) {
        if (index != nullptr && index->isFunctionBased())
            return true;
    }
    return false;
}

} // namespace orvo::delta
