/*
 * Builds a login record from ready values, moving the strings in because the by-value parameters
 * belong to the constructor.
 */
#include "app/TLoginRecord.h"

#include <utility>

namespace orvo {

TLoginRecord::TLoginRecord(std::wstring dsn, std::wstring username, std::wstring password, const dbi::Timestamp& time,
                           int connectionCount)
    : dsn_(std::move(dsn)), username_(std::move(username)), password_(std::move(password)), time_(time),
      connectionCount_(connectionCount)
{
}

} // namespace orvo
