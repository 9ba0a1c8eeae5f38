/*
 * Creates the concrete view, so callers need only the interface.
 */
#include "schema/View.h"

#include "schema/ViewImpl.h"

namespace orvo::schema {

std::unique_ptr<View> View::create()
{
    return std::make_unique<ViewImpl>();
}

View::~View() = default;

} // namespace orvo::schema
