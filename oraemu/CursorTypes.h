// Buffers the caller hands to a cursor: defines for fetched columns, binds for placeholders.
#pragma once

#include "oraemu/values/OracleType.h"

#include <cstdint>
#include <string>

namespace oraemu {

/// A define: row i of the array is written at buffer + i * width.
struct DefineSpec {
    unsigned char* buffer = nullptr;
    int width = 0;
    int externalType = 0;
    std::int16_t* indicators = nullptr;
    std::uint16_t* lengths = nullptr;
    std::uint16_t* codes = nullptr;
};

/// A bind by address: the buffer, indicator and length are read at each execution.
struct BindSpec {
    const unsigned char* buffer = nullptr;
    int size = 0;
    int externalType = 0;
    const std::int16_t* indicator = nullptr;
    const std::uint16_t* length = nullptr;
};

/// A select-list column as the describe call reports it.
struct ColumnInfo {
    std::string name;
    OracleType type;
};

} // namespace oraemu
