// A user-defined (object) type: its specification and its body, both owned.
#pragma once

#include "schema/SchemaObject.h"

#include <memory>

namespace orvo::schema {

class UDTDecl;
class UDTBody;

class UDT : public SchemaObject {
public:
    UDT();
    /// Copies the name part and clones specification and body, which then belong to the copy.
    UDT(const UDT& other);
    ~UDT() override;

    int getObjectType() const override;
    void accept(DbObjectVisitor& visitor) override;
    virtual std::unique_ptr<UDT> clone() const;

    /// Deletes the specification held before and takes ownership of the new one (null allowed), attaching it.
    void setDecl(UDTDecl* decl);
    /// Deletes the body held before and takes ownership of the new one (null allowed), attaching it.
    void setBody(UDTBody* body);
    /// Null when absent.
    UDTDecl* getDecl() { return decl_.get(); }
    const UDTDecl* getDecl() const { return decl_.get(); }
    /// Null when absent.
    UDTBody* getBody() { return body_.get(); }
    const UDTBody* getBody() const { return body_.get(); }

private:
    std::unique_ptr<UDTDecl> decl_;
    std::unique_ptr<UDTBody> body_;
};

} // namespace orvo::schema
