// A stored function.
#pragma once

#include "schema/StoredProc.h"

namespace orvo::schema {

// Adds no data to StoredProc: it only overrides the type code, visitor dispatch and cloning that
// tell a function from a procedure.
class StoredFunction : public StoredProc {
public:
    StoredFunction();
    StoredFunction(const StoredFunction& other);
    ~StoredFunction() override;

    int getObjectType() const override;
    void accept(DbObjectVisitor& visitor) override;
    std::unique_ptr<ProgramUnit> clone() const override;
};

} // namespace orvo::schema
