// Stored bytes that cannot be decoded (invalid UTF-8, DATE bytes that form no date).
#pragma once

#include "dbi/SQLDataException.h"

namespace dbi {

class SQLDataCorruption : public SQLDataException {
public:
    using SQLDataException::SQLDataException;
    SQLDataCorruption(const SQLDataCorruption& other);
    ~SQLDataCorruption() override;

    std::unique_ptr<SQLException> clone() const override;
};

} // namespace dbi
