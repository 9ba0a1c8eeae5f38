// A minimal concrete schema object for the model tests.
#pragma once

#include "schema/SchemaObject.h"

namespace orvo::schema::test {

class TestObject : public SchemaObject {
public:
    TestObject() = default;
    TestObject(const sql::Identifier& owner, const sql::Identifier& name)
    {
        setQualifiedName(sql::QualifiedName(owner, name));
    }
    TestObject(const TestObject&) = default;

    int getObjectType() const override { return objtype::kTable; }
    void accept(DbObjectVisitor&) override {}
};

} // namespace orvo::schema::test
