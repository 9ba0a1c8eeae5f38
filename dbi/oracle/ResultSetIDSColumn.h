// Result-set column for INTERVAL DAY TO SECOND.
#pragma once

#include "dbi/oracle/Oracle7ResultSetColumn.h"

namespace dbi {

class ResultSetIDSColumn : public Oracle7ResultSetColumn {
public:
    using Oracle7ResultSetColumn::Oracle7ResultSetColumn;
    ~ResultSetIDSColumn() override;

    void defineBuffer() override;
    /// The interval's text; empty for NULL.
    std::wstring getString() override;
    IntervalDayTime getIntervalDS() override;
};

} // namespace dbi
