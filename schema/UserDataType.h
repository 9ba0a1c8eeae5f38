// A user-defined (object) type, optionally a REF to it.
#pragma once

#include "foundation/sql/QualifiedName.h"
#include "schema/DataType.h"

namespace orvo::schema {

class UserDataType : public DataType {
public:
    UserDataType(const sql::QualifiedName& typeName, bool isRef);
    UserDataType(const UserDataType&) = default;

    std::unique_ptr<DataType> clone() const override;
    /// "REF " when a REF, then owner, " . " and name, unquoted and unmapped.
    std::wstring getText() const override;
    int getDataType() const override { return datatype::kUserDefined; }
    int getDataTypeClass() const override { return datatypeclass::kUserDefined; }
    bool isUserDefined() const override { return true; }
    const sql::Identifier& getTypeOwner(const IdentMap* map) const override;
    const sql::Identifier& getUserTypeName() const override { return typeName_.getName(); }
    bool equals(const DataType* other) const override;
    /// The type name with the owner mapped.
    virtual sql::QualifiedName getQualifiedTypeName(const IdentMap* map) const;
    virtual bool isRef() const { return isRef_; }

    bool isReference() const { return isRef(); }

private:
    sql::QualifiedName typeName_;
    bool isRef_;
};

} // namespace orvo::schema
