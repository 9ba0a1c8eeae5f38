/*
 * Gathers the names that either capture left out into four sets, and words the message for one
 * such object. Both sides share the sets, so a hit does not tell which capture lacks the object.
 */
#include "delta/LeftOutNames.h"

#include "foundation/sql/IdentifierText.h"
#include "schema/Database.h"
#include "schema/ForeignKey.h"
#include "schema/UniqueConstraint.h"

namespace orvo::delta {

LeftOutNames::LeftOutNames(const schema::Database& working, const schema::Database& reference, const IdentMap* mapping)
{
    add(working, nullptr);
    add(reference, mapping);
}

void LeftOutNames::add(const schema::Database& database, const IdentMap* mapping)
{
    for (const schema::LeftOutObject& object : database.getLeftOutObjects()) {
        // Only the owner is mapped: with DEV mapped to PROD, DEV.T1 of the reference side is filed
        // as PROD.T1. Lookups need names mapped the same way.
        sql::QualifiedName name(sql::mapIdentifier(object.owner, mapping), object.name);
        // Kinds match by exact text, and an unlisted kind lands among the general objects.
        if (object.kind == L"Index")
            indexes_.insert(std::move(name));
        else if (object.kind == L"Constraint")
            constraints_.insert(std::move(name));
        else if (object.kind == L"Trigger")
            triggers_.insert(std::move(name));
        else
            objects_.insert(std::move(name));
    }
}

bool LeftOutNames::empty() const noexcept
{
    return objects_.empty() && indexes_.empty() && constraints_.empty() && triggers_.empty();
}

bool LeftOutNames::isForeignKey(const schema::ForeignKey& key, const IdentMap* mapping) const
{
    if (isConstraint(key.getQualifiedName(mapping)))
        return true;
    // A key without a resolved referenced key counts as known.
    const schema::UniqueConstraint* referenced = key.getReferencedKey();
    return referenced != nullptr && isObject(referenced->getTableQualifiedName(mapping));
}

std::wstring describeLeftOut(const schema::LeftOutObject& object, const wchar_t* side)
{
    std::wstring text = sql::shownName(object.kind) + L" \"" + sql::shownName(object.owner) + L"\".\"" +
                        sql::shownName(object.name) + L"\" left out of the " + side + L" capture";
    // A given reason ends the text without an added full stop.
    if (!object.reason.empty())
        text += L": " + sql::shownName(object.reason);
    else
        text += L'.';
    return text;
}

} // namespace orvo::delta
