// What the translator asks the database: object names and column types.
#pragma once

#include "oraemu/OraError.h"
#include "oraemu/values/OracleType.h"

#include <optional>
#include <string>
#include <vector>

namespace oraemu {

/// Index: CREATE INDEX on the object (its INDEX privilege, or CREATE ANY INDEX).
enum class ObjectAccess : std::uint8_t { Select, Insert, Update, Delete, Ddl, Alter, Index, References };

struct ResolvedObject {
    std::string owner;
    std::string name;
    std::string storedName; ///< the SQLite table or view name in the database file
};

/// A view that the dictionary holds as invalid, named where a statement would use it: the session compiles it and
/// translates the statement again (ORA-04063 when nothing catches it).
class ViewNeedsCompile : public OraError {
public:
    ViewNeedsCompile(std::string owner, std::string name)
        : OraError(4063, "view \"" + owner + "." + name + "\""), owner_(std::move(owner)), name_(std::move(name))
    {
    }
    const std::string& owner() const noexcept { return owner_; }
    const std::string& name() const noexcept { return name_; }

private:
    std::string owner_;
    std::string name_;
};

/// A view as the dictionary keeps it: its query's text and its columns' names in order.
struct StoredView {
    std::string text;
    std::vector<std::string> columns;
};

class TranslationCatalog {
public:
    virtual ~TranslationCatalog() = default;
    /// Resolves [schema.]name as the session sees it. Raises OraError 942 (not visible) or 1031.
    virtual ResolvedObject resolve(const std::optional<std::string>& schema, const std::string& name,
                                   ObjectAccess access) = 0;
    /// The stored name an object of the owner would have, for CREATE.
    virtual std::string storedNameFor(const std::string& owner, const std::string& name) const = 0;
    /// The Oracle type of a column of a stored table or view, when known.
    virtual std::optional<OracleType> columnType(const std::string& storedName, const std::string& column) = 0;
    /// The declared type of a column of a stored table or view ("CHAR(5 CHAR)"), when known.
    virtual std::optional<std::string> columnDeclaredType(const std::string& storedName, const std::string& column) = 0;
    /// The columns of a stored table or view, in their order.
    virtual std::vector<std::string> columnNames(const std::string& storedName) = 0;
    /// Whether the session holds the system privilege (directly, through PUBLIC or a role).
    virtual bool hasSystemPrivilege(const std::string& privilege) const = 0;
    /// The server-type code of the database.
    virtual int serverType() const noexcept = 0;
    /// A view of the dictionary, nullopt when there is none.
    virtual std::optional<StoredView> storedView(const std::string& /*owner*/, const std::string& /*name*/)
    {
        return std::nullopt;
    }
    /// The query of a materialized view of the dictionary, nullopt when there is none.
    virtual std::optional<std::string> materializedViewQuery(const std::string& /*owner*/, const std::string& /*name*/)
    {
        return std::nullopt;
    }
    /// Makes the schema the one unqualified names resolve in; returns the one before.
    virtual std::string swapCurrentSchema(std::string schema) { return schema; }
};

} // namespace oraemu
