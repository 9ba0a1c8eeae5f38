// The type codes that ResultSet::getColumnType reports: the server's describe codes.
#pragma once

#include "dbi/ResultSet.h"

namespace dbi {

namespace column_type {
inline constexpr int kVarchar2 = 1;
inline constexpr int kNumber = 2;
inline constexpr int kLong = 8;
inline constexpr int kRowid = 11;
inline constexpr int kDate = 12;
inline constexpr int kRaw = 23;
inline constexpr int kLongRaw = 24;
inline constexpr int kChar = 96;
inline constexpr int kMlslabel = 106;
inline constexpr int kUdt = 109;
inline constexpr int kTimestamp = 180;
inline constexpr int kTimestampTz = 181;
inline constexpr int kIntervalYm = 182;
inline constexpr int kIntervalDs = 183;
inline constexpr int kUrowid = 208;
inline constexpr int kTimestampLtz = 231;
} // namespace column_type

/// True when the column is a NUMBER; column 0 stands for one the query does not select and is never a number.
inline bool isNumberColumn(ResultSet* rs, int column)
{
    return column != 0 && rs->getColumnType(column) == column_type::kNumber;
}

} // namespace dbi
