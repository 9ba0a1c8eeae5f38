// The data of a database link; a link has no grants.
#pragma once

#include "schema/DatabaseLink.h"

namespace orvo::schema {

// Stores the shared flag, the host and two pairs of user name and password as plain members behind
// the DatabaseLink interface. Setters copy values in without checking them, and getters return
// references that live as long as the link.
class DatabaseLinkImpl : public DatabaseLink {
public:
    DatabaseLinkImpl();
    DatabaseLinkImpl(const DatabaseLinkImpl& other);
    ~DatabaseLinkImpl() override;

    int getObjectType() const override;
    void accept(DbObjectVisitor& visitor) override;
    std::unique_ptr<DatabaseLink> clone() const override;

    void setShared(bool shared) override { shared_ = shared; }
    void setHost(const std::wstring& host) override { host_ = host; }
    void setUserName(const sql::Identifier& name) override { userName_ = name; }
    void setPassword(const std::wstring& password) override { password_ = password; }
    // Stored whatever the shared flag says, so the caller must keep flag and credentials in step.
    void setAuthUserName(const sql::Identifier& name) override { authUserName_ = name; }
    void setAuthPassword(const std::wstring& password) override { authPassword_ = password; }
    bool isShared() const override { return shared_; }
    const std::wstring& getHost() const override { return host_; }
    const sql::Identifier& getUserName() const override { return userName_; }
    // Returns the stored text itself, so a caller that copies it creates one more place holding
    // the password.
    const std::wstring& getPassword() const override { return password_; }
    const sql::Identifier& getAuthUserName() const override { return authUserName_; }
    const std::wstring& getAuthPassword() const override { return authPassword_; }

private:
    // A new link is not shared until setShared(true) is called.
    bool shared_ = false;
    std::wstring host_;
    sql::Identifier userName_;
    std::wstring password_;
    sql::Identifier authUserName_;
    std::wstring authPassword_;
};

} // namespace orvo::schema
