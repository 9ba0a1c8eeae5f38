// Materialized views, their rewrite equivalences and comments.
#include "oraemu/DictionaryDescribe.h"

namespace oraemu::dictionary {

void describeMaterializedViews(std::vector<DictionaryObject>& /*list*/) {}

} // namespace oraemu::dictionary
