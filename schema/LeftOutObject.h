// An object a capture left out of its model: unknown, so never compared, dropped or created.
#pragma once

#include "foundation/sql/Identifier.h"

#include <set>
#include <string>

namespace orvo::schema {

struct LeftOutObject {
    /// As the capture's warning names it: "Table", "View", "Cluster", "Index", "Constraint", "Trigger" ...
    std::wstring kind;
    sql::Identifier owner;
    sql::Identifier name;
    /// The warning's reason, names in it shown escaped.
    std::wstring reason;
};

/// By owner, name and kind; the reason takes no part.
struct LeftOutObjectLess {
    bool operator()(const LeftOutObject& lhs, const LeftOutObject& rhs) const;
};

using LeftOutObjects = std::set<LeftOutObject, LeftOutObjectLess>;

} // namespace orvo::schema
