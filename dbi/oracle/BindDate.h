// A date parameter in Oracle's 7-byte DATE form, in the session's time zone.
#pragma once

#include "dbi/oracle/BindVal.h"

namespace dbi {

class BindDate : public BindVal {
public:
    BindDate(Oracle7Statement* statement, const std::wstring& name);
    ~BindDate() override;
    void setDate(const Date& value) override;
    /// The instant in the session displacement; fractions of a second are dropped.
    void setDate(const Timestamp& value) override;
    Date getDate() override;
    Timestamp getTimestamp() override;

private:
    void store(int year, int month, int day, int hour, int minute, int second) noexcept;
    [[noreturn]] void raiseCorrupt(int code) const;

    unsigned char buffer_[7] = {};
};

} // namespace dbi
