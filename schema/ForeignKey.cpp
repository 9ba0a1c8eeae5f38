/*
 * Holds a foreign key's referential actions and match type as integer codes. The constructor
 * checks their ranges once, so the text getters index their tables without a check of their own.
 * The link to the referenced key is set from outside; the destructor undoes it.
 */
#include "schema/ForeignKey.h"

#include "schema/DbObjectVisitor.h"
#include "schema/UniqueConstraint.h"

#include <stdexcept>

namespace orvo::schema {

namespace {

// Indexed by the ReferentialAction codes, so the order must follow the enum: 2 gives CASCADE. The
// null entry lets a caller walk the list without a count.
constexpr const wchar_t* kActionTexts[] = {L"NO ACTION", L"RESTRICT", L"CASCADE", L"SET NULL", L"SET DEFAULT", nullptr};
constexpr const wchar_t* kMatchTexts[] = {L"SIMPLE", L"PARTIAL", L"FULL", nullptr};

constexpr int kLastAction = static_cast<int>(ForeignKey::ReferentialAction::raSetDefault);
constexpr int kLastMatch = static_cast<int>(ForeignKey::MatchType::mtFull);

void require(bool condition, const char* text)
{
    if (!condition)
        throw std::invalid_argument(std::string("TableConstraint: ForeignKey::ForeignKey(): precondition ") + text +
                                    " failed");
}

} // namespace

ForeignKey::ForeignKey(Table* table, const sql::Identifier& name, bool generated, bool enabled, int deferrability,
                       bool validated, bool bad, bool rely, int updateAction, int deleteAction, int matchType)
    : TableConstraint(table, name, constrainttype::kForeignKey, generated, enabled, deferrability, validated, bad,
                      rely),
      updateAction_(updateAction), deleteAction_(deleteAction), matchType_(matchType)
{
    // A throw from these checks skips ~ForeignKey; referencedKey_ is still null then, so there is
    // no link to undo.
    require(updateAction >= 0 && updateAction <= kLastAction,
            "'updateAction >= raNoAction && updateAction <= raSetDefault'");
    require(deleteAction >= 0 && deleteAction <= kLastAction,
            "'deleteAction >= raNoAction && deleteAction <= raSetDefault'");
    require(matchType >= 0 && matchType <= kLastMatch, "'matchType >= mtSimple && matchType <= mtFull'");
}

// referencedKey_ keeps its null default. The referenced key does not list the copy, so a copied
// pointer would make the copy's destructor remove an entry that was never added.
ForeignKey::ForeignKey(const ForeignKey& other)
    : TableConstraint(other), updateAction_(other.updateAction_), deleteAction_(other.deleteAction_),
      matchType_(other.matchType_)
{
}

ForeignKey::~ForeignKey()
{
    // Without this the referenced key would go on listing a destroyed constraint.
    if (referencedKey_)
        referencedKey_->removeReferencingKey(this);
}

void ForeignKey::accept(DbObjectVisitor& visitor)
{
    visitor.visitForeignKey(*this);
}

const wchar_t* ForeignKey::getUpdateActionText() const
{
    return kActionTexts[updateAction_];
}

const wchar_t* ForeignKey::getDeleteActionText() const
{
    return kActionTexts[deleteAction_];
}

const wchar_t* ForeignKey::getMatchTypeText() const
{
    return kMatchTexts[matchType_];
}

const wchar_t* const* ForeignKey::referentialActionTexts()
{
    return kActionTexts;
}

const wchar_t* const* ForeignKey::matchTypeTexts()
{
    return kMatchTexts;
}

} // namespace orvo::schema
