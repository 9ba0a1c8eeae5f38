/*
 * Gives a table the clustered organization and notes which cluster it belongs to. The cluster may
 * come later in the document, so the start tag only records its name with the database handler,
 * which makes the link when the root element ends. Column children append the cluster key columns
 * in between, and the end tag fails if there were none.
 */
#include "snapshot/ClusteredOrgElt.h"

#include "foundation/sql/QualifiedName.h"
#include "foundation/xml/AttributeList.h"
#include "schema/Schema.h"
#include "schema/Table.h"
#include "schema/TableOrgClustered.h"
#include "snapshot/BaseTableElt.h"
#include "snapshot/DatabaseElt.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/HandlerSupport.h"
#include "snapshot/SchemaElt.h"
#include "snapshot/TableElt.h"

#include <memory>
#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* ClusteredOrgElt::create(void* memory)
{
    return new (memory) ClusteredOrgElt();
}

TableElt* ClusteredOrgElt::getTableElt() const
{
    return static_cast<BaseTableElt*>(getParent())->getTableElt();
}

void ClusteredOrgElt::beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                                   XmlSaxParser::AttributeList& attributes)
{
    // This has to run before setOrganization(), while the table can still be without one.
    requireNoOrganization(parser, *getTableElt()->getTable(), tag);
    auto organization = std::make_unique<TableOrgClustered>();
    organization->setMonitoring(getMonitoringAttr(attributes));
    TableElt* tableElt = getTableElt();
    Table* table = tableElt->getTable();
    table->setOrganization(organization.get());
    organization_ = organization.release();
    SchemaElt* schemaElt = tableElt->getSchemaElt();
    // Without an owner attribute the cluster is sought in the table's own schema: a table in
    // schema A that names cluster K refers to A.K.
    const sql::Identifier owner = attributes.getValue(L"owner") ? getIdentifierAttr(attributes, tag, L"owner")
                                                                : schemaElt->getSchema()->getName();
    schemaElt->getDatabaseElt()->addTableCluster(
        table, sql::QualifiedName(owner, getIdentifierAttr(attributes, tag, L"name")));
}

void ClusteredOrgElt::addColumn(const sql::Identifier& column)
{
    organization_->addClusterColumn(0, column);
}

void ClusteredOrgElt::endElement(XmlSaxParser::Parser& parser, const wchar_t* tag)
{
    if (organization_->getClusterColumnCount() == 0)
        failInElement(parser, L"no columns specified within element ", tag);
}

} // namespace orvo::schema
