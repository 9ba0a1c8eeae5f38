/*
 * Turns one seed into a randomized database test case: SQL text that builds a working schema,
 * statements that fill it, the changes that lead to the reference, and a description with a line
 * per change. The generator draws a small model of tables first, writes the SQL from it, and
 * updates the model with the changes that later draws depend on. Further parts then append objects
 * under fixed names to the same result, so their statements follow the earlier ones in each text.
 * Everything depends on the order and number of draws: one draw more or less in a stream changes
 * whatever that stream decides afterwards.
 */
#include "testsupport/RoundTripGenerator.h"

#include <functional>
#include <random>
#include <vector>

namespace orvo::testsupport {

namespace {

// The generator casts a draw of 0 to 7 to this type, so the order of the values decides what a
// seed produces. A new value needs a higher bound at that draw and a case in both typeOf and
// valueOf.
enum class Family { Varchar, NVarchar, Char, Number, Float, Date, Timestamp, Raw };

// One generated column as the model knows it. The length is drawn for each family, also for those
// whose type text ignores it, such as DATE, so that the number of draws does not depend on the
// family.
struct Column {
    std::wstring name;
    Family family;
    int length; ///< of a character or raw column, the precision of a number
    // Set while the table's generated index covers this column and cleared when that index is
    // dropped.
    bool indexed = false;
};

// The model of one generated table. It is kept in step with the statements already written where
// later draws rely on it: widened lengths, the index and the list of tables. Columns added by a
// change are not entered here.
struct Table {
    std::wstring name;
    std::vector<Column> columns; ///< besides ID (and PARENT_ID when `child`)
    // The parent of a child table is the table generated just before it, which is why the first
    // table cannot be one.
    bool child = false;
    // Set on the parent when the table after it is drawn as its child.
    bool referenced = false;
    bool hasIndex = false;
};

/// mt19937 is the same on every library; the distributions are not, so the draws are done here.
class Draw {
public:
    explicit Draw(std::uint32_t seed) : engine_(seed) {}
    // Gives 0 to bound - 1 and advances the engine by one step. The remainder is taken on unsigned
    // values, so the result is not negative; the bound must be above zero, since it is the
    // divisor.
    int below(int bound) { return static_cast<int>(engine_() % static_cast<std::uint32_t>(bound)); }
    // Spends one draw whatever the outcome. With 30, the draws 0 to 29 succeed and 30 to 99 do
    // not.
    bool chance(int percent) { return below(100) < percent; }

private:
    std::mt19937 engine_;
};

std::wstring number(int value)
{
    return std::to_wstring(value);
}

// Reads the length from the model at the time of the call, so a caller that changes a column must
// store the new length first. A Number column of length 6 becomes NUMBER(6,2), which leaves four
// digits before the point.
std::wstring typeOf(const Column& column)
{
    switch (column.family) {
    case Family::Varchar:
        return L"VARCHAR2(" + number(column.length) + L")";
    case Family::NVarchar:
        return L"NVARCHAR2(" + number(column.length) + L")";
    case Family::Char:
        return L"CHAR(" + number(column.length) + L")";
    case Family::Number:
        return L"NUMBER(" + number(column.length) + L",2)";
    case Family::Float:
        return L"FLOAT(24)";
    case Family::Date:
        return L"DATE";
    case Family::Timestamp:
        return L"TIMESTAMP(6)";
    case Family::Raw:
        return L"RAW(" + number(column.length) + L")";
    }
    // Reached only by a value outside the enumeration, as each listed family returns above.
    return L"NUMBER";
}

/// A value of row `row` (1 to 3) that fits the column and any narrowing the generator applies (5 characters).
std::wstring valueOf(const Column& column, int row)
{
    switch (column.family) {
    case Family::Varchar:
    case Family::NVarchar:
    case Family::Char:
        // Two characters, such as 'r1', which fit the shortest drawn length of 8 as well as the
        // narrowed length of 5.
        return L"'r" + number(row) + L"'";
    case Family::Number:
        // Rows 1 to 3 give 11.5, 22.5 and 33.5, within the smallest drawn type, NUMBER(6,2).
        return number(row * 11) + L".5";
    case Family::Float:
        return number(row) + L".25";
    case Family::Date:
        // The leading zero is part of the text, so the row must be a single digit: row 3 gives
        // 2024-03-03, while row 10 would give a day of three digits.
        return L"TO_DATE('2024-03-0" + number(row) + L"', 'YYYY-MM-DD')";
    case Family::Timestamp:
        return L"TO_DATE('2024-03-0" + number(row) + L" 10:30:00', 'YYYY-MM-DD HH24:MI:SS')";
    case Family::Raw:
        // Four hexadecimal digits, so two bytes: row 2 gives 02AB. The shortest drawn RAW column
        // holds 4 bytes.
        return L"'0" + number(row) + L"AB'";
    }
    return L"NULL";
}

// Selects the columns that a length change may touch. CHAR is left out here, so the code that
// draws lengths has to name it separately.
bool isCharacter(Family family)
{
    return family == Family::Varchar || family == Family::NVarchar;
}

// Writes ID first, then PARENT_ID for a child, then the drawn columns. The parent name is read
// only for a child, so the caller may pass an empty one for the first table. The foreign key is
// declared inline, which means the parent must already have been created.
std::wstring createTable(const Table& table, const std::wstring& parent)
{
    std::wstring out = L"CREATE TABLE " + table.name + L" (\n  id NUMBER(10) NOT NULL";
    if (table.child)
        out += L",\n  parent_id NUMBER(10)";
    for (const Column& column : table.columns)
        out += L",\n  " + column.name + L" " + typeOf(column);
    out += L",\n  CONSTRAINT " + table.name + L"_PK PRIMARY KEY (id)";
    if (table.child)
        out += L",\n  CONSTRAINT " + table.name + L"_FK FOREIGN KEY (parent_id) REFERENCES " + parent + L" (id)";
    return out + L"\n);\n";
}

// The variant changes only the number added to p_id, which is enough to make the source text
// differ. Variant 0 is the working body, so a changed body needs another number. The slash on its
// own line ends the PL/SQL block, whose inner semicolons do not.
std::wstring procedure(const std::wstring& table, int variant)
{
    return L"CREATE OR REPLACE PROCEDURE touch_rows(p_id IN NUMBER) IS\nBEGIN\n  UPDATE " + table +
           L" SET id = id WHERE id = p_id + " + number(variant) + L";\nEND;\n/\n";
}

// Adding variant 0 leaves the inserted ID as it is, so the trigger can fire on the row inserts
// without disturbing the keys.
std::wstring lobTrigger(int variant)
{
    return L"CREATE OR REPLACE TRIGGER g_lob_bi BEFORE INSERT ON g_lob FOR EACH ROW\nBEGIN\n  :NEW.id := :NEW.id + " +
           number(variant) + L";\nEND;\n/\n";
}

/// A table of its own, G_LOB, with a character or LOB column and rows, which the reference rebuilds with the
/// column of the other kind, or leaves; a trigger on it, disabled or not, re-created after the rebuild.
void addLobTable(Draw& draw, GeneratedRoundTripCase& result, const std::function<void(const std::wstring&)>& describe)
{
    struct Pair {
        const wchar_t* character;
        const wchar_t* lob;
    };
    // Each entry pairs types of the same character set: VARCHAR2 and CHAR with CLOB, NVARCHAR2 and
    // NCHAR with NCLOB. The draw below is bounded by 4, so it has to follow the number of entries.
    const Pair pairs[] = {
        {L"VARCHAR2(40)", L"CLOB"}, {L"NVARCHAR2(40)", L"NCLOB"}, {L"CHAR(12)", L"CLOB"}, {L"NCHAR(12)", L"NCLOB"}};
    const Pair& pair = pairs[draw.below(4)];
    // Decides the direction only; the pair stays the same. With the first pair, true goes from
    // VARCHAR2(40) to CLOB and false from CLOB to VARCHAR2(40).
    const bool toLob = draw.chance(50);
    const int change = draw.below(3);  // 0 rebuilt, 1 a column added, 2 left
    const int trigger = draw.below(3); // 0 none, 1 enabled, 2 disabled
    const std::wstring from = toLob ? pair.character : pair.lob;
    const std::wstring to = toLob ? pair.lob : pair.character;
    const auto create = [](const std::wstring& type) {
        return L"CREATE TABLE g_lob (\n  id NUMBER(10) NOT NULL,\n  body " + type +
               L",\n  CONSTRAINT g_lob_pk PRIMARY KEY (id)\n);\n";
    };
    // Kept as one text because it is used twice: for the working table and again after the
    // rebuild, since dropping a table drops its triggers. The DISABLE has to follow the creation,
    // which leaves a trigger enabled.
    const std::wstring triggerStatements =
        trigger == 0 ? std::wstring() : lobTrigger(0) + (trigger == 2 ? L"ALTER TRIGGER g_lob_bi DISABLE;\n" : L"");
    result.working += create(from) + triggerStatements;
    for (int row = 1; row <= 3; ++row) {
        // The chance is drawn for row 2 only, as the first test stops the others, so this loop
        // spends one draw in total. The text 'lob r1' has six characters and fits the shortest
        // type, CHAR(12).
        const std::wstring value = row == 2 && draw.chance(30) ? L"NULL" : L"'lob r" + number(row) + L"'";
        result.rows += L"INSERT INTO g_lob (id, body) VALUES (" + number(row) + L", " + value + L");\n";
    }
    result.rows += L"COMMIT;\n";
    // For a change of 2 neither branch runs: the table and its rows are in the case, but no
    // statement and no description line are added.
    if (change == 0) {
        result.changes += L"DROP TABLE g_lob;\n" + create(to) + triggerStatements;
        describe(L"rebuild G_LOB.BODY " + from + L" to " + to + (trigger == 2 ? L", its trigger disabled" : L""));
    } else if (change == 1) {
        result.changes += L"ALTER TABLE g_lob ADD (note VARCHAR2(12));\n";
        describe(L"add nullable G_LOB.NOTE beside " + from);
    }
}

/// A trigger on the first table that the reference creates new, or re-creates with another body, disabled.
void addDisabledTrigger(Draw& draw, const Table& table, GeneratedRoundTripCase& result,
                        const std::function<void(const std::wstring&)>& describe)
{
    // The variant makes the two bodies differ: :NEW.id + 0 on the working side against :NEW.id + 1
    // in the reference.
    const auto create = [&](int variant) {
        return L"CREATE OR REPLACE TRIGGER g_t_bi BEFORE INSERT ON " + table.name +
               L" FOR EACH ROW\nBEGIN\n  :NEW.id := :NEW.id + " + number(variant) + L";\nEND;\n/\n";
    };
    // When re-created, the working side gets variant 0 enabled and the reference variant 1
    // disabled, so body and status both differ. Otherwise the working side has no such trigger and
    // the reference creates variant 0.
    const bool recreated = draw.chance(50);
    if (recreated)
        result.working += create(0);
    result.changes += create(recreated ? 1 : 0) + L"ALTER TRIGGER g_t_bi DISABLE;\n";
    describe((recreated ? L"re-create G_T_BI disabled on " : L"add G_T_BI disabled on ") + table.name);
}

/// A table of INTEGER columns with a default and a trigger, a FORCE view made before its table, and grants to
/// RT_READER; and up to two changes to them: the default dropped, the trigger's status changed, a grant added,
/// revoked or its grant option changed, the view changed, the table rebuilt. Drawn from a stream of their own, so
/// that the draws of the other parts stay those of their seed.
void appendForms(GeneratedRoundTripCase& result, std::uint32_t seed)
{
    // The arithmetic is on 32 unsigned bits and wraps by definition. Seed 0 starts this stream at
    // 0x9E3779B9. Multiplier and addend are both odd, so the result differs from the seed itself
    // and the stream does not start as a copy of the main one.
    Draw draw(seed * 2654435761u + 0x9E3779B9u);
    const auto describe = [&](const char* what) {
        result.description += what;
        result.description += "\n";
    };
    result.grantees = {"RT_READER"};
    result.working += L"CREATE TABLE g_counts (\n  id INTEGER NOT NULL,\n  amount NUMBER(*,0),\n"
                      L"  weight NUMBER(6) DEFAULT 7,\n  label VARCHAR2(12),\n"
                      L"  CONSTRAINT g_counts_pk PRIMARY KEY (id)\n);\n";
    // The second row below is inserted with a NULL amount, so the trigger's status shows in the
    // data: 0 is stored when it is enabled, NULL when it is disabled.
    result.working += L"CREATE OR REPLACE TRIGGER g_counts_bi BEFORE INSERT ON g_counts FOR EACH ROW\nBEGIN\n"
                      L"  IF :NEW.amount IS NULL THEN\n    :NEW.amount := 0;\n  END IF;\nEND;\n/\n";
    // A status change only: a trigger created or re-created disabled is another case.
    bool triggerEnabled = !draw.chance(30);
    // From here on triggerEnabled follows the status that the statements written so far leave
    // behind; the changes below read and flip it.
    if (!triggerEnabled)
        result.working += L"ALTER TRIGGER g_counts_bi DISABLE;\n";
    // Made before its table: the view stays invalid until it is made again.
    result.working += L"CREATE FORCE VIEW g_later_view AS SELECT id, note FROM g_later;\n";
    result.working += L"CREATE TABLE g_later (\n  id NUMBER(10) NOT NULL,\n  note VARCHAR2(10),\n"
                      L"  CONSTRAINT g_later_pk PRIMARY KEY (id)\n);\n";
    // Holds the option as last granted, so that the change below can grant the opposite.
    bool grantOption = draw.chance(50);
    result.working +=
        std::wstring(L"GRANT SELECT ON g_counts TO rt_reader") + (grantOption ? L" WITH GRANT OPTION" : L"") + L";\n";
    if (draw.chance(50))
        result.working += L"GRANT SELECT ON g_later_view TO rt_reader;\n";
    for (int row = 1; row <= 3; ++row) {
        // WEIGHT is not named in the insert, so each row takes its default of 7. The amounts are
        // 1000, NULL and 3000, and the labels, such as 'c1', are two characters long, which fits
        // the later narrowing to four.
        result.rows += L"INSERT INTO g_counts (id, amount, label) VALUES (" + number(row) + L", " +
                       (row == 2 ? std::wstring(L"NULL") : number(row * 1000)) + L", 'c" + number(row) + L"');\n";
        result.rows += L"INSERT INTO g_later (id, note) VALUES (" + number(row) + L", 'n" + number(row) + L"');\n";
    }
    result.rows += L"COMMIT;\n";

    // Gives 0, 1 or 2 attempts, not changes: an attempt whose kind is already used up or not
    // allowed breaks out without a statement.
    const int changeCount = draw.below(3);
    // These flags keep a kind from being applied twice. The trigger has no flag of its own, since
    // its status can be flipped again, but it is tied to the rebuild in both directions.
    bool rebuilt = false;
    bool defaultDropped = false;
    bool viewChanged = false;
    bool grantAdded = false;
    bool selectRevoked = false;
    for (int change_idx = 0; change_idx < changeCount; ++change_idx) {
        switch (draw.below(6)) {
        case 0:
            if (defaultDropped)
                break;
            // Setting the flag before the statement is what lets a second draw of this kind end
            // without a duplicate.
            defaultDropped = true;
            result.changes += L"ALTER TABLE g_counts MODIFY (weight DEFAULT NULL);\n";
            describe("drop the default of G_COUNTS.WEIGHT");
            break;
        case 1:
            // A rebuilt table's trigger is created again: it must end enabled.
            if (rebuilt && triggerEnabled)
                break;
            triggerEnabled = !triggerEnabled;
            // The flip comes first, so the statement and the description both name the new status.
            result.changes +=
                std::wstring(L"ALTER TRIGGER g_counts_bi ") + (triggerEnabled ? L"ENABLE" : L"DISABLE") + L";\n";
            describe(triggerEnabled ? "enable trigger G_COUNTS_BI" : "disable trigger G_COUNTS_BI");
            break;
        case 2:
            if (grantAdded)
                break;
            grantAdded = true;
            result.changes += L"GRANT INSERT ON g_counts TO rt_reader;\n";
            describe("grant INSERT on G_COUNTS");
            break;
        case 3:
            if (selectRevoked)
                break;
            // Covers both outcomes below: the SELECT grant is either taken away or replaced, once
            // in a case. The draw between them is spent only when this point is reached.
            selectRevoked = true;
            if (draw.chance(50)) {
                result.changes += L"REVOKE SELECT ON g_counts FROM rt_reader;\n";
                describe("revoke SELECT on G_COUNTS");
            } else {
                // Oracle does not take the grant option away through a plain GRANT, so the
                // privilege is revoked and granted again. A working grant with the option becomes
                // one without it, and the other way round.
                grantOption = !grantOption;
                result.changes += std::wstring(L"REVOKE SELECT ON g_counts FROM rt_reader;\n") +
                                  L"GRANT SELECT ON g_counts TO rt_reader" +
                                  (grantOption ? L" WITH GRANT OPTION" : L"") + L";\n";
                describe(grantOption ? "grant SELECT on G_COUNTS with the grant option"
                                     : "grant SELECT on G_COUNTS without the grant option");
            }
            break;
        case 4:
            if (viewChanged)
                break;
            viewChanged = true;
            result.changes +=
                L"CREATE OR REPLACE FORCE VIEW g_later_view AS SELECT id, note FROM g_later WHERE id > 1;\n";
            describe("change view G_LATER_VIEW");
            break;
        default:
            // The counterpart of the trigger case: a rebuild is allowed only while the trigger is
            // enabled, and after it the trigger can no longer be disabled. A trigger that started
            // disabled and was enabled by the first change still permits a rebuild as the second.
            if (rebuilt || !triggerEnabled)
                break;
            rebuilt = true;
            // Narrowed to what the rows hold: the table is rebuilt with its INTEGER columns.
            result.changes += L"ALTER TABLE g_counts MODIFY (label VARCHAR2(4));\n";
            describe("narrow G_COUNTS.LABEL (rebuild)");
            break;
        }
    }
}

/// A materialized view over the first table that the reference replaces by a table of its name; a range-partitioned
/// table G_PART with a global and a local index, whose global index a partition dropped with its rows leaves
/// unusable, or whose local index is made unusable, on the working side only (the rows' statements). Drawn from a
/// stream of their own, so that the draws of the other parts stay those of their seed.
void appendStates(GeneratedRoundTripCase& result, std::uint32_t seed, const std::wstring& first)
{
    // Seeded like the other separate streams, with constants of its own; seed 0 starts it at
    // 0x85EBCA6B.
    Draw draw(seed * 2246822519u + 0x85EBCA6Bu);
    const auto describe = [&](const char* what) {
        result.description += what;
        result.description += "\n";
    };
    if (draw.chance(25)) {
        result.working +=
            L"CREATE MATERIALIZED VIEW g_mv REFRESH COMPLETE ON DEMAND AS\n  SELECT id, id * 2 AS doubled "
            L"FROM " +
            first + L";\n";
        // The view must go before the table is created, because both use the name G_MV. The table
        // has the same two columns as the query, ID and DOUBLED.
        result.changes += L"DROP MATERIALIZED VIEW g_mv;\nCREATE TABLE g_mv (\n  id NUMBER(10) NOT NULL,\n"
                          L"  doubled NUMBER\n);\n";
        describe("turn materialized view G_MV into a table");
    }
    // Drawn apart from the materialized view, so a case can have both, either or neither.
    if (draw.chance(30)) {
        result.working += L"CREATE TABLE g_part (\n  id NUMBER(10) NOT NULL,\n  sold DATE NOT NULL,\n"
                          L"  amount NUMBER(8,2)\n) PARTITION BY RANGE (sold) (\n"
                          L"  PARTITION g_part_2024 VALUES LESS THAN (TO_DATE('2025-01-01', 'YYYY-MM-DD')),\n"
                          L"  PARTITION g_part_2025 VALUES LESS THAN (TO_DATE('2026-01-01', 'YYYY-MM-DD')),\n"
                          L"  PARTITION g_part_max VALUES LESS THAN (MAXVALUE)\n);\n"
                          L"CREATE INDEX g_part_amount_ix ON g_part (amount);\n"
                          L"CREATE INDEX g_part_sold_ix ON g_part (sold) LOCAL;\n";
        for (int row = 1; row <= 3; ++row)
            result.rows += L"INSERT INTO g_part VALUES (" + number(row) + L", TO_DATE('" + number(2023 + row) +
                           L"-05-01', 'YYYY-MM-DD'), " + number(row * 5) + L");\n";
        result.rows += L"COMMIT;\n";
        // State 2 passes both tests below. The partition is then dropped before the local index is
        // made unusable, so the second statement applies to the partitions that remain.
        const int state = draw.below(3); // 0 global, 1 local, 2 both
        if (state != 1) {
            // The loop above dates the rows 2024-05-01, 2025-05-01 and 2026-05-01, one for each
            // partition. G_PART_2024 therefore holds row 1 when it is dropped, and dropping a
            // partition that has rows, without maintaining the indexes, is what makes the global
            // index unusable.
            result.rows += L"ALTER TABLE g_part DROP PARTITION g_part_2024;\n";
            describe("leave G_PART_AMOUNT_IX unusable on the working side");
        }
        if (state != 0) {
            result.rows += L"ALTER INDEX g_part_sold_ix UNUSABLE;\n";
            // The comparison tells no index partition apart: a column of the reference gives the script.
            result.changes += L"ALTER TABLE g_part ADD (note VARCHAR2(12));\n";
            describe("leave G_PART_SOLD_IX's partitions unusable on the working side, add G_PART.NOTE");
        }
    }
}

/// One object added after the capture, of a kind drawn for the drop that would take it.
struct Addition {
    // Usually complete SQL, but in the list for G_DRIFT the first entry is only the end of a
    // statement and the last needs another table first; the code there supplies both.
    const wchar_t* statement;
    // The name put into stopsNaming: the object itself, or the grantee where the addition is a
    // grant.
    const char* named;
};

/// Sets what the working side gains after the capture, drawn from the additions.
template <std::size_t N>
void addOneOf(Draw& draw, GeneratedRoundTripCase& result, const Addition (&additions)[N], const std::wstring& prefix)
{
    // The bound comes from the array's own size, so entries can be added without touching a
    // number. Doing so still changes which one a given seed picks.
    const Addition& addition = additions[draw.below(static_cast<int>(N))];
    result.added = prefix + addition.statement;
    result.stopsNaming = addition.named;
}

/// An object added after the capture to what a drop takes beyond its name, at which the script must stop: a table
/// G_DRIFT that the reference rebuilds, a temporary table G_SCRATCH it drops and creates, a column G_DRIFT.GONE it
/// drops, or a cluster G_KEYED it drops with its tables. Drawn from a stream of its own.
void appendAddedObject(GeneratedRoundTripCase& result, std::uint32_t seed, const std::wstring& first)
{
    Draw draw(seed * 3266489917u + 0x165667B1u);
    // About one seed in five goes on. For the others this part writes nothing, neither an added
    // statement nor a name to stop at.
    if (!draw.chance(20))
        return;
    // Shared by the rebuild and the dropped column. The latter adds GONE in a separate statement,
    // so that it becomes the last column.
    const wchar_t* drift = L"CREATE TABLE g_drift (\n  id NUMBER(10) NOT NULL,\n  note VARCHAR2(40),\n"
                           L"  CONSTRAINT g_drift_pk PRIMARY KEY (id)\n);\n";
    // The inserts list no columns, so the values must match the table in number and order: (1,
    // 'd1') normally and (1, 'd1', 1) when GONE exists.
    const auto driftRows = [&](bool gone) {
        for (int row = 1; row <= 3; ++row)
            result.rows += L"INSERT INTO g_drift VALUES (" + number(row) + L", 'd" + number(row) + L"'" +
                           (gone ? L", " + number(row) : std::wstring()) + L");\n";
        result.rows += L"COMMIT;\n";
    };
    std::string what;
    switch (draw.below(4)) {
    case 0: {
        result.working += drift;
        driftRows(false);
        result.changes += L"ALTER TABLE g_drift MODIFY (note VARCHAR2(20));\n";
        // Positions matter here: entry 0 and entry 8 are completed by the code below. The table's
        // rows satisfy the constraints in the list, as their notes d1 to d3 are distinct, not null
        // and not 'none'.
        static const Addition kAdditions[] = {
            {L"FOREIGN KEY (id) REFERENCES g_drift (id);\n", "G_DRIFT_FK"},
            {L"CREATE INDEX g_drift_note_ix ON g_drift (note);\n", "G_DRIFT_NOTE_IX"},
            {L"CREATE OR REPLACE TRIGGER g_drift_bi BEFORE INSERT ON g_drift FOR EACH ROW\nBEGIN\n"
             L"  :NEW.note := UPPER(:NEW.note);\nEND;\n/\n",
             "G_DRIFT_BI"},
            {L"GRANT SELECT ON g_drift TO rt_reader;\n", "RT_READER"},
            {L"GRANT UPDATE (note) ON g_drift TO rt_reader;\n", "RT_READER"},
            {L"ALTER TABLE g_drift ADD CONSTRAINT g_drift_note_ck CHECK (note <> 'none');\n", "G_DRIFT_NOTE_CK"},
            {L"ALTER TABLE g_drift ADD CONSTRAINT g_drift_note_uk UNIQUE (note);\n", "G_DRIFT_NOTE_UK"},
            {L"ALTER TABLE g_drift MODIFY (note CONSTRAINT g_drift_note_nn NOT NULL);\n", "G_DRIFT_NOTE_NN"},
            {L"ALTER TABLE g_drift ADD CONSTRAINT g_drift_out_fk FOREIGN KEY (id) REFERENCES g_drift_out (id);\n",
             "G_DRIFT_OUT_FK"},
        };
        // The bound is the number of entries, written out, and must be changed along with the
        // list.
        const std::size_t pick = static_cast<std::size_t>(draw.below(9));
        const Addition& addition = kAdditions[pick];
        result.stopsNaming = addition.named;
        // The foreign key comes from the first generated table, whose name is known only at run
        // time. Its IDs 1 to 3 all exist in G_DRIFT, so the constraint can be validated. For entry
        // 8 the referenced table is created and filled from G_DRIFT first, for the same reason.
        if (pick == 0)
            result.added = L"ALTER TABLE " + first + L" ADD CONSTRAINT g_drift_fk " + addition.statement;
        else if (pick == 8)
            result.added = std::wstring(L"CREATE TABLE g_drift_out (\n  id NUMBER(10),\n  CONSTRAINT g_drift_out_pk "
                                        L"PRIMARY KEY (id)\n);\nINSERT INTO g_drift_out SELECT id FROM g_drift;\n"
                                        L"COMMIT;\n") +
                           addition.statement;
        else
            result.added = addition.statement;
        what = "rebuild G_DRIFT";
        break;
    }
    case 1: {
        result.working += L"CREATE GLOBAL TEMPORARY TABLE g_scratch (\n  id NUMBER(10),\n  note VARCHAR2(40)\n)"
                          L" ON COMMIT PRESERVE ROWS;\n";
        // The type of NOTE differs, 40 characters against 20. The drop has to come first, as the
        // new table takes the same name.
        result.changes += L"DROP TABLE g_scratch;\nCREATE GLOBAL TEMPORARY TABLE g_scratch (\n  id NUMBER(10),\n"
                          L"  note VARCHAR2(20)\n) ON COMMIT PRESERVE ROWS;\n";
        static const Addition kAdditions[] = {
            {L"CREATE INDEX g_scratch_note_ix ON g_scratch (note);\n", "G_SCRATCH_NOTE_IX"},
            {L"CREATE OR REPLACE TRIGGER g_scratch_bi BEFORE INSERT ON g_scratch FOR EACH ROW\nBEGIN\n"
             L"  :NEW.note := UPPER(:NEW.note);\nEND;\n/\n",
             "G_SCRATCH_BI"},
            {L"GRANT SELECT ON g_scratch TO rt_reader;\n", "RT_READER"},
            {L"ALTER TABLE g_scratch ADD CONSTRAINT g_scratch_id_ck CHECK (id > 0);\n", "G_SCRATCH_ID_CK"},
        };
        addOneOf(draw, result, kAdditions, L"");
        what = "re-create G_SCRATCH";
        break;
    }
    case 2: {
        // Column order left out of the comparison: the column is dropped, not the table rebuilt.
        result.columnOrder = false;
        result.working += drift;
        result.working += L"ALTER TABLE g_drift ADD (gone NUMBER(6));\n";
        driftRows(true);
        // The index, check, unique constraint and column grant below all involve GONE, which ties
        // each of them to this drop.
        result.changes += L"ALTER TABLE g_drift DROP COLUMN gone;\n";
        static const Addition kAdditions[] = {
            {L"CREATE INDEX g_drift_gone_ix ON g_drift (note, gone);\n", "G_DRIFT_GONE_IX"},
            {L"ALTER TABLE g_drift ADD CONSTRAINT g_drift_gone_ck CHECK (gone > 0);\n", "G_DRIFT_GONE_CK"},
            {L"ALTER TABLE g_drift ADD CONSTRAINT g_drift_gone_uk UNIQUE (id, gone);\n", "G_DRIFT_GONE_UK"},
            {L"GRANT UPDATE (gone) ON g_drift TO rt_reader;\n", "RT_READER"},
        };
        addOneOf(draw, result, kAdditions, L"");
        what = "drop G_DRIFT.GONE";
        break;
    }
    default: {
        // The cluster index is created before the table is filled, because Oracle accepts no rows
        // in an indexed cluster until that index exists.
        result.working += L"CREATE CLUSTER g_keyed (key_id NUMBER(10));\nCREATE INDEX g_keyed_ix ON CLUSTER g_keyed;\n"
                          L"CREATE TABLE g_keyed_one (\n  key_id NUMBER(10),\n  note VARCHAR2(20)\n)"
                          L" CLUSTER g_keyed (key_id);\n";
        result.rows += L"INSERT INTO g_keyed_one VALUES (1, 'k1');\nCOMMIT;\n";
        result.changes += L"DROP CLUSTER g_keyed INCLUDING TABLES CASCADE CONSTRAINTS;\n";
        // A second table in the same cluster: INCLUDING TABLES would drop it as well, although the
        // change does not name it.
        result.added = L"CREATE TABLE g_keyed_two (\n  key_id NUMBER(10)\n) CLUSTER g_keyed (key_id);\n"
                       L"INSERT INTO g_keyed_two VALUES (1);\nCOMMIT;\n";
        result.stopsNaming = "G_KEYED_TWO";
        what = "drop cluster G_KEYED with its tables";
        break;
    }
    }
    // Comes after the switch because each case has by then set both the action and the name to
    // stop at.
    result.description +=
        what + ", whose drop would take " + result.stopsNaming + ", added after the capture (the script stops)\n";
}

} // namespace

// The result depends on nothing but the seed, so a failing case can be repeated from its number.
// The main stream draws the tables, the indexes, the changes and the first two additions, in that
// order; the three parts called near the end start streams of their own.
GeneratedRoundTripCase generateRoundTripCase(std::uint32_t seed)
{
    Draw draw(seed);
    GeneratedRoundTripCase result;
    std::vector<Table> tables;
    // Two to four tables. The lower bound of two and the limit on dropping keep the first table in
    // place, on which the view, the procedure and several additions rely.
    const int tableCount = 2 + draw.below(3);
    for (int table_idx = 0; table_idx < tableCount; ++table_idx) {
        Table table;
        table.name = L"G_T" + number(table_idx + 1);
        // The first table stops at the index test and spends no draw. For a child, the last table
        // in the list is still its parent, because the new one is appended only at the end of the
        // loop body; appending earlier would mark the child itself as referenced.
        table.child = table_idx > 0 && draw.chance(70);
        if (table.child)
            tables.back().referenced = true;
        const int columnCount = 1 + draw.below(4);
        for (int column_idx = 0; column_idx < columnCount; ++column_idx) {
            const auto family = static_cast<Family>(draw.below(8));
            // Character columns get 8 to 27, RAW 4 to 15 and the rest 6 to 11. Each branch spends
            // exactly one draw.
            const int length = isCharacter(family) || family == Family::Char ? 8 + draw.below(20)
                               : family == Family::Raw                       ? 4 + draw.below(12)
                                                                             : 6 + draw.below(6);
            table.columns.push_back({L"C" + number(column_idx + 1), family, length});
        }
        tables.push_back(std::move(table));
    }

    // Goes in the order of generation, so each parent table, and its rows, come before those of
    // its child.
    for (std::size_t table_idx = 0; table_idx < tables.size(); ++table_idx) {
        Table& table = tables[table_idx];
        result.working += createTable(table, table_idx > 0 ? tables[table_idx - 1].name : std::wstring());
        if (draw.chance(60)) {
            Column& column =
                table.columns[static_cast<std::size_t>(draw.below(static_cast<int>(table.columns.size())))];
            // A RAW column leaves the table without an index; the draw that chose the column is
            // spent all the same.
            if (column.family != Family::Raw) {
                column.indexed = true;
                table.hasIndex = true;
                result.working +=
                    L"CREATE INDEX " + table.name + L"_IX ON " + table.name + L" (" + column.name + L");\n";
            }
        }
        for (int row = 1; row <= 3; ++row) {
            std::wstring names = L"id";
            std::wstring values = number(row);
            if (table.child) {
                names += L", parent_id";
                // Row n of a child points to row n of its parent, which was inserted earlier, so
                // the foreign key holds.
                values += L", " + number(row);
            }
            for (const Column& column : table.columns) {
                names += L", " + column.name;
                values += L", " + valueOf(column, row);
            }
            result.rows += L"INSERT INTO " + table.name + L" (" + names + L") VALUES (" + values + L");\n";
        }
    }
    result.rows += L"COMMIT;\n";
    result.working += L"CREATE VIEW g_view AS SELECT id FROM " + tables.front().name + L";\n";
    result.working += L"CREATE SEQUENCE g_seq START WITH 1 INCREMENT BY 1 CACHE 20;\n";
    result.working += procedure(tables.front().name, 0);

    const int changeCount = 1 + draw.below(3);
    bool tableAdded = false;
    bool tableDropped = false;
    bool viewChanged = false;
    bool procedureChanged = false;
    bool sequenceAdded = false;
    for (int change_idx = 0; change_idx < changeCount; ++change_idx) {
        // Drawn before the kind, and also for kinds that do not use it, such as a new sequence.
        // The reference is valid for this pass only, since a dropped table leaves the vector.
        Table& table = tables[static_cast<std::size_t>(draw.below(static_cast<int>(tables.size())))];
        const auto describe = [&](const std::wstring& what) {
            // The description is narrow text: ASCII characters are copied and each other one
            // becomes a question mark.
            for (const wchar_t ch : what)
                result.description += ch < 0x80 ? static_cast<char>(ch) : '?';
            result.description += "\n";
        };
        // Stays empty when a case breaks out early, so the append at the end of the pass adds
        // nothing and the attempt leaves no description either.
        std::wstring statement;
        switch (draw.below(11)) {
        case 0:
        case 1: {
            // Ends up at the last VARCHAR2 or NVARCHAR2 column, as later matches overwrite earlier
            // ones; it stays null when the table has none.
            Column* column = nullptr;
            for (Column& candidate : table.columns) {
                if (isCharacter(candidate.family))
                    column = &candidate;
            }
            if (column == nullptr)
                break;
            // Narrowing rebuilds the table, which the emulated database cannot finish yet (listed: DISABLE KEEP
            // INDEX); the draw is kept so that the other seeds stay the same once it can.
            draw.chance(50);
            const bool widen = true;
            // Stored in the model before the statement is written, so that typeOf prints the new
            // length. Widening the same column twice therefore goes from 20 to 30 and then to 40.
            column->length = widen ? column->length + 10 : 5;
            statement = L"ALTER TABLE " + table.name + L" MODIFY (" + column->name + L" " + typeOf(*column) + L");\n";
            describe((widen ? L"widen " : L"narrow ") + table.name + L"." + column->name);
            break;
        }
        case 2: {
            // Numbered by the pass, so two additions to the same table get different names, such
            // as A1 and A3. The letter also keeps them apart from the generated C columns and the
            // D columns below.
            const std::wstring name = L"A" + number(change_idx + 1);
            statement = L"ALTER TABLE " + table.name + L" ADD (" + name + L" VARCHAR2(12));\n";
            describe(L"add nullable " + table.name + L"." + name);
            break;
        }
        case 3: {
            // Not NOT NULL: the column added NOT NULL DISABLE and enabled by the script comes back nullable (listed).
            const std::wstring name = L"D" + number(change_idx + 1);
            statement = L"ALTER TABLE " + table.name + L" ADD (" + name + L" NUMBER(4) DEFAULT 7);\n";
            describe(L"add with default " + table.name + L"." + name);
            break;
        }
        case 4: {
            // The emulated database runs no DROP COLUMN (listed): the reference cannot be built with one.
            if (draw.chance(101) || table.columns.size() < 2 || table.columns.back().indexed)
                break;
            statement = L"ALTER TABLE " + table.name + L" DROP COLUMN " + table.columns.back().name + L";\n";
            describe(L"drop " + table.name + L"." + table.columns.back().name);
            table.columns.pop_back();
            break;
        }
        case 5: {
            // A table has at most one generated index under its _IX name, so this case drops the
            // existing one or creates the missing one.
            if (table.hasIndex) {
                statement = L"DROP INDEX " + table.name + L"_IX;\n";
                for (Column& column : table.columns)
                    column.indexed = false;
                describe(L"drop index " + table.name + L"_IX");
            } else {
                // Leads with ID, unlike the single-column index of the working schema. If an index
                // is dropped and this kind is drawn again for the table, the new one differs from
                // the original in its columns.
                statement = L"CREATE INDEX " + table.name + L"_IX ON " + table.name + L" (id, " +
                            table.columns.front().name + L");\n";
                table.columns.front().indexed = true;
                describe(L"add index " + table.name + L"_IX");
            }
            // Flipped after either branch, so a later pass over the same table takes the other
            // one.
            table.hasIndex = !table.hasIndex;
            break;
        }
        case 6: {
            if (tableAdded)
                break;
            tableAdded = true;
            statement = L"CREATE TABLE g_added (\n  id NUMBER(10) NOT NULL,\n  ref_id NUMBER(10),\n"
                        L"  CONSTRAINT g_added_pk PRIMARY KEY (id),\n  CONSTRAINT g_added_fk FOREIGN KEY (ref_id) "
                        L"REFERENCES " +
                        tables.front().name + L" (id)\n);\n";
            describe(L"add table G_ADDED");
            break;
        }
        case 7: {
            Table& last = tables.back();
            // Only the last table is dropped, so no other generated table depends on it. Requiring
            // three leaves at least two, and the first stays for the objects built on it.
            if (tableDropped || last.referenced || tables.size() < 3)
                break;
            tableDropped = true;
            statement = L"DROP TABLE " + last.name + L";\n";
            describe(L"drop table " + last.name);
            tables.pop_back();
            break;
        }
        case 8: {
            if (viewChanged)
                break;
            viewChanged = true;
            statement = L"CREATE OR REPLACE VIEW g_view AS SELECT id FROM " + tables.front().name + L" WHERE id > 1;\n";
            describe(L"change view G_VIEW");
            break;
        }
        case 9: {
            if (procedureChanged)
                break;
            procedureChanged = true;
            // The pass number plus one gives 1 to 3, so the body differs from variant 0 of the
            // working side.
            statement = procedure(tables.front().name, 1 + change_idx);
            describe(L"change procedure TOUCH_ROWS");
            break;
        }
        default: {
            if (sequenceAdded)
                break;
            sequenceAdded = true;
            // At 1: a new sequence is created at its start value, which the dictionary does not keep (listed).
            statement = L"CREATE SEQUENCE g_seq2 START WITH 1 INCREMENT BY 5 CACHE 10;\n";
            describe(L"add sequence G_SEQ2");
            break;
        }
        }
        result.changes += statement;
    }
    // The same conversion as inside the loop, declared again here because the helpers below need
    // it after the loop's own has gone out of scope.
    const auto describe = [&](const std::wstring& what) {
        for (const wchar_t ch : what)
            result.description += ch < 0x80 ? static_cast<char>(ch) : '?';
        result.description += "\n";
    };
    // Both chances and the helpers' draws come from the main stream, so whether the LOB table is
    // made affects the draws for the disabled trigger.
    if (draw.chance(40))
        addLobTable(draw, result, describe);
    if (draw.chance(30))
        addDisabledTrigger(draw, tables.front(), result, describe);
    // These three draw from their own streams, so their order does not affect what they draw, only
    // the order of the text they append.
    appendForms(result, seed);
    appendStates(result, seed, tables.front().name);
    appendAddedObject(result, seed, tables.front().name);
    // Possible when each attempted change broke out and the additions wrote none. The sequence
    // then gives the reference at least one difference. The description is appended to, not
    // replaced, as it may already name a state left on the working side.
    if (result.changes.empty()) {
        result.changes = L"CREATE SEQUENCE g_seq3 START WITH 1 INCREMENT BY 1 CACHE 20;\n";
        result.description += "add sequence G_SEQ3\n";
    }
    return result;
}

} // namespace orvo::testsupport
