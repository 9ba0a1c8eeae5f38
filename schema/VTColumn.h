// What table and view columns share: owner, nullability, comment and column grants.
#pragma once

#include "schema/DataColumn.h"
#include "schema/ObjGrants.h"

#include <string>

namespace orvo::schema {

class SchemaObject;

class VTColumn : public DataColumn {
public:
    ~VTColumn() override;

    /// Sets the owner and hands it to the column grants, which then name it.
    void setOwner(SchemaObject* owner);
    /// The table or view that holds the column; not owned.
    SchemaObject* getOwner() const { return owner_; }
    bool isNullable() const { return nullable_; }
    /// Empty when none.
    const std::wstring& getComment() const { return comment_; }
    void setComment(const std::wstring& comment) { comment_ = comment; }
    virtual ObjGrants& getGrants() { return grants_; }
    virtual const ObjGrants& getGrants() const { return grants_; }

protected:
    /// Takes ownership of the type; the grants are created for the owner.
    VTColumn(SchemaObject* owner, const sql::Identifier& name, DataType* type, bool nullable);
    /// Copies type (cloned), flag, comment and grants; the copy has no owner until attached.
    VTColumn(const VTColumn& other);

private:
    SchemaObject* owner_;
    bool nullable_;
    std::wstring comment_;
    ObjGrants grants_;
};

} // namespace orvo::schema
