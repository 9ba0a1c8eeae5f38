#include "schema/View.h"

#include "schema/ViewImpl.h"

namespace orvo::schema {

View* View::create()
{
    return new ViewImpl();
}

View::~View() = default;

} // namespace orvo::schema
