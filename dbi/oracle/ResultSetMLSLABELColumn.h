// Result-set column for MLSLABEL: raw label bytes, fetched as external type 105.
#pragma once

#include "dbi/oracle/Oracle7ResultSetColumn.h"

namespace dbi {

/// Its value is read only through getData, getBuffer and isNull.
class ResultSetMLSLABELColumn : public Oracle7ResultSetColumn {
public:
    using Oracle7ResultSetColumn::Oracle7ResultSetColumn;
    ~ResultSetMLSLABELColumn() override;

    void defineBuffer() override;
};

} // namespace dbi
