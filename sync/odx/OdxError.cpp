/*
 * Stores the kind in `runtime_error`, the wide message beside it.
 */
#include "sync/odx/OdxError.h"

namespace odx {

OdxError::OdxError(const char* kind, const std::wstring& message) : std::runtime_error(kind), message_(message) {}

} // namespace odx
