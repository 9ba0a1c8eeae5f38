// The table type of an XMLType table.
#pragma once

#include "foundation/sql/Identifier.h"
#include "schema/TableOfType.h"

#include <string>

namespace orvo::schema {

// Holds the XML schema reference of a table as four independent plain values, with no check that
// they fit together. Since no field is a raw pointer, the defaulted copy constructor is enough for
// clone().
class XmlTypeTable : public TableOfType {
public:
    XmlTypeTable();
    XmlTypeTable(const XmlTypeTable& other);
    ~XmlTypeTable() override;

    std::unique_ptr<TableOfType> clone() const override;
    /// 2.
    int getType() const override;
    /// "XMLTYPE".
    const wchar_t* getTypeName() const override;

    // Stores the owner as given; renaming happens on reading, in getXmlSchemaOwner(), so one
    // object can be read with different maps.
    void setXmlSchemaOwner(const sql::Identifier& owner) { xmlSchemaOwner_ = owner; }
    void setXmlSchemaUrl(const std::wstring& url) { xmlSchemaUrl_ = url; }
    void setXmlElementName(const std::wstring& name) { xmlElementName_ = name; }
    void setGeneratedObjectId(bool generated) { generatedObjectId_ = generated; }

    /// The owner through the map.
    const sql::Identifier& getXmlSchemaOwner(const IdentMap* map = nullptr) const;
    const std::wstring& getXmlSchemaUrl() const { return xmlSchemaUrl_; }
    const std::wstring& getXmlElementName() const { return xmlElementName_; }
    bool isGeneratedObjectId() const { return generatedObjectId_; }

private:
    sql::Identifier xmlSchemaOwner_;
    std::wstring xmlSchemaUrl_;
    std::wstring xmlElementName_;
    // Initialized here because a bool has no default value of its own under the defaulted
    // constructor.
    bool generatedObjectId_ = false;
};

} // namespace orvo::schema
