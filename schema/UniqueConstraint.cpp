#include "schema/UniqueConstraint.h"

#include "schema/ForeignKey.h"
#include "schema/Table.h"

#include <algorithm>

namespace orvo::schema {

UniqueConstraint::UniqueConstraint(Table* table, const sql::Identifier& name, int constraintType, bool generated,
                                   int deferrability, bool validated, bool bad, bool rely)
    : TableConstraint(table, name, constraintType, generated, false, deferrability, validated, bad, rely)
{
}

UniqueConstraint::UniqueConstraint(const UniqueConstraint& other)
    : TableConstraint(other), supportingIndex_(other.supportingIndex_)
{
}

UniqueConstraint::~UniqueConstraint()
{
    while (!refBy_.empty())
        removeReferencingKey(refBy_.front());
}

void UniqueConstraint::addReferencingKey(ForeignKey* fk)
{
    if (!fk)
        return;
    UniqueConstraint* previous = fk->getReferencedKey();
    if (previous == this && std::find(refBy_.begin(), refBy_.end(), fk) != refBy_.end())
        return;
    // A foreign key listed by two keys would be left dangling in one of them when it is destroyed.
    refBy_.push_back(fk);
    if (previous && previous != this)
        previous->removeReferencingKey(fk);
    fk->setReferencedKey(this);
}

void UniqueConstraint::removeReferencingKey(ForeignKey* fk)
{
    if (!fk)
        return;
    auto it = std::find(refBy_.begin(), refBy_.end(), fk);
    if (it != refBy_.end()) {
        refBy_.erase(it);
        fk->clearReferencedKey();
        return;
    }
    // Not listed here: when the foreign key is listed by another key, that key lets it go, so that no key
    // keeps a foreign key that no longer points back to it.
    UniqueConstraint* other = fk->getReferencedKey();
    if (other && other != this)
        other->removeReferencingKey(fk);
    else
        fk->clearReferencedKey();
}

void UniqueConstraint::setSupportingIndex(const sql::QualifiedName& indexName)
{
    supportingIndex_ = indexName;
    setEnabled(!indexName.isSchemaEmpty());
}

Index* UniqueConstraint::getSupportingIndex() const
{
    Table* table = getTable();
    return table ? table->findIndex(supportingIndex_) : nullptr;
}

} // namespace orvo::schema
