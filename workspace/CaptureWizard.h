// The capture wizard as the schema browser uses it: the choice of schemas and capture options.
#pragma once

#include "foundation/sql/Identifier.h"

#include <set>

namespace orvo {

class CaptureWizard {
public:
    virtual ~CaptureWizard() = default;
    /// True when the user ended the wizard with Finish.
    virtual bool Execute() = 0;
    virtual unsigned GetCaptureOptions() const = 0;
    virtual std::set<sql::Identifier> GetSelectedSchemas() const = 0;
};

} // namespace orvo
