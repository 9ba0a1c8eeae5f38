/*
 * Builds an index from its start tag, lets child handlers fill it through getIndex(), and hands it
 * over at the end tag. The element id of the parent decides where it goes: a LOB storage takes
 * sole ownership, while an index of a table or cluster is linked there and then given to the
 * schema of its owner. The checks run before the hand-over, so a refused index is still owned and
 * freed by the handler.
 */
#include "snapshot/IndexElt.h"

#include "foundation/bdt/NInteger.h"
#include "foundation/sql/QualifiedName.h"
#include "foundation/xml/AttributeList.h"
#include "schema/Cluster.h"
#include "schema/Database.h"
#include "schema/Index.h"
#include "schema/LOBStorage.h"
#include "schema/Schema.h"
#include "schema/Table.h"
#include "snapshot/ClusterElt.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/HandlerSupport.h"
#include "snapshot/LOBStorageElt.h"
#include "snapshot/SchemaElt.h"
#include "snapshot/TableElt.h"

#include <new>

namespace orvo::schema {

// The handler is constructed in storage supplied by the caller, so it must be ended by a
// destructor call and not by delete.
XmlSaxParser::EltHandler* IndexElt::create(void* memory)
{
    return new (memory) IndexElt();
}

IndexElt::IndexElt() = default;

IndexElt::~IndexElt() = default;

// An index has no schema of its own to report, so the question goes up to the parent, which must
// be a DbObjElt.
SchemaElt* IndexElt::getSchemaElt()
{
    return static_cast<DbObjElt*>(getParent())->getSchemaElt();
}

// Usable only between the start tag and the hand-over, while index_ is set.
void IndexElt::setDependencies(const SchemaDependencyColl& dependencies)
{
    index_->setDependencies(dependencies);
}

void IndexElt::beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag, XmlSaxParser::AttributeList& attributes)
{
    SchemaElt* schemaElt = getSchemaElt();
    // Kept in a member because endElement needs it again to choose the schema, which can differ
    // from the one being read.
    owner_ = attributes.getValue(L"owner") ? getIdentifierAttr(attributes, tag, L"owner")
                                           : schemaElt->getSchema()->getName();
    index_ = Index::create();
    index_->setQualifiedName(sql::QualifiedName(owner_, getIdentifierAttr(attributes, tag, L"name")));
    const int type = attributes.getEnumIndex(L"type");
    index_->setIndexType(type);
    index_->setUniqueness(getBooleanAttr(attributes, L"unique") ? 1 : 0);
    index_->setGenerated(getBooleanAttr(attributes, L"generated"));
    index_->setReversed(getBooleanAttr(attributes, L"reversed"));
    index_->setPartitioned(getBooleanAttr(attributes, L"partitioned"));
    index_->setTemporary(getBooleanAttr(attributes, L"temporary"));
    index_->setSecondary(getBooleanAttr(attributes, L"secondary"));
    index_->setValid(getBooleanAttr(attributes, L"valid"));
    index_->setLogging(getBooleanAttr(attributes, L"logging"));
    index_->setAnalyzed(getBooleanAttr(attributes, L"analyzed"));
    // An absent prefix length travels through as the kNull value instead of as a real length.
    index_->setPrefixLength(bdt::NInteger(attributes.getInteger(L"prefix-length", bdt::NInteger::kNull)));

    // Only a domain index needs an index type name. Its type owner defaults to the index's owner,
    // not to the schema being read.
    if (type == Index::kDomain) {
        if (!attributes.getValue(L"index-type-name"))
            failInElement(parser, L"Index Type-Name not specified for a DOMAIN index in element ", tag);
        const sql::Identifier typeOwner =
            attributes.getValue(L"index-type-owner") ? getIdentifierAttr(attributes, tag, L"index-type-owner") : owner_;
        const Schema* typeSchema = schemaElt->getDatabase()->getOrCreateSchema(typeOwner);
        index_->setDomainIndexType(
            sql::QualifiedName(typeSchema->getName(), getIdentifierAttr(attributes, tag, L"index-type-name")));
        if (const wchar_t* parameters = attributes.getValue(L"index-type-parameters"))
            index_->setParameters(parameters);
    }
}

void IndexElt::endElement(XmlSaxParser::Parser& parser, const wchar_t* tag)
{
    // Id 78 is a LOB storage. Its index skips the column and duplicate-name checks and is not
    // added to a schema.
    XmlSaxParser::EltHandler* parent = getParent();
    // A second index would delete the first, which the database handler may still hold for its bitmap-join
    // columns.
    if (parent->getEltId() == 78) {
        LOBStorage* storage = static_cast<LOBStorageElt*>(parent)->getLOBStorage();
        if (storage->getIndex())
            failInElement(parser, L"LOB storage cannot have more than one index.  Error within element ", tag);
        storage->setIndex(index_.release());
        return;
    }
    // Child columns are inserted at their own end tags, so the count is final here.
    if (index_->getColumnCount() == 0)
        failInElement(parser, L"no columns specified within element ", tag);
    // A second index of the name would replace the first in its schema, which its table still holds.
    if (getSchemaElt()->getDatabase()->getOrCreateSchema(owner_)->findIndex(index_->getName()) != nullptr)
        failInElement(parser,
                      L"Index " + sql::QualifiedName(owner_, index_->getName()).toString() +
                          L" is defined more than once.  Error within element ",
                      tag);
    // Id 9 is a cluster and id 10 a table. Both get a plain pointer while index_ still owns the
    // index.
    switch (parent->getEltId()) {
    case 9:
        if (static_cast<ClusterElt*>(parent)->getCluster()->getIndex())
            failInElement(parser, L"A cluster cannot have more than one index.  Error within element ", tag);
        static_cast<ClusterElt*>(parent)->getCluster()->setIndex(index_.get());
        break;
    case 10:
        static_cast<TableElt*>(parent)->getTable()->addIndex(index_.get());
        break;
    default:
        failAt(parser, L"Bad parent element type in IndexElt::endElement()");
    }
    // Ownership passes last, because the code above still needs index_; from here on getIndex()
    // returns null.
    getSchemaElt()->getDatabase()->getOrCreateSchema(owner_)->addIndex(index_.release());
}

} // namespace orvo::schema
