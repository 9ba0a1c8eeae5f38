// Qualified names of schema objects as the analysis log and the synchronisation script write them.
#pragma once

#include "foundation/sql/Identifier.h"
#include "foundation/sql/QualifiedName.h"
#include "schema/SchemaObject.h"

#include <ostream>

namespace orvo::delta {

/// The object's schema name through the mapping (may be null) and its name.
inline sql::QualifiedName makeQualifiedName(const schema::SchemaObject& object, const IdentMap* mapping)
{
    return sql::QualifiedName(object.getSchemaName(mapping), object.getName());
}

/// "schema"."name", without a mapping; the two names written as they stand, with no copy.
inline std::wostream& writeQualifiedName(std::wostream& out, const schema::SchemaObject& object)
{
    return out << L'"' << object.getSchemaName(nullptr) << L"\".\"" << object.getName() << L'"';
}

} // namespace orvo::delta
