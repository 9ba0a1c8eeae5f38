/*
 * Builds one key column of a cluster. The start tag creates the column with a name but no data
 * type, which has to be set through getColumn() before the end tag. The end tag checks for the
 * type and passes the column to the parent handler's cluster.
 */
#include "snapshot/ClusterColElt.h"

#include "schema/Cluster.h"
#include "schema/ClusterColumn.h"
#include "snapshot/ClusterElt.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/HandlerSupport.h"

#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* ClusterColElt::create(void* memory)
{
    return new (memory) ClusterColElt();
}

ClusterColElt::ClusterColElt() = default;

ClusterColElt::~ClusterColElt() = default;

ClusterElt* ClusterColElt::getClusterElt() const
{
    return static_cast<ClusterElt*>(getParent());
}

void ClusterColElt::beginElement(XmlSaxParser::Parser&, const wchar_t* tag, XmlSaxParser::AttributeList& attributes)
{
    column_ = std::make_unique<ClusterColumn>(getIdentifierAttr(attributes, tag, L"name"), nullptr);
}

void ClusterColElt::endElement(XmlSaxParser::Parser& parser, const wchar_t* tag)
{
    if (column_->hasNoDataType())
        failInElement(parser, L"No data type specified within element ", tag);
    getClusterElt()->getCluster()->addColumn(column_.get());
    // Released after addColumn() has returned; until then the handler remains the owner.
    column_.release();
}

} // namespace orvo::schema
