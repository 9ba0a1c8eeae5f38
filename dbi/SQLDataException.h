// A value that cannot be read or written, with where it came from and its raw bytes.
#pragma once

#include "dbi/SQLException.h"

namespace dbi {

class SQLDataException : public SQLException {
public:
    SQLDataException(const std::wstring& message, int errorCode, const std::wstring& sql, int position,
                     const std::wstring& name, const std::wstring& data);
    ~SQLDataException() override;

    std::unique_ptr<SQLException> clone() const override;

    /// The result set's row number for a column value, 0 for a statement parameter.
    int getPosition() const noexcept { return position_; }
    /// The column or parameter name.
    const std::wstring& getName() const noexcept { return name_; }
    /// A dump of the raw bytes (see formatDataDump), or empty.
    const std::wstring& getData() const noexcept { return data_; }

private:
    int position_;
    std::wstring name_;
    std::wstring data_;
};

/// The bytes in the form of Oracle's DUMP function: "Typ=12 Len=7: 120,110,1,1,1,1,1".
/// At most 256 bytes are written; longer data ends with the separator and "...".
std::wstring formatDataDump(int type, const unsigned char* data, unsigned length, bool hex);

} // namespace dbi
