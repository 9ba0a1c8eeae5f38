// A raw parameter of up to 4000 bytes.
#pragma once

#include "dbi/oracle/BindVal.h"

namespace dbi {

class BindRaw : public BindVal {
public:
    static constexpr int kMaxBytes = 4000;

    /// Raises when maxSize is over kMaxBytes.
    BindRaw(Oracle7Statement* statement, const std::wstring& name, int maxSize);
    ~BindRaw() override;
    void setData(const unsigned char* bytes, unsigned count) override;

private:
    unsigned size_;
    std::unique_ptr<unsigned char[]> buffer_;
    ub2 length_ = 0;
};

} // namespace dbi
