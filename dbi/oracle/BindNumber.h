// A number parameter in Oracle's 21-byte internal form.
#pragma once

#include "dbi/Number.h"
#include "dbi/oracle/BindVal.h"

namespace dbi {

// Overrides the number setters and getters; the other conversions keep raising the incompatibility
// error of BindVal.
class BindNumber : public BindVal {
public:
    BindNumber(Oracle7Statement* statement, const std::wstring& name);
    ~BindNumber() override;
    void setNumber(short value) override;
    void setNumber(unsigned short value) override;
    void setNumber(std::int32_t value) override;
    void setNumber(std::uint32_t value) override;
    void setNumber(double value) override;
    void setNumber(const Number& value) override;
    short getShort() override;
    int getInt() override;
    std::int32_t getLong() override;
    unsigned short getUShort() override;
    unsigned getUInt() override;
    std::uint32_t getULong() override;
    double getDouble() override;
    Number getNumber() override;

private:
    [[noreturn]] void raiseRange(const std::wstring& message) const;

    // Bound by address, so the object has to stay in place while the cursor uses it.
    unsigned char buffer_[Number::kMaxLength] = {};
    // Bytes of buffer_ in use, shared with OCI through the binding; 0 after setNumber with a null.
    ub2 length_ = 0;
};

} // namespace dbi
