// One object that a schema object depends on.
#pragma once

#include "foundation/sql/QualifiedName.h"

#include <memory>

namespace orvo::schema {

class SchemaDependency {
public:
    /// Empty name and link, type 0, hard.
    SchemaDependency() = default;
    SchemaDependency(const SchemaDependency& other) = default;
    SchemaDependency& operator=(const SchemaDependency& other) = default;

    std::unique_ptr<SchemaDependency> clone() const;

    void setName(const sql::QualifiedName& name) { name_ = name; }
    void setDatabaseLink(const sql::Identifier& link) { databaseLink_ = link; }
    /// The object-type code of the referenced object.
    void setType(int type) { type_ = type; }
    void setHard(bool hard) { hard_ = hard; }

    /// The referenced object's schema, through the optional schema mapping.
    const sql::Identifier& getOwner(const IdentMap* map = nullptr) const;
    const sql::Identifier& getName() const { return name_.getName(); }
    const sql::QualifiedName& getQualifiedName() const { return name_; }
    /// Empty for a local object.
    const sql::Identifier& getDatabaseLink() const { return databaseLink_; }
    int getType() const { return type_; }
    bool isHard() const { return hard_; }

private:
    sql::QualifiedName name_;
    sql::Identifier databaseLink_;
    int type_ = 0;
    bool hard_ = true;
};

} // namespace orvo::schema
