/*
 * Creates a cluster in the parent handler's schema and fills it from the start tag's attributes.
 * The schema owns the cluster at once, so this handler keeps a plain pointer, through which key
 * columns and dependencies reach it. The end tag refuses a cluster that is still without columns.
 */
#include "snapshot/ClusterElt.h"

#include "dbi/Number.h"
#include "foundation/bdt/Long.h"
#include "foundation/xml/AttributeList.h"
#include "schema/Cluster.h"
#include "schema/Database.h"
#include "schema/Schema.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/HandlerSupport.h"
#include "snapshot/SchemaElt.h"

#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* ClusterElt::create(void* memory)
{
    return new (memory) ClusterElt();
}

SchemaElt* ClusterElt::getSchemaElt()
{
    return static_cast<SchemaElt*>(getParent());
}

void ClusterElt::setDependencies(const SchemaDependencyColl& dependencies)
{
    cluster_->setDependencies(dependencies);
}

void ClusterElt::beginElement(XmlSaxParser::Parser&, const wchar_t* tag, XmlSaxParser::AttributeList& attributes)
{
    SchemaElt* schemaElt = getSchemaElt();
    cluster_ = schemaElt->getDatabase()->createCluster(schemaElt->getSchema()->getName(),
                                                       getIdentifierAttr(attributes, tag, L"name"));
    cluster_->setCache(getBooleanAttr(attributes, L"cache"));
    // An absent key size becomes the null Long, which keeps it distinct from a size of 0.
    cluster_->setKeySize(bdt::Long(attributes.getLong(L"key-size", bdt::Long::kNull)));
    const int type = attributes.getEnumIndex(L"cluster-type");
    cluster_->setClusterType(type);
    // These two attributes are read for a hash cluster only; on other types they are ignored even
    // when present.
    if (type == Cluster::kHashCluster) {
        cluster_->setSingleTable(getBooleanAttr(attributes, L"single-table"));
        cluster_->setHashKeys(getNumberAttr(attributes, tag, L"hash-keys"));
    }
}

void ClusterElt::endElement(XmlSaxParser::Parser& parser, const wchar_t* tag)
{
    if (cluster_->getColumnCount() == 0)
        failInElement(parser, L"no columns specified within element ", tag);
}

} // namespace orvo::schema
