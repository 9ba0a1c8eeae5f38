/*
 * Defines construction, copying and cloning of a template entry, where a clone is a memberwise
 * copy.
 */
#include "schema/SubpartTemplate.h"

namespace orvo::schema {

SubpartTemplate::SubpartTemplate() = default;

SubpartTemplate::SubpartTemplate(const SubpartTemplate& other) = default;

SubpartTemplate::~SubpartTemplate() = default;

std::unique_ptr<SubpartTemplate> SubpartTemplate::clone() const
{
    return std::make_unique<SubpartTemplate>(*this);
}

} // namespace orvo::schema
