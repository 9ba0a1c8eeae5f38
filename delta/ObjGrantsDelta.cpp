/*
 * Matches the grants of two objects by a text key and sorts them into four lists: extra, absent,
 * equal and changed. Each side is first turned into a map from key to grant, with schema mappings
 * applied to the new side only, and then both maps go through the keyed comparison. The XML output
 * reads these lists again, and maps names itself because the lists point to the original grants.
 */
#include "delta/ObjGrantsDelta.h"

#include "delta/DeltaOptions.h"
#include "delta/Deltaserialize.h"
#include "foundation/bdt/Boolean.h"
#include "foundation/xml/XmlWriter.h"
#include "schema/ObjGrants.h"
#include "schema/Priv.h"

namespace orvo::delta {

namespace {

using GrantMap = TextKeyMap<schema::Priv>;

// A later grant of one key replaces the earlier.
GrantMap mapGrants(const schema::ObjGrants& grants, const IdentMap* mapping)
{
    GrantMap map;
    // The map stores the address of each grant, so the ObjGrants object must outlive the map and
    // any delta filled from it.
    for (const schema::Priv& grant : grants)
        map[ObjGrantsDelta::makeGrantKey(grant, mapping)] = &grant;
    return map;
}

// Has the same signature as compareGrantsIgnoringOption(), so that compare() can choose between
// the two by pointer. The options parameter is there for that signature only.
std::unique_ptr<PrivDelta> compareGrants(const schema::Priv* oldGrant, const schema::Priv* newGrant,
                                         const DeltaOptions&)
{
    return PrivDelta::compare(oldGrant, newGrant);
}

std::unique_ptr<PrivDelta> compareGrantsIgnoringOption(const schema::Priv* oldGrant, const schema::Priv* newGrant,
                                                       const DeltaOptions&)
{
    return PrivDelta::compareIgnoringGrantOption(oldGrant, newGrant);
}

} // namespace

ObjGrantsDelta::ObjGrantsDelta(const schema::ObjGrants* oldGrants, const schema::ObjGrants* newGrants) noexcept
    : oldGrants_(oldGrants), newGrants_(newGrants)
{
}

ObjGrantsDelta::~ObjGrantsDelta() = default;

std::wstring ObjGrantsDelta::makeGrantKey(const schema::Priv& grant, const IdentMap* mapping)
{
    std::wstring key;
    key.reserve(100);
    // The owner is left out as grantor, so the grants an owner gave match even where the owners
    // differ. A grant of SELECT to REPORT has the key "REPORT"SELECT when the owner gave it, and
    // ADMIN"REPORT"SELECT when ADMIN did.
    if (!grant.isGrantorOwner()) {
        const sql::Identifier& grantor = grant.getGrantor(mapping);
        key.append(grantor.c_str(), grantor.size());
    }
    // The quotes separate the parts. Without them grantor A with grantee BC and grantor AB with
    // grantee C would share one key.
    key += L'"';
    const sql::Identifier& grantee = grant.getGrantee(mapping);
    key.append(grantee.c_str(), grantee.size());
    key += L'"';
    key += grant.getPrivTypeName();
    return key;
}

std::unique_ptr<ObjGrantsDelta> ObjGrantsDelta::compare(const schema::ObjGrants* oldGrants,
                                                        const schema::ObjGrants* newGrants, const DeltaOptions& options,
                                                        bool grantOption)
{
    // Both pointers are dereferenced, so a side without grants must be passed as an empty object
    // and not as null.
    if (oldGrants->isEmpty() && newGrants->isEmpty())
        return nullptr;
    ObjGrantsDelta delta(oldGrants, newGrants);
    const GrantMap oldMap = mapGrants(*oldGrants, nullptr);
    // Mapped names let a grant to a renamed schema find its partner, since the keys of the old
    // side are built without a map.
    const GrantMap newMap = mapGrants(*newGrants, options.getSchemaMappings());
    // The map order sets the order of the result lists. grantOption only selects the comparer for
    // matched keys; it has no influence on which keys match.
    compareKeyed(options, oldMap, newMap, delta.extraGrants_, delta.absentGrants_, delta.equivalentGrants_,
                 delta.grantDeltas_, grantOption ? &compareGrants : &compareGrantsIgnoringOption);
    if (delta.isEquivalent())
        return nullptr;
    // Must be a move: the list of unique pointers cannot be copied.
    return std::make_unique<ObjGrantsDelta>(std::move(delta));
}

bool ObjGrantsDelta::isEquivalent() const noexcept
{
    return extraGrants_.empty() && absentGrants_.empty() && grantDeltas_.empty();
}

void ObjGrantsDelta::writeXml(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                              bool includeTextDetails, bool showGrantOption) const
{
    const unsigned blanks = level * indent;
    // Equal grants alone also lead to the empty element, since isEquivalent() ignores their list.
    if (isEquivalent()) {
        xml::writeEmptyElement(out, L"grants", blanks, 1);
        return;
    }
    xml::openStartTag(out, L"grants", blanks);
    writeStateAttribute(out, DeltaState::NotEqual);
    xml::closeStartTag(out, 1, 1);
    // Without options the names of the new side are written unmapped.
    const IdentMap* mapping = options ? options->getSchemaMappings() : nullptr;
    // A null Boolean stands for the side that has no grant, or for a grant option that is not to
    // be shown.
    const bdt::Boolean none;
    // The last two arguments are the grant options of the old and the new side. An absent grant
    // fills the first, an extra grant the second.
    for (const schema::Priv* grant : absentGrants_)
        PrivDelta::writeGrantElement(out, level + 1, indent, DeltaState::Absent, grant->getGrantor(),
                                     grant->getGrantee(), grant->getPrivTypeName(),
                                     bdt::Boolean(grant->hasGrantOption()), none);
    for (const schema::Priv* grant : extraGrants_)
        PrivDelta::writeGrantElement(out, level + 1, indent, DeltaState::Extra, grant->getGrantor(mapping),
                                     grant->getGrantee(mapping), grant->getPrivTypeName(), none,
                                     bdt::Boolean(grant->hasGrantOption()));
    for (const auto& grantDelta : grantDeltas_)
        grantDelta->writeXml(out, level + 1, indent, options, includeTextDetails);
    // These are grants of the old side, so their names need no mapping.
    for (const schema::Priv* grant : equivalentGrants_) {
        const bdt::Boolean option = showGrantOption ? bdt::Boolean(grant->hasGrantOption()) : none;
        PrivDelta::writeGrantElement(out, level + 1, indent, DeltaState::Equal, grant->getGrantor(),
                                     grant->getGrantee(), grant->getPrivTypeName(), option, option);
    }
    xml::writeEndTag(out, L"grants", blanks, 1);
}

} // namespace orvo::delta
