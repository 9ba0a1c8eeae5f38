// Something the archive streams cannot write: a data type, a name, a file beyond 4 GiB.
#pragma once

#include "sync/odx/OdxError.h"

#include <string>

namespace odx {

class NotSupported : public OdxError {
public:
    explicit NotSupported(const std::wstring& message);
};

} // namespace odx
