// A program unit that carries object grants: functions, procedures and specifications.
#pragma once

#include "schema/ObjGrants.h"
#include "schema/ProgramUnit.h"

namespace orvo::schema {

class StoredProgram : public ProgramUnit {
public:
    ~StoredProgram() override;

    ObjGrants& getGrants() { return grants_; }
    const ObjGrants& getGrants() const { return grants_; }

protected:
    StoredProgram();
    /// The copy's grants name the copy and share the source's list.
    StoredProgram(const StoredProgram& other);

private:
    ObjGrants grants_;
};

} // namespace orvo::schema
