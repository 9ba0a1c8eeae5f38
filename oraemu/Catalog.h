// Object names, synonyms, privileges and column types of the attached database, as one session sees them.
#pragma once

#include "oraemu/sql/TranslationCatalog.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

struct sqlite3;

namespace oraemu {

class SqliteStatement;

class Catalog : public TranslationCatalog {
public:
    /// Of a database that names none (10.2).
    static constexpr int kDefaultServerType = 13;

    /// Stored names of other owners are "OWNER.NAME"; SYS objects keep their own name.
    static std::string storedName(const std::string& owner, const std::string& name);

    Catalog(sqlite3* db, std::string user);
    ~Catalog() override;

    /// Reads the session's enabled roles and privileges (direct, through PUBLIC and through roles).
    void loadPrivileges();
    const std::set<std::string>& roles() const noexcept { return roles_; }
    const std::set<std::string>& privileges() const noexcept { return privileges_; }
    void setCurrentSchema(std::string schema) { currentSchema_ = std::move(schema); }
    const std::string& currentSchema() const noexcept { return currentSchema_; }

    ResolvedObject resolve(const std::optional<std::string>& schema, const std::string& name,
                           ObjectAccess access) override;
    std::string storedNameFor(const std::string& owner, const std::string& name) const override;
    std::optional<OracleType> columnType(const std::string& storedName, const std::string& column) override;
    std::optional<std::string> columnDeclaredType(const std::string& storedName, const std::string& column) override;
    std::vector<std::string> columnNames(const std::string& storedName) override;
    /// Forgets what was cached about objects (after DDL).
    void invalidate();
    void setMaxBytesPerChar(int bytes) noexcept { maxBytesPerChar_ = bytes; }
    /// The server-type code decides which system privilege opens the dictionary.
    void setServerType(int serverType) noexcept { serverType_ = serverType; }
    int serverType() const noexcept override { return serverType_; }
    bool hasSystemPrivilege(const std::string& privilege) const override { return privileges_.count(privilege) != 0; }
    std::optional<StoredView> storedView(const std::string& owner, const std::string& name) override;
    std::optional<std::string> materializedViewQuery(const std::string& owner, const std::string& name) override;
    /// The invalid views that did not compile in the statement being read: a use of one fails with ORA-04063 in
    /// place of compiling it again. Null for none.
    void setUncompiledViews(const std::set<std::pair<std::string, std::string>>* views) noexcept
    {
        uncompiledViews_ = views;
    }
    std::string swapCurrentSchema(std::string schema) override
    {
        std::swap(schema, currentSchema_);
        return schema;
    }

private:
    struct Column {
        std::string name;
        std::string declared;
        bool notNull = false;
    };
    bool exists(const std::string& stored);
    /// Whether the dictionary holds the view as invalid (made with FORCE, or whose objects changed since).
    bool invalidView(const std::string& owner, const std::string& name);
    std::optional<std::pair<std::string, std::string>> synonym(const std::string& owner, const std::string& name);
    bool hasObjectPrivilege(const std::string& owner, const std::string& name, const std::string& privilege);
    bool hasAnyObjectPrivilege(const std::string& owner, const std::string& name);
    std::vector<std::string> grantees() const;
    const std::vector<Column>& columns(const std::string& stored);

    sqlite3* db_;
    std::string user_;
    std::string currentSchema_;
    int maxBytesPerChar_ = 4;
    int serverType_ = kDefaultServerType;
    std::set<std::string> roles_;
    std::set<std::string> privileges_;
    std::map<std::string, bool> exists_;
    /// The stored tables' and views' names (ASCII upper case), read once enough names were looked up.
    std::optional<std::unordered_set<std::string>> storedNames_;
    int lookups_ = 0;
    /// (owner, name) of the invalid views, read on first use.
    std::optional<std::set<std::pair<std::string, std::string>>> invalidViews_;
    const std::set<std::pair<std::string, std::string>>* uncompiledViews_ = nullptr;
    std::map<std::string, std::vector<Column>> columns_;
    std::unique_ptr<SqliteStatement> columnsQuery_;
    std::unique_ptr<SqliteStatement> typesQuery_;
    std::map<std::string, std::map<std::string, std::string>> overrides_;
};

} // namespace oraemu
