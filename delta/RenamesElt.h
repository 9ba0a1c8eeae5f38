// Handler of "renames": checks the version and builds the renames.
#pragma once

#include "delta/ObjRenamesElt.h"

#include <memory>

namespace orvo::delta {

class RenamesElt : public ObjRenamesElt {
public:
    RenamesElt();
    ~RenamesElt() override;

    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
    /// Hands the renames to the document handler.
    void endElement(XmlSaxParser::Parser& parser, const wchar_t* tag) override;
    SchemaObjectRenames* getObjectRenames() override;

private:
    std::unique_ptr<SchemaObjectRenames> renames_;
};

} // namespace orvo::delta
