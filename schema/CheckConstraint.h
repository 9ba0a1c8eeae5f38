// A CHECK constraint with its search condition.
#pragma once

#include "schema/TableConstraint.h"

#include <string>

namespace orvo::schema {

class CheckConstraint : public TableConstraint {
public:
    /// No table, no columns; type 2.
    CheckConstraint(const sql::Identifier& name, bool generated, bool enabled, int deferrability, bool validated,
                    bool bad, bool rely, const std::wstring& searchCondition);
    CheckConstraint(const CheckConstraint& other);
    ~CheckConstraint() override;

    void accept(DbObjectVisitor& visitor) override;

    /// The condition text as captured.
    const std::wstring& getSearchCondition() const { return searchCondition_; }
    void setSearchCondition(const std::wstring& condition) { searchCondition_ = condition; }

private:
    std::wstring searchCondition_;
};

} // namespace orvo::schema
