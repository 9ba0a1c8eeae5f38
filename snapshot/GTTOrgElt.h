// Handler of the global-temporary-table organisation of earlier files.
#pragma once

#include "foundation/xml/EltHandler.h"

namespace orvo::schema {

class TableOrgTemp;
class TableElt;

class GTTOrgElt : public XmlSaxParser::EltHandler {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
    /// Owned by its table; null before the start tag.
    TableOrgTemp* getOrganization() const noexcept { return organization_; }

private:
    /// The table handler, directly above or above an organization element.
    TableElt* getTableElt() const;

    TableOrgTemp* organization_ = nullptr;
};

} // namespace orvo::schema
