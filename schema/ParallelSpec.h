// The PARALLEL clause: degree and instances, null meaning DEFAULT.
#pragma once

#include "foundation/bdt/NInteger.h"

#include <iosfwd>
#include <string>

namespace orvo::schema {

class ParallelSpec {
public:
    /// Degree 1 and instances 1: not parallel.
    ParallelSpec() = default;
    ParallelSpec(const bdt::NInteger& degree, const bdt::NInteger& instances) : degree_(degree), instances_(instances)
    {
    }

    const bdt::NInteger& getDegree() const { return degree_; }
    const bdt::NInteger& getInstances() const { return instances_; }
    /// The degree or the instances is not 1 (null counts as 0).
    bool isParallel() const;
    /// "NOT PARALLEL", "PARALLEL", "PARALLEL: d" or "PARALLEL: DEGREE=d, INSTANCES=i" (DEFAULT for null).
    std::wstring toString() const;

    /// Raw values compared; nulls are equal.
    bool operator==(const ParallelSpec& other) const = default;

private:
    bdt::NInteger degree_{1};
    bdt::NInteger instances_{1};
};

std::wostream& operator<<(std::wostream& os, const ParallelSpec& spec);

} // namespace orvo::schema
