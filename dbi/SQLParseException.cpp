/*
 * Adds the error offset to the base error; clone() copies through the implicit copy constructor,
 * so the offset is kept.
 */
#include "dbi/SQLParseException.h"

namespace dbi {

SQLParseException::SQLParseException(const std::wstring& message, int errorCode, const std::wstring& sql, int offset)
    : SQLException(message, errorCode, sql), offset_(offset)
{
}

SQLParseException::~SQLParseException() = default;

std::unique_ptr<SQLException> SQLParseException::clone() const
{
    return std::make_unique<SQLParseException>(*this);
}

} // namespace dbi
