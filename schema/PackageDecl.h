// A package specification; the package owns it.
#pragma once

#include "schema/StoredProgram.h"

namespace orvo::schema {

class StoredPackage;

class PackageDecl : public StoredProgram {
public:
    PackageDecl();
    /// Keeps the source's back pointer.
    PackageDecl(const PackageDecl& other);
    ~PackageDecl() override;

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
