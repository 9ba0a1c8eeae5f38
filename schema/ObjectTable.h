// The table type of an object table: rows of a user-defined type.
#pragma once

#include "foundation/sql/QualifiedName.h"
#include "schema/TableOfType.h"

namespace orvo::schema {

class ObjectTable : public TableOfType {
public:
    ObjectTable();
    ObjectTable(const ObjectTable& other);
    ~ObjectTable() override;

    std::unique_ptr<TableOfType> clone() const override;
    /// 1.
    int getType() const override;
    /// "OBJECT".
    const wchar_t* getTypeName() const override;

    /// Owner and name of the user-defined type.
    void setObjectType(const sql::QualifiedName& type) { objectType_ = type; }
    /// The type's owner through the map.
    const sql::Identifier& getObjectTypeOwner(const IdentMap* map = nullptr) const;
    const sql::Identifier& getObjectTypeName() const { return objectType_.getName(); }
    /// The mapped owner and the same name.
    sql::QualifiedName getObjectTypeQualifiedName(const IdentMap* map = nullptr) const;

    /// True when the object identifiers are system-generated.
    void setGeneratedObjectId(bool generated) { generatedObjectId_ = generated; }
    bool isGeneratedObjectId() const { return generatedObjectId_; }

private:
    sql::QualifiedName objectType_;
    bool generatedObjectId_ = false;
};

} // namespace orvo::schema
