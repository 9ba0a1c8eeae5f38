// The partitioning clause of CREATE TABLE: which release writes which method, and each method's form.
#include "GoldenCases.h"

#include "ddl/DdlGen_Oracle.h"
#include "ddl/DdlGenerator.h"
#include "ddl/DdlOptions.h"
#include "foundation/transcode/LenientUtf8.h"
#include "schema/BlockAttributes.h"
#include "schema/Database.h"
#include "schema/SegmentAttributes.h"
#include "schema/SubpartTemplate.h"
#include "schema/Table.h"
#include "schema/TableOrgHeap.h"
#include "schema/TablePartition.h"
#include "schema/TablePartitioning.h"
#include "schema/TableSubpartition.h"
#include "testsupport/ModelBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <vector>

namespace orvo::schema {
namespace partitioning_ddl_test {
namespace {

using golden::DdlCase;
using sql::Identifier;

// Builds partitioned tables in the fixture's model, has Oracle generators for chosen releases
// write them, and compares the text with golden tables or with strings held here. The tests first
// fill the model through partitioned() and the helpers for partitions, subpartitions and template
// entries. They then write either the bare clause through clause() or a whole statement through
// writeCreateTable(). Tables must be built before the case lists, because tableOf() looks a table
// up while most lists are being filled, whereas the writers in the lists run later, inside
// golden::expectCaseTable(). The fixture owns the model, so the table references held by those
// writers stay valid until the test ends.
const Identifier kScott(L"SCOTT");
// Equals 0x10000 | 0x3fff. Cases that pass 0x10000 alone get the partitioning without tablespaces
// and attributes, and passing 0x3fff alone to writeCreateTable() leaves the partitioning out.
constexpr unsigned kClauses = 0x13fff;

// One partition as a line of literals, so that a test can list a table's partitions in a braced
// list. The order of the fields matters, since the rows are filled by position.
struct PartitionRow {
    const wchar_t* name; // null for a system-generated name
    // Bound or value list as ready SQL text. Hash, system and reference partitions have none and
    // pass an empty string, not null.
    const wchar_t* high;
    const wchar_t* tablespace;
    int logging; // -1 null
    // Reaches setCompression() unchanged, without the null conversion that logging gets from
    // bdt::Boolean. The rows here use -1, 1 and 2.
    int compression;
};

// Returns an owning raw pointer; the caller must pass it on at once, as partitioned() does with
// addPartition().
TablePartition* makePartition(const PartitionRow& part)
{
    auto partition = std::make_unique<TablePartition>();
    // A generated partition still gets a name, and it is the generated flag that sets it apart.
    // Several partitions of one table may therefore share SYS_P101, as the three of HASH_SAME do.
    partition->setName(Identifier(part.name != nullptr ? part.name : L"SYS_P101"));
    partition->setGenerated(part.name == nullptr);
    partition->setHighValue(part.high);
    partition->getSegmentAttributes().setTablespace(Identifier(part.tablespace));
    partition->setLogging(bdt::Boolean(part.logging));
    partition->setCompression(part.compression);
    return partition.release();
}

// Works on a partition already held by the model, reached by its position. A null name marks a
// generated subpartition, as in makePartition(), and an empty bound or tablespace means that none
// is given.
void addSubpartition(TablePartition& partition, const wchar_t* name, const wchar_t* high, const wchar_t* tablespace)
{
    auto subpartition = std::make_unique<TableSubpartition>();
    subpartition->setName(Identifier(name != nullptr ? name : L"SYS_SUBP1"));
    subpartition->setGenerated(name == nullptr);
    subpartition->setHighValue(high);
    subpartition->getSegmentAttributes().setTablespace(Identifier(tablespace));
    partition.addSubpartition(subpartition.release());
}

// Template entries hang on the table's partitioning, not on one partition, so one list serves the
// whole table. Names follow the same null rule as partitions.
void addTemplate(TablePartitioning& partitioning, const wchar_t* name, const wchar_t* values, const wchar_t* tablespace)
{
    auto entry = std::make_unique<SubpartTemplate>();
    entry->setName(Identifier(name != nullptr ? name : L"SYS_SUBP9"));
    entry->setGenerated(name == nullptr);
    entry->setHighValue(values);
    entry->setTablespace(Identifier(tablespace));
    partitioning.addSubpartTemplate(entry.release());
}

class PartitioningDdl : public testing::Test {
protected:
    testsupport::ModelBuilder model;

    // A heap table with default logging off, no default compression and default tablespace PART_TS.
    TablePartitioning& partitioned(const wchar_t* name, int type, std::initializer_list<const wchar_t*> keys,
                                   std::initializer_list<PartitionRow> parts)
    {
        // Each table gets the same three columns, whatever its keys. Keys are plain texts that are
        // not matched against these columns here, which is why WIDE can use key names the table
        // does not have.
        Table& table = model.table(kScott, Identifier(name), {L"ID", L"REGION", L"SALE_DATE"});
        // The unchecked cast relies on model.table() giving the new table a heap organization.
        auto& heap = static_cast<TableOrgHeap&>(*table.getOrganization());
        auto partitioning = std::make_unique<TablePartitioning>();
        // Codes used by the tests: 1 range, 2 hash, 3 system, 4 list, 5 reference, 6 range-range,
        // 7 range-hash, 8 range-list, 10 hash-hash, 14 list-list.
        partitioning->setPartitioningType(type);
        // With this default, a row with logging 0 agrees with the table and a row with logging 1
        // differs from it.
        partitioning->setDefaultLogging(bdt::Boolean(false));
        partitioning->getSegmentAttributes().setTablespace(Identifier(L"PART_TS"));
        // Key order counts: the parts of a bound match the keys by position, so with SALE_DATE,
        // REGION the second part of a bound belongs to REGION.
        for (const wchar_t* key : keys)
            partitioning->addPartitionKeyColumn(key);
        // Row order becomes partition order, and tests later reach partitions by position counted
        // from 1.
        for (const PartitionRow& part : parts)
            partitioning->addPartition(makePartition(part));
        // Taken before release() empties the smart pointer. The object itself does not move, so
        // callers can go on adding templates, subpartition keys or an interval through this
        // reference.
        TablePartitioning& held = *partitioning;
        heap.setPartitioning(partitioning.release());
        // The flag is separate from the partitioning object, so both are set together to keep the
        // organization consistent.
        heap.setPartitioned(true);
        return held;
    }

    // Dereferences the lookup directly, so the name must belong to a table that partitioned() has
    // already built in this test.
    const Table& tableOf(const wchar_t* name) { return *model.database().findTable(kScott, Identifier(name)); }

    // The partitioning clause alone, at the working indent.
    static auto clause(const Table& table, unsigned flags = kClauses)
    {
        // The table is captured by reference and the flags by value, since the callable runs after
        // clause() has returned.
        return [&table, flags](DdlGenerator& g, std::wostream& out) {
            // The clause writer belongs to the Oracle generator. The reference cast throws
            // std::bad_cast for any other generator instead of going on with a wrong type.
            auto& oracle = dynamic_cast<DdlGen_Oracle&>(g);
            const TablePartitioning& partitioning =
                *static_cast<const TableOrgHeap&>(*table.getOrganization()).getPartitioning();
            oracle.writeTablePartitioning(out, 2, flags, table, partitioning);
            // Ends the clause with a line break, so that several clauses written in a row into one
            // case stay apart.
            out << L"\n";
        };
    }
};

TEST_F(PartitioningDdl, methodForms)
{
    // Range: a bound of MAXVALUE alone takes the keyword case; logging and attributes differ from the defaults.
    TablePartitioning& range =
        partitioned(L"SALES", 1, {L"SALE_DATE", L"REGION"},
                    {{L"P2020", L"TO_DATE(' 2021-01-01', 'SYYYY-MM-DD'), 10", L"PART_TS", 0, -1},
                     {L"P2021", L"TO_DATE(' 2022-01-01', 'SYYYY-MM-DD'), MAXVALUE", L"OTHER_TS", 1, -1},
                     {nullptr, L"MAXVALUE", L"PART_TS", -1, 2}});
    // Position 2 is P2021, the partition that already differs in tablespace and logging. Only the
    // first block attribute is set and the other three are null, so the golden text shows how a
    // partly filled set is written.
    range.getTablePartitioning(2)->getSegmentAttributes().setBlockAttributes(
        BlockAttributes(20, bdt::NInteger(), bdt::NInteger(), bdt::NInteger()));
    const Table& sales = tableOf(L"SALES");
    TablePartitioning& interval = partitioned(L"SALES_I", 1, {L"SALE_DATE"},
                                              {{L"P0", L"TO_DATE(' 2020-01-01', 'SYYYY-MM-DD')", L"PART_TS", 0, -1}});
    // The same table is written for 11.1 and for 10.2, so the two cases differ only in what the
    // release does with the interval.
    interval.setInterval(L"NUMTOYMINTERVAL(1,'MONTH')");
    // Hash: uniform partitions in the default tablespace, in two tablespaces, and one named partition.
    partitioned(
        L"HASH_SAME", 2, {L"ID"},
        {{nullptr, L"", L"PART_TS", 0, -1}, {nullptr, L"", L"PART_TS", 0, -1}, {nullptr, L"", L"PART_TS", 0, -1}});
    // Both partitions are generated and agree in logging and compression; only the tablespaces
    // differ. That is the shape for which a count with a list of tablespaces says everything.
    partitioned(L"HASH_STORE", 2, {L"ID"}, {{nullptr, L"", L"TS_A", 0, 1}, {nullptr, L"", L"TS_B", 0, 1}});
    // The name H2 and its own compression cannot be expressed by a count, so this table calls for
    // the form that lists its partitions.
    partitioned(L"HASH_LIST", 2, {L"ID"}, {{nullptr, L"", L"TS_A", 0, -1}, {L"H2", L"", L"TS_B", 0, 2}});
    partitioned(L"HASH_NONE", 2, {L"ID"}, {});
    // List with a DEFAULT partition.
    partitioned(L"BY_REGION", 4, {L"REGION"},
                {{L"NORTH", L"'N', 'NE'", L"PART_TS", 0, -1}, {L"REST", L"DEFAULT", L"PART_TS", 1, -1}});
    // System: without partitions, all defaults (the count form), and a named partition (the list form).
    partitioned(L"SYS_NONE", 3, {}, {});
    TablePartitioning& systemCount =
        partitioned(L"SYS_COUNT", 3, {}, {{nullptr, L"", L"PART_TS", 0, 1}, {nullptr, L"", L"PART_TS", 0, 1}});
    // Matches the compression of 1 in both rows. Without it the partitions would differ from the
    // table's default and would no longer be the all-defaults case.
    systemCount.setDefaultCompression(1);
    partitioned(L"SYS_LIST", 3, {}, {{L"S1", L"", L"PART_TS", 0, -1}, {nullptr, L"", L"S_TS", 0, -1}});
    TablePartitioning& reference =
        partitioned(L"LINES", 5, {}, {{L"P2020", L"", L"PART_TS", 0, -1}, {L"P2021", L"", L"OTHER_TS", 0, -1}});
    // Reference partitioning has no key columns of its own; it follows a foreign key, so the
    // constraint name takes their place.
    reference.setRefPtnConstraintName(Identifier(L"LINES_SALES_FK"));
    // Keys too long for one line.
    partitioned(L"WIDE", 1, {L"DEPARTMENT_NUMBER_01", L"DEPARTMENT_NUMBER_02", L"DEPARTMENT_NUMBER_03"},
                {{L"P1", L"1, 2, 3", L"PART_TS", 0, -1}});

    const std::vector<DdlCase> cases = {
        {"range-8.0", L"ORACLE", L"8.0.6", 1, 1, clause(sales)},
        {"range-11gR2-upper-case", L"ORACLE", L"11.2.0", 0, 0, clause(sales)},
        {"range-9i-one-line", L"ORACLE", L"9.0.1", 1, 1,
         [&](DdlGenerator& g, std::wostream& out) {
             // Must come before the write, as it changes the generator's state. This case writes
             // the whole statement, not the bare clause.
             g.setPrettyPrint(false);
             g.writeCreateTable(out, sales, kClauses, 0, nullptr, 0);
         }},
        {"range-without-tablespaces-or-attributes", L"ORACLE", L"9.0.1", 1, 1, clause(sales, 0x10000)},
        {"interval-11gR1", L"ORACLE", L"11.1.0", 1, 1, clause(tableOf(L"SALES_I"))},
        {"interval-ignored-10gR2", L"ORACLE", L"10.2.0", 1, 1, clause(tableOf(L"SALES_I"))},
        {"hash-count-8i", L"ORACLE", L"8.1.7", 1, 1, clause(tableOf(L"HASH_SAME"))},
        {"hash-store-in-11gR2", L"ORACLE", L"11.2.0", 1, 1, clause(tableOf(L"HASH_STORE"))},
        {"hash-count-without-tablespaces-11gR2", L"ORACLE", L"11.2.0", 1, 1, clause(tableOf(L"HASH_STORE"), 0x10000)},
        {"hash-list-10g", L"ORACLE", L"10.1.0", 1, 1, clause(tableOf(L"HASH_LIST"))},
        {"hash-without-partitions", L"ORACLE", L"10.1.0", 1, 1, clause(tableOf(L"HASH_NONE"))},
        {"list-9i", L"ORACLE", L"9.0.1", 1, 1, clause(tableOf(L"BY_REGION"))},
        {"system-11gR1", L"ORACLE", L"11.1.0", 1, 1,
         [&](DdlGenerator& g, std::wostream& out) {
             // Three tables share one golden entry, so a change in any of the system forms shows
             // up under the same case name.
             clause(tableOf(L"SYS_NONE"))(g, out);
             clause(tableOf(L"SYS_COUNT"))(g, out);
             clause(tableOf(L"SYS_LIST"))(g, out);
         }},
        {"reference-11gR1", L"ORACLE", L"11.1.0", 1, 1, clause(tableOf(L"LINES"))},
        {"wide-key", L"ORACLE", L"9.0.1", 1, 1, clause(tableOf(L"WIDE"))},
    };
    golden::expectCaseTable("partitioning_forms.txt", cases);
}

TEST_F(PartitioningDdl, compositeForms)
{
    // Range-list with a template of named and generated entries.
    TablePartitioning& rangeList = partitioned(L"RL", 8, {L"SALE_DATE"},
                                               {{L"P1", L"TO_DATE(' 2021-01-01', 'SYYYY-MM-DD')", L"PART_TS", 0, -1},
                                                {L"PMAX", L"MAXVALUE", L"PART_TS", 0, -1}});
    rangeList.addSubpartitionKeyColumn(L"REGION");
    addTemplate(rangeList, L"NORTH", L"'N'", L"TS_N");
    addTemplate(rangeList, nullptr, L"DEFAULT", L"");
    // Range-hash without a template: each partition's own subpartitions.
    TablePartitioning& rangeHash = partitioned(L"RH", 7, {L"SALE_DATE"},
                                               {{L"P1", L"TO_DATE(' 2021-01-01', 'SYYYY-MM-DD')", L"PART_TS", 0, -1},
                                                {L"P2", L"MAXVALUE", L"PART_TS", 0, -1}});
    rangeHash.addSubpartitionKeyColumn(L"ID");
    // Only P1 gets subpartitions, one named and one generated, while P2 stays without. One clause
    // thus covers a partition with a subpartition list next to one that has none.
    addSubpartition(*rangeHash.getTablePartitioning(1), L"P1_A", L"", L"TS_A");
    addSubpartition(*rangeHash.getTablePartitioning(1), nullptr, L"", L"TS_B");
    // Range-hash with a template: no bounds in the entries.
    TablePartitioning& rangeHashTemplate =
        partitioned(L"RHT", 7, {L"SALE_DATE"}, {{L"P1", L"MAXVALUE", L"PART_TS", 0, -1}});
    rangeHashTemplate.addSubpartitionKeyColumn(L"ID");
    addTemplate(rangeHashTemplate, L"H1", L"", L"TS_A");
    addTemplate(rangeHashTemplate, L"H2", L"", L"TS_B");
    // Range-range with each partition's subpartitions.
    TablePartitioning& rangeRange =
        partitioned(L"RR", 6, {L"SALE_DATE"}, {{L"P1", L"TO_DATE(' 2021-01-01', 'SYYYY-MM-DD')", L"PART_TS", 0, -1}});
    rangeRange.addSubpartitionKeyColumn(L"ID");
    // Unlike the hash subpartitions above, these carry bounds: 1000 for the first, MAXVALUE for
    // the last. Their tablespaces are empty.
    addSubpartition(*rangeRange.getTablePartitioning(1), L"P1_LOW", L"1000", L"");
    addSubpartition(*rangeRange.getTablePartitioning(1), L"P1_HIGH", L"MAXVALUE", L"");
    // List-list with a template; hash-hash with each partition's subpartitions.
    TablePartitioning& listList = partitioned(L"LL", 14, {L"REGION"}, {{L"NORTH", L"'N'", L"PART_TS", 0, -1}});
    listList.addSubpartitionKeyColumn(L"ID");
    addTemplate(listList, L"SMALL", L"1, 2", L"");
    TablePartitioning& hashHash = partitioned(L"HH", 10, {L"ID"}, {{L"H1", L"", L"PART_TS", 0, -1}});
    hashHash.addSubpartitionKeyColumn(L"REGION");
    addSubpartition(*hashHash.getTablePartitioning(1), L"H1_A", L"", L"TS_A");

    const std::vector<DdlCase> cases = {
        {"range-list-template-9iR2", L"ORACLE", L"9.2.0", 1, 1, clause(tableOf(L"RL"))},
        {"range-list-template-without-tablespaces", L"ORACLE", L"9.2.0", 1, 1, clause(tableOf(L"RL"), 0x10000)},
        {"range-hash-subpartitions-8i", L"ORACLE", L"8.1.7", 1, 1, clause(tableOf(L"RH"))},
        {"range-hash-template-10g", L"ORACLE", L"10.1.0", 1, 1, clause(tableOf(L"RHT"))},
        {"range-range-11gR1", L"ORACLE", L"11.1.0", 1, 1, clause(tableOf(L"RR"))},
        {"list-list-11gR1", L"ORACLE", L"11.1.0", 1, 1, clause(tableOf(L"LL"))},
        {"hash-hash-11gR2", L"ORACLE", L"11.2.0", 1, 1, clause(tableOf(L"HH"))},
    };
    golden::expectCaseTable("partitioning_composite.txt", cases);
}

// With pretty printing off (the export dump) no clause starts a line of its own, whatever indent it adds.
TEST_F(PartitioningDdl, everyMethodStaysOnOneLineWithoutPrettyPrinting)
{
    partitioned(L"RANGE_T", 1, {L"SALE_DATE"},
                {{L"P1", L"10", L"OTHER_TS", 1, 2}, {nullptr, L"MAXVALUE", L"PART_TS", -1, -1}});
    partitioned(L"HASH_STORE", 2, {L"ID"}, {{nullptr, L"", L"TS_A", 0, 1}, {nullptr, L"", L"TS_B", 0, 1}});
    partitioned(L"HASH_LIST", 2, {L"ID"}, {{nullptr, L"", L"TS_A", 0, -1}, {L"H2", L"", L"TS_B", 0, 2}});
    partitioned(L"LIST_T", 4, {L"REGION"}, {{L"NORTH", L"'N'", L"TS_N", 1, -1}, {L"REST", L"DEFAULT", L"", 0, -1}});
    partitioned(L"SYS_LIST", 3, {}, {{L"S1", L"", L"PART_TS", 0, -1}, {nullptr, L"", L"S_TS", 0, -1}});
    TablePartitioning& rangeList =
        partitioned(L"RL", 8, {L"SALE_DATE"}, {{L"P1", L"10", L"PART_TS", 0, -1}, {L"P2", L"20", L"PART_TS", 0, -1}});
    rangeList.addSubpartitionKeyColumn(L"REGION");
    addTemplate(rangeList, L"NORTH", L"'N'", L"TS_N");
    addTemplate(rangeList, nullptr, L"DEFAULT", L"");
    TablePartitioning& rangeHash =
        partitioned(L"RH", 7, {L"SALE_DATE"}, {{L"P1", L"10", L"PART_TS", 0, -1}, {L"P2", L"20", L"PART_TS", 1, -1}});
    rangeHash.addSubpartitionKeyColumn(L"ID");
    // Positions start at 1, so the loop reaches P1 and P2 and gives each a generated and a named
    // subpartition.
    for (unsigned position = 1; position <= 2; ++position) {
        addSubpartition(*rangeHash.getTablePartitioning(position), nullptr, L"", L"TS_A");
        addSubpartition(*rangeHash.getTablePartitioning(position), L"SUB_B", L"", L"TS_B");
    }
    TablePartitioning& listList =
        partitioned(L"LL", 14, {L"REGION"}, {{L"NORTH", L"'N'", L"PART_TS", 0, -1}, {L"SOUTH", L"'S'", L"", 1, -1}});
    listList.addSubpartitionKeyColumn(L"ID");
    addSubpartition(*listList.getTablePartitioning(1), L"SMALL", L"1, 2", L"");
    addSubpartition(*listList.getTablePartitioning(1), L"LARGE", L"DEFAULT", L"");

    const wchar_t* const tables[] = {L"RANGE_T", L"HASH_STORE", L"HASH_LIST", L"SYS_LIST",
                                     L"LIST_T",  L"RL",         L"RH",        L"LL"};
    // Two releases are tried because the same table can take different forms in each. If a release
    // writes the warning comment instead of the method, that comment must stay on the line as
    // well.
    for (const wchar_t* version : {L"9.2.0", L"11.2.0"}) {
        std::unique_ptr<DdlGenerator> g(DdlGenerator::create(DdlOptions(1, 1), L"ORACLE", version, nullptr));
        g->setPrettyPrint(false);
        // Makes the terminator itself the one line break expected, so any earlier one must come
        // from a clause.
        g->setStatementTerminator(L"\n");
        for (const wchar_t* name : tables) {
            std::wostringstream out;
            g->writeCreateTable(out, tableOf(name), kClauses, 0, nullptr, 0);
            const std::wstring text = out.str();
            // The first line break must also be the last character: in a text of 40 characters it
            // has to be found at index 39. On failure the whole statement is printed, which shows
            // the clause that broke the line.
            EXPECT_EQ(text.find(L'\n'), text.size() - 1) << transcode::toUtf8Lenient(text);
        }
    }
}

// Each release writes the methods it has and a warning comment in place of the others.
TEST_F(PartitioningDdl, dispatchByRelease)
{
    // Builds T1 to T14, one table for each type code, all with the same key and a single
    // partition. The bodies need not make sense for each method, because the matrix only looks at
    // whether the clause was written or replaced.
    for (int type = 1; type <= 14; ++type)
        partitioned((L"T" + std::to_wstring(type)).c_str(), type, {L"ID"}, {{L"P1", L"10", L"PART_TS", 0, -1}});
    const wchar_t* const versions[] = {L"7.3.4",  L"8.0.6",  L"8.1.7",  L"9.0.1", L"9.2.0",
                                       L"10.1.0", L"10.2.0", L"11.1.0", L"11.2.0"};
    // Ignores the generator it is given, since one generator writes for one release, and creates
    // its own for each version. The result is one row per release, starting with the server name
    // and followed by 14 marks.
    const auto matrix = [&](DdlGenerator&, std::wostream& out) {
        for (const wchar_t* version : versions) {
            std::unique_ptr<DdlGenerator> g(DdlGenerator::create(DdlOptions(1, 1), L"ORACLE", version, nullptr));
            out << g->getServerName() << L":";
            for (int type = 1; type <= 14; ++type) {
                const Table& table = tableOf((L"T" + std::to_wstring(type)).c_str());
                std::wostringstream text;
                clause(table)(*g, text);
                // A minus means that the warning comment was found in the clause, a plus that it
                // was not. The nth mark in a row stands for type code n.
                out << (text.str().find(L"/* WARNING: ") != std::wstring::npos ? L" -" : L" +");
            }
            out << L"\n";
        }
    };
    // The warning stands inside the statement, on its own line, and goes to the log too.
    const Table& hashed = tableOf(L"T2");
    // Filled only when the case's writer runs, so it is compared after expectCaseTable(). It is
    // declared before the cases because a writer captures its address.
    std::wostringstream log;
    const std::vector<DdlCase> cases = {
        {"written-per-release", L"ORACLE", L"", 1, 1, matrix},
        {"warning-in-create-table-8.0", L"ORACLE", L"8.0.6", 1, 1,
         [&](DdlGenerator& g, std::wostream& out) {
             g.setLogStream(&log);
             g.writeCreateTable(out, hashed, kClauses, 0, nullptr, 0);
             // The second write repeats the first on one line, to show where the warning goes when
             // there are no separate lines.
             g.setPrettyPrint(false);
             g.writeCreateTable(out, hashed, kClauses, 0, nullptr, 0);
         }},
    };
    golden::expectCaseTable("partitioning_dispatch.txt", cases);
    // Two equal lines, one for each of the two writes: the logged text is the same with and
    // without pretty printing.
    EXPECT_EQ(log.str(), L"WARNING: Table \"SCOTT\".\"T2\": HASH partitioning cannot be written for Oracle 8 (8.0); "
                         L"the table is created without it.\n"
                         L"WARNING: Table \"SCOTT\".\"T2\": HASH partitioning cannot be written for Oracle 8 (8.0); "
                         L"the table is created without it.\n");
}

// A bound holding a line that SQL*Plus would run leaves the table out, as other stored texts do.
TEST_F(PartitioningDdl, unsafeBoundLeavesTheTableOut)
{
    // The bound contains a line with nothing but a slash, which SQL*Plus takes as the command to
    // run the statement in its buffer, even in the middle of a text.
    partitioned(L"BAD", 1, {L"ID"}, {{L"P1", L"10\n/\n", L"PART_TS", 0, -1}});
    std::unique_ptr<DdlGenerator> g(DdlGenerator::create(DdlOptions(1, 1), L"ORACLE", L"9.2.0", nullptr));
    std::wostringstream out;
    g->writeCreateTable(out, tableOf(L"BAD"), kClauses, 0, nullptr, 0);
    // Compares the complete output, so not even the start of a create statement may come before
    // the warning.
    EXPECT_EQ(out.str(), L"/* WARNING: Table \"SCOTT\".\"BAD\" left out: a stored text holds a line that SQL*Plus "
                         L"would read as a command. */\n");
    std::wostringstream withoutPartitioning;
    // 0x3fff is kClauses without 0x10000. The bound is then not written, so the same table is no
    // longer left out.
    g->writeCreateTable(withoutPartitioning, tableOf(L"BAD"), 0x3fff, 0, nullptr, 0);
    // rfind() with position 0 can match only at the very start, which makes this a test for a
    // prefix; the rest of the statement is left open.
    EXPECT_EQ(withoutPartitioning.str().rfind(L"create table scott.bad\n", 0), 0u) << withoutPartitioning.str();
}

} // namespace
} // namespace partitioning_ddl_test
} // namespace orvo::schema
