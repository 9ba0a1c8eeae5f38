// Base of the table types: relational, object or XMLType rows.
#pragma once

#include <memory>

namespace orvo::schema {

/// Table type codes.
namespace tabletype {
inline constexpr int kRelational = 0;
inline constexpr int kObject = 1;
inline constexpr int kXmlType = 2;
} // namespace tabletype

class TableOfType {
public:
    virtual ~TableOfType() = 0;

    virtual std::unique_ptr<TableOfType> clone() const = 0;
    virtual int getType() const = 0;
    virtual const wchar_t* getTypeName() const = 0;

protected:
    TableOfType() = default;
    TableOfType(const TableOfType&) = default;
    TableOfType& operator=(const TableOfType&) = delete;
};

} // namespace orvo::schema
