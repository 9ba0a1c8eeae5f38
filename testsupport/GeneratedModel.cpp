#include "testsupport/GeneratedModel.h"

#include "schema/Database.h"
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
        table.setComment(L"Table " + std::to_wstring(index) + L" & its <data>");
        builder.primaryKey(table, name + L"_PK", {L"COLUMN_0"});
        builder.index(table, name + L"_PK", {L"COLUMN_0"}, schema::Index::kNormal, true);
        builder.index(table, name + L"_IX", {L"COLUMN_1", L"COLUMN_2"});
        builder.check(table, name + L"_CK", L"COLUMN_3 > 0");
    }
    return builder.release();
}

} // namespace orvo::testsupport
