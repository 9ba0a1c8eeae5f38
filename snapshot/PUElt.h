// Base of the handlers of program unit bodies, which take no grants.
#pragma once

#include "snapshot/SchemaObjElt.h"

namespace orvo::schema {

class ProgramUnit;

class PUElt : public SchemaObjElt {
public:
    void setDependencies(const SchemaDependencyColl& dependencies) override;

    /// Owned by its package or type; null before the start tag.
    ProgramUnit* getProgramUnit() const noexcept { return unit_; }

protected:
    ProgramUnit* unit_ = nullptr;
};

} // namespace orvo::schema
