// Partitioned indexes, their partitions and subpartitions.
#include "oraemu/DictionaryDescribe.h"

namespace oraemu::dictionary {

void describeIndexPartitioning(std::vector<DictionaryObject>& /*list*/) {}

} // namespace oraemu::dictionary
