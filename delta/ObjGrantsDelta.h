// How the grants on one object (or column) differ between the two sides.
#pragma once

#include "delta/Delta.h"
#include "delta/PrivDelta.h"

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace orvo::schema {
class ObjGrants;
class Priv;
} // namespace orvo::schema

namespace orvo::delta {

class DeltaOptions;

class ObjGrantsDelta : public Delta {
public:
    ObjGrantsDelta(const schema::ObjGrants* oldGrants, const schema::ObjGrants* newGrants) noexcept;
    ~ObjGrantsDelta() override;
    ObjGrantsDelta(ObjGrantsDelta&&) noexcept = default;

    /// Matches the grants by key (the new side through the schema mappings); null when nothing
    /// differs. Without grantOption a grant option never makes a difference.
    static std::unique_ptr<ObjGrantsDelta> compare(const schema::ObjGrants* oldGrants,
                                                   const schema::ObjGrants* newGrants, const DeltaOptions& options,
                                                   bool grantOption);
    /// Grantor (only when not the owner), '"', grantee, '"', privilege name.
    static std::wstring makeGrantKey(const schema::Priv& grant, const IdentMap* mapping);

    /// The equal list does not count.
    bool isEquivalent() const noexcept;

    const schema::ObjGrants* getOldGrants() const noexcept { return oldGrants_; }
    const schema::ObjGrants* getNewGrants() const noexcept { return newGrants_; }
    /// Grants only on the new side, in key order.
    const std::vector<const schema::Priv*>& getExtraGrants() const noexcept { return extraGrants_; }
    /// Grants only on the old side, in key order.
    const std::vector<const schema::Priv*>& getAbsentGrants() const noexcept { return absentGrants_; }
    /// The old grant of each matched key without difference, in key order.
    const std::vector<const schema::Priv*>& getEquivalentGrants() const noexcept { return equivalentGrants_; }
    /// One per matched key whose grant options differ, in key order.
    const std::vector<std::unique_ptr<PrivDelta>>& getGrantDeltas() const noexcept { return grantDeltas_; }

    /// The "grants" element: rows absent, extra, not-equal, equal. showGrantOption writes the
    /// grant option of the equal grants.
    void writeXml(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                  bool includeTextDetails, bool showGrantOption) const;

private:
    const schema::ObjGrants* oldGrants_;
    const schema::ObjGrants* newGrants_;
    std::vector<const schema::Priv*> extraGrants_;
    std::vector<const schema::Priv*> absentGrants_;
    std::vector<const schema::Priv*> equivalentGrants_;
    std::vector<std::unique_ptr<PrivDelta>> grantDeltas_;
};

} // namespace orvo::delta
