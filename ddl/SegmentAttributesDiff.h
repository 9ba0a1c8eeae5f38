// The segment attributes that differ from a default, for partitions written against their partitioning.
#pragma once

namespace orvo::schema {

class SegmentAttributes;

/// The actual attributes without those that equal the base's (null in the result); the storage is kept
/// only when something of it remains.
SegmentAttributes diffSegmentAttributes(const SegmentAttributes& base, const SegmentAttributes& actual);

} // namespace orvo::schema
