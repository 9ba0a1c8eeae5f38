// A statement the server could not parse, with the offset of the error.
#pragma once

#include "dbi/SQLException.h"

namespace dbi {

class SQLParseException : public SQLException {
public:
    SQLParseException(const std::wstring& message, int errorCode, const std::wstring& sql, int offset);
    ~SQLParseException() override;

    std::unique_ptr<SQLException> clone() const override;

    /// Position in the SQL text at which the server located the error.
    int getOffset() const noexcept { return offset_; }

private:
    int offset_;
};

} // namespace dbi
