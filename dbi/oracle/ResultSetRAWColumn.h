// Result-set column for RAW and UDT: raw bytes, fetched with the column's own type.
#pragma once

#include "dbi/oracle/Oracle7ResultSetColumn.h"

namespace dbi {

/// Its value is read only through getData, getBuffer and isNull.
class ResultSetRAWColumn : public Oracle7ResultSetColumn {
public:
    using Oracle7ResultSetColumn::Oracle7ResultSetColumn;
    ~ResultSetRAWColumn() override;

    void defineBuffer() override;
};

} // namespace dbi
