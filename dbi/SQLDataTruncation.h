// A value cut at a size limit.
#pragma once

#include "dbi/SQLDataException.h"

namespace dbi {

class SQLDataTruncation : public SQLDataException {
public:
    using SQLDataException::SQLDataException;
    SQLDataTruncation(const SQLDataTruncation& other);
    ~SQLDataTruncation() override;

    std::unique_ptr<SQLException> clone() const override;
};

} // namespace dbi
