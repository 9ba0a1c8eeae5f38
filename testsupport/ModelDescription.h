// A text listing of a whole model, for comparing two models in tests.
#pragma once

#include <string>

namespace orvo::schema {
class Database;
}

namespace orvo::testsupport {

/// One line per object and link, in container order. Every link is written by the name of its target and
/// marked "(foreign)" when it points at an object that the database does not hold under that name, so that
/// two independent, equal models give equal texts. Passwords are left out.
std::wstring describeModel(const schema::Database& database);

} // namespace orvo::testsupport
