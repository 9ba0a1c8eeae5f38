// Result-set column for DATE and the TIMESTAMP types, read as times of the session's time zone.
#pragma once

#include "dbi/oracle/Oracle7ResultSetColumn.h"

namespace dbi {

class ResultSetDATETIMEColumn : public Oracle7ResultSetColumn {
public:
    using Oracle7ResultSetColumn::Oracle7ResultSetColumn;
    ~ResultSetDATETIMEColumn() override;

    void defineBuffer() override;
    /// The default calendar's timestamp text; empty for NULL.
    std::wstring getString() override;
    /// The date in the value's own zone; bytes that form no date raise SQLDataCorruption.
    Date getDate() override;
    /// DATE and TIMESTAMP in the session's zone, WITH TIME ZONE at its own displacement, WITH LOCAL
    /// TIME ZONE moved from the server's zone to the session's; bytes that form no time raise
    /// SQLDataCorruption.
    Timestamp getTimestamp() override;

private:
    struct Fields;
    Fields decode() const;
};

} // namespace dbi
