// One entry of the login history: a database and user name, the password and the last login.
#pragma once

#include "dbi/Timestamp.h"

#include <string>

namespace orvo {

class TLoginRecord {
public:
    TLoginRecord() = default;
    TLoginRecord(std::wstring dsn, std::wstring username, std::wstring password, const dbi::Timestamp& time,
                 int connectionCount);

    const std::wstring& GetDSN() const { return dsn_; }
    void SetDSN(const std::wstring& value) { dsn_ = value; }
    const std::wstring& GetUsername() const { return username_; }
    void SetUsername(const std::wstring& value) { username_ = value; }
    /// In clear; empty when none is kept.
    const std::wstring& GetPassword() const { return password_; }
    void SetPassword(const std::wstring& value) { password_ = value; }
    /// The last login; null when unknown.
    dbi::Timestamp GetTime() const { return time_; }
    void SetTime(const dbi::Timestamp& value) { time_ = value; }
    /// The open sessions opened with this record; never stored.
    int GetConnectionCount() const { return connectionCount_; }
    void SetConnectionCount(int value) { connectionCount_ = value; }

private:
    std::wstring dsn_;
    std::wstring username_;
    std::wstring password_;
    dbi::Timestamp time_;
    int connectionCount_ = 0;
};

} // namespace orvo
