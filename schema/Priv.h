// One object privilege grant, with the process-wide table of privilege names.
#pragma once

#include "foundation/sql/QualifiedName.h"

#include <cstdint>
#include <string>

namespace orvo::schema {

class ObjGrants;

class Priv {
public:
    Priv(const sql::QualifiedName& object, const sql::Identifier& grantor, const sql::Identifier& grantee, int privType,
         bool grantOption);
    Priv(const Priv& other) = default;
    Priv& operator=(const Priv& other) = default;

    /// The code of a privilege name, interning the name under the next free code when it is new.
    /// Codes are valid within one run only. A null name gives 0 and interns nothing.
    static int getPrivTypeCode(const wchar_t* name);
    static int getPrivTypeCode(const std::wstring& name);
    /// The interned name of this grant's privilege; empty for a code never handed out.
    const wchar_t* getPrivTypeName() const;

    /// The granted object's schema through the optional mapping.
    const sql::Identifier& getObjectOwner(const IdentMap* map = nullptr) const;
    const sql::Identifier& getObjectName() const { return object_.getName(); }
    const sql::QualifiedName& getObject() const { return object_; }
    /// The grantor through the mapping; the object's (mapped) owner when no grantor is recorded.
    const sql::Identifier& getGrantor(const IdentMap* map = nullptr) const;
    const sql::Identifier& getGrantee(const IdentMap* map = nullptr) const;
    /// The grantor is empty or equals the object's schema (no mapping).
    bool isGrantorOwner() const;
    bool hasGrantOption() const { return grantOption_ != 0; }
    int getPrivType() const { return privType_; }

private:
    friend class ObjGrants;

    sql::QualifiedName object_;
    sql::Identifier grantor_;
    sql::Identifier grantee_;
    int privType_;
    std::uint8_t grantOption_;
};

} // namespace orvo::schema
