// The analysis log's warnings about object tables and partitioning, and the table of script options.
#include "sync/DbBrenix.h"

#include "schema/Table.h"
#include "sync/QualifiedNames.h"

#include <ostream>

namespace orvo::delta {

namespace {

void writeWarningBanner(std::wostream& out)
{
    out << L"\n\nW A R N I N G   W A R N I N G   W A R N I N G   W A R N I N G\n"
           L"- - - - - - -   - - - - - - -   - - - - - - -   - - - - - - -\n";
}

void writePartitionRows(std::wostream& out, const std::map<sql::QualifiedName, int>& entries)
{
    for (const auto& [name, state] : entries) {
        // State 1 creates, 2 drops, and any other number counts as a re-build; the words are
        // padded to ten characters so that the names line up.
        out << L" . " << (state == 1 ? L"CREATE    " : state == 2 ? L"DROP      " : L"RE-BUILD  ") << name << L'\n';
    }
}

const wchar_t* loggingName(LoggingChoice choice)
{
    switch (choice) {
    case LoggingChoice::DataOnly:
        return L"DATA_ONLY";
    case LoggingChoice::Never:
        return L"NEVER";
    // Any value other than the two above is shown as ALWAYS; beginSyncScript likewise logs the
    // data load for everything but Never.
    default:
        return L"ALWAYS";
    }
}

} // namespace

// Needs the lists as analyzeDependencies leaves them, so both callers run it after the analysis.
// With all three lists empty nothing is written.
void DbBrenix::writeSyncWarnings(std::wostream& out, const SyncWorkLists& lists, const SyncScriptOptions&)
{
    if (!lists.tablesWithObjects.empty()) {
        writeWarningBanner(out);
        out << L"The following tables contain objects and are being modified/rebuilt:\n";
        for (const schema::Table* table : lists.tablesWithObjects) {
            out << L" . ";
            writeQualifiedName(out, *table) << L'\n';
        }
        out << L"[ ORVO does not currently support modification of object tables ]\n\n\n";
    }
    // Tables and indexes share one banner and one closing note; each heading appears only if its
    // own list has entries.
    if (!lists.partitionedTables.empty() || !lists.partitionedIndexes.empty()) {
        writeWarningBanner(out);
        if (!lists.partitionedTables.empty()) {
            out << L"The following tables are being created or rebuilt and are partitioned:\n";
            writePartitionRows(out, lists.partitionedTables);
        }
        if (!lists.partitionedIndexes.empty()) {
            out << L"The following indexes are being [re-]created and are partitioned:\n";
            writePartitionRows(out, lists.partitionedIndexes);
        }
        out << L"[ partitioning is not currently handled by ORVO ]\n\n\n";
    }
}

void DbBrenix::writeSyncOptions(std::wostream& out, const SyncScriptOptions& options)
{
    // The title is split into cells of 13 and 9 characters, and the dashes below into cells of the
    // same lengths, so the two rows line up.
    writeTableRow(out, L"Syncronizatio", L"n Options", L"");
    writeTableRow(out, L"-------------", L"---------", L"");
    writeTableRowFlag(out, L"Use internal preservation", options.preserveData);
    // The option is a counter rather than a flag, and a null pointer means off. writeChecks hands
    // the same pointer to warnGeneratedName.
    writeTableRowFlag(out, L"Warn On Generated Names", options.nonPortableCounter != nullptr);
    writeTableRowFlag(out, L"Prefer Fast Copy", options.preferFastCopy);
    writeTableRow(out, L"Use Logging", loggingName(options.loggingChoice));
    out << L'\n';
}

} // namespace orvo::delta
