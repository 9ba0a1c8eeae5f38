// Base of the handlers of schema objects that take dependencies.
#pragma once

#include "snapshot/DbObjElt.h"

namespace orvo::schema {

class SchemaDependencyColl;

class SchemaObjElt : public DbObjElt {
public:
    /// Hands the dependencies read by a dependencies child to the object; ignored by default.
    virtual void setDependencies(const SchemaDependencyColl& dependencies);
};

} // namespace orvo::schema
