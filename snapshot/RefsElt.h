// Handler of the reference of a foreign key: a key by name, or a table and the key's columns.
#pragma once

#include "foundation/sql/Identifier.h"
#include "snapshot/DbObjElt.h"

#include <memory>
#include <string>

namespace orvo::schema {

class ForeignKeyElt;
class NestedColumnNameList;

class RefsElt : public DbObjElt {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    RefsElt();
    /// Deletes a column list not registered.
    ~RefsElt() override;

    /// Reads the reference from the attributes of earlier files, when they give one.
    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
    /// Registers the reference with the database handler for linking.
    void endElement(XmlSaxParser::Parser& parser, const wchar_t* tag) override;
    SchemaElt* getSchemaElt() override;

    /// References a table, whose key's columns follow; fails when a table was given before.
    void referTable(XmlSaxParser::Parser& parser, const wchar_t* tag, const sql::Identifier& owner,
                    const sql::Identifier& name);
    /// References a key by name, replacing a key named before; fails after a table.
    void referConstraint(XmlSaxParser::Parser& parser, const wchar_t* tag, const sql::Identifier& owner,
                         const sql::Identifier& name);
    /// Appends a column of the referenced table's key; dropped when a key is referenced by name.
    void addColumn(const std::wstring& name);

private:
    ForeignKeyElt* getForeignKeyElt() const;

    sql::Identifier owner_;
    sql::Identifier name_;
    std::unique_ptr<NestedColumnNameList> columns_;
};

} // namespace orvo::schema
