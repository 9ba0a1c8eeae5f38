/*
 * Fixes the kind that `what` returns for refused content.
 */
#include "sync/odx/NotSupported.h"

namespace odx {

NotSupported::NotSupported(const std::wstring& message) : OdxError("Not Supported", message) {}

} // namespace odx
