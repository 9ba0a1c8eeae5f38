// Appends one side of every delta of a list to a list of objects.
#pragma once

namespace orvo::delta {

/// The working object (getOld) of every delta.
template <class Out, class Deltas> void appendWorkingSides(Out& out, const Deltas& deltas)
{
    for (const auto& delta : deltas)
        out.push_back(delta->getOld());
}

/// The reference object (getNew) of every delta.
template <class Out, class Deltas> void appendNewSides(Out& out, const Deltas& deltas)
{
    for (const auto& delta : deltas)
        out.push_back(delta->getNew());
}

/// The working constraint of every constraint delta, as the list's element type.
template <class Out, class Deltas> void appendWorkingConstraints(Out& out, const Deltas& deltas)
{
    using Element = typename Out::value_type;
    for (const auto& delta : deltas)
        out.push_back(static_cast<Element>(delta->getOldConstraint()));
}

/// Every element, in order.
template <class Out, class In> void appendAll(Out& out, const In& in)
{
    out.insert(out.end(), in.begin(), in.end());
}

} // namespace orvo::delta
