// The order in which views are created or compiled: each after the views it reads.
#pragma once

#include <vector>

namespace orvo::schema {

class View;

/// Reorders the views so that each comes after the views of the list that it depends on, keeping the given
/// order (object order, as the callers pass it) among views that do not depend on one another. A cycle does
/// not empty the list: when only views of a cycle (or views over one) are left, the first of them in the given
/// order comes next. Views are matched by owner and name; dependencies on other objects are ignored.
void sortByViewDependencies(std::vector<const View*>& views);

} // namespace orvo::schema
