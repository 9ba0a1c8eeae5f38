// Handler of an index of a table, a cluster or a LOB storage.
#pragma once

#include "foundation/sql/Identifier.h"
#include "snapshot/SchemaObjElt.h"

#include <memory>

namespace orvo::schema {

class Index;

class IndexElt : public SchemaObjElt {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    IndexElt();
    ~IndexElt() override;

    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
    /// Hands the index to its LOB storage, or to its table or cluster and its owner's schema.
    void endElement(XmlSaxParser::Parser& parser, const wchar_t* tag) override;
    SchemaElt* getSchemaElt() override;
    void setDependencies(const SchemaDependencyColl& dependencies) override;

    /// The index being built; null after its hand-over.
    Index* getIndex() const noexcept { return index_.get(); }

private:
    std::unique_ptr<Index> index_;
    sql::Identifier owner_;
};

} // namespace orvo::schema
