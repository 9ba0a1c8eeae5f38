// Qualified names of schema objects as the analysis log and the synchronisation script write them.
#pragma once

#include "foundation/sql/Identifier.h"
#include "foundation/sql/QualifiedName.h"
#include "foundation/util/CaseWriter.h"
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
    // The quotes go in unformatted, as the names do: no field width applies to the log's names.
    const sql::Identifier& schema = object.getSchemaName(nullptr);
    const sql::Identifier& name = object.getName();
    util::writeText(out, L"\"", 1);
    util::writeText(out, schema.begin(), schema.size());
    util::writeText(out, L"\".\"", 3);
    util::writeText(out, name.begin(), name.size());
    util::writeText(out, L"\"", 1);
    return out;
}

} // namespace orvo::delta
