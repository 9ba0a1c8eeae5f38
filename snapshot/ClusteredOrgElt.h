// Handler of the clustered-table organisation; the cluster is linked at the end of the document.
#pragma once

#include "foundation/sql/Identifier.h"
#include "foundation/xml/EltHandler.h"

namespace orvo::schema {

class TableOrgClustered;
class TableElt;

class ClusteredOrgElt : public XmlSaxParser::EltHandler {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
    /// Fails when no cluster key column was read.
    void endElement(XmlSaxParser::Parser& parser, const wchar_t* tag) override;
    /// Appends a cluster key column of the table.
    void addColumn(const sql::Identifier& column);

    /// Owned by its table; null before the start tag.
    TableOrgClustered* getOrganization() const noexcept { return organization_; }

private:
    /// The table handler, directly above or above an organization element.
    TableElt* getTableElt() const;

    TableOrgClustered* organization_ = nullptr;
};

} // namespace orvo::schema
