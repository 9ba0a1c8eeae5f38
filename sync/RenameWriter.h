// The renames that the comparison found for constraints, indexes, triggers, clusters and database links,
// carried out through temporary names where the new name is still taken.
#pragma once

#include "foundation/sql/Identifier.h"

#include <iosfwd>
#include <vector>

namespace orvo::schema {
class Database;
class DdlGenerator;
} // namespace orvo::schema

namespace orvo::delta {

class ClusterDelta;
class ConstraintDelta;
class ConstraintNameIndex;
class DbLinkDelta;
class IndexDelta;
class TrgDelta;

/// What every rename of one script shares. The two constraint indexes serve the constraint renames only.
struct RenameScope {
    std::wostream& out;
    schema::DdlGenerator& generator;
    const schema::Database& working;
    const schema::Database& reference;
    const ConstraintNameIndex& workingConstraints;
    const ConstraintNameIndex& referenceConstraints;
    /// Reference schema to working schema; may be null.
    const IdentMap* schemaMappings;
    /// Null unless generated names are to be warned of.
    int* nonPortableCounter;
};

// Each renames the working object of every delta whose name differs to the reference object's name, in list
// order. A name still held in the working model is reached through "$orvo$" and a counter of the call's own,
// in a final pass in the order of those names. A generated new name is left to the server: the rename is
// skipped, or the old name is freed under a "$orvo$" name when the reference model holds it.
void writeRenameOrTemporaryName(const RenameScope& scope, const std::vector<const ConstraintDelta*>& deltas);
void writeRenameOrTemporaryName(const RenameScope& scope, const std::vector<const IndexDelta*>& deltas);
void writeRenameOrTemporaryName(const RenameScope& scope, const std::vector<const TrgDelta*>& deltas);
void writeRenameOrTemporaryName(const RenameScope& scope, const std::vector<const ClusterDelta*>& deltas);
/// The generators write no database link rename; the CONNECT blocks are still written.
void writeRenameOrTemporaryName(const RenameScope& scope, const std::vector<const DbLinkDelta*>& deltas);

} // namespace orvo::delta
