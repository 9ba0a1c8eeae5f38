// Partitioned tables, their partitions, subpartitions, templates and key columns.
#include "oraemu/DictionaryDescribe.h"

namespace oraemu::dictionary {

void describeTablePartitioning(std::vector<DictionaryObject>& /*list*/) {}

} // namespace oraemu::dictionary
