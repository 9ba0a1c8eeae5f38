// How two database links of the same name differ. The passwords are compared but never written.
#pragma once

#include "delta/Delta.h"
#include "foundation/bdt/Boolean.h"

#include <iosfwd>
#include <memory>

namespace orvo::schema {
class DatabaseLink;
}

namespace orvo::delta {

class DeltaOptions;

// Holds one flag per property next to the two links it describes. The flags are set by compare and
// only read afterwards.
class DbLinkDelta : public Delta {
public:
    /// Every flag null.
    DbLinkDelta(const schema::DatabaseLink* oldObj, const schema::DatabaseLink* newObj) noexcept;
    ~DbLinkDelta() override;
    // Copies the flags and the two pointers, so the copy refers to the same links. Since copy
    // constructor and destructor are declared, there is no implicit move and a move falls back to
    // this copy.
    DbLinkDelta(const DbLinkDelta&) = default;

    /// Null when the pair is equivalent.
    static std::unique_ptr<Delta> compare(const schema::DatabaseLink* oldObj, const schema::DatabaseLink* newObj,
                                          const DeltaOptions& options);

    // DatabaseDelta passes the working link as old and the reference link as new.
    const schema::DatabaseLink* getOld() const noexcept { return old_; }
    const schema::DatabaseLink* getNew() const noexcept { return new_; }
    // For all these flags, null means the property was not compared, so test with isTrue before
    // treating one as a difference.
    bdt::Boolean getOwnerDiffers() const noexcept { return ownerDiffers_; }
    bdt::Boolean getNameDiffers() const noexcept { return nameDiffers_; }
    bdt::Boolean getSharedDiffers() const noexcept { return sharedDiffers_; }
    bdt::Boolean getHostDiffers() const noexcept { return hostDiffers_; }
    bdt::Boolean getUserNameDiffers() const noexcept { return userNameDiffers_; }
    bdt::Boolean getPasswordDiffers() const noexcept { return passwordDiffers_; }
    bdt::Boolean getAuthUserNameDiffers() const noexcept { return authUserNameDiffers_; }
    bdt::Boolean getAuthPasswordDiffers() const noexcept { return authPasswordDiffers_; }

    // True as soon as one flag is true; null flags are ignored.
    bool anyDiffers() const noexcept;
    bool isEquivalent() const noexcept { return !anyDiffers(); }

    /// The "database-link" element; the password rows carry no value.
    void writeXml(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options,
                  bool includeTextDetails) const;

private:
    // Not owned: both links must outlive this object and its copies.
    const schema::DatabaseLink* old_;
    const schema::DatabaseLink* new_;
    bdt::Boolean ownerDiffers_;
    bdt::Boolean nameDiffers_;
    bdt::Boolean sharedDiffers_;
    bdt::Boolean hostDiffers_;
    bdt::Boolean userNameDiffers_;
    bdt::Boolean passwordDiffers_;
    bdt::Boolean authUserNameDiffers_;
    bdt::Boolean authPasswordDiffers_;
};

} // namespace orvo::delta
