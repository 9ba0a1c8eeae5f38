// Result-set column for UROWID: fetched with its own type.
#pragma once

#include "dbi/oracle/Oracle7ResultSetColumn.h"

namespace dbi {

/// Its value is read only through getData, getBuffer and isNull.
class ResultSetUROWIDColumn : public Oracle7ResultSetColumn {
public:
    using Oracle7ResultSetColumn::Oracle7ResultSetColumn;
    ~ResultSetUROWIDColumn() override;

    void defineBuffer() override;
};

} // namespace dbi
