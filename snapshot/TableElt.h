// Handler of a table element directly under a schema.
#pragma once

#include "foundation/sql/Identifier.h"
#include "snapshot/BaseTableElt.h"

#include <set>

namespace orvo::schema {

class Table;

class TableElt : public BaseTableElt {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    /// Creates the table; in files older than 3.12 also reads the table kind from its attributes.
    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
    /// Makes the table relational when no table kind was read.
    void endElement(XmlSaxParser::Parser& parser, const wchar_t* tag) override;
    SchemaElt* getSchemaElt() override;
    void setDependencies(const SchemaDependencyColl& dependencies) override;
    ObjGrants* getObjGrants() override;
    TableElt* getTableElt() override;

    /// Owned by its schema; null before the start tag.
    Table* getTable() const noexcept { return table_; }
    /// Records a check constraint's name; false when the table has one of the name already.
    bool noteCheckName(const sql::Identifier& name);

private:
    Table* table_ = nullptr;
    std::set<sql::Identifier> checkNames_;
};

} // namespace orvo::schema
