// A database link of the schema model (interface). The passwords are held only in memory, as read.
#pragma once

#include "schema/SchemaObject.h"

#include <memory>
#include <string>

namespace orvo::schema {

class DatabaseLink : public SchemaObject {
public:
    ~DatabaseLink() override;

    /// A new, empty DatabaseLinkImpl.
    static std::unique_ptr<DatabaseLink> create();

    virtual std::unique_ptr<DatabaseLink> clone() const = 0;

    virtual void setShared(bool shared) = 0;
    /// The connect string of the remote database.
    virtual void setHost(const std::wstring& host) = 0;
    virtual void setUserName(const sql::Identifier& name) = 0;
    virtual void setPassword(const std::wstring& password) = 0;
    /// The credentials of a shared link.
    virtual void setAuthUserName(const sql::Identifier& name) = 0;
    virtual void setAuthPassword(const std::wstring& password) = 0;
    virtual bool isShared() const = 0;
    virtual const std::wstring& getHost() const = 0;
    virtual const sql::Identifier& getUserName() const = 0;
    /// A secret: never log or show it.
    virtual const std::wstring& getPassword() const = 0;
    virtual const sql::Identifier& getAuthUserName() const = 0;
    /// A secret: never log or show it.
    virtual const std::wstring& getAuthPassword() const = 0;

protected:
    DatabaseLink() = default;
    DatabaseLink(const DatabaseLink&) = default;
};

} // namespace orvo::schema
