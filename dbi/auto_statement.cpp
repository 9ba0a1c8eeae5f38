/*
 * Closes the held statement on destruction, unless the pointer is null.
 */
#include "dbi/auto_statement.h"

#include "dbi/Statement.h"

namespace dbi {

auto_statement::~auto_statement()
{
    if (statement_ != nullptr)
        statement_->close();
    statement_ = nullptr;
}

} // namespace dbi
