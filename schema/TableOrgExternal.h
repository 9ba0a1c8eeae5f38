// The organisation of an external table: access driver, parameters and locations.
#pragma once

#include "dbi/Number.h"
#include "foundation/sql/Identifier.h"
#include "schema/TableOrg.h"

#include <memory>
#include <string>
#include <vector>

namespace orvo::schema {

class TableOrgExternal : public TableOrg {
public:
    /// One LOCATION entry.
    struct TLocation {
        /// Empty when the location names no directory.
        sql::Identifier directory;
        std::wstring spec;
    };

    TableOrgExternal();
    /// Copies the fields and every location.
    TableOrgExternal(const TableOrgExternal& other);
    ~TableOrgExternal() override;

    std::unique_ptr<TableOrg> clone() const override;
    /// "EXTERNAL".
    const wchar_t* getTypeName() const override;

    /// Appends a location (directory, file specification).
    void addLocation(const sql::Identifier& directory, const std::wstring& spec);
    /// As above, taking the specification over rather than copying it.
    void addLocation(const sql::Identifier& directory, std::wstring&& spec);
    unsigned getLocationCount() const { return static_cast<unsigned>(locations_.size()); }
    /// 0-based, unlike the 1-based positions of column lists; std::out_of_range beyond the count.
    const sql::Identifier& getLocationDirectory(unsigned i) const { return locations_.at(i)->directory; }
    const std::wstring& getLocationSpec(unsigned i) const { return locations_.at(i)->spec; }

    /// The access driver (TYPE).
    const sql::Identifier& getDriverTypeName() const { return driverTypeName_; }
    /// DEFAULT DIRECTORY.
    const sql::Identifier& getDefaultDirName() const { return defaultDirName_; }
    const std::wstring& getAccessParameters() const { return accessParameters_; }
    /// Null means UNLIMITED.
    const dbi::Number& getRejectLimit() const { return rejectLimit_; }

    void setDriverTypeName(const sql::Identifier& name) { driverTypeName_ = name; }
    void setDefaultDirName(const sql::Identifier& name) { defaultDirName_ = name; }
    void setAccessParameters(const std::wstring& text) { accessParameters_ = text; }
    void setRejectLimit(const dbi::Number& limit) { rejectLimit_ = limit; }

private:
    sql::Identifier driverTypeName_;
    sql::Identifier defaultDirName_;
    std::wstring accessParameters_;
    dbi::Number rejectLimit_;
    std::vector<std::unique_ptr<TLocation>> locations_;
};

} // namespace orvo::schema
