// The difference of one grant present on both sides: its grant option.
#pragma once

#include "delta/Delta.h"

#include <cstdint>
#include <iosfwd>
#include <memory>

namespace bdt {
class Boolean;
}

namespace orvo::schema {
class Priv;
}

namespace orvo::delta {

class DeltaOptions;

class PrivDelta : public Delta {
public:
    PrivDelta(const schema::Priv* oldGrant, const schema::Priv* newGrant) noexcept;
    ~PrivDelta() override;

    /// Null when the grant options are equal.
    static std::unique_ptr<PrivDelta> compare(const schema::Priv* oldGrant, const schema::Priv* newGrant);
    /// Always null: the grant option does not count.
    static std::unique_ptr<PrivDelta> compareIgnoringGrantOption(const schema::Priv* oldGrant,
                                                                 const schema::Priv* newGrant);

    const schema::Priv* getOldGrant() const noexcept { return oldGrant_; }
    const schema::Priv* getNewGrant() const noexcept { return newGrant_; }
    bool getGrantOptionDiffers() const noexcept { return grantOptionDiffers_ != 0; }

    /// The "not-equal" grant row of the old grant with both grant options.
    void writeXml(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                  bool includeTextDetails) const;
    /// One "grant" row; a null grant option is left out, state 0 writes no state.
    static void writeGrantElement(std::wostream& out, unsigned level, unsigned indent, DeltaState state,
                                  const sql::Identifier& grantor, const sql::Identifier& grantee,
                                  const wchar_t* privilege, const bdt::Boolean& grantOption,
                                  const bdt::Boolean& newGrantOption);

private:
    const schema::Priv* oldGrant_;
    const schema::Priv* newGrant_;
    std::uint8_t grantOptionDiffers_ = 0;
};

} // namespace orvo::delta
