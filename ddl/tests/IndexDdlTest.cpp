// CREATE INDEX in each form and release, the index partitioning clauses, DROP, RENAME and ALTER INDEX.
#include "GoldenCases.h"

#include "dbi/Number.h"
#include "ddl/DdlGen_Oracle.h"
#include "ddl/DdlGenerator.h"
#include "ddl/DdlOptions.h"
#include "foundation/sql/QualifiedName.h"
#include "foundation/transcode/LenientUtf8.h"
#include "schema/BlockAttributes.h"
#include "schema/Cluster.h"
#include "schema/Database.h"
#include "schema/Index.h"
#include "schema/IndexColumn.h"
#include "schema/IndexPartition.h"
#include "schema/IndexPartitioning.h"
#include "schema/NumericDataType.h"
#include "schema/ObjectTable.h"
#include "schema/ParallelSpec.h"
#include "schema/SegmentAttributes.h"
#include "schema/Storage.h"
#include "schema/Table.h"
#include "schema/TableOrgHeap.h"
#include "schema/TablePartitioning.h"
#include "testsupport/ModelBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace orvo::schema {
namespace {

using golden::DdlCase;
using sql::Identifier;
using sql::QualifiedName;

// The low 14 bits, which ask for the attribute clauses. The partitioning bit lies outside them, so
// a case that wants both must combine the two. These names serve the CREATE INDEX calls; the ALTER
// INDEX calls further down pass literals of their own.
constexpr unsigned kAllAttributes = 0x3fff;
constexpr unsigned kPartitioning = 0x10000;
constexpr unsigned kComputeStatistics = 0x20000000;
constexpr unsigned kNoSort = 0x40000000;
// Uses the top bit of 32, which a signed int can't hold, so the flags have to stay unsigned.
constexpr unsigned kOnline = 0x80000000;

// Zero and null mean "leave unset" here, so a test can't ask for an explicit value of 0 through
// this helper. segment(L"INDX", 10, 65536) sets all three parts, segment(nullptr, 5) the block
// attributes alone.
SegmentAttributes segment(const wchar_t* tablespace, int pctFree = 0, std::int32_t initial = 0)
{
    SegmentAttributes attributes;
    if (pctFree != 0)
        attributes.setBlockAttributes(BlockAttributes(bdt::NInteger(), bdt::NInteger(), pctFree, bdt::NInteger()));
    if (initial != 0) {
        Storage storage;
        storage.setInitial(dbi::Number(initial));
        attributes.setStorage(storage);
    }
    if (tablespace != nullptr)
        attributes.setTablespace(Identifier(tablespace));
    return attributes;
}

// Returns an owning raw pointer, which the callers pass straight to addPartition. The unique_ptr
// holds the partition while it is filled, so an exception in a setter doesn't leak it; release
// comes last for that reason.
IndexPartition* partition(const wchar_t* name, bool generated, const wchar_t* highValue, const wchar_t* tablespace)
{
    auto part = std::make_unique<IndexPartition>();
    part->setName(Identifier(name));
    part->setGenerated(generated);
    part->setHighValue(highValue);
    if (tablespace != nullptr)
        part->getSegmentAttributes().setTablespace(Identifier(tablespace));
    return part.release();
}

// GoogleTest builds a new fixture for each test, so the builders can add indexes to the model
// without affecting other tests. They return references into the model, which tests may change
// further before writing.
class IndexDdl : public testing::Test {
protected:
    // Must stay the first member: the two references below are initialised from it, in the order
    // of declaration.
    testsupport::ModelBuilder model;
    Database& database = model.database();
    Table& emp = model.table(Identifier(L"SCOTT"), Identifier(L"EMP"), {L"EMPNO", L"ENAME", L"DEPTNO"});

    // A unique index with physical attributes.
    Index& uniqueIndex()
    {
        Index& index = model.index(emp, Identifier(L"EMP_PK"), {L"EMPNO"}, Index::kNormal, true);
        // Replaces the whole set of attributes through the returned reference, rather than
        // changing single values in it.
        index.getSegmentAttributes() = segment(L"INDX", 10, 65536);
        return index;
    }

    // Reverse key, key compression, a descending column and parallel, owned by another schema.
    Index& reverseIndex()
    {
        // Created through the database because its owner HR differs from the table's owner SCOTT.
        // It therefore has to be attached to the table by hand at the end.
        Index* index = database.createIndex(Identifier(L"HR"), Identifier(L"EMP_NAME_IX"));
        index->setIndexType(Index::kNormal);
        index->addColumn(0, L"ENAME", true, QualifiedName());
        index->addColumn(0, L"DEPTNO", false, QualifiedName());
        index->setReversed(true);
        // Compresses the first of the two key columns, in contrast to functionIndex, where 0
        // stands for all of them.
        index->setPrefixLength(1);
        index->setParallel(ParallelSpec(4, 1));
        emp.addIndex(index);
        return *index;
    }

    // A function-based, nologging index with key compression of every column.
    Index& functionIndex()
    {
        Index& index = model.index(emp, Identifier(L"EMP_UPPER_IX"), {L"ENAME", L"EMPNO"});
        index.setColumnExpression(1, L"UPPER(\"ENAME\")");
        // Logging is turned off to make the clause appear; the other builders for plain indexes
        // leave it as it is.
        index.setLogging(false);
        index.setPrefixLength(0);
        return index;
    }

    Index& bitmapIndex()
    {
        Index& index = model.index(emp, Identifier(L"EMP_DEPT_BIX"), {L"DEPTNO"}, Index::kBitmap);
        index.getSegmentAttributes().setTablespace(Identifier(L"INDX"));
        return index;
    }

    // The index belongs to the cluster and not to a table. It gets no column list, as Oracle takes
    // the key from the cluster itself.
    Index& clusterIndex()
    {
        Cluster& cluster = model.cluster(Identifier(L"SCOTT"), Identifier(L"EMP_CLU"), {L"DEPTNO"});
        Index& index = model.clusterIndex(cluster, Identifier(L"EMP_CLU_IX"));
        index.getSegmentAttributes().setTablespace(Identifier(L"INDX"));
        return index;
    }

    // The parameters may be empty, which gives a domain index without parameter text. Text with
    // quotes is passed as it should appear in the statement, with the quotes already doubled.
    Index& domainIndex(const wchar_t* name, const wchar_t* parameters)
    {
        Index& index = model.index(emp, Identifier(name), {L"ENAME"}, Index::kDomain);
        index.setDomainIndexType(QualifiedName(Identifier(L"CTXSYS"), Identifier(L"CONTEXT")));
        index.setParameters(parameters);
        index.setParallel(ParallelSpec(2, 1));
        return index;
    }

    // SALES joined to SCOTT.CUST and HR.REGION; the second condition names a table that no column uses.
    Index& bitmapJoinIndex()
    {
        // Uses a table of its own instead of EMP. Each call would add SALES to the model again, so
        // a test calls this once.
        Table& sales = model.table(Identifier(L"SCOTT"), Identifier(L"SALES"), {L"CUST_ID", L"REGION_ID"});
        const QualifiedName customers(Identifier(L"SCOTT"), Identifier(L"CUST"));
        const QualifiedName regions(Identifier(L"HR"), Identifier(L"REGION"));
        Index& index = model.bitmapJoinIndex(sales, Identifier(L"SALES_BJX"), Identifier(L"CUST_ID"), customers,
                                             Identifier(L"CITY"));
        // The key columns come from CUST, REGION and CUST again, so a list of joined tables built
        // from the columns meets one table twice.
        index.addColumn(0, L"NAME", true, regions);
        index.addColumn(0, L"STATE", false, customers);
        index.addJoinCondition(Identifier(L"REGION_ID"), Identifier(L"ID"), regions);
        index.addJoinCondition(Identifier(L"CUST_ID"), Identifier(L"ID"),
                               QualifiedName(Identifier(L"SCOTT"), Identifier(L"MISSING")));
        index.getSegmentAttributes().setTablespace(Identifier(L"INDX"));
        return index;
    }

    // A table partitioned by the given method, with two table partitions.
    Table& partitionedTable(const wchar_t* name, int method)
    {
        // The method is passed on as a bare number; the tests use 1, 4, 2 and 7 for the tables
        // SALES_R, SALES_L, SALES_H and SALES_C.
        Table& table = model.table(Identifier(L"SCOTT"), Identifier(name), {L"ID", L"AMOUNT"});
        auto partitioning = std::make_unique<TablePartitioning>();
        partitioning->setPartitioningType(method);
        partitioning->addPartitionKeyColumn(L"ID");
        // The cast is unchecked and relies on model.table building heap tables. With another
        // organization it would have to change along with the builder.
        static_cast<TableOrgHeap*>(table.getOrganization())->setPartitioning(partitioning.release());
        return table;
    }

    // A local index with a named partition of its own attributes, a named one with the defaults and a
    // system-named one; reverse key, so that REVERSE shows with the partitioning clause.
    Index& localIndex(Table& table, const wchar_t* name)
    {
        Index& index = model.index(table, Identifier(name), {L"AMOUNT"});
        index.setReversed(true);
        auto partitioning = std::make_unique<IndexPartitioning>();
        partitioning->setLocality(IndexPartitioning::kLocal);
        // The default for the partitions: P1 departs from it with its own setting, while P2 states
        // the same value again.
        partitioning->setLogging(bdt::Boolean(true));
        IndexPartition* first = partition(L"P1", false, L"", L"TS1");
        first->setCompression(bdt::Boolean(true));
        first->setLogging(bdt::Boolean(false));
        partitioning->addPartition(first);
        IndexPartition* second = partition(L"P2", false, L"", L"TS2");
        second->setCompression(bdt::Boolean(false));
        second->setLogging(bdt::Boolean(true));
        partitioning->addPartition(second);
        // Marked as generated, so its name comes from the system. The local partitions have empty
        // bounds, because in Oracle a local index takes its bounds from the table.
        partitioning->addPartition(partition(L"SYS_P33", true, L"", L"TS1"));
        index.setPartitioning(partitioning.release());
        // The partitioning object and this flag are set separately, so a builder has to keep the
        // two in step.
        index.setPartitioned(true);
        return index;
    }

    // A key-compressed global index partitioned by range or by hash.
    Index& globalIndex(const wchar_t* name, int method, bool withTablespaces)
    {
        // DEPTNO comes first in the index and is also the partitioning key, as Oracle demands that
        // a global partitioned index be prefixed by its key.
        Index& index = model.index(emp, Identifier(name), {L"DEPTNO", L"EMPNO"});
        index.setPrefixLength(1);
        auto partitioning = std::make_unique<IndexPartitioning>();
        partitioning->setLocality(IndexPartitioning::kGlobal);
        partitioning->setPartitioningType(method);
        partitioning->addPartitioningKeyColumn(L"DEPTNO");
        IndexPartition* low = partition(L"LOW", false, L"20", withTablespaces ? L"TS1" : nullptr);
        low->setLogging(bdt::Boolean(false));
        // Overwrites everything the helper set for this partition, so the tablespace has to be
        // given again along with the 5 for the block attributes.
        low->getSegmentAttributes() = segment(withTablespaces ? L"TS1" : nullptr, 5);
        partitioning->addPartition(low);
        partitioning->addPartition(partition(L"HIGH", false, L"MAXVALUE", withTablespaces ? L"TS2" : nullptr));
        // With withTablespaces false this partition and the others get no tablespace, which leaves
        // the hash clause nothing to list by tablespace.
        partitioning->addPartition(partition(L"SYS_P7", true, L"MAXVALUE", withTablespaces ? L"TS1" : nullptr));
        index.setPartitioning(partitioning.release());
        index.setPartitioned(true);
        return index;
    }
};

TEST_F(IndexDdl, createIndexForms)
{
    const Index& unique = uniqueIndex();
    const Index& reverse = reverseIndex();
    const Index& function = functionIndex();
    const Index& bitmap = bitmapIndex();
    const Index& cluster = clusterIndex();
    const Index& domain = domainIndex(L"EMP_TEXT_IX", L"lexer my_lexer stoplist 'it''s'");
    const Index& bareDomain = domainIndex(L"EMP_TEXT2_IX", L"");
    const Index& bitmapJoin = bitmapJoinIndex();
    // Captures the index by reference and the flags by value. That works because the indexes live
    // in the fixture's model, which outlasts the run of the cases.
    const auto create = [](const Index& index, unsigned flags) {
        return [&index, flags](DdlGenerator& g, std::wostream& out) { g.writeCreateIndex(out, index, flags); };
    };
    // Writes three forms into one stream, so that a release which lacks some of them shows just
    // the statements it does know.
    const auto allForms = [&](DdlGenerator& g, std::wostream& out) {
        g.writeCreateIndex(out, bitmap, kAllAttributes);
        g.writeCreateIndex(out, domain, kAllAttributes);
        g.writeCreateIndex(out, bitmapJoin, kAllAttributes);
    };
    // A case gives its name, server type, version, the two styles in the order DdlOptions takes
    // them, and the writer to run. In the quoted case the 3 is thus the identifier style and the 2
    // the keyword style.
    const std::vector<DdlCase> cases = {
        {"unique-9i", L"ORACLE", L"9.0.1", 1, 1, create(unique, kAllAttributes)},
        {"unique-9i-upper-case-one-line", L"ORACLE", L"9.0.1", 0, 0,
         [&](DdlGenerator& g, std::wostream& out) {
             // Has to precede the writes, since it affects only what the generator writes
             // afterwards.
             g.setPrettyPrint(false);
             g.writeCreateIndex(out, unique, kAllAttributes);
             g.writeCreateIndex(out, bitmapJoin, kAllAttributes);
         }},
        {"unique-without-attribute-flags", L"ORACLE", L"10.2.0", 1, 1, create(unique, 0)},
        // Reverse key: NOSORT is left out even when asked for.
        {"reverse-online-statistics", L"ORACLE", L"9.2.0", 1, 1,
         create(reverse, kAllAttributes | kOnline | kComputeStatistics | kNoSort)},
        {"function-based-nosort", L"ORACLE", L"8.1.7", 1, 1, create(function, kAllAttributes | kNoSort)},
        {"reverse-7.3", L"ORACLE", L"7.3.4", 1, 1, create(reverse, kAllAttributes)},
        {"bitmap-cluster-7.3-without-domain-and-join", L"ORACLE", L"7.3.4", 1, 1,
         [&](DdlGenerator& g, std::wostream& out) {
             allForms(g, out);
             // Written after the three other forms, so its text also shows that the stream goes on
             // properly behind forms that wrote nothing.
             g.writeCreateIndex(out, cluster, kAllAttributes);
         }},
        {"domain-8i-without-join", L"ORACLE", L"8.1.7", 1, 1,
         [&](DdlGenerator& g, std::wostream& out) {
             allForms(g, out);
             // The second domain index has no parameter text, so both ways of ending the statement
             // are covered.
             g.writeCreateIndex(out, bareDomain, kAllAttributes);
         }},
        {"cluster-9i", L"ORACLE", L"9.0.1", 1, 1, create(cluster, kAllAttributes)},
        {"bitmap-join-9i", L"ORACLE", L"9.0.1", 1, 1, create(bitmapJoin, kAllAttributes)},
        {"bitmap-join-11gR2-quoted", L"ORACLE", L"11.2.0", 3, 2, create(bitmapJoin, 0)},
    };
    // The expected statements are kept outside the code under the case names. A deliberate change
    // of wording, or a renamed case, must be carried over to that text.
    golden::expectCaseTable("indexes.txt", cases);
}

// Types 4 to 8 and unknown are never written as statements of their own; the base, MySQL and SQL-92
// generators create no index at all but drop and rename them.
TEST_F(IndexDdl, indexesWithoutCreateStatement)
{
    std::vector<const Index*> others;
    // The type number goes into the name, so the indexes added to the one table have different
    // names.
    for (int type : {Index::kUnknown, Index::kIotTop, Index::kIotNested, Index::kSecondary, Index::kAnsi})
        others.push_back(&model.index(emp, Identifier(L"IX" + std::to_wstring(type)), {L"EMPNO"}, type));
    // A LOB index belongs to its LOB storage, not to the table.
    const std::unique_ptr<Index> lobIndex = Index::create();
    // Owned by the local unique_ptr and not by the model; the vector just borrows its address, so
    // the pointer must live until the loop ends.
    lobIndex->setIndexType(Index::kLob);
    others.push_back(lobIndex.get());
    const Index& unique = uniqueIndex();
    // The first pair is spelled out to fix the element type; the braced ones after it convert to
    // that type.
    for (const auto& [type, version] : {std::pair{L"ORACLE", L"11.2.0"}, {L"SQL92", L""}, {L"MySQL", L""}}) {
        // Names the server type in a failure, since the loop runs several. The message takes
        // narrow text, hence the conversion to UTF-8.
        SCOPED_TRACE(testing::Message() << transcode::toUtf8Lenient(type));
        std::unique_ptr<DdlGenerator> g(DdlGenerator::create(DdlOptions(1, 1), type, version, nullptr));
        std::wostringstream out;
        for (const Index* index : others)
            g->writeCreateIndex(out, *index, kAllAttributes);
        // The type is a plain pointer, so comparing it directly with the literal would compare
        // addresses; the wstring makes it a comparison of text. Oracle is left out because it does
        // write the unique index.
        if (std::wstring(type) != L"ORACLE") {
            g->writeCreateIndex(out, unique, kAllAttributes);
            g->writeAlterIndex(out, Identifier(L"SCOTT"), Identifier(L"EMP_PK"), unique, 0x10000);
        }
        // The stream collects the output of all calls for one server, so a single check at the end
        // covers them all.
        EXPECT_EQ(out.str(), L"");
    }
}

TEST_F(IndexDdl, dropRenameAndAlterIndex)
{
    Index& unique = uniqueIndex();
    // Set after the builder has run, so that the ALTER calls with several flags find an analyzed,
    // parallel index.
    unique.setAnalyzed(true);
    unique.setParallel(ParallelSpec(4, 1));
    Index& reverse = reverseIndex();
    Index& bitmap = bitmapIndex();
    const Index& domain = domainIndex(L"EMP_TEXT_IX", L"replace lexer x");
    // Takes an ordinary and a domain index for DROP and an index of another owner for RENAME. The
    // same calls run for three dialects, so differences in the output come from the generator
    // alone.
    const auto dropAndRename = [&](DdlGenerator& g, std::wostream& out) {
        g.writeDropIndex(out, unique);
        g.writeDropIndex(out, domain);
        g.writeRenameIndex(out, Identifier(L"HR"), Identifier(L"EMP_NAME_IX"), Identifier(L"EMP_NAME_IDX"));
    };
    // The calls write into one stream in this order, and the expected text follows it. A new call
    // in the middle shifts the output of all cases that use this lambda.
    const auto alterAll = [&](DdlGenerator& g, std::wostream& out) {
        g.writeAlterIndex(out, Identifier(L"SCOTT"), Identifier(L"EMP_PK"), unique, 0x10000 | 0x400000 | 0x2000);
        g.writeAlterIndex(out, Identifier(L"HR"), Identifier(L"EMP_NAME_IX"), reverse, 0x10000 | 0x400000);
        g.writeAlterIndex(out, Identifier(L"SCOTT"), Identifier(L"EMP_DEPT_BIX"), bitmap, 0x10000);
        g.writeAlterIndex(out, Identifier(L"SCOTT"), Identifier(L"EMP_PK"), unique, 0x1 | 0x10 | 0x100000 | 0x200000);
        // This call and the next differ by a single bit, so the two results side by side show what
        // that bit adds.
        g.writeAlterIndex(out, Identifier(L"SCOTT"), Identifier(L"EMP_TEXT_IX"), domain, 0x80000);
        g.writeAlterIndex(out, Identifier(L"SCOTT"), Identifier(L"EMP_TEXT_IX"), domain, 0x10000 | 0x80000);
    };
    // Only a name is set, as owner and index name are passed separately. The object is a local
    // captured by reference and has to outlive the run of the cases.
    IndexPartition partition;
    partition.setName(Identifier(L"P_2024"));
    const auto rebuildPartition = [&](DdlGenerator& g, std::wostream& out) {
        g.writeRebuildIndexPartition(out, Identifier(L"HR"), Identifier(L"READINGS_IX"), partition);
    };
    const std::vector<DdlCase> cases = {
        {"drop-and-rename-9i", L"ORACLE", L"9.0.1", 1, 1, dropAndRename},
        {"drop-and-rename-sql92", L"SQL92", L"", 1, 1, dropAndRename},
        {"drop-and-rename-mysql", L"MySQL", L"", 1, 1, dropAndRename},
        {"alter-9i", L"ORACLE", L"9.0.1", 1, 1, alterAll},
        // The fixed indent of ALTER INDEX holds with the layout off too.
        {"alter-9i-one-line", L"ORACLE", L"9.0.1", 1, 1,
         [&](DdlGenerator& g, std::wostream& out) {
             // Turns the layout off and repeats the same calls, so any difference from the normal
             // case is due to the layout.
             g.setPrettyPrint(false);
             alterAll(g, out);
         }},
        {"alter-7.3", L"ORACLE", L"7.3.4", 1, 1, alterAll},
        // A partition's rebuild from 8.0, where partitions come; before, nothing.
        {"rebuild-partition-8.0", L"ORACLE", L"8.0.6", 1, 1, rebuildPartition},
        {"rebuild-partition-7.3", L"ORACLE", L"7.3.4", 1, 1, rebuildPartition},
    };
    golden::expectCaseTable("index_changes.txt", cases);
}

TEST_F(IndexDdl, partitionedIndexes)
{
    // One table for each partitioning method, as the clause of a local index depends on how its
    // table is partitioned. The four indexes get the same three partitions, so that only the
    // table's method varies.
    Table& byRange = partitionedTable(L"SALES_R", 1);
    Table& byList = partitionedTable(L"SALES_L", 4);
    Table& byHash = partitionedTable(L"SALES_H", 2);
    Table& composite = partitionedTable(L"SALES_C", 7);
    const Index& localRange = localIndex(byRange, L"SALES_R_IX");
    const Index& localList = localIndex(byList, L"SALES_L_IX");
    const Index& localHash = localIndex(byHash, L"SALES_H_IX");
    const Index& localComposite = localIndex(composite, L"SALES_C_IX");
    const Index& globalRange = globalIndex(L"EMP_GR_IX", IndexPartitioning::kTypeRange, true);
    const Index& globalHash = globalIndex(L"EMP_GH_IX", IndexPartitioning::kTypeHash, true);
    // The same hash index without tablespaces, to be compared with the one above. Its first
    // partition still carries its block and logging attributes.
    const Index& globalHashNoTablespaces = globalIndex(L"EMP_GH2_IX", IndexPartitioning::kTypeHash, false);
    // Oracle partitions global indexes by range or by hash; this case pins what is written when
    // the model says list.
    const Index& globalList = globalIndex(L"EMP_GL_IX", IndexPartitioning::kTypeList, true);
    const auto create = [](const Index& index, unsigned flags) {
        return [&index, flags](DdlGenerator& g, std::wostream& out) { g.writeCreateIndex(out, index, flags); };
    };
    const std::vector<DdlCase> cases = {
        {"local-range-9iR2", L"ORACLE", L"9.2.0", 1, 1, create(localRange, kPartitioning | kAllAttributes)},
        {"local-list-and-hash-10g", L"ORACLE", L"10.2.0", 1, 1,
         [&](DdlGenerator& g, std::wostream& out) {
             g.writeCreateIndex(out, localList, kPartitioning | kAllAttributes);
             g.writeCreateIndex(out, localHash, kPartitioning | kAllAttributes);
         }},
        {"local-composite-10g", L"ORACLE", L"10.2.0", 1, 1, create(localComposite, kPartitioning)},
        {"global-range-and-hash-9i", L"ORACLE", L"9.0.1", 1, 1,
         [&](DdlGenerator& g, std::wostream& out) {
             g.writeCreateIndex(out, globalRange, kPartitioning | kAllAttributes);
             g.writeCreateIndex(out, globalHash, kPartitioning | kAllAttributes);
             // Written with the partitioning flag alone, unlike the two before it, so the
             // attribute clauses aren't asked for.
             g.writeCreateIndex(out, globalHashNoTablespaces, kPartitioning);
             g.writeCreateIndex(out, globalList, kPartitioning);
         }},
        {"global-range-and-local-one-line", L"ORACLE", L"9.2.0", 1, 1,
         [&](DdlGenerator& g, std::wostream& out) {
             // Stays in force for all four indexes that follow, which cover both global and local
             // clauses on one line.
             g.setPrettyPrint(false);
             g.writeCreateIndex(out, globalRange, kPartitioning | kAllAttributes);
             g.writeCreateIndex(out, localRange, kPartitioning | kAllAttributes);
             g.writeCreateIndex(out, localHash, kPartitioning | kAllAttributes);
             g.writeCreateIndex(out, globalHash, kPartitioning | kAllAttributes);
         }},
        // Without the partitioning flag a partitioned index is written as a plain one.
        {"partitioned-without-flag", L"ORACLE", L"9.2.0", 1, 1, create(globalRange, kAllAttributes)},
    };
    golden::expectCaseTable("index_partitions.txt", cases);
}

// The supporting-index attributes of constraint DDL: segment attributes alone before Oracle 8.0, then the
// logging clause too, except for a temporary index.
TEST_F(IndexDdl, usingIndexAttributes)
{
    Index& unique = uniqueIndex();
    // Logging is turned off so that the logging clause has a value to show; the releases before
    // and after 8.0 then differ visibly.
    unique.setLogging(false);
    Index& temporary = model.index(emp, Identifier(L"EMP_TMP_IX"), {L"ENAME"});
    temporary.setTemporary(true);
    temporary.getSegmentAttributes().setTablespace(Identifier(L"TEMP"));
    const auto usingIndex = [&](DdlGenerator& g, std::wostream& out) {
        // The method belongs to the Oracle generator and isn't reached through the common
        // interface. The reference cast throws for another dialect, so this lambda suits Oracle
        // cases only.
        auto& oracle = dynamic_cast<DdlGen_Oracle&>(g);
        oracle.writeUsingIndexAttributes(out, 2, unique, kAllAttributes);
        // Separates the two outputs, so that it stays clear which index wrote what even if one of
        // them writes little.
        out << L"\n--\n";
        oracle.writeUsingIndexAttributes(out, 2, temporary, kAllAttributes);
        out << L"\n";
    };
    // An object table whose primary key has an implicit, system-named index.
    Table& objects = *database.createTable(Identifier(L"SCOTT"), Identifier(L"OBJ"));
    // The table is put together step by step because it needs an object type and an organization
    // set explicitly. Both setters get raw pointers released from their owners.
    objects.setTableType(std::make_unique<ObjectTable>().release());
    objects.setOrganization(std::make_unique<TableOrgHeap>().release());
    model.column(objects, Identifier(L"ID"), new NumericDataType(datatype::kNumber, 10, 0, bdt::NInteger()), false);
    Index& implicit = model.index(objects, Identifier(L"OBJ_PK"), {L"ID"}, Index::kNormal, true);
    // Marks the index as system-named. The primary key below shares its name OBJ_PK and its column
    // ID, which ties the two together in the model.
    implicit.setGenerated(true);
    implicit.getSegmentAttributes().setTablespace(Identifier(L"INDX"));
    model.primaryKey(objects, Identifier(L"OBJ_PK"), {L"ID"});
    const std::vector<DdlCase> cases = {
        {"using-index-7.3", L"ORACLE", L"7.3.4", 1, 1, usingIndex},
        {"using-index-8.0", L"ORACLE", L"8.0.6", 1, 1, usingIndex},
        {"object-table-key-8i", L"ORACLE", L"8.1.7", 1, 1,
         [&](DdlGenerator& g, std::wostream& out) { g.writeCreateTable(out, objects, 0x73fff, 1, nullptr, 0); }},
    };
    golden::expectCaseTable("index_using.txt", cases);
}

// An expression, parameter text or partition bound holding a line "/" would make SQL*Plus run the statement
// early: the index is left out with a warning, as is one whose name holds a control character; a DROP that names
// it is refused.
TEST_F(IndexDdl, unsafeIndexTextsAreLeftOut)
{
    Index& function = functionIndex();
    // The line breaks on both sides put the slash alone on its line, which is what SQL*Plus looks
    // for; a slash within a line, as in a division, is harmless.
    function.setColumnExpression(1, L"UPPER(ENAME)\n/\n");
    // A line with just a period also ends the input of a statement in SQL*Plus, so it is covered
    // along with the slash.
    const Index& domain = domainIndex(L"EMP_TEXT_IX", L"a\n.\nb");
    // Holds a carriage return in the name itself, which is checked apart from the texts above: its
    // expressions and parameters are plain.
    const Index& badName = model.index(emp, Identifier(L"BAD\rIX"), {L"EMPNO"});
    const std::vector<DdlCase> cases = {
        {"unsafe-index-texts", L"ORACLE", L"10.2.0", 1, 1,
         [&](DdlGenerator& g, std::wostream& out) {
             g.writeCreateIndex(out, function, kAllAttributes);
             g.writeCreateIndex(out, domain, kAllAttributes);
             // ALTER INDEX would carry the same parameter text as CREATE INDEX, so the text has to
             // be caught on this path too.
             g.writeAlterIndex(out, Identifier(L"SCOTT"), Identifier(L"EMP_TEXT_IX"), domain, 0x80000);
             g.writeCreateIndex(out, badName, kAllAttributes);
             // CREATE returns normally and the next call goes on, but DROP throws. The check sits
             // inside the writer, so the exception is caught here and doesn't end the case.
             EXPECT_THROW(g.writeDropIndex(out, badName), std::invalid_argument);
         }},
    };
    golden::expectCaseTable("index_unsafe.txt", cases);
}

} // namespace
} // namespace orvo::schema
