// Base of primary and unique keys: the supporting index and the foreign keys that reference the key.
#pragma once

#include "schema/TableConstraint.h"

#include <vector>

namespace orvo::schema {

class ForeignKey;
class Index;

/// The foreign keys that reference a key, in the order they were linked; not owned.
using RefByColl = std::vector<ForeignKey*>;

class UniqueConstraint : public TableConstraint {
public:
    /// Detaches every referencing foreign key, which is left without a referenced key.
    ~UniqueConstraint() override;

    /// Lists the foreign key and makes this key its referenced key. A key it referenced before lets it go
    /// first; a foreign key already listed here is not listed twice.
    void addReferencingKey(ForeignKey* fk);
    /// Drops the foreign key from the list when listed and clears its referenced key in any case (a key that
    /// lists it instead lets it go too); null is ignored.
    void removeReferencingKey(ForeignKey* fk);
    const RefByColl& getRefByColl() const { return refBy_; }

    /// Stores the name; the key is enabled exactly when the name has a schema part.
    void setSupportingIndex(const sql::QualifiedName& indexName);
    /// The table's index of the stored name; null without table or when the table holds no such index.
    Index* getSupportingIndex() const;

protected:
    /// Not enabled, no referencing keys, no supporting index.
    UniqueConstraint(Table* table, const sql::Identifier& name, int constraintType, bool generated, int deferrability,
                     bool validated, bool bad, bool rely);
    /// Copies the supporting index name; the copy has no referencing keys.
    UniqueConstraint(const UniqueConstraint& other);

private:
    RefByColl refBy_;
    sql::QualifiedName supportingIndex_;
};

} // namespace orvo::schema
