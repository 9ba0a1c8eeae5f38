// Handler of the built-in SQL data type of a column.
#pragma once

#include "snapshot/DbObjElt.h"

#include <memory>

namespace orvo::schema {

class DataType;

class SQLDataTypeElt : public DbObjElt {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    /// The data type described by the attributes of an sql-datatype element. A name the model does
    /// not know gives an UNDEFINED simple type; the user-defined type name is refused.
    static std::unique_ptr<DataType> createDataType(const XmlSaxParser::AttributeList& attributes, const wchar_t* tag);

    /// Sets the data type of the parent column, replacing one set before.
    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
    SchemaElt* getSchemaElt() override;
};

} // namespace orvo::schema
