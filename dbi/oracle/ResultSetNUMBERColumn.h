// Result-set column for NUMBER: the internal form as the client returns it.
#pragma once

#include "dbi/oracle/Oracle7ResultSetColumn.h"

#include <cstdint>

namespace dbi {

class ResultSetNUMBERColumn : public Oracle7ResultSetColumn {
public:
    ResultSetNUMBERColumn(Oracle7ResultSet& resultSet, int position, const char* name, unsigned nameLength, int type,
                          int size, int precision, int scale);
    ~ResultSetNUMBERColumn() override;

    void defineBuffer() override;
    /// As the describe call reported them.
    int getPrecision() const override;
    int getScale() const override;
    /// Zero is false, any other value true; a corrupt one-byte form raises std::runtime_error.
    bool getBoolean() override;
    /// The number's text with '.' as decimal point.
    std::wstring getString() override;
    Number getNumber() override;

private:
    std::int16_t precision_;
    std::int16_t scale_;
};

} // namespace dbi
