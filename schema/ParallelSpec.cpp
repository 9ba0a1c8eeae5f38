/*
 * Decides whether a degree and instances pair means parallel and renders it as text, with one
 * helper that writes DEFAULT for null.
 */
#include "schema/ParallelSpec.h"

#include "foundation/util/NumberText.h"

#include <ostream>

namespace orvo::schema {

namespace {

std::wstring valueOrDefault(const bdt::NInteger& value)
{
    return value.isNull() ? std::wstring(L"DEFAULT") : util::decimalText(value.raw());
}

} // namespace

bool ParallelSpec::isParallel() const
{
    return degree_.getValue() != 1 || instances_.getValue() != 1;
}

std::wstring ParallelSpec::toString() const
{
    if (!isParallel())
        return L"NOT PARALLEL";
    if (degree_.isNull() && instances_.isNull())
        return L"PARALLEL";
    // Instances of 1 are left out: degree 4 gives "PARALLEL: 4", whereas degree 4 with 2 instances
    // gives "PARALLEL: DEGREE=4, INSTANCES=2".
    if (!degree_.isNull() && instances_.raw() == 1)
        return L"PARALLEL: " + util::decimalText(degree_.raw());
    return L"PARALLEL: DEGREE=" + valueOrDefault(degree_) + L", INSTANCES=" + valueOrDefault(instances_);
}

std::wostream& operator<<(std::wostream& os, const ParallelSpec& spec)
{
    return os << spec.toString();
}

} // namespace orvo::schema
