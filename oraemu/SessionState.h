// The values of a session that SQL functions and conversions read.
#pragma once

#include "oraemu/values/OracleDateTime.h"

#include <map>
#include <string>

namespace oraemu {

struct SessionState {
    std::string user;
    long long userId = 0;
    std::string databaseCharset = "AL32UTF8";
    std::string nationalCharset = "AL16UTF16";
    /// Bytes a character may take in the database character set (1 for a single-byte set).
    int maxBytesPerChar = 4;
    std::string dbTimeZone = "+00:00";
    std::string sessionTimeZone = "+00:00";
    std::string dateFormat = "DD-MON-RR";
    /// The server's local time when the running statement began (SYSDATE), with its displacement.
    DateTimeValue statementTime;
    /// The last NEXTVAL of each sequence this session drew from, by "OWNER.NAME" (what CURRVAL gives).
    std::map<std::string, long long> sequenceValues;

    bool singleByte() const noexcept { return maxBytesPerChar == 1; }
    /// Marks the start of a statement: SYSDATE stays the same for all its rows.
    void markStatementTime();
};

} // namespace oraemu
