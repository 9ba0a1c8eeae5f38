// Generated round-trip cases: a small schema with rows and a random sequence of changes to it, from a seed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvo::testsupport {

struct GeneratedRoundTripCase {
    /// The working schema's statements, for SQL*Plus (PL/SQL units ended by "/").
    std::wstring working;
    /// INSERT statements that satisfy the working schema's keys, foreign keys, lengths and NOT NULL columns, then
    /// what the working side alone holds (a partition dropped with its rows, an index made unusable).
    std::wstring rows;
    /// The statements that turn the working schema into the reference, run after `working`.
    std::wstring changes;
    /// One line per change, for the failure message.
    std::string description;
    /// The users that the statements grant to, besides the schema's own.
    std::vector<std::string> grantees;
    /// Run on the working database after its capture: an object the captured model does not hold.
    std::wstring added;
    /// When set, the name of that object, which the script's stop (ORA-20002) must give; nothing is dropped.
    std::string stopsNaming;
    /// False when the comparison leaves column order out, so that a dropped column is dropped, not rebuilt.
    bool columnOrder = true;
};

/// The same case for the same seed on every machine: tables with columns of every type family the emulator
/// stores (character, national character, number, float, date, timestamp, raw), a primary key on each, a chain of
/// foreign keys, indexes, a view, a sequence and a procedure; one to three changes among columns widened,
/// narrowed to what the rows fit, added (nullable, NOT NULL with a default), dropped; an index added or dropped;
/// a table added or dropped; the view, the procedure or a check changed; a sequence added. Besides: a table of
/// INTEGER columns with a default and a trigger (enabled or disabled), a FORCE view made before its table and grants,
/// with up to two changes among the default dropped, the trigger's status changed, grants added, revoked or given
/// another grant option, the view changed and the table rebuilt. Besides: a materialized view the reference turns
/// into a table; a range-partitioned table whose global index a dropped partition leaves unusable, or whose local
/// index is made unusable, on the working side only. Besides: an object of any kind that a drop would take beyond
/// its name, added after the capture (a constraint of any type, a foreign key, an index, a trigger or a grant on a
/// rebuilt table, a re-created temporary table or a dropped column, a table in a cluster dropped with its tables), at
/// which the script must stop.
GeneratedRoundTripCase generateRoundTripCase(std::uint32_t seed);

} // namespace orvo::testsupport
