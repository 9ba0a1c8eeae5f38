// A character parameter of up to 4000 characters, bound once as VARCHAR2.
#pragma once

#include "dbi/oracle/BindVal.h"

namespace dbi {

class BindChar : public BindVal {
public:
    /// A buffer of 4 bytes per character, so that any text of maxSize characters fits.
    BindChar(Oracle7Statement* statement, const std::wstring& name, int maxSize);
    ~BindChar() override;
    void setString(const wchar_t* chars, unsigned count) override;
    std::wstring getString() override;

    unsigned getBufferSize() const noexcept { return size_; }

private:
    unsigned size_;
    std::unique_ptr<unsigned char[]> buffer_;
    ub2 length_ = 0;
};

} // namespace dbi
