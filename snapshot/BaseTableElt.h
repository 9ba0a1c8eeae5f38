// Base of the table handler and of the handlers nested in a table.
#pragma once

#include "snapshot/GrntDbObjElt.h"

namespace orvo::schema {

class TableElt;

class BaseTableElt : public GrntDbObjElt {
public:
    /// The enclosing table handler.
    virtual TableElt* getTableElt() = 0;
};

} // namespace orvo::schema
