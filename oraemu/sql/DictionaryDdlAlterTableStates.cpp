// ALTER TABLE ... ENABLE and DISABLE, and MODIFY of a constraint's state.
#include "oraemu/sql/DictionaryDdl.h"

#include "oraemu/Ascii.h"
#include "oraemu/ConstraintTriggers.h"
#include "oraemu/SqliteStatement.h"
#include "oraemu/sql/DictionaryDdlInternal.h"
#include "oraemu/sql/SqlTokenizer.h"
#include "oraemu/values/OracleType.h"

#include <algorithm>
#include <optional>
#include <set>
#include <stdexcept>

namespace oraemu {

namespace {

using B = DictionaryBuilder;

using B = DictionaryBuilder;

/// Disables the enabled foreign keys on a key that is disabled: all of them with CASCADE, else ORA-02297 when
/// there is one.
void disableReferences(B& builder, int key, bool cascade, int offset)
{
    // A child is a constraint whose RCON# is this key. Those with a null ENABLED are already
    // disabled and do not stand in the way.
    const auto children =
        builder.queryIntegers("SELECT \"CON#\" FROM \"CDEF$\" WHERE \"RCON#\" = ?1 AND \"ENABLED\" IS NOT NULL", {key});
    // Thrown before the loop, so without CASCADE no foreign key is changed when the statement is
    // refused.
    if (!children.empty() && !cascade)
        throw OraError(2297, {}, offset); // cannot disable constraint - dependencies exist
    for (const auto& child : children)
        builder.setConstraintState(static_cast<int>(child[0]), false, false, {}, false);
}

} // namespace

// Applies a written state to an existing constraint or key. The clause is parsed here and the key
// resolved in the queued change, so an earlier queued change can still affect what is found.
void DictionaryDdl::alterTableModifyKey(const NodeList& nodes, std::size_t at, const std::string& owner,
                                        const std::string& table, int offset)
{
    const KeyRef ref = readKeyRef(nodes, at);
    ConstraintText state;
    // Set before readConstraintState runs, so that the words it reads can override them: a state
    // that is written without saying otherwise is enabled and validated.
    state.constraint.enabled = true;
    state.constraint.validated = true;
    bool stateWritten = false;
    bool cascade = false;
    bool keepIndex = false;
    // Looks ahead without moving at, which readConstraintState needs at the start of the clause.
    // stateWritten is kept apart because the presets alone cannot tell a written ENABLE from no
    // state word.
    for (std::size_t k = at; k < nodes.size(); ++k) {
        stateWritten = stateWritten || isAny(nodes[k], {"ENABLE", "DISABLE", "VALIDATE", "NOVALIDATE"});
        cascade = cascade || isWord(nodes[k], "CASCADE");
        keepIndex = keepIndex || (isWord(nodes[k], "KEEP") && wordAt(nodes, k + 1, "INDEX"));
    }
    readConstraintState(nodes, at, state);
    // Whatever readConstraintState did not consume is not part of the clause.
    if (at < nodes.size())
        fail(ora::kNotProperlyEnded, nodes[at]);
    result_.dictionaryChanges.push_back([=](B& builder) {
        const int number = resolveKey(builder, owner, table, offset, ref);
        // The key has been looked up by now even if no state word was written; only the state
        // change is left out.
        if (!stateWritten)
            return;
        // The foreign keys go first: if they refuse without CASCADE, the exception leaves before
        // the key itself is altered.
        if (!state.constraint.enabled)
            disableReferences(builder, number, cascade, offset);
        builder.setConstraintState(number, state.constraint.enabled, state.constraint.validated, state.indexName,
                                   keepIndex);
    });
}

// On entry at stands on ENABLE or DISABLE. Two kinds of change can be queued: a short one for ALL,
// TABLE and ROW, and one that resolves a key and sets its state. The optional clauses are parsed
// once by readConstraintState and then scanned again for the words this method acts on itself.
void DictionaryDdl::alterTableState(const NodeList& nodes, std::size_t at, const std::string& owner,
                                    const std::string& table, int offset)
{
    const SqlNode& action = nodes[at];
    // ENABLE|DISABLE [VALIDATE|NOVALIDATE] CONSTRAINT x | PRIMARY KEY | UNIQUE (cols) [USING INDEX] [CASCADE]
    // [KEEP INDEX]; ENABLE|DISABLE ALL TRIGGERS and TABLE LOCK change nothing the dictionary shows here.
    const bool enable = isWord(action, "ENABLE");
    ++at;
    if (wordAt(nodes, at, "ALL") || wordAt(nodes, at, "TABLE") || wordAt(nodes, at, "ROW")) {
        const bool movement = wordAt(nodes, at, "ROW");
        result_.dictionaryChanges.push_back([=](B& builder) {
            // Looked up for ALL and TABLE too, where the number is not used further.
            const int number = tableNumber(builder, owner, table, offset);
            // ROW sets or clears a single bit of FLAGS and keeps the rest: 1 becomes 131073 with
            // ENABLE and goes back to 1 with DISABLE.
            if (movement)
                builder.runStatement(std::string("UPDATE \"TAB$\" SET \"FLAGS\" = \"FLAGS\" ") +
                                         (enable ? "| 131072" : "& ~131072") + " WHERE \"OBJ#\" = ?1",
                                     {B::Value(std::int64_t{number})});
        });
        return;
    }
    // Without a word of its own, validation follows the action: ENABLE alone validates and DISABLE
    // alone does not. DISABLE VALIDATE gives a constraint that is not enabled but validated.
    bool validated = enable;
    if (wordAt(nodes, at, "VALIDATE") || wordAt(nodes, at, "NOVALIDATE")) {
        validated = wordAt(nodes, at, "VALIDATE");
        ++at;
    }
    const KeyRef ref = readKeyRef(nodes, at);
    // readConstraintState moves at to the end of what it reads, so the start is kept for the scan
    // below.
    const std::size_t clauses = at;
    ConstraintText state;
    readConstraintState(nodes, at, state);
    if (at < nodes.size())
        fail(ora::kNotProperlyEnded, nodes[at]);
    bool cascade = false;
    bool keepIndex = false;
    bool dropIndex = false;
    for (std::size_t k = clauses; k < nodes.size(); ++k) {
        cascade = cascade || isWord(nodes[k], "CASCADE");
        keepIndex = keepIndex || (isWord(nodes[k], "KEEP") && wordAt(nodes, k + 1, "INDEX"));
        dropIndex = dropIndex || (isWord(nodes[k], "DROP") && wordAt(nodes, k + 1, "INDEX"));
    }
    result_.dictionaryChanges.push_back([=](B& builder) {
        const int number = resolveKey(builder, owner, table, offset, ref);
        // Read before setConstraintState, which may overwrite ENABLED. The column is used here as
        // the object number of the key's index when it is above 1; null reads as 0, so neither 0
        // nor 1 leads to an index.
        const auto used =
            builder.queryIntegers("SELECT ifnull(\"ENABLED\", 0) FROM \"CDEF$\" WHERE \"CON#\" = ?1", {number});
        if (!enable)
            disableReferences(builder, number, cascade, offset);
        builder.setConstraintState(number, enable, validated, state.indexName, keepIndex);
        // DROP INDEX drops the index the key used, also one it found in place.
        if (!enable && dropIndex && !used.empty() && used[0][0] > 1) {
            std::string stored;
            {
                // The name comes from the OBJ$ row, so it is read before dropObject is called on
                // that object. The inner block closes the statement before the drops run.
                SqliteStatement index(builder.connection(),
                                      "SELECT u.\"NAME\" || '.' || o.\"NAME\" FROM \"OBJ$\" o JOIN \"USER$\" u"
                                      " ON u.\"USER#\" = o.\"OWNER#\" WHERE o.\"OBJ#\" = ?1");
                index.bind(1, static_cast<long long>(used[0][0]));
                if (index.step())
                    stored = index.text(0);
            }
            if (!stored.empty()) {
                builder.dropObject(static_cast<int>(used[0][0]));
                // The dictionary entry and the SQLite index are two things. IF EXISTS lets the
                // statement pass when the index is known to the dictionary but has no SQLite index
                // behind it.
                builder.execute("DROP INDEX IF EXISTS sys." + SqlEmitter::quoted(stored));
            }
        }
    });
}

} // namespace oraemu
