// Handler of a cluster element directly under a schema.
#pragma once

#include "snapshot/SchemaObjElt.h"

namespace orvo::schema {

class Cluster;

class ClusterElt : public SchemaObjElt {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    /// Creates the cluster in the enclosing schema, which owns it from here on.
    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
    /// Fails when the cluster received no key column.
    void endElement(XmlSaxParser::Parser& parser, const wchar_t* tag) override;
    SchemaElt* getSchemaElt() override;
    void setDependencies(const SchemaDependencyColl& dependencies) override;

    /// Owned by its schema; null before the start tag.
    Cluster* getCluster() const noexcept { return cluster_; }

private:
    Cluster* cluster_ = nullptr;
};

} // namespace orvo::schema
