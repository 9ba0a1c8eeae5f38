// A stored procedure.
#pragma once

#include "schema/StoredProc.h"

namespace orvo::schema {

// Adds no data to StoredProc: copying relies on the base classes, and the overrides here supply
// the procedure's type code, visitor dispatch and clone.
class StoredProcedure : public StoredProc {
public:
    StoredProcedure();
    StoredProcedure(const StoredProcedure& other);
    ~StoredProcedure() override;

    int getObjectType() const override;
    void accept(DbObjectVisitor& visitor) override;
    std::unique_ptr<ProgramUnit> clone() const override;
};

} // namespace orvo::schema
