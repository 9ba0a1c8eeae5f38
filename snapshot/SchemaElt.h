// Handler of a schema element: selects or adds the schema and sets its type.
#pragma once

#include "foundation/xml/EltHandler.h"

namespace orvo::schema {

class Database;
class DatabaseElt;
class Schema;

class SchemaElt : public XmlSaxParser::EltHandler {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;

    /// Owned by the database.
    Schema* getSchema() const noexcept { return schema_; }
    DatabaseElt* getDatabaseElt() const;
    Database* getDatabase() const;

private:
    Schema* schema_ = nullptr;
};

} // namespace orvo::schema
