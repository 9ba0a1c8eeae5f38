// Object and column privileges.
#include "oraemu/DictionaryDescribe.h"

namespace oraemu::dictionary {

void describeObjectGrants(std::vector<DictionaryObject>& /*list*/) {}

} // namespace oraemu::dictionary
