// Handler of the dependencies of a schema object.
#pragma once

#include "foundation/xml/EltHandler.h"
#include "schema/SchemaDependencyColl.h"

namespace orvo::schema {

class SchemaElt;

class DepGroupElt : public XmlSaxParser::EltHandler {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    /// Shares the collected dependencies with the parent's object.
    void endElement(XmlSaxParser::Parser& parser, const wchar_t* tag) override;

    /// The handler of the enclosing schema element, through the parent object handler.
    SchemaElt* getSchemaElt() const;
    /// The collection that depends-on children add to.
    SchemaDependencyColl& getDependencies() noexcept { return dependencies_; }

private:
    SchemaDependencyColl dependencies_;
};

} // namespace orvo::schema
