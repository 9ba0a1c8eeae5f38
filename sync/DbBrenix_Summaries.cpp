// The two summaries of the analysis: object counts per kind and the affected clusters, tables and sequences.
#include "sync/DbBrenix.h"

#include "ddl/DdlGenerator.h"
#include "ddl/DdlScripter.h"
#include "delta/ClusterDelta.h"
#include "delta/SequenceDelta.h"
#include "delta/TableDelta.h"
#include "schema/Cluster.h"
#include "schema/DdlPhysicalFlags.h"
#include "schema/Sequence.h"
#include "schema/Table.h"
#include "sync/LogBuffer.h"

#include <cstring>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>

namespace orvo::delta {

namespace {

// Writes the two text tables that sum up an analysis: one row of counts per kind of object, and
// one row per affected sequence, cluster and table. The const members pass this object's own lists
// on to the overloads that take the lists as a parameter and do the writing. Count rows go
// straight to the stream with field widths, while object rows share a prefix built once per list
// and pass through a LogBuffer. Either way a header comes first and a blank line last, and the
// column widths in the code must match the header texts.
const wchar_t* const kActionTexts[] = {L"CREATE", L"MODIFY", L"REBUILD", L"DROP", L"LEFT OUT"};

// The stream as the row's fields leave it: no width, left adjustment, blank fill. The fields themselves are
// padded in the buffer.
void prepareRows(std::wostream& out)
{
    // These settings stay on the stream after the rows are written. Code that needs another
    // adjustment has to set it itself, as writeAnalysisSummaryRow does.
    out.width(0);
    out.setf(std::ios_base::left, std::ios_base::adjustfield);
    out.fill(L' ');
}

// The start of every row of one type and action: the type and the action left-aligned in their fields. Built
// once per list, since it is the same for each of its rows.
std::wstring rowPrefix(const wchar_t* type, DbBrenix::AffectedAction action)
{
    // The fields match the header of the affected objects: 3 blanks, 10 for the type, 9 for the
    // action. SEQUENCE with REBUILD gives 3 + (8 + 2) + (7 + 2) = 22 characters, so the object
    // name starts below its heading.
    std::wostringstream text;
    {
        // The inner block ends the buffer's life before the text is taken from the stream below;
        // taken earlier, the text could lack what the buffer still holds.
        LogBuffer prefix(text);
        (prefix << L"   ").padded(type != nullptr ? type : L"", 10).padded(DbBrenix::getAffectedActionText(action), 9);
    }
    return std::move(text).str();
}

// The prefix of a row whose type and action fit their fields.
constexpr std::size_t kRowPrefixLength = 3 + 10 + 9;

// The whole row placed after one check of the room.
void appendRow(LogBuffer& rows, std::wstring_view prefix, const sql::Identifier& owner, const sql::Identifier& name)
{
    // The box stands in the script: a line feed in a name would start a line of its own there.
    if (owner.hasControl() || name.hasControl()) {
        // This path goes through shownSchemaName for both names and gives up the single
        // reservation below, as the length of the shown text is not known beforehand.
        rows << prefix << schema::shownSchemaName(owner.toString()) << L" . "
             << schema::shownSchemaName(name.toString()) << L'\n';
        return;
    }
    // The 4 stands for the three characters of the separator and the line feed. A prefix of 22, an
    // owner of 2 and a name of 3 characters reserve 22 + 2 + 3 + 4 = 31. Whoever changes the
    // separator must change this sum as well, or the copies below run past the reserved room.
    wchar_t* at = rows.reserve(prefix.size() + owner.size() + name.size() + 4);
    if (at == nullptr) {
        // Without room in one piece the same row is streamed part by part; both ways must give the
        // same text.
        rows << prefix << owner << L" . " << name << L'\n';
        return;
    }
    // The usual prefix has a length known at compile time, so its copy can be expanded in place.
    // The other branch takes a prefix of a different length.
    if (prefix.size() == kRowPrefixLength) {
        // memcpy counts bytes, hence the factor sizeof(wchar_t); the pointer itself advances in
        // characters.
        std::memcpy(at, prefix.data(), kRowPrefixLength * sizeof(wchar_t));
        at += kRowPrefixLength;
    } else {
        at = util::placeText(at, prefix.data(), prefix.size());
    }
    at = util::placeText(at, owner.data(), owner.size());
    std::memcpy(at, L" . ", 3 * sizeof(wchar_t));
    at = util::placeText(at + 3, name.data(), name.size());
    *at++ = L'\n';
    // Hands the end of the row back to the buffer. The pointer must stand just behind the line
    // feed by now, since the characters were written without the buffer's knowledge.
    rows.placed(at);
}

// The working objects of a list of deltas.
template <class D>
void writeDeltaRows(std::wostream& out, DbBrenix::AffectedAction action, const wchar_t* type,
                    const std::vector<const D*>& deltas, const IdentMap* mapping)
{
    // An empty list returns before the stream's format is touched or a prefix is built.
    if (deltas.empty()) {
        return;
    }
    prepareRows(out);
    const std::wstring prefix = rowPrefix(type, action);
    LogBuffer rows(out);
    for (const D* entry : deltas) {
        // Rows show the old object of each delta, so the name is the one the object has before the
        // change. The mapping applies to the owner only.
        appendRow(rows, prefix, entry->getOld()->getSchemaName(mapping), entry->getOld()->getName());
    }
}

// The signed result matters for the table counts, from which the recreated tables are subtracted;
// unsigned arithmetic would wrap round instead of going below zero.
template <class List> long long count(const List& list)
{
    return static_cast<long long>(list.size());
}

} // namespace

// The enumerator's value is the index into kActionTexts, so the texts must stand in the order of
// the enumerators.
const wchar_t* DbBrenix::getAffectedActionText(AffectedAction action) noexcept
{
    const int value = static_cast<int>(action);
    // A value outside the table gives an empty text rather than a read past its end. The 5 is the
    // number of texts and has to grow with them.
    return value >= 0 && value < 5 ? kActionTexts[value] : L"";
}

void DbBrenix::writeAnalysisSummary(std::wostream& out) const
{
    writeAnalysisSummary(out, lists_);
}

// Tables that would not really be created are to appear as LEFT OUT instead of CREATE. The flags
// are needed for that, because the generator's answer depends on what it is asked to write; column
// defaults are included whatever the options say.
void DbBrenix::writeAffectedObjects(std::wostream& out) const
{
    // The flags the create section writes a new table with.
    const unsigned flags = (options_.includeBlockAttributes ? schema::physflag::kBlockAttributes : 0u) |
                           (options_.includeSegmentStorage ? schema::physflag::kStorage : 0u) |
                           (options_.includePlacement ? schema::physflag::kTablespace : 0u) |
                           (options_.includePartitioning ? schema::physflag::kPartitioning : 0u) |
                           schema::physflag::kColumnDefaults |
                           (includeLobStorage_ ? schema::physflag::kLobStorage : 0u);
    const schema::DdlGenerator& generator = *generator_;
    // A table is left out if either the generator or leavesOutNewTable says so. The lambda holds a
    // reference to the generator, which is enough because it is used only during this call.
    writeAffectedObjects(out, lists_, schemaMappings_, [&generator, flags](const schema::Table& table) {
        return generator.leavesOutTable(table, flags) || leavesOutNewTable(table);
    });
}

void DbBrenix::writeAnalysisSummaryHeader(std::wostream& out)
{
    // A width still pending on the stream would pad the header text and push its first line out of
    // place.
    out.width(0);
    out << L"\n\n   +---  P R I M A R Y   A N A L Y S I S   S U M M A R Y  ---+\n\n"
           L"      Object Type     Drop   Create  Rebuild   Modify    Total\n"
           L"   --------------  -------  -------  -------  -------  -------\n";
}

void DbBrenix::writeAffectedObjectsHeader(std::wostream& out)
{
    out.width(0);
    out << L"\n\n   +------  Affected CLUSTERS, TABLES and SEQUENCES  ------+\n\n"
           L"   Type      Action   Object Name\n"
           L"   --------  -------  --------------------------------------\n";
}

// Writes right-aligned columns of 17 and five times 9 characters, as the dashes of the header lay
// out: 3 + 14, then 2 + 7 for each number. A kind without any change gets no row.
void DbBrenix::writeAnalysisSummaryRow(std::wostream& out, const wchar_t* label, long long drops, long long creates,
                                       long long rebuilds, long long modifies)
{
    if (drops == 0 && creates == 0 && rebuilds == 0 && modifies == 0) {
        return;
    }
    // Set for every row, because the object rows leave the stream left-aligned.
    out.setf(std::ios_base::right, std::ios_base::adjustfield);
    out.fill(L' ');
    out.width(17);
    out << (label != nullptr ? label : L"");
    // The last value is the row's total: 1 drop, 2 creates, 0 rebuilds and 3 modifies end in 6.
    for (const long long value : {drops, creates, rebuilds, modifies, drops + creates + rebuilds + modifies}) {
        // The stream drops the width after each formatted output, so it has to be set again for
        // each number.
        out.width(9);
        out << value;
    }
    out << L'\n';
}

void DbBrenix::writeAnalysisSummary(std::wostream& out, const SyncAnalysisLists& lists)
{
    writeAnalysisSummaryHeader(out);
    const SyncAnalysisLists& l = lists;
    // Must not exceed the size of the drop list or the create list, or a column would turn
    // negative. With 3 drops, 5 creates, 1 rebuild and 2 recreated tables, the row shows 1, 3 and
    // 3, a total of 7 instead of 9.
    const long long recreated = l.recreatedTableCount;
    writeAnalysisSummaryRow(out, L"DB Links", count(l.dropDbLinks), count(l.createDbLinks), count(l.rebuildDbLinks),
                            count(l.modifyDbLinks));
    writeAnalysisSummaryRow(out, L"Libraries", count(l.dropLibraries), count(l.createLibraries),
                            count(l.rebuildLibraries), count(l.modifyLibraries));
    writeAnalysisSummaryRow(out, L"Synonyms", count(l.dropSynonyms), count(l.createSynonyms), count(l.rebuildSynonyms),
                            count(l.modifySynonyms));
    writeAnalysisSummaryRow(out, L"Sequences", count(l.dropSequences), count(l.createSequences),
                            count(l.rebuildSequences), count(l.modifySequences));
    writeAnalysisSummaryRow(out, L"Types", count(l.dropUDTs), count(l.createUDTs), count(l.rebuildUDTs),
                            count(l.modifyUDTs));
    writeAnalysisSummaryRow(out, L"Clusters", count(l.dropClusters), count(l.createClusters), count(l.rebuildClusters),
                            count(l.modifyClusters));
    // A table rebuilt by a drop and a create stands in both lists but counts once, as a rebuild.
    writeAnalysisSummaryRow(out, L"Tables", count(l.dropTables) - recreated, count(l.createTables) - recreated,
                            count(l.rebuildTables) + recreated, count(l.modifyTables));
    writeAnalysisSummaryRow(out, L"Views", count(l.dropViews), count(l.createViews), count(l.rebuildViews),
                            count(l.modifyViews));
    writeAnalysisSummaryRow(out, L"Functions", count(l.dropFunctions), count(l.createFunctions),
                            count(l.rebuildFunctions), count(l.modifyFunctions));
    writeAnalysisSummaryRow(out, L"Procedures", count(l.dropProcedures), count(l.createProcedures),
                            count(l.rebuildProcedures), count(l.modifyProcedures));
    writeAnalysisSummaryRow(out, L"Packages", count(l.dropPackages), count(l.createPackages), count(l.rebuildPackages),
                            count(l.modifyPackages));
    writeAnalysisSummaryRow(out, L"Schema Triggers", count(l.dropSchemaTriggers), count(l.createSchemaTriggers),
                            count(l.rebuildSchemaTriggers), count(l.modifySchemaTriggers));
    out << L'\n';
}

// Builds the prefix anew on each call, so it suits single rows; the list functions build it once
// for all their rows.
void DbBrenix::writeAffectedObjectRow(std::wostream& out, const wchar_t* type, AffectedAction action,
                                      const sql::Identifier& owner, const sql::Identifier& name)
{
    prepareRows(out);
    LogBuffer rows(out);
    appendRow(rows, rowPrefix(type, action), owner, name);
}

// Lists the objects themselves, where writeDeltaRows takes them out of deltas. The order of the
// vector is the order of the rows, and an empty vector writes nothing at all.
template <class Obj>
void DbBrenix::writeAffectedObjectList(std::wostream& out, AffectedAction action, const wchar_t* type,
                                       const std::vector<const Obj*>& objects, const IdentMap* mapping)
{
    if (objects.empty()) {
        return;
    }
    prepareRows(out);
    const std::wstring prefix = rowPrefix(type, action);
    // Created after prepareRows, so that the stream already has its format when the buffer writes
    // to it.
    LogBuffer rows(out);
    for (const Obj* object : objects) {
        appendRow(rows, prefix, object->getSchemaName(mapping), object->getName());
    }
}

template <class Obj>
void DbBrenix::writeAffectedObjectPairs(std::wostream& out, AffectedAction action, const wchar_t* type,
                                        const SyncAnalysisLists::Pairs<Obj>& pairs)
{
    if (pairs.empty()) {
        return;
    }
    prepareRows(out);
    const std::wstring prefix = rowPrefix(type, action);
    LogBuffer rows(out);
    for (const auto& pair : pairs) {
        // Only the first object of a pair is shown, under its unmapped owner; the second gets no
        // row.
        appendRow(rows, prefix, pair.first->getSchemaName(nullptr), pair.first->getName());
    }
}

// The template bodies stand in this source file, so other source files can link only against the
// instantiations named here. Using a list of a further type from elsewhere needs a line of its
// own.
template void DbBrenix::writeAffectedObjectList<schema::Sequence>(std::wostream&, AffectedAction, const wchar_t*,
                                                                  const std::vector<const schema::Sequence*>&,
                                                                  const IdentMap*);
template void DbBrenix::writeAffectedObjectList<schema::Cluster>(std::wostream&, AffectedAction, const wchar_t*,
                                                                 const std::vector<const schema::Cluster*>&,
                                                                 const IdentMap*);
template void DbBrenix::writeAffectedObjectList<schema::Table>(std::wostream&, AffectedAction, const wchar_t*,
                                                               const std::vector<const schema::Table*>&,
                                                               const IdentMap*);
template void DbBrenix::writeAffectedObjectPairs<schema::Cluster>(std::wostream&, AffectedAction, const wchar_t*,
                                                                  const SyncAnalysisLists::Pairs<schema::Cluster>&);
template void DbBrenix::writeAffectedObjectPairs<schema::Table>(std::wostream&, AffectedAction, const wchar_t*,
                                                                const SyncAnalysisLists::Pairs<schema::Table>&);

// Goes through sequences, clusters and tables in turn, and within each kind through creates,
// drops, rebuilds and modifications. Lists without entries leave no trace, so the header may be
// followed by the closing blank line alone.
void DbBrenix::writeAffectedObjects(std::wostream& out, const SyncAnalysisLists& lists, const IdentMap* schemaMappings,
                                    const std::function<bool(const schema::Table&)>& leavesOut)
{
    using Action = AffectedAction;
    writeAffectedObjectsHeader(out);
    writeAffectedObjectList(out, Action::kCreate, L"SEQUENCE", lists.createSequences, schemaMappings);
    writeAffectedObjectList(out, Action::kDrop, L"SEQUENCE", lists.dropSequences, schemaMappings);
    writeDeltaRows(out, Action::kRebuild, L"SEQUENCE", lists.rebuildSequences, schemaMappings);
    writeDeltaRows(out, Action::kModify, L"SEQUENCE", lists.modifySequences, schemaMappings);
    writeAffectedObjectList(out, Action::kCreate, L"CLUSTER", lists.createClusters, schemaMappings);
    writeAffectedObjectList(out, Action::kDrop, L"CLUSTER", lists.dropClusters, schemaMappings);
    writeAffectedObjectPairs(out, Action::kRebuild, L"CLUSTER", lists.rebuildClusters);
    writeDeltaRows(out, Action::kModify, L"CLUSTER", lists.modifyClusters, nullptr);
    // The function may be empty, and calling an empty std::function throws. In that case every
    // table to create is listed as CREATE.
    if (leavesOut) {
        std::vector<const schema::Table*> written;
        std::vector<const schema::Table*> leftOut;
        // Asks once per table and sorts it into one of two vectors, which keep the order of
        // createTables. They hold only pointers; the tables stay where they are.
        for (const schema::Table* table : lists.createTables)
            (leavesOut(*table) ? leftOut : written).push_back(table);
        writeAffectedObjectList(out, Action::kCreate, L"TABLE", written, schemaMappings);
        writeAffectedObjectList(out, Action::kLeftOut, L"TABLE", leftOut, schemaMappings);
    } else {
        writeAffectedObjectList(out, Action::kCreate, L"TABLE", lists.createTables, schemaMappings);
    }
    // A table rebuilt by a drop and a create shows up here and among the creates, as two rows,
    // although the count summary counts it as one rebuild.
    writeAffectedObjectList(out, Action::kDrop, L"TABLE", lists.dropTables, nullptr);
    writeAffectedObjectPairs(out, Action::kRebuild, L"TABLE", lists.rebuildTables);
    writeDeltaRows(out, Action::kModify, L"TABLE", lists.modifyTables, nullptr);
    out << L'\n';
}

} // namespace orvo::delta
