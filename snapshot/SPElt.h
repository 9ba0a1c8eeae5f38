// Base of the handlers of program units that take grants: functions, procedures and specifications.
#pragma once

#include "snapshot/GrntDbObjElt.h"

namespace orvo::schema {

class StoredProgram;

class SPElt : public GrntDbObjElt {
public:
    void setDependencies(const SchemaDependencyColl& dependencies) override;
    ObjGrants* getObjGrants() override;

    /// Owned by its schema or its package or type; null before the start tag.
    StoredProgram* getProgramUnit() const noexcept { return unit_; }

protected:
    StoredProgram* unit_ = nullptr;
};

} // namespace orvo::schema
