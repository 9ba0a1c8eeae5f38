// A package body; the package owns it. A body has no grants.
#pragma once

#include "schema/ProgramUnit.h"

namespace orvo::schema {

class StoredPackage;

class PackageBody : public ProgramUnit {
public:
    PackageBody();
    /// Keeps the source's back pointer.
    PackageBody(const PackageBody& other);
    ~PackageBody() override;

    int getObjectType() const override;
    void accept(DbObjectVisitor& visitor) override;
    std::unique_ptr<ProgramUnit> clone() const override;

    /// Sets the back pointer (not owned); a non-null owner also gives the unit its qualified name.
    void setPackage(StoredPackage* owner);
    StoredPackage* getPackage() const { return owner_; }

private:
    StoredPackage* owner_ = nullptr;
};

} // namespace orvo::schema
