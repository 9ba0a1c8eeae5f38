// A handler that takes over the renames read by a "renames" element below it.
#pragma once

#include "foundation/xml/EltHandler.h"

namespace orvo::delta {

class SchemaObjectRenames;

class ObjRenamesParentElt : public XmlSaxParser::EltHandler {
public:
    ~ObjRenamesParentElt() override;

    /// Takes ownership of the renames.
    virtual void setObjectRenames(SchemaObjectRenames* renames) = 0;
};

} // namespace orvo::delta
