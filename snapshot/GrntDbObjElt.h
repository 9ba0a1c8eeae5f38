// Base of the handlers of objects that take grants.
#pragma once

#include "snapshot/SchemaObjElt.h"

namespace orvo::schema {

class ObjGrants;

class GrntDbObjElt : public SchemaObjElt {
public:
    /// The grants of the object, to which grant children add; null when the object has none.
    virtual ObjGrants* getObjGrants() = 0;
};

} // namespace orvo::schema
