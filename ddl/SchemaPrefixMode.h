// When a DDL generator writes the owner before a name.
#pragma once

namespace orvo::schema {

enum class SchemaPrefixMode : int {
    Never = 0,
    /// The owner unless it is the current schema.
    OtherSchemas = 1,
    Always = 2,
    /// The owner through the prefix template, unless it is the current schema.
    TemplateOtherSchemas = 3,
    /// The owner through the prefix template.
    TemplateAlways = 4,
};

} // namespace orvo::schema
