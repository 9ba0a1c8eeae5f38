// Result-set column for VARCHAR2 and CHAR: UTF-8 text, also read as a number, an interval or a boolean.
#pragma once

#include "dbi/oracle/Oracle7ResultSetColumn.h"

namespace dbi {

class ResultSetCHARColumn : public Oracle7ResultSetColumn {
public:
    using Oracle7ResultSetColumn::Oracle7ResultSetColumn;
    ~ResultSetCHARColumn() override;

    void defineBuffer() override;
    /// The boolean text rule; text that is no boolean raises SQLDataConversionError.
    bool getBoolean() override;
    std::wstring getString() override;
    /// The text read with '.' as decimal point; text that is no number raises SQLDataConversionError.
    Number getNumber() override;
    IntervalYearMonth getIntervalYM() override;
    IntervalDayTime getIntervalDS() override;
};

} // namespace dbi
