// Handler of a column of a table.
#pragma once

#include "snapshot/GrntDbObjElt.h"

#include <memory>

namespace orvo::schema {

class TableColumn;
class TableElt;

class TableColElt : public GrntDbObjElt {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    TableColElt();
    ~TableColElt() override;

    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
    /// Fails without a data type, else hands the column to the table.
    void endElement(XmlSaxParser::Parser& parser, const wchar_t* tag) override;
    SchemaElt* getSchemaElt() override;
    /// The column privileges.
    ObjGrants* getObjGrants() override;

    /// The column being built; null after its hand-over.
    TableColumn* getColumn() const noexcept { return column_.get(); }

private:
    TableElt* getTableElt() const;

    std::unique_ptr<TableColumn> column_;
};

} // namespace orvo::schema
