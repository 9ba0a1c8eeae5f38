// A package: its specification and its body, both owned.
#pragma once

#include "schema/SchemaObject.h"

#include <memory>

namespace orvo::schema {

class PackageDecl;
class PackageBody;

class StoredPackage : public SchemaObject {
public:
    StoredPackage();
    /// Copies the name part and clones specification and body, which then belong to the copy.
    StoredPackage(const StoredPackage& other);
    ~StoredPackage() override;

    int getObjectType() const override;
    void accept(DbObjectVisitor& visitor) override;
    virtual std::unique_ptr<StoredPackage> clone() const;

    /// Deletes the specification held before and takes ownership of the new one (null allowed), attaching it.
    void setDecl(PackageDecl* decl);
    /// Deletes the body held before and takes ownership of the new one (null allowed), attaching it.
    void setBody(PackageBody* body);
    /// Null when absent.
    PackageDecl* getDecl() { return decl_.get(); }
    const PackageDecl* getDecl() const { return decl_.get(); }
    /// Null when absent.
    PackageBody* getBody() { return body_.get(); }
    const PackageBody* getBody() const { return body_.get(); }

private:
    std::unique_ptr<PackageDecl> decl_;
    std::unique_ptr<PackageBody> body_;
};

} // namespace orvo::schema
