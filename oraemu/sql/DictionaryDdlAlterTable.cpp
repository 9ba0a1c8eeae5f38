// ALTER TABLE, one function per clause: ADD here with the key look-ups the clauses share, and the physical
// attributes; MODIFY, DROP and SET UNUSED, RENAME, ENABLE and DISABLE are in the DictionaryDdlAlterTable*.cpp
// files beside it, partitions in DictionaryDdlPartitions.cpp.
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

} // namespace

// Settles whose table it is, then hands the rest of the statement to one function, chosen by the
// first words after the name. Nothing in the dictionary changes here: the clause functions read
// the tree now and push closures onto result_.dictionaryChanges, which run with the statement.
// They get the position of the action's word, and rely on there being a node at that position.
void DictionaryDdl::alterTable(const NodeList& nodes)
{
    // Skips the words ALTER and TABLE; readName moves the position on to the action.
    std::size_t at = 2;
    const Name name = readName(nodes, at);
    std::string owner;
    try {
        owner = ownerFor(name, {"ALTER ANY TABLE"});
    } catch (const OraError& error) {
        // The ALTER privilege on the table opens it too.
        try {
            context_.catalog->resolve(name.owner, name.object, ObjectAccess::Alter);
        } catch (const OraError&) {
            // The refusal from ownerFor is the one reported; the error of this second look-up is
            // dropped.
            throw error;
        }
        // ownerFor refuses only a schema that was written out, so the owner as written is the one
        // to use.
        owner = name.owner;
    }
    const std::string table = name.object;
    const int offset = name.offset;
    result_.checkedTables.emplace_back(owner, table);
    // A statement that ends at the table name fails with ORA-01735; the code below reads nodes[at]
    // without another test.
    if (at >= nodes.size())
        failAtEnd(1735);
    const SqlNode& action = nodes[at];
    if (isWord(action, "ADD")) {
        alterTableAdd(nodes, at, owner, table, offset);
        return;
    }
    if (isWord(action, "MODIFY")) {
        alterTableModify(nodes, at, owner, table, offset);
        return;
    }
    // Has to come before the general DROP test below, which would otherwise take DROP PARTITION as
    // the drop of a column or constraint.
    if ((isWord(action, "SPLIT") || isWord(action, "DROP")) && wordAt(nodes, at + 1, "PARTITION")) {
        alterPartitions(nodes, at, owner, table, offset);
        return;
    }
    // Both words are needed: SET followed by something else goes on to the physical attributes.
    const bool setUnused = isWord(action, "SET") && wordAt(nodes, at + 1, "UNUSED");
    if (setUnused || isWord(action, "DROP")) {
        alterTableDrop(nodes, at, setUnused, owner, table, offset);
        return;
    }
    if (isWord(action, "RENAME")) {
        alterTableRename(nodes, at, owner, table, offset);
        return;
    }
    if (isWord(action, "ENABLE") || isWord(action, "DISABLE")) {
        alterTableState(nodes, at, owner, table, offset);
        return;
    }
    // Physical attributes, LOGGING and the like.
    alterTablePhysical(nodes, at, owner, table, offset);
}

// Looks the name up among the owner's constraints and throws ORA-02443 at the given offset when
// there is none, so callers always get a usable number. Being static, like resolveKey and
// addConstraint, it can be called from a closure that no longer has this reader.
int DictionaryDdl::constraintNumber(B& builder, const std::string& owner, const std::string& constraint, int offset)
{
    const auto number = builder.findConstraint(owner, constraint);
    if (!number)
        throw OraError(2443, constraint, offset); // cannot drop constraint - nonexistent constraint
    return *number;
}

// Fills one of three forms and leaves the others at their defaults: a name, the primary flag, or
// the columns of a UNIQUE key. UNIQUE (A, B) gives columns {A, B} with an empty name and primary
// false. The position ends after the clause, so the caller can go on with a state such as DISABLE.
// resolveKey later turns the result into a constraint number.
DictionaryDdl::KeyRef DictionaryDdl::readKeyRef(const NodeList& nodes, std::size_t& k) const
{
    KeyRef ref;
    if (wordAt(nodes, k, "CONSTRAINT")) {
        ++k;
        ref.name = readSimpleName(nodes, k);
    } else if (wordAt(nodes, k, "PRIMARY") && wordAt(nodes, k + 1, "KEY")) {
        ref.primary = true;
        k += 2;
    } else if (wordAt(nodes, k, "UNIQUE")) {
        ++k;
        // The columns have to be a parenthesised group; this also catches a statement that ends
        // after UNIQUE.
        if (k >= nodes.size() || nodes[k].kind != SqlNode::Kind::Group)
            failAt(ora::kMissingLeftParenthesis, nodes, k);
        ref.columns = nameList(nodes[k++]);
    } else {
        failAt(ora::kMissingKeyword, nodes, k);
    }
    return ref;
}

// Turns a KeyRef into a CON# when the statement runs. A name goes straight to constraintNumber;
// otherwise the table's keys of the wanted type are searched, 2 for primary and 3 for unique. No
// match gives ORA-02441 for a primary key and ORA-02442 for a unique one.
int DictionaryDdl::resolveKey(B& builder, const std::string& owner, const std::string& table, int offset,
                              const KeyRef& ref)
{
    if (!ref.name.empty())
        return constraintNumber(builder, owner, ref.name, offset);
    const int tableObject = tableNumber(builder, owner, table, offset);
    // One row per key: its number, and its column names joined by commas in the order of POS#. The
    // type column is called TYPE in profiles with a server type below 5 and TYPE# from 5 on, so
    // its name is chosen while the text is built.
    SqliteStatement keys(builder.connection(),
                         "SELECT c.\"CON#\", (SELECT group_concat(k.\"NAME\", ',') FROM (SELECT k.\"NAME\" FROM"
                         " \"CCOL$\" cc JOIN \"COL$\" k ON k.\"OBJ#\" = cc.\"OBJ#\" AND k.\"INTCOL#\" = cc.\"INTCOL#\""
                         " WHERE cc.\"CON#\" = c.\"CON#\" ORDER BY cc.\"POS#\") k) FROM \"CDEF$\" c WHERE"
                         " c.\"OBJ#\" = ?1 AND c." +
                             std::string(builder.profile().serverType() < 5 ? "\"TYPE\"" : "\"TYPE#\"") + " = ?2");
    keys.bind(1, static_cast<long long>(tableObject));
    keys.bind(2, static_cast<long long>(ref.primary ? 2 : 3));
    // Built in the same form as the query's second column, so that plain text comparison is
    // enough. UNIQUE (A, B) gives "A,B", which does not match a key made on (B, A): the order of
    // the columns counts.
    std::string wanted;
    for (const std::string& column : ref.columns)
        wanted += (wanted.empty() ? "" : ",") + column;
    // For a primary key the first row is the answer; the column list matters only for UNIQUE.
    while (keys.step()) {
        if (ref.primary || keys.text(1) == wanted)
            return static_cast<int>(keys.integer(0));
    }
    throw OraError(ref.primary ? 2441 : 2442, {}, offset); // cannot drop nonexistent primary/unique key
}

// Cuts the clause into elements and queues a separate change for each, in the order written. An
// element that starts with a constraint word, after an optional CONSTRAINT name, is an out-of-line
// constraint; the others are read as columns. In ADD (A NUMBER, CHECK (A > 0)) the column is
// therefore added before the check that uses it.
void DictionaryDdl::alterTableAdd(const NodeList& nodes, std::size_t at, const std::string& owner,
                                  const std::string& table, int offset)
{
    ++at;
    // ADD (columns and constraints) or ADD one of them.
    NodeList elements;
    // The parentheses are those of the whole list only when nothing follows them; otherwise the
    // remaining nodes are taken as they stand.
    if (at < nodes.size() && nodes[at].kind == SqlNode::Kind::Group && at + 1 == nodes.size())
        elements = nodes[at].children;
    else
        elements.assign(nodes.begin() + static_cast<std::ptrdiff_t>(at), nodes.end());
    // Only commas at this level separate elements. The one in NUMBER(10,2) lies inside a nested
    // group and does not cut the column in two.
    for (const NodeList& slice : split(NodeList(elements), commas(elements))) {
        std::size_t k = 0;
        std::string constraintName;
        if (wordAt(slice, k, "CONSTRAINT")) {
            ++k;
            constraintName = readSimpleName(slice, k);
        }
        if (k < slice.size() && isAny(slice[k], {"PRIMARY", "UNIQUE", "CHECK", "FOREIGN"})) {
            ConstraintText text = readConstraint(slice, k, constraintName);
            // readConstraint has to use up the whole element; a leftover word is an error and not
            // silently dropped.
            if (k < slice.size())
                fail(ora::kNotProperlyEnded, slice[k]);
            // Translated while the tree is at hand, since the closure below keeps only the
            // finished texts.
            if (text.constraint.kind == B::ConstraintKind::Check)
                text.sqliteCondition = sqliteCheckCondition(slice);
            // Captures by value, because the slice and the strings of this call are gone when the
            // change runs.
            result_.dictionaryChanges.push_back([=](B& builder) {
                tableNumber(builder, owner, table, offset);
                addConstraint(builder, owner, table, text);
            });
            continue;
        }
        alterTableAddColumn(slice, k, owner, table, offset);
    }
}

// Reads the name, the type and then the column's attributes in whatever order they come,
// collecting inline constraints on the side. One closure then adds the column, its LOB segment if
// it needs one, and last the constraints, which refer to the column by name.
void DictionaryDdl::alterTableAddColumn(const NodeList& slice, std::size_t k, const std::string& owner,
                                        const std::string& table, int offset)
{
    B::Column column;
    column.name = readSimpleName(slice, k);
    const std::size_t typeStart = k;
    // The type is everything up to the first attribute word. For PRICE NUMBER(10,2) DEFAULT 0 the
    // scan starts at NUMBER and stops at DEFAULT, which leaves "NUMBER(10,2)". With no type
    // written the text is empty and ORA-00902 follows.
    while (k < slice.size() &&
           !isAny(slice[k], {"DEFAULT", "CONSTRAINT", "NOT", "NULL", "PRIMARY", "UNIQUE", "CHECK", "REFERENCES"}))
        ++k;
    column.type = textOf(slice, typeStart, k);
    if (column.type.empty())
        failAt(902, slice, k);
    std::vector<ConstraintText> inlineConstraints;
    while (k < slice.size()) {
        if (wordAt(slice, k, "DEFAULT")) {
            const std::size_t from = ++k;
            // The first word is the expression's: DEFAULT NULL [NOT] NULL.
            if (k < slice.size())
                ++k;
            while (k < slice.size() &&
                   !isAny(slice[k], {"CONSTRAINT", "NOT", "NULL", "PRIMARY", "UNIQUE", "CHECK", "REFERENCES"}))
                ++k;
            column.defaultText = textOf(slice, from, k);
        } else if (wordAt(slice, k, "NOT") && wordAt(slice, k + 1, "NULL")) {
            ConstraintText text;
            text.offset = offsetOf(slice[k]);
            k += 2;
            text.constraint.kind = B::ConstraintKind::NotNull;
            text.constraint.columns = {column.name};
            readConstraintState(slice, k, text);
            // A disabled one is kept too, for a later ENABLE.
            if (text.constraint.enabled)
                column.nullable = false;
            else
                inlineConstraints.push_back(text);
        } else if (wordAt(slice, k, "NULL")) {
            // NOT NULL was tested as a pair before, so this is a NULL standing alone, which adds
            // no constraint.
            ++k;
        } else {
            std::string inlineName;
            if (wordAt(slice, k, "CONSTRAINT")) {
                ++k;
                inlineName = readSimpleName(slice, k);
            }
            if (wordAt(slice, k, "NOT") && wordAt(slice, k + 1, "NULL")) {
                ConstraintText text;
                text.offset = offsetOf(slice[k]);
                k += 2;
                text.constraint.kind = B::ConstraintKind::NotNull;
                text.constraint.name = inlineName;
                text.constraint.columns = {column.name};
                readConstraintState(slice, k, text);
                inlineConstraints.push_back(text);
                continue;
            }
            NodeList rest;
            if (wordAt(slice, k, "PRIMARY") || wordAt(slice, k, "UNIQUE")) {
                rest.push_back(slice[k]);
                if (wordAt(slice, k, "PRIMARY"))
                    rest.push_back(slice[++k]);
                ++k;
                rest.push_back(SqlNode::makeGroup({}, -1));
                std::size_t j = 0;
                // The state is read from a copy that starts after the key words, so j counts from
                // there and is added to k afterwards. In ID NUMBER PRIMARY KEY DISABLE the copy
                // holds only DISABLE; j goes from 0 to 1 and k from 4 to 5.
                const NodeList tail(slice.begin() + static_cast<std::ptrdiff_t>(k), slice.end());
                ConstraintText text;
                text.offset = offset;
                text.constraint.name = inlineName;
                text.constraint.kind =
                    isWord(rest[0], "PRIMARY") ? B::ConstraintKind::Primary : B::ConstraintKind::Unique;
                text.constraint.columns = {column.name};
                readConstraintState(tail, j, text);
                k += j;
                inlineConstraints.push_back(text);
            } else if (wordAt(slice, k, "CHECK") && k + 1 < slice.size()) {
                ConstraintText text;
                text.offset = offsetOf(slice[k]);
                text.constraint.name = inlineName;
                text.constraint.condition = textOf(slice[k + 1].children, 0, slice[k + 1].children.size());
                // sqliteCheckCondition takes the first CHECK of the list it gets. Starting the
                // list at this one keeps a second CHECK on the same column from receiving the
                // first one's condition.
                text.sqliteCondition =
                    sqliteCheckCondition(NodeList(slice.begin() + static_cast<std::ptrdiff_t>(k), slice.end()));
                k += 2;
                readConstraintState(slice, k, text);
                inlineConstraints.push_back(text);
            } else if (wordAt(slice, k, "REFERENCES")) {
                ++k;
                ConstraintText text;
                text.offset = offset;
                text.constraint.name = inlineName;
                text.constraint.kind = B::ConstraintKind::Foreign;
                text.constraint.columns = {column.name};
                const Name parent = readName(slice, k);
                text.refOwner = parent.owner;
                text.refTable = parent.object;
                // The parent's columns are optional; without them refColumns stays empty.
                if (k < slice.size() && slice[k].kind == SqlNode::Kind::Group)
                    text.refColumns = nameList(slice[k++]);
                readConstraintState(slice, k, text);
                inlineConstraints.push_back(text);
            } else {
                // Also reached by a CONSTRAINT name with no constraint after it. Nothing is
                // consumed here, so the exception is what ends the loop.
                failAt(ora::kNotProperlyEnded, slice, k);
            }
        }
    }
    result_.dictionaryChanges.push_back([=](B& builder) {
        const int number = tableNumber(builder, owner, table, offset);
        // Tested when the change runs, so columns added by earlier elements of the same ADD count
        // as well.
        const auto names = builder.columnNames(number);
        if (std::find(names.begin(), names.end(), column.name) != names.end())
            throw OraError(1430, {}, offset); // column being added already exists in table
        try {
            // The builder reports a type it cannot take as std::invalid_argument; the user sees
            // ORA-00902 at the table's name instead.
            builder.addTableColumn(owner, table, column);
        } catch (const std::invalid_argument&) {
            throw OraError(902, {}, offset);
        }
        // A LOB column has its segment in the table's tablespace, as one made with the table.
        if (isLobType(column.type) && builder.profile().serverType() >= 5) {
            B::Lob lob;
            lob.owner = owner;
            lob.table = table;
            lob.column = column.name;
            {
                // The inner block ends this query before addLob is called. If the join finds no
                // row, lob.tablespace keeps its default.
                SqliteStatement place(builder.connection(), "SELECT s.\"NAME\" FROM \"TAB$\" t JOIN \"TS$\" s ON"
                                                            " s.\"TS#\" = t.\"TS#\" WHERE t.\"OBJ#\" = ?1");
                place.bind(1, static_cast<long long>(number));
                if (place.step())
                    lob.tablespace = place.text(0);
            }
            builder.addLob(lob);
        }
        // Comes after addTableColumn, since these constraints name the new column.
        for (const ConstraintText& text : inlineConstraints)
            addConstraint(builder, owner, table, text);
    });
}

// The last resort of alterTable: what no other clause claimed must be physical attributes from the
// first word to the last. Reading checks the words, and the closure then updates the table's row
// in TAB$.
void DictionaryDdl::alterTablePhysical(const NodeList& nodes, std::size_t at, const std::string& owner,
                                       const std::string& table, int offset)
{
    Physical physical;
    std::size_t k = at;
    readPhysical(nodes, k, physical);
    // Fails when the first word is no attribute, and also when reading stops early. For LOGGING
    // FOO the position stops at FOO, and the message names that word.
    if (k == at || k < nodes.size()) {
        const std::size_t bad = k < nodes.size() ? k : at;
        fail(ora::kInvalidSqlStatement, nodes[bad], "ALTER TABLE ... " + textOf(nodes[bad]));
    }
    bool wrotePctFree = false;
    // An empty optional means that neither LOGGING nor NOLOGGING was written, and the flag is then
    // left as it is.
    bool wroteLogging = physical.logging.has_value();
    // The segment's numbers are plain values that do not show whether they were written, so the
    // words themselves are searched for.
    for (std::size_t j = at; j < nodes.size(); ++j)
        wrotePctFree = wrotePctFree || isAny(nodes[j], {"PCTFREE", "PCTUSED", "INITRANS", "MAXTRANS"});
    result_.dictionaryChanges.push_back([=](B& builder) {
        const int number = tableNumber(builder, owner, table, offset);
        if (wroteLogging)
            builder.runStatement(std::string("UPDATE \"TAB$\" SET \"FLAGS\" = \"FLAGS\" ") +
                                     (*physical.logging ? "& ~32" : "| 32") + " WHERE \"OBJ#\" = ?1",
                                 {B::Value(std::int64_t{number})});
        if (wrotePctFree)
            builder.runStatement("UPDATE \"TAB$\" SET \"PCTFREE$\" = ?2, \"PCTUSED$\" = ?3, \"INITRANS\" = ?4,"
                                 " \"MAXTRANS\" = ?5 WHERE \"OBJ#\" = ?1",
                                 {B::Value(std::int64_t{number}), B::Value(std::int64_t{physical.segment.pctFree}),
                                  B::Value(std::int64_t{physical.segment.pctUsed}),
                                  B::Value(std::int64_t{physical.segment.iniTrans}),
                                  B::Value(std::int64_t{physical.segment.maxTrans})});
    });
}

} // namespace oraemu
