// A value that does not fit the requested type.
#pragma once

#include "dbi/SQLDataException.h"

namespace dbi {

class SQLDataConversionError : public SQLDataException {
public:
    using SQLDataException::SQLDataException;
    SQLDataConversionError(const SQLDataConversionError& other);
    ~SQLDataConversionError() override;

    std::unique_ptr<SQLException> clone() const override;
};

} // namespace dbi
