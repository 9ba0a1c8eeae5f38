/*
 * Keeps label/value pairs in insertion order and finds them by a linear, case-sensitive search on
 * the label, so set() never adds a second row for a label.
 */
#include "workspace/PropertyRows.h"

#include <algorithm>

namespace orvo {

void PropertyRows::set(const QString& label, const QString& value)
{
    auto found = std::find_if(rows_.begin(), rows_.end(), [&](const Row& row) { return row.first == label; });
    if (found != rows_.end())
        found->second = value;
    else
        rows_.emplace_back(label, value);
}

QString PropertyRows::value(const QString& label) const
{
    auto found = std::find_if(rows_.begin(), rows_.end(), [&](const Row& row) { return row.first == label; });
    // A row with an empty value gives the same result as no row; contains() tells them apart.
    return found != rows_.end() ? found->second : QString();
}

bool PropertyRows::contains(const QString& label) const
{
    return std::any_of(rows_.begin(), rows_.end(), [&](const Row& row) { return row.first == label; });
}

} // namespace orvo
