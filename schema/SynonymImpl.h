// The data of a synonym.
#pragma once

#include "schema/Synonym.h"

namespace orvo::schema {

// Stores what a synonym points at: the qualified name of the target object and a database link,
// each replaced as a whole by its setter.
class SynonymImpl : public Synonym {
public:
    SynonymImpl();
    SynonymImpl(const SynonymImpl& other);
    ~SynonymImpl() override;

    int getObjectType() const override;
    void accept(DbObjectVisitor& visitor) override;
    std::unique_ptr<Synonym> clone() const override;

    void setObjectName(const sql::QualifiedName& object) override { object_ = object; }
    void setDatabaseLink(const sql::Identifier& link) override { databaseLink_ = link; }
    sql::QualifiedName getObject(const IdentMap* map) const override;
    const sql::Identifier& getObjectOwner(const IdentMap* map) const override;
    // Takes no map, unlike the owner: the name comes back as stored, by reference into object_, so
    // the reference must not outlive the synonym.
    const sql::Identifier& getObjectName() const override { return object_.getName(); }
    const sql::Identifier& getDatabaseLink() const override { return databaseLink_; }

private:
    sql::QualifiedName object_;
    sql::Identifier databaseLink_;
};

} // namespace orvo::schema
