/*
 * Represents a column or attribute type by the qualified name of a user-defined type and a REF
 * flag. Only the owner part goes through the identifier map.
 */
#include "schema/UserDataType.h"

namespace orvo::schema {

UserDataType::UserDataType(const sql::QualifiedName& typeName, bool isRef) : typeName_(typeName), isRef_(isRef) {}

std::unique_ptr<DataType> UserDataType::clone() const
{
    return std::make_unique<UserDataType>(*this);
}

// Owner HR and name ADDR give "HR . ADDR", or "REF HR . ADDR" for a REF.
std::wstring UserDataType::getText() const
{
    std::wstring text = isRef_ ? L"REF " : L"";
    text += typeName_.getSchema();
    text += L" . ";
    text += typeName_.getName();
    return text;
}

const sql::Identifier& UserDataType::getTypeOwner(const IdentMap* map) const
{
    return sql::mapIdentifier(typeName_.getSchema(), map);
}

bool UserDataType::equals(const DataType* other) const
{
    // The cast yields null for a null argument or another kind of type, and both compare unequal.
    const auto* that = dynamic_cast<const UserDataType*>(other);
    return that && typeName_ == that->typeName_ && isRef_ == that->isRef_;
}

sql::QualifiedName UserDataType::getQualifiedTypeName(const IdentMap* map) const
{
    return sql::QualifiedName(getTypeOwner(map), typeName_.getName());
}

} // namespace orvo::schema
