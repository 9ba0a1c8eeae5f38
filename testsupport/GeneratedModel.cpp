/*
 * Generates schema models in memory, without a database, in a size the caller chooses. A
 * ModelBuilder makes the objects in a loop over the table number, and its release hands the
 * finished model to the caller. Names and differences depend on the table number alone, so equal
 * arguments give equal models. For a pair, buildPairSide runs once per side, and its flags select
 * the altered reference definitions and the foreign key chain.
 */
#include "testsupport/GeneratedModel.h"

#include "schema/Cluster.h"
#include "schema/Database.h"
#include "schema/NumericDataType.h"
#include "schema/PrimaryKey.h"
#include "schema/Table.h"
#include "testsupport/ModelBuilder.h"

#include <string>

namespace orvo::testsupport {

std::unique_ptr<schema::Database> buildGeneratedModel(int tableCount)
{
    ModelBuilder builder;
    builder.database().setServerType(L"ORACLE");
    builder.database().setServerVersion(L"10.2.0.4.0");
    builder.schema(L"BENCH");
    Columns columns;
    for (int column = 0; column < 10; ++column)
        columns.push_back(L"COLUMN_" + std::to_wstring(column));
    for (int index = 0; index < tableCount; ++index) {
        const std::wstring name = L"TABLE_" + std::to_wstring(index);
        schema::Table& table = builder.table(L"BENCH", name, columns);
        // The ampersand and angle brackets are characters that XML output has to escape.
        table.setComment(L"Table " + std::to_wstring(index) + L" & its <data>");
        builder.primaryKey(table, name + L"_PK", {L"COLUMN_0"});
        // The index has the key's name because ModelBuilder::primaryKey names the supporting index
        // of an enabled key after the key.
        builder.index(table, name + L"_PK", {L"COLUMN_0"}, schema::Index::kNormal, true);
        builder.index(table, name + L"_IX", {L"COLUMN_1", L"COLUMN_2"});
        builder.check(table, name + L"_CK", L"COLUMN_3 > 0");
    }
    return builder.release();
}

namespace {

// Both sides come from this one function, so they can differ only where `reference` is tested. A
// new difference belongs in such a test, and the header's description has to follow it.
std::unique_ptr<schema::Database> buildPairSide(int tableCount, bool reference, bool chained)
{
    ModelBuilder builder;
    builder.database().setServerType(L"ORACLE");
    builder.database().setServerVersion(L"10.2.0.4.0");
    builder.schema(L"BENCH");
    const Columns keyed = {L"COLUMN_0", L"COLUMN_1", L"COLUMN_2", L"COLUMN_3", L"COLUMN_4"};
    // Makes a new type object on each call, as the column is handed a raw pointer and two columns
    // must not share one.
    const auto number = [](int precision) {
        return new schema::NumericDataType(schema::datatype::kNumber, precision, 0, bdt::NInteger());
    };
    schema::PrimaryKey* previous = nullptr;
    for (int index = 0; index < tableCount; ++index) {
        const std::wstring name = L"TABLE_" + std::to_wstring(index);
        schema::Table* table = nullptr;
        // Tables 0, 25, 50 and so on are clustered: 30 tables give CLUSTER_0 and CLUSTER_25.
        if (index % 25 == 0) {
            schema::Cluster& cluster = builder.cluster(L"BENCH", L"CLUSTER_" + std::to_wstring(index), {L"COLUMN_0"});
            builder.clusterIndex(cluster, L"CLUSTER_" + std::to_wstring(index) + L"_IX");
            table = &builder.clusteredTable(cluster, L"BENCH", name, keyed);
        } else {
            table = &builder.table(L"BENCH", name, keyed);
        }
        builder.column(*table, L"COLUMN_5", number(reference ? 12 : 10), true);
        // The condition covers both tests: table 10 of the reference gets precision 8, while table
        // 11 and the whole working side keep 10.
        builder.column(*table, L"COLUMN_6", number(reference && index % 10 == 0 ? 8 : 10), true);
        for (int column = 7; column < 10; ++column)
            builder.column(*table, L"COLUMN_" + std::to_wstring(column), number(10), true);
        schema::PrimaryKey& key = builder.primaryKey(*table, name + L"_PK", {L"COLUMN_0"});
        builder.index(*table, name + L"_PK", {L"COLUMN_0"}, schema::Index::kNormal, true);
        // The first table has no predecessor and gets no foreign key; with three tables, TABLE_1
        // refers to TABLE_0 and TABLE_2 to TABLE_1.
        if (chained && previous != nullptr)
            builder.foreignKey(*table, name + L"_FK", {L"COLUMN_1"}, previous);
        previous = &key;
        builder.index(*table, name + L"_IX",
                      reference ? Columns{L"COLUMN_1", L"COLUMN_3"} : Columns{L"COLUMN_1", L"COLUMN_2"});
        builder.check(*table, name + (reference ? L"_CK2" : L"_CK"), L"COLUMN_3 > 0");
    }
    return builder.release();
}

} // namespace

GeneratedModelPair buildGeneratedModelPair(int tableCount)
{
    // The order follows the struct's fields: the working side first, then the reference.
    return {buildPairSide(tableCount, false, false), buildPairSide(tableCount, true, false)};
}

GeneratedModelPair buildChainedModelPair(int tableCount)
{
    return {buildPairSide(tableCount, false, true), buildPairSide(tableCount, true, true)};
}

} // namespace orvo::testsupport
