// LOB partitioning defaults, LOB partitions and subpartitions.
#include "oraemu/DictionaryDescribe.h"

namespace oraemu::dictionary {

void describeLobPartitioning(std::vector<DictionaryObject>& /*list*/) {}

} // namespace oraemu::dictionary
