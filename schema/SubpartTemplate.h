// One entry of a table's subpartition template.
#pragma once

#include "foundation/sql/Identifier.h"

#include <memory>
#include <string>

namespace orvo::schema {

// Holds one template entry as four independent values, each stored by its setter without a check
// or an effect on the others. Getters return references into the entry, so these end with it.
class SubpartTemplate {
public:
    SubpartTemplate();
    SubpartTemplate(const SubpartTemplate& other);
    // With assignment deleted, an existing entry is changed through its setters, and a duplicate
    // comes from the copy constructor or clone().
    SubpartTemplate& operator=(const SubpartTemplate&) = delete;
    ~SubpartTemplate();

    std::unique_ptr<SubpartTemplate> clone() const;

    const sql::Identifier& getName() const { return name_; }
    bool isGenerated() const { return generated_; }
    /// Empty when none.
    const sql::Identifier& getTablespace() const { return tablespace_; }
    const std::wstring& getHighValue() const { return highValue_; }

    void setName(const sql::Identifier& name) { name_ = name; }
    void setGenerated(bool generated) { generated_ = generated; }
    void setTablespace(const sql::Identifier& tablespace) { tablespace_ = tablespace; }
    void setHighValue(const std::wstring& text) { highValue_ = text; }

private:
    sql::Identifier name_;
    bool generated_ = false;
    sql::Identifier tablespace_;
    std::wstring highValue_;
};

} // namespace orvo::schema
