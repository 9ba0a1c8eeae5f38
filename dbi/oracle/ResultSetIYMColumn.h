// Result-set column for INTERVAL YEAR TO MONTH.
#pragma once

#include "dbi/oracle/Oracle7ResultSetColumn.h"

namespace dbi {

class ResultSetIYMColumn : public Oracle7ResultSetColumn {
public:
    using Oracle7ResultSetColumn::Oracle7ResultSetColumn;
    ~ResultSetIYMColumn() override;

    void defineBuffer() override;
    /// The interval's text; empty for NULL.
    std::wstring getString() override;
    /// Bytes that form no interval raise SQLDataCorruption.
    IntervalYearMonth getIntervalYM() override;
};

} // namespace dbi
