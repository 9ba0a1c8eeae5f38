// A directory of the schema model (interface); directories belong to the SYS schema.
#pragma once

#include "schema/SchemaObject.h"

#include <memory>
#include <string>

namespace orvo::schema {

class ObjGrants;

class Directory : public SchemaObject {
public:
    ~Directory() override;

    /// A new, empty DirectoryImpl.
    static std::unique_ptr<Directory> create();

    virtual std::unique_ptr<Directory> clone() const = 0;

    virtual void setPathName(const std::wstring& path) = 0;
    virtual ObjGrants& getGrants() = 0;
    virtual const std::wstring& getPathName() const = 0;
    virtual const ObjGrants& getGrants() const = 0;

protected:
    Directory() = default;
    Directory(const Directory&) = default;
};

} // namespace orvo::schema
