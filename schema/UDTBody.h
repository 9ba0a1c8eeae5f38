// A type body; the type owns it. A body has no grants.
#pragma once

#include "schema/ProgramUnit.h"

namespace orvo::schema {

class UDT;

class UDTBody : public ProgramUnit {
public:
    UDTBody();
    /// Keeps the source's back pointer.
    UDTBody(const UDTBody& other);
    ~UDTBody() override;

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
