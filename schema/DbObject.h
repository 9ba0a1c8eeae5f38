// Root of every schema model class: object-type code and visitor entry.
#pragma once

#include <string>

namespace orvo::schema {

class DbObjectVisitor;

/// Object-type codes returned by the model classes (the names are in the object-type table).
namespace objtype {
inline constexpr int kUnknown = 0;
inline constexpr int kDatabase = 2;
inline constexpr int kSchema = 3;
inline constexpr int kSynonym = 4;
inline constexpr int kSequence = 5;
inline constexpr int kCluster = 6;
inline constexpr int kClusterColumn = 7;
inline constexpr int kTable = 8;
inline constexpr int kTableColumn = 9;
inline constexpr int kIndex = 10;
inline constexpr int kIndexColumn = 11;
inline constexpr int kTableConstraint = 12;
inline constexpr int kView = 14;
inline constexpr int kViewColumn = 15;
inline constexpr int kMatView = 16;
inline constexpr int kTrigger = 19;
inline constexpr int kTriggerColumn = 20;
inline constexpr int kProcedure = 21;
inline constexpr int kFunction = 22;
inline constexpr int kPackage = 23;
inline constexpr int kPackageDecl = 24;
inline constexpr int kPackageBody = 25;
inline constexpr int kType = 26;
inline constexpr int kTypeDecl = 27;
inline constexpr int kTypeBody = 28;
inline constexpr int kDatabaseLink = 32;
inline constexpr int kDirectory = 34;
inline constexpr int kLibrary = 35;
inline constexpr int kColumn = 39;
} // namespace objtype

class DbObject {
public:
    virtual ~DbObject() = default;
    /// The object-type code of the object's kind.
    virtual int getObjectType() const = 0;
    /// Calls the visitor operation that belongs to the object's class.
    virtual void accept(DbObjectVisitor& visitor) = 0;

    /// The type name of a code; "UNKNOWN" for a code the table lacks. Valid until program exit.
    static const std::wstring& getTypeName(int code);
    /// The code of a type name (exact, case-sensitive); 0 when unknown. A name listed twice gives the later code.
    static int getTypeCode(const std::wstring& name);
    const std::wstring& getObjectTypeName() const { return getTypeName(getObjectType()); }

protected:
    DbObject() = default;
    DbObject(const DbObject&) = default;
    DbObject& operator=(const DbObject&) = default;
};

} // namespace orvo::schema
