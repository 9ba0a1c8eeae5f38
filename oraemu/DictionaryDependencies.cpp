// Dependencies between objects, local and remote.
#include "oraemu/DictionaryDescribe.h"

namespace oraemu::dictionary {

void describeDependencies(std::vector<DictionaryObject>& /*list*/) {}

} // namespace oraemu::dictionary
