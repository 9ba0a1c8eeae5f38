// Handler of the heap-table organisation.
#pragma once

#include "foundation/xml/EltHandler.h"

namespace orvo::schema {

class TableOrgHeap;
class TableElt;

class HeapOrgElt : public XmlSaxParser::EltHandler {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
    /// Owned by its table; null before the start tag.
    TableOrgHeap* getOrganization() const noexcept { return organization_; }

private:
    /// The table handler, directly above or above an organization element.
    TableElt* getTableElt() const;

    TableOrgHeap* organization_ = nullptr;
};

} // namespace orvo::schema
