// A boolean parameter bound as a native INTEGER, 1 or 0.
#pragma once

#include "dbi/oracle/BindVal.h"

namespace dbi {

class BindBoolean : public BindVal {
public:
    BindBoolean(Oracle7Statement* statement, const std::wstring& name);
    ~BindBoolean() override;
    void setBoolean(bool value) override;
    bool getBoolean() override;

private:
    std::int32_t value_ = 0;
};

} // namespace dbi
