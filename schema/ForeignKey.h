// A FOREIGN KEY constraint: referential actions, match type and the link to the referenced key.
#pragma once

#include "schema/TableConstraint.h"

namespace orvo::schema {

class UniqueConstraint;

class ForeignKey : public TableConstraint {
public:
    enum class ReferentialAction { raNoAction = 0, raRestrict = 1, raCascade = 2, raSetNull = 3, raSetDefault = 4 };
    enum class MatchType { mtSimple = 0, mtPartial = 1, mtFull = 2 };

    /// Type 5, no referenced key. std::invalid_argument when an action is outside 0..4 or the match type
    /// outside 0..2.
    ForeignKey(Table* table, const sql::Identifier& name, bool generated, bool enabled, int deferrability,
               bool validated, bool bad, bool rely, int updateAction, int deleteAction, int matchType);
    /// Copies actions and match type; the copy references no key and is listed by none.
    ForeignKey(const ForeignKey& other);
    /// Leaves the referencing keys of the referenced key first.
    ~ForeignKey() override;

    void accept(DbObjectVisitor& visitor) override;

    int getUpdateAction() const { return updateAction_; }
    int getDeleteAction() const { return deleteAction_; }
    int getMatchType() const { return matchType_; }
    /// "NO ACTION", "RESTRICT", "CASCADE", "SET NULL" or "SET DEFAULT".
    const wchar_t* getUpdateActionText() const;
    const wchar_t* getDeleteActionText() const;
    /// "SIMPLE", "PARTIAL" or "FULL".
    const wchar_t* getMatchTypeText() const;
    /// The action texts by code, ending with a null entry.
    static const wchar_t* const* referentialActionTexts();
    /// The match-type texts by code, ending with a null entry.
    static const wchar_t* const* matchTypeTexts();

    /// The primary or unique key referenced, possibly of another table; not owned; null until resolved.
    UniqueConstraint* getReferencedKey() const { return referencedKey_; }
    // These two change this side only; UniqueConstraint::addReferencingKey and removeReferencingKey keep
    // both sides together.
    void setReferencedKey(UniqueConstraint* key) { referencedKey_ = key; }
    void clearReferencedKey() { referencedKey_ = nullptr; }

private:
    int updateAction_;
    int deleteAction_;
    int matchType_;
    UniqueConstraint* referencedKey_ = nullptr;
};

} // namespace orvo::schema
