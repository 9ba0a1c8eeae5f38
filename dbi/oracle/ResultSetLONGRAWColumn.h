// Result-set column for LONG RAW: bytes fetched in a first piece and read on in pieces.
#pragma once

#include "dbi/oracle/LongPieceReader.h"
#include "dbi/oracle/Oracle7ResultSetColumn.h"

namespace dbi {

class ResultSetLONGRAWColumn : public Oracle7ResultSetColumn {
public:
    ResultSetLONGRAWColumn(Oracle7ResultSet& resultSet, int position, const char* name, unsigned nameLength, int type,
                           int size);
    ~ResultSetLONGRAWColumn() override;

    /// As for LONG, with the column's own type.
    void defineBuffer() override;
    unsigned getn(unsigned char* buffer, unsigned size) override;

private:
    LongPieceReader reader_;
};

} // namespace dbi
