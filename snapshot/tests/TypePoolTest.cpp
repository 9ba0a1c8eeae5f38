/*
 * Checks that columns with equal data types share one type object while a TypePool lives, and that
 * types which differ in any detail do not. Sharing is tested by comparing addresses, first on a
 * model loaded from a document, then on single columns with the pool filled to its limit. Shared
 * types have to stay valid for their columns after the pool or the original model is gone. The
 * last test compares the pool's type codes with those of DataType.
 */
#include "snapshot/TypePool.h"

#include "schema/CharacterDataType.h"
#include "schema/DataType.h"
#include "schema/Database.h"
#include "schema/NumericDataType.h"
#include "schema/Schema.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"
#include "snapshot/SnapshotReader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace orvo::schema {
namespace {

// Callers compare the addresses of the results, so the reference has to reach the column's type
// object itself.
const DataType& typeOf(const Database& database, const wchar_t* table, const wchar_t* column)
{
    const Schema* schema = database.getSchema(sql::Identifier(L"APP"));
    return schema->getTables().at(sql::Identifier(table))->getColumn(sql::Identifier(column))->getDataType();
}

TEST(TypePool, LoadedColumnsShareOnlyEqualTypes)
{
    // The columns differ in one detail each: the length unit between CHARS and BYTES, the type
    // between BYTES and RAW, and a scale of 0 against no scale between SCALED and UNSCALED.
    const std::string document =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
        "<database-archive version=\"3.13\" server-type=\"Oracle10g\" >\n"
        "<schema name=\"APP\" >\n"
        "<table name=\"A\" >"
        "<column name=\"CHARS\" ><sql-datatype type=\"VARCHAR2\" length=\"10\" /></column>"
        "<column name=\"BYTES\" ><sql-datatype type=\"VARCHAR2\" length=\"10\" in-bytes=\"1\" /></column>"
        "<column name=\"RAW\" ><sql-datatype type=\"RAW\" length=\"10\" /></column>"
        "<column name=\"SCALED\" ><sql-datatype type=\"NUMBER\" precision=\"10\" scale=\"0\" /></column>"
        "<column name=\"UNSCALED\" ><sql-datatype type=\"NUMBER\" precision=\"10\" /></column>"
        "</table>\n"
        "<table name=\"B\" >"
        "<column name=\"CHARS\" ><sql-datatype type=\"VARCHAR2\" length=\"10\" /></column>"
        "<column name=\"SCALED\" ><sql-datatype type=\"NUMBER\" precision=\"10\" scale=\"0\" /></column>"
        "</table>\n"
        "</schema>\n</database-archive>\n";
    auto database = SnapshotReader().read(document.data(), document.size());
    EXPECT_EQ(&typeOf(*database, L"A", L"CHARS"), &typeOf(*database, L"B", L"CHARS"));
    EXPECT_EQ(&typeOf(*database, L"A", L"SCALED"), &typeOf(*database, L"B", L"SCALED"));
    EXPECT_NE(&typeOf(*database, L"A", L"CHARS"), &typeOf(*database, L"A", L"BYTES"));
    EXPECT_NE(&typeOf(*database, L"A", L"BYTES"), &typeOf(*database, L"A", L"RAW"));
    EXPECT_NE(&typeOf(*database, L"A", L"SCALED"), &typeOf(*database, L"A", L"UNSCALED"));
    EXPECT_EQ(typeOf(*database, L"B", L"CHARS").getText(), L"VARCHAR2 (10)");

    // A copy of a table holds types of its own, and each model outlives the other's columns.
    std::unique_ptr<Table> copy =
        database->getSchema(sql::Identifier(L"APP"))->getTables().at(sql::Identifier(L"B"))->clone();
    // Destroying the model first shows that the clone does not lean on its types.
    database.reset();
    EXPECT_EQ(copy->getColumn(sql::Identifier(L"SCALED"))->getDataType().getText(), L"NUMBER (10)");
}

TEST(TypePool, KeepsTypesUpToItsLimit)
{
    const auto number = [](int precision) {
        return std::make_unique<NumericDataType>(datatype::kNumber, precision, 0, bdt::NInteger());
    };
    TableColumn first(nullptr, sql::Identifier(L"FIRST"), nullptr, true);
    TableColumn second(nullptr, sql::Identifier(L"SECOND"), nullptr, true);
    TypePool::setDataType(first, number(1));
    TypePool::setDataType(second, number(1));
    EXPECT_NE(&first.getDataType(), &second.getDataType()) << "no pool lives";
    {
        // Sharing lasts as long as this object, so the block's closing brace ends it.
        const TypePool pool;
        TypePool::setDataType(first, number(1));
        TypePool::setDataType(second, number(1));
        EXPECT_EQ(&first.getDataType(), &second.getDataType());
        // NUMBER(1) already takes one place, and the lengths 1 to kMaxTypes - 1 take the rest.
        // With a limit of 4 that would be 1 + 3 types. The filler column dies in each round, yet
        // its type still counts.
        for (std::size_t idx = 1; idx < TypePool::kMaxTypes; ++idx) {
            TableColumn filler(nullptr, sql::Identifier(L"FILLER"), nullptr, true);
            TypePool::setDataType(
                filler, std::make_unique<CharacterDataType>(datatype::kVarchar2, static_cast<int>(idx), true));
        }
        TypePool::setDataType(first, number(2));
        TypePool::setDataType(second, number(2));
        // With the pool full, equal types are still set correctly but as separate objects.
        EXPECT_NE(&first.getDataType(), &second.getDataType());
        EXPECT_TRUE(first.getDataType().equals(&second.getDataType()));
    }
    EXPECT_EQ(first.getDataType().getPrecision().raw(), 2);
}

TEST(TypePool, TypeCodesOfARunOfNamesAreTheDataTypeOnes)
{
    // Repeated names and returns to NUMBER after other names would expose a code wrongly kept from
    // the name before.
    const std::wstring names[] = {L"NUMBER", L"NUMBER", L"VARCHAR2", L"NUMBER", L"NO_SUCH_TYPE", L"NUMBER", L"DATE"};
    for (const std::wstring& name : names)
        EXPECT_EQ(TypePool::getTypeCode(name.c_str()), DataType::getTypeCode(name)) << "without a pool";
    const TypePool pool;
    for (const std::wstring& name : names)
        EXPECT_EQ(TypePool::getTypeCode(name.c_str()), DataType::getTypeCode(name));
    // Guards against both functions agreeing merely because they return 0 for all names.
    EXPECT_NE(TypePool::getTypeCode(L"DATE"), 0);
}

} // namespace
} // namespace orvo::schema
