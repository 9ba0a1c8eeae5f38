// Triggers, their columns and the nested-table columns they fire on.
#include "oraemu/DictionaryDescribe.h"

namespace oraemu::dictionary {

void describeTriggers(std::vector<DictionaryObject>& /*list*/) {}

} // namespace oraemu::dictionary
