// A lookup of the constraints of one database by owner and constraint name, built on first use.
#pragma once

#include "foundation/sql/Identifier.h"
#include "schema/CheckConstraint.h"
#include "schema/Database.h"
#include "schema/ForeignKey.h"
#include "schema/NotNullConstraint.h"
#include "schema/PrimaryKey.h"
#include "schema/Schema.h"
#include "schema/Table.h"
#include "schema/TableConstraint.h"
#include "schema/UniqueConstraint.h"
#include "schema/UniqueKey.h"
#include "sync/NamePairHash.h"

#include <cstddef>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace orvo::delta {

class ConstraintNameIndex {
public:
    /// The database must outlive the index and stay unchanged while it is used.
    explicit ConstraintNameIndex(const schema::Database& database) : database_(&database) {}

    /// The first constraint of that owner and name, in the order Database::findConstraint walks; null when none.
    const schema::TableConstraint* find(const sql::Identifier& owner, const sql::Identifier& name) const
    {
        if (!built_) {
            build();
        }
        const auto found = constraints_.find(NameView{view(owner), view(name)});
        return found == constraints_.end() ? nullptr : found->second;
    }

private:
    // Per table in name order, the kinds in the order Table::findConstraint tries them; the first one kept.
    void build() const
    {
        std::size_t count = 0;
        for (const auto& [schemaName, owner] : database_->getSchemas()) {
            for (const auto& [tableName, table] : owner->getTables()) {
                count += (table->getPrimaryKey() != nullptr ? 1 : 0) + table->getUniqueKeys().size() +
                         table->getForeignKeys().size() + table->getCheckConstraints().size() +
                         table->getNotNullConstraints().size();
            }
        }
        constraints_.reserve(count);
        for (const auto& [schemaName, owner] : database_->getSchemas()) {
            for (const auto& [tableName, table] : owner->getTables()) {
                if (const schema::TableConstraint* primaryKey = table->getPrimaryKey()) {
                    add(schemaName, primaryKey);
                }
                for (const auto* key : table->getUniqueKeys()) {
                    add(schemaName, key);
                }
                for (const auto* key : table->getForeignKeys()) {
                    add(schemaName, key);
                }
                for (const auto* check : table->getCheckConstraints()) {
                    add(schemaName, check);
                }
                for (const auto* notNull : table->getNotNullConstraints()) {
                    add(schemaName, notNull);
                }
            }
        }
        built_ = true;
    }

    // The keys view the texts of the database's own names, which outlive the index: no copy, no count.
    using NameView = std::pair<std::wstring_view, std::wstring_view>;
    struct NameViewHash {
        std::size_t operator()(const NameView& key) const noexcept { return hashNamePair(key.first, key.second); }
    };

    static std::wstring_view view(const sql::Identifier& name) noexcept
    {
        return std::wstring_view(name.data(), name.size());
    }

    void add(const sql::Identifier& owner, const schema::TableConstraint* constraint) const
    {
        constraints_.try_emplace(NameView{view(owner), view(constraint->getName())}, constraint);
    }

    const schema::Database* database_;
    mutable bool built_ = false;
    // Only looked up, never walked: the order of the entries reaches no output.
    mutable std::unordered_map<NameView, const schema::TableConstraint*, NameViewHash> constraints_;
};

} // namespace orvo::delta
