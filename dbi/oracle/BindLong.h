// A character parameter over 4000 characters, bound again with every value.
#pragma once

#include "dbi/oracle/BindVal.h"

#include <vector>

namespace dbi {

class BindLong : public BindVal {
public:
    static constexpr std::uint32_t kMaxBytes = 1073741824;

    /// Raises when maxSize is over kMaxBytes; the buffer holds at most kMaxBytes.
    BindLong(Oracle7Statement* statement, const std::wstring& name, int maxSize);
    ~BindLong() override;
    void setString(const wchar_t* chars, unsigned count) override;
    /// Not supported for values of this size.
    std::wstring getString() override;

    std::uint32_t getBufferSize() const noexcept { return size_; }

private:
    std::uint32_t size_;
    // Grown to the value's length when set; the binding is renewed with every value.
    std::vector<unsigned char> buffer_;
    std::uint32_t length_ = 0;
};

} // namespace dbi
