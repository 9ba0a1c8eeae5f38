// A lookup of the constraints of one database by owner and constraint name, built on first use.
#pragma once

#include "foundation/sql/Identifier.h"
#include "foundation/util/Fnv1a.h"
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

#include <bit>
#include <cstddef>
#include <string_view>
#include <vector>

namespace orvo::delta {

class ConstraintNameIndex {
public:
    /// The database must outlive the index and stay unchanged while it is used.
    explicit ConstraintNameIndex(const schema::Database& database) : database_(&database) {}

    /// The first constraint of that owner and name, in the order Database::findConstraint walks; null when none.
    const schema::TableConstraint* find(const sql::Identifier& owner, const sql::Identifier& name) const
    {
        if (slots_.empty()) {
            build();
        }
        return slotOf(hashOf(owner, name), owner, name).constraint;
    }

private:
    // One entry per owner and name, in a table at most half full probed in order from the hash: every
    // constraint of the database goes in, and a table of nodes would cost an allocation each.
    struct Slot {
        std::size_t hash = 0;
        const sql::Identifier* owner = nullptr;
        const schema::TableConstraint* constraint = nullptr;
    };

    static std::size_t hashOf(const sql::Identifier& owner, const sql::Identifier& name) noexcept
    {
        return hashNamePair(std::wstring_view(owner.data(), owner.size()), std::wstring_view(name.data(), name.size()));
    }

    /// The slot holding that owner and name, or the empty slot where it would go.
    Slot& slotOf(std::size_t hash, const sql::Identifier& owner, const sql::Identifier& name) const
    {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
            Slot& slot = slots_[at];
            if (slot.constraint == nullptr ||
                (slot.hash == hash && *slot.owner == owner && slot.constraint->getName() == name)) {
                return slot;
            }
        }
    }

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
        slots_.resize(std::bit_ceil(count * 2 + 2));
        for (const auto& [schemaName, owner] : database_->getSchemas()) {
            // Every constraint of the schema hashes the same owner first.
            const util::Fnv1a64 ownerHash = hashNamePairOwner(std::wstring_view(schemaName.data(), schemaName.size()));
            for (const auto& [tableName, table] : owner->getTables()) {
                if (const schema::TableConstraint* primaryKey = table->getPrimaryKey()) {
                    add(ownerHash, schemaName, primaryKey);
                }
                for (const auto* key : table->getUniqueKeys()) {
                    add(ownerHash, schemaName, key);
                }
                for (const auto* key : table->getForeignKeys()) {
                    add(ownerHash, schemaName, key);
                }
                for (const auto* check : table->getCheckConstraints()) {
                    add(ownerHash, schemaName, check);
                }
                for (const auto* notNull : table->getNotNullConstraints()) {
                    add(ownerHash, schemaName, notNull);
                }
            }
        }
    }

    void add(util::Fnv1a64 ownerHash, const sql::Identifier& owner, const schema::TableConstraint* constraint) const
    {
        const sql::Identifier& name = constraint->getName();
        const std::size_t hash = hashNamePairName(ownerHash, std::wstring_view(name.data(), name.size()));
        Slot& slot = slotOf(hash, owner, name);
        if (slot.constraint == nullptr) {
            slot = Slot{hash, &owner, constraint};
        }
    }

    const schema::Database* database_;
    // Empty until built; only looked up, never walked: the order of the entries reaches no output. The owners
    // are the database's own schema names.
    mutable std::vector<Slot> slots_;
};

} // namespace orvo::delta
