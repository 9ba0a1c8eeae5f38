// A column value of a kind the conversion does not handle.
#pragma once

#include "dbi/SQLDataException.h"

namespace dbi {

class SQLUnhandledDataError : public SQLDataException {
public:
    using SQLDataException::SQLDataException;
    SQLUnhandledDataError(const SQLUnhandledDataError& other);
    ~SQLUnhandledDataError() override;

    std::unique_ptr<SQLException> clone() const override;
};

} // namespace dbi
