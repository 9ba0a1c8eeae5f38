/*
 * Compares the grant option of two already matched grants and writes grant rows. The pairing is up
 * to the caller: grantor, grantee and privilege are not compared here.
 */
#include "delta/PrivDelta.h"

#include "delta/Deltaserialize.h"
#include "foundation/bdt/Boolean.h"
#include "foundation/xml/XmlWriter.h"
#include "schema/Priv.h"

namespace orvo::delta {

// The grants are borrowed and must outlive the delta, since writeXml reads both.
PrivDelta::PrivDelta(const schema::Priv* oldGrant, const schema::Priv* newGrant) noexcept
    : oldGrant_(oldGrant), newGrant_(newGrant)
{
}

PrivDelta::~PrivDelta() = default;

std::unique_ptr<PrivDelta> PrivDelta::compare(const schema::Priv* oldGrant, const schema::Priv* newGrant)
{
    // Both grants are dereferenced at once, so neither may be null.
    if (oldGrant->hasGrantOption() == newGrant->hasGrantOption())
        return nullptr;
    auto delta = std::make_unique<PrivDelta>(oldGrant, newGrant);
    delta->grantOptionDiffers_ = 1;
    return delta;
}

std::unique_ptr<PrivDelta> PrivDelta::compareIgnoringGrantOption(const schema::Priv*, const schema::Priv*)
{
    // Has the same signature as compare, so a caller can use either one for a matched pair.
    return nullptr;
}

void PrivDelta::writeXml(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions*, bool) const
{
    // Names and privilege come from the old grant alone; the new one supplies only its grant
    // option. If the option was dropped, the row carries true as the old value and false as the
    // new.
    writeGrantElement(out, level, indent, DeltaState::NotEqual, oldGrant_->getGrantor(), oldGrant_->getGrantee(),
                      oldGrant_->getPrivTypeName(), bdt::Boolean(oldGrant_->hasGrantOption()),
                      bdt::Boolean(newGrant_->hasGrantOption()));
}

void PrivDelta::writeGrantElement(std::wostream& out, unsigned level, unsigned indent, DeltaState state,
                                  const sql::Identifier& grantor, const sql::Identifier& grantee,
                                  const wchar_t* privilege, const bdt::Boolean& grantOption,
                                  const bdt::Boolean& newGrantOption)
{
    // The tag stays open until closeEmptyTag, so attributes, including the state, must be written
    // in between.
    xml::openStartTag(out, L"grant", level * indent);
    xml::writeAttribute(out, L"priv", privilege);
    xml::writeAttribute(out, L"grantor", grantor);
    xml::writeAttribute(out, L"grantee", grantee);
    xml::writeAttribute(out, L"grant-option", grantOption);
    xml::writeAttribute(out, L"new-grant-option", newGrantOption);
    writeStateAttribute(out, state);
    xml::closeEmptyTag(out, 1, 1);
}

} // namespace orvo::delta
