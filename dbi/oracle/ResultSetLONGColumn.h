// Result-set column for LONG: text fetched in a first piece and read on in pieces.
#pragma once

#include "dbi/oracle/LongPieceReader.h"
#include "dbi/oracle/Oracle7ResultSetColumn.h"

namespace dbi {

class ResultSetLONGColumn : public Oracle7ResultSetColumn {
public:
    ResultSetLONGColumn(Oracle7ResultSet& resultSet, int position, const char* name, unsigned nameLength, int type,
                        int size);
    ~ResultSetLONGColumn() override;

    /// 65534 bytes per row for a single-row fetch, else the maximum LONG size (at most 65534).
    void defineBuffer() override;
    /// The whole value; with array fetching a value longer than the buffer raises SQLDataTruncation.
    /// It restarts a getn read.
    std::wstring getString() override;
    unsigned getn(unsigned char* buffer, unsigned size) override;

private:
    LongPieceReader reader_;
};

} // namespace dbi
