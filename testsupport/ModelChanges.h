// The changes the comparison benchmarks make to a generated reference model.
#pragma once

#include "foundation/sql/Identifier.h"
#include "foundation/sql/QualifiedName.h"
#include "schema/Database.h"
#include "schema/Index.h"
#include "schema/NumericDataType.h"
#include "schema/Schema.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"

#include <string>
#include <vector>

namespace orvo::testsupport {

/// Tables taken out of a reference model; they outlive it, since its indexes detach from them.
inline std::vector<schema::Table*>& droppedTables()
{
    static auto* tables = new std::vector<schema::Table*>();
    return *tables;
}

/// Changes one table in a hundred of a buildGeneratedModel model, by number: 0 a changed column type, 25 an
/// added index, 50 a dropped index, 75 the table dropped and another one (EXTRA_<n>) added.
inline void change(schema::Database& db, int tableCount)
{
    using sql::Identifier;
    schema::Schema& schema = *db.getSchema(Identifier(L"BENCH"));
    for (int number = 0; number < tableCount; number += 25) {
        const std::wstring name = L"TABLE_" + std::to_wstring(number);
        schema::Table* table = schema.findTable(Identifier(name));
        switch (number % 100) {
        case 0:
            const_cast<schema::TableColumn*>(table->getColumn(Identifier(L"COLUMN_5")))
                ->setDataType(new schema::NumericDataType(schema::datatype::kNumber, 12, 2, bdt::NInteger()));
            break;
        case 25: {
            schema::Index* index = db.createIndex(Identifier(L"BENCH"), Identifier(name + L"_IX2"));
            index->setIndexType(schema::Index::kNormal);
            index->addColumn(0, L"COLUMN_4", false, sql::QualifiedName());
            table->addIndex(index);
            break;
        }
        case 50:
            for (const schema::Index* index : table->getIndexes(true))
                if (index->getName() == Identifier(name + L"_IX")) {
                    table->removeIndex(const_cast<schema::Index*>(index));
                    break;
                }
            break;
        default: {
            schema.getTables().erase(Identifier(name));
            droppedTables().push_back(table);
            schema::Table* added =
                db.createTable(Identifier(L"BENCH"), Identifier(L"EXTRA_" + std::to_wstring(number)));
            added->setComment(L"added");
            break;
        }
        }
    }
}

} // namespace orvo::testsupport
