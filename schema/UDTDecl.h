// A type specification; the type owns it.
#pragma once

#include "schema/StoredProgram.h"

namespace orvo::schema {

class UDT;

class UDTDecl : public StoredProgram {
public:
    UDTDecl();
    /// Keeps the source's back pointer.
    UDTDecl(const UDTDecl& other);
    ~UDTDecl() override;

    int getObjectType() const override;
    void accept(DbObjectVisitor& visitor) override;
    std::unique_ptr<ProgramUnit> clone() const override;

    /// Sets the back pointer (not owned); a non-null owner also gives the unit its qualified name.
    void setType(UDT* owner);
    UDT* getType() const { return owner_; }

private:
    UDT* owner_ = nullptr;
};

} // namespace orvo::schema
