// The Oracle data type codes: what ResultSet::getColumnType reports (the server's describe codes) and what the
// call interface's binds and defines name. The driver, its users and the emulated server share them.
#pragma once

namespace dbi {

class ResultSet;

namespace column_type {
inline constexpr int kVarchar2 = 1;
inline constexpr int kNumber = 2;
inline constexpr int kInteger = 3;
inline constexpr int kFloat = 4;
inline constexpr int kString = 5;
inline constexpr int kVarnum = 6;
inline constexpr int kLong = 8;
inline constexpr int kRowid = 11;
inline constexpr int kDate = 12;
inline constexpr int kRaw = 23;
inline constexpr int kLongRaw = 24;
inline constexpr int kUnsigned = 68;
inline constexpr int kChar = 96;
inline constexpr int kCharz = 97;
inline constexpr int kBinaryFloat = 100;
inline constexpr int kBinaryDouble = 101;
inline constexpr int kMlslabel = 106;
inline constexpr int kUdt = 109;
inline constexpr int kClob = 112;
inline constexpr int kBlob = 113;
inline constexpr int kBfile = 114;
inline constexpr int kTimestamp = 180;
inline constexpr int kTimestampTz = 181;
inline constexpr int kIntervalYm = 182;
inline constexpr int kIntervalDs = 183;
inline constexpr int kUrowid = 208;
inline constexpr int kTimestampLtz = 231;
} // namespace column_type

/// True when the column is a NUMBER; column 0 stands for one the query does not select and is never a number.
bool isNumberColumn(ResultSet* rs, int column);

} // namespace dbi
