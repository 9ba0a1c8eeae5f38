#include "oraemu/DictionaryBuilder.h"

namespace oraemu {

} // namespace oraemu
