// Result-set column for ROWID: fetched as text.
#pragma once

#include "dbi/oracle/Oracle7ResultSetColumn.h"

namespace dbi {

/// Its value is read only through getData, getBuffer and isNull.
class ResultSetROWIDColumn : public Oracle7ResultSetColumn {
public:
    using Oracle7ResultSetColumn::Oracle7ResultSetColumn;
    ~ResultSetROWIDColumn() override;

    void defineBuffer() override;
};

} // namespace dbi
