// Handler of a trigger element directly under a schema.
#pragma once

#include "foundation/sql/Identifier.h"
#include "snapshot/SchemaObjElt.h"

#include <memory>

namespace orvo::schema {

class Trigger;

class TriggerElt : public SchemaObjElt {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    TriggerElt();
    ~TriggerElt() override;

    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
    /// Hands the trigger to its owner's schema and links it to its table, view or schema.
    void endElement(XmlSaxParser::Parser& parser, const wchar_t* tag) override;
    SchemaElt* getSchemaElt() override;
    void setDependencies(const SchemaDependencyColl& dependencies) override;

    /// The trigger being built; null after its hand-over.
    Trigger* getTrigger() const noexcept { return trigger_.get(); }

private:
    std::unique_ptr<Trigger> trigger_;
    sql::Identifier owner_;
    sql::Identifier tableOwner_;
    sql::Identifier tableName_;
};

} // namespace orvo::schema
