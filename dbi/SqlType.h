// Type codes of statement parameters.
#pragma once

namespace dbi {

/// The type argument of Statement::setNull and of the parameter factory.
enum class SqlType : int { Character = 0, Number = 1, Boolean = 2, Date = 3, Raw = 4 };

} // namespace dbi
