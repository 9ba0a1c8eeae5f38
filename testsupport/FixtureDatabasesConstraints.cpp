/*
 * Writes three fixture databases of table constraints, each for one server profile. Every build
 * opens a builder on the given file, adds the shared tablespaces and users, then adds each table
 * ahead of its indexes and constraints, and commits last. The small helpers fill the builder's
 * records with the common values; a build changes the returned record, for example its deferrable
 * flag, before handing it to the builder.
 */
#include "testsupport/FixtureDatabasesConstraints.h"

#include "oraemu/dictionary/DictionaryBuilder.h"
#include "oraemu/dictionary/ServerProfile.h"
#include "testsupport/FixtureDatabasesIndexes.h"

#include <string>
#include <vector>

namespace orvo::testsupport {

namespace {

using Builder = oraemu::DictionaryBuilder;
using Kind = Builder::ConstraintKind;

// Every column gets the same type and is marked nullable, even EMP.ID, which later receives a NOT
// NULL constraint and a primary key. The column flag therefore says nothing about the constraints
// of these tables.
void table(Builder& builder, const char* owner, const char* name, const std::vector<const char*>& columns,
           const char* type = "NUMBER")
{
    Builder::Table entry;
    entry.owner = owner;
    entry.name = name;
    for (const char* column : columns)
        entry.columns.push_back({column, type, true, {}, false});
    builder.addTable(entry);
}

Builder::Constraint constraint(const char* owner, const char* tableName, const char* name, Kind kind,
                               std::vector<std::string> columns)
{
    Builder::Constraint entry;
    entry.owner = owner;
    entry.table = tableName;
    entry.name = name;
    entry.kind = kind;
    entry.columns = std::move(columns);
    return entry;
}

// The condition is passed on as written, quotes included; the NOT NULL inference fixture depends
// on that difference.
Builder::Constraint check(const char* owner, const char* tableName, const char* name, std::vector<std::string> columns,
                          const char* condition)
{
    Builder::Constraint entry = constraint(owner, tableName, name, Kind::Check, std::move(columns));
    entry.condition = condition;
    return entry;
}

// The target is named by its key constraint, such as DEPT_PK, not by its table. In this file each
// referenced key is added before the foreign key that names it, an order to keep when adding more.
Builder::Constraint foreignKey(const char* tableName, const char* name, std::vector<std::string> columns,
                               const char* refOwner, const char* refName, Builder::DeleteRule rule,
                               const char* owner = "HR")
{
    Builder::Constraint entry = constraint(owner, tableName, name, Kind::Foreign, std::move(columns));
    entry.refOwner = refOwner;
    entry.refName = refName;
    entry.deleteRule = rule;
    return entry;
}

// Index and table both belong to HR, so this helper does not serve tables of other schemas.
Builder::Index index(const char* name, const char* tableName, std::vector<Builder::IndexColumn> columns, bool unique)
{
    Builder::Index entry;
    entry.owner = "HR";
    entry.name = name;
    entry.tableOwner = "HR";
    entry.table = tableName;
    entry.columns = std::move(columns);
    entry.unique = unique;
    return entry;
}

// The second field is for an expression and stays empty here; a function-based column is written
// out in place, with the name empty instead.
Builder::IndexColumn key(const char* name, bool descending = false)
{
    return {name, {}, descending, {}};
}

} // namespace

void addConstraintFixtureBase(Builder& builder)
{
    addIndexFixtureBase(builder);
    builder.addUser({"REF", "pw", "SYSTEM", "SYSTEM", {}, {"CONNECT"}});
}

void buildConstraintFixture(const std::filesystem::path& file, const oraemu::ServerProfile& profile)
{
    Builder builder(file, profile);
    addConstraintFixtureBase(builder);
    table(builder, "REF", "CODES", {"CODE", "ID"});
    builder.addConstraint(constraint("REF", "CODES", "CODES_PK", Kind::Primary, {"ID"}));
    builder.addConstraint(constraint("REF", "CODES", "CODES_UK", Kind::Unique, {"CODE"}));
    table(builder, "HR", "DEPT", {"ID", "NAME"});
    builder.addConstraint(constraint("HR", "DEPT", "DEPT_PK", Kind::Primary, {"ID"}));
    table(builder, "HR", "OLD_T", {"ID"});
    Builder::Constraint old = constraint("HR", "OLD_T", "OLD_PK", Kind::Primary, {"ID"});
    old.enabled = false;
    builder.addConstraint(old);

    table(builder, "HR", "EMP", {"ID", "NAME", "DEPT_ID", "CODE", "A", "B", "MGR_ID", "EMAIL"});
    builder.addConstraint(constraint("HR", "EMP", "", Kind::NotNull, {"ID"}));
    builder.addConstraint(constraint("HR", "EMP", "EMP_NAME_NN", Kind::NotNull, {"NAME"}));
    // The columns are listed as B, A although the table declares A before B and the condition
    // reads A first, so the listed order can be told apart from both.
    builder.addConstraint(check("HR", "EMP", "EMP_AB_CK", {"B", "A"}, "A < B"));
    builder.addConstraint(constraint("HR", "EMP", "EMP_PK", Kind::Primary, {"ID"}));
    builder.addConstraint(constraint("HR", "EMP", "EMP_EMAIL_UK", Kind::Unique, {"EMAIL"}));
    // Besides being deferrable, this key is marked deferred; KD_AB_UK and NN_DEF in the other two
    // fixtures are deferrable only.
    Builder::Constraint deferrable = constraint("HR", "EMP", "EMP_CODE_UK", Kind::Unique, {"CODE"});
    deferrable.deferrable = true;
    deferrable.deferred = true;
    builder.addConstraint(deferrable);
    builder.addConstraint(foreignKey("EMP", "EMP_MGR_FK", {"MGR_ID"}, "HR", "EMP_PK", Builder::DeleteRule::Cascade));
    builder.addConstraint(foreignKey("EMP", "EMP_DEPT_FK", {"DEPT_ID"}, "HR", "DEPT_PK", Builder::DeleteRule::SetNull));
    builder.addConstraint(foreignKey("EMP", "EMP_REF_FK", {"CODE"}, "REF", "CODES_UK", Builder::DeleteRule::NoAction));

    table(builder, "SALES", "ORDERS", {"ID", "EMP_ID"});
    // The last argument replaces the default owner HR, which gives a reference into HR from
    // outside, the counterpart of EMP_REF_FK leading out of it.
    builder.addConstraint(
        foreignKey("ORDERS", "ORD_EMP_FK", {"EMP_ID"}, "HR", "EMP_PK", Builder::DeleteRule::NoAction, "SALES"));
    builder.commit();
}

// All five constraints are stored as checks, not as Kind::NotNull. What separates them is the
// quoting of the column in the condition, the deferrable flag and the owner, HR or SYS.
void buildNotNullInferenceFixture(const std::filesystem::path& file, const oraemu::ServerProfile& profile)
{
    Builder builder(file, profile);
    addConstraintFixtureBase(builder);
    table(builder, "HR", "NN_T", {"C1", "C2", "C3"});
    builder.addConstraint(check("HR", "NN_T", "NN_UNQ", {"C1"}, "C1 IS NOT NULL"));
    builder.addConstraint(check("HR", "NN_T", "NN_QUO", {"C2"}, "\"C2\" IS NOT NULL"));
    Builder::Constraint deferrable = check("HR", "NN_T", "NN_DEF", {"C3"}, "\"C3\" IS NOT NULL");
    deferrable.deferrable = true;
    builder.addConstraint(deferrable);
    table(builder, "SYS", "NN_S", {"S1", "S2"});
    builder.addConstraint(check("SYS", "NN_S", "SYS_UNQ", {"S1"}, "S1 IS NOT NULL"));
    builder.addConstraint(check("SYS", "NN_S", "SYS_QUO", {"S2"}, "\"S2\" IS NOT NULL"));
    builder.commit();
}

void buildKeySearchFixture(const std::filesystem::path& file, const oraemu::ServerProfile& profile)
{
    Builder builder(file, profile);
    addConstraintFixtureBase(builder);
    table(builder, "HR", "K", {"A", "B", "C"});
    // The key (A, B) matches the first two index columns only as a set, since the index begins B,
    // A, and the index has C as a third column. Comparing the column lists position by position
    // would not pair them.
    builder.addIndex(index("K_BAC_UX", "K", {key("B"), key("A"), key("C")}, true));
    Builder::Constraint k = constraint("HR", "K", "K_AB_UK", Kind::Unique, {"A", "B"});
    k.index = "K_BAC_UX";
    builder.addConstraint(k);

    // KD repeats K column for column, so the deferrable flag is the one property that can make a
    // difference between the two.
    table(builder, "HR", "KD", {"A", "B", "C"});
    builder.addIndex(index("KD_BAC_UX", "KD", {key("B"), key("A"), key("C")}, true));
    Builder::Constraint kd = constraint("HR", "KD", "KD_AB_UK", Kind::Unique, {"A", "B"});
    kd.index = "KD_BAC_UX";
    kd.deferrable = true;
    builder.addConstraint(kd);

    table(builder, "HR", "KX", {"A", "B"});
    // The key column A leads the index, but the index is not unique and its second column is
    // descending.
    builder.addIndex(index("KX_DESC_IX", "KX", {key("A"), key("B", true)}, false));
    Builder::Constraint kx = constraint("HR", "KX", "KX_UK", Kind::Unique, {"A"});
    kx.index = "KX_DESC_IX";
    builder.addConstraint(kx);

    table(builder, "HR", "KF", {"A", "B"});
    // As with KX, the key column A leads a non-unique index; here the second column is an
    // expression and has no name.
    builder.addIndex(index("KF_FN_IX", "KF", {key("A"), {{}, "UPPER(\"B\")", false, {}}}, false));
    Builder::Constraint kf = constraint("HR", "KF", "KF_UK", Kind::Unique, {"A"});
    kf.index = "KF_FN_IX";
    builder.addConstraint(kf);

    table(builder, "HR", "KN", {"A"});
    builder.addIndex(index("KN_UX", "KN", {key("A")}, true));
    // Unlike the four keys above, this one is given no index, although KN_UX covers exactly its
    // column. It is disabled, so the two stand side by side without a link.
    Builder::Constraint kn = constraint("HR", "KN", "KN_UK", Kind::Unique, {"A"});
    kn.enabled = false;
    builder.addConstraint(kn);
    builder.commit();
}

} // namespace orvo::testsupport
