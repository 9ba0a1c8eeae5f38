/*
 * Defines a template entry made up of plain values, so the defaulted copy constructor is enough
 * for clone() and no nested objects need cloning.
 */
#include "schema/LOBPartitionTemplate.h"

namespace orvo::schema {

LOBPartitionTemplate::LOBPartitionTemplate() = default;

LOBPartitionTemplate::LOBPartitionTemplate(const LOBPartitionTemplate& other) = default;

LOBPartitionTemplate::~LOBPartitionTemplate() = default;

std::unique_ptr<LOBPartitionTemplate> LOBPartitionTemplate::clone() const
{
    return std::make_unique<LOBPartitionTemplate>(*this);
}

} // namespace orvo::schema
