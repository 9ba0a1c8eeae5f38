// The foreign-key sections in the script bodies of small deltas: kept keys altered, keys created and enabled,
// and the inwards references of a re-built table.
#include "ScriptBodyCases.h"

#include "schema/ForeignKey.h"
#include "schema/NumericDataType.h"
#include "schema/PrimaryKey.h"
#include "schema/Table.h"
#include "schema/UniqueKey.h"
#include "sync/InwardReferenceLess.h"

#include <gtest/gtest.h>

#include <memory>

namespace foreign_key_section_test {
namespace {

using namespace orvo;
using sql::Identifier;
using sync::testing::BodyCase;
using sync::testing::number;
using testsupport::ConstraintState;
using testsupport::DeltaFixture;
using testsupport::ModelBuilder;

const Identifier kS(L"S");
const Identifier kA(L"A");
const Identifier kB(L"B");
const Identifier kW(L"W");
const Identifier kRef(L"R");
const char kGoldens[] = "foreign_key_sections.txt";

/// The flags ModelBuilder does not set.
struct KeyFlags {
    bool generated = false;
    bool enabled = true;
    bool validated = true;
    bool rely = false;
    int deferrability = 0;
};

schema::ForeignKey& foreignKey(schema::Table& table, const wchar_t* name, const wchar_t* column,
                               schema::UniqueConstraint* referenced, const KeyFlags& flags = {})
{
    auto key = std::make_unique<schema::ForeignKey>(&table, Identifier(name), flags.generated, flags.enabled,
                                                    flags.deferrability, flags.validated, false, flags.rely, 0, 0, 0);
    key->addColumn(column);
    if (referenced)
        referenced->addReferencingKey(key.get());
    table.addForeignKey(key.get());
    return *key.release();
}

/// S.P (ID) with its primary key PK_P on both sides: the working key and the reference key.
struct Parent {
    schema::PrimaryKey* working;
    schema::PrimaryKey* reference;
};

Parent parent(DeltaFixture& f, const Identifier& owner = kS)
{
    auto [w, r] = f.bothTables(owner, Identifier(L"P"), {L"ID"});
    return {&f.working().primaryKey(*w, Identifier(L"PK_P"), {L"ID"}),
            &f.reference().primaryKey(*r, Identifier(L"PK_P"), {L"ID"})};
}

/// The created table S.C: an enabled validated user-named key, an enabled system-named key without
/// validation and a disabled key.
void createdTableKeys(DeltaFixture& f)
{
    schema::PrimaryKey& key = *parent(f).reference;
    schema::Table& child = f.reference().table(kS, Identifier(L"C"), {L"ID", L"P1", L"P2", L"P3"});
    foreignKey(child, L"FK_USER", L"P1", &key);
    foreignKey(child, L"SYS_C0009", L"P2", &key, {.generated = true, .validated = false});
    foreignKey(child, L"FK_OFF", L"P3", &key, {.enabled = false, .validated = false});
}

/// Created tables A.T1 (FK_B) and B.T2 (FK_C, FK_A), all referencing A.P.
void keysOfTwoOwners(DeltaFixture& f)
{
    f.reference().schema(kB);
    f.working().schema(kB);
    schema::PrimaryKey& key = *parent(f, kA).reference;
    schema::Table& t1 = f.reference().table(kA, Identifier(L"T1"), {L"ID", L"P"});
    schema::Table& t2 = f.reference().table(kB, Identifier(L"T2"), {L"ID", L"P"});
    foreignKey(t1, L"FK_B", L"P", &key);
    foreignKey(t2, L"FK_C", L"P", &key);
    foreignKey(t2, L"FK_A", L"ID", &key);
}

/// Kept keys FK_1 of S.B and FK_2 of S.A lose their validation.
void deltasOnTablesBAndA(DeltaFixture& f)
{
    const Parent key = parent(f);
    for (const wchar_t* table : {L"B", L"A"}) {
        auto [w, r] = f.bothTables(kS, Identifier(table), {L"ID", L"P"});
        const wchar_t* name = table[0] == L'B' ? L"FK_1" : L"FK_2";
        foreignKey(*w, name, L"P", key.working);
        foreignKey(*r, name, L"P", key.reference, {.validated = false});
    }
}

/// The disabled system-named key of S.C is enabled; the reference names it differently.
void systemNamedDelta(DeltaFixture& f)
{
    const Parent key = parent(f);
    auto [w, r] = f.bothTables(kS, Identifier(L"C"), {L"ID", L"P"});
    foreignKey(*w, L"SYS_C0005", L"P", key.working, {.generated = true, .enabled = false, .validated = false});
    foreignKey(*r, L"SYS_C0777", L"P", key.reference, {.generated = true});
}

void withoutCounter(delta::SyncScriptOptions& options)
{
    options.nonPortableCounter = nullptr;
}

/// FK_R of S.C becomes rely; it is initially deferred on both sides.
void relyOnly(DeltaFixture& f)
{
    const Parent key = parent(f);
    auto [w, r] = f.bothTables(kS, Identifier(L"C"), {L"ID", L"P"});
    foreignKey(*w, L"FK_R", L"P", key.working, {.deferrability = 2});
    foreignKey(*r, L"FK_R", L"P", key.reference, {.rely = true, .deferrability = 2});
}

/// The table (ID, V) of both sides, re-built as V narrows; the working owner first.
std::pair<schema::Table*, schema::Table*> rebuiltTable(DeltaFixture& f, const Identifier& workingOwner,
                                                       const Identifier& referenceOwner)
{
    f.working().schema(workingOwner);
    f.reference().schema(referenceOwner);
    schema::Table* w = &f.working().table(workingOwner, Identifier(L"T"), {L"ID"});
    schema::Table* r = &f.reference().table(referenceOwner, Identifier(L"T"), {L"ID"});
    f.working().column(*w, Identifier(L"V"), number(12), true);
    f.reference().column(*r, Identifier(L"V"), number(10), true);
    return {w, r};
}

/// R.CHILD of a referenced schema: its key on ID references the working table's primary key.
void inwardsKey(DeltaFixture& f, schema::Table& w, const KeyFlags& flags = {})
{
    f.working().schema(kRef, schema::Schema::kReferenced);
    schema::Table& other = f.working().table(kRef, Identifier(L"CHILD"), {L"ID"});
    foreignKey(other, flags.generated ? L"SYS_C0042" : L"FK_IN", L"ID", w.getPrimaryKey(), flags);
}

void inwardsToPrimaryKey(DeltaFixture& f)
{
    auto [w, r] = rebuiltTable(f, kS, kS);
    f.working().primaryKey(*w, Identifier(L"PK_T"), {L"ID"});
    f.reference().primaryKey(*r, Identifier(L"PK_T"), {L"ID"});
    inwardsKey(f, *w);
}

/// The reference's primary key moves to V; the system-named key matches the unique key on ID.
void inwardsToUniqueKey(DeltaFixture& f)
{
    auto [w, r] = rebuiltTable(f, kS, kS);
    f.working().primaryKey(*w, Identifier(L"PK_T"), {L"ID"});
    f.reference().primaryKey(*r, Identifier(L"PK_T"), {L"V"});
    f.reference().uniqueKey(*r, Identifier(L"UK_T"), {L"ID"});
    inwardsKey(f, *w, {.generated = true, .validated = false});
}

void inwardsToDisabledKey(DeltaFixture& f)
{
    auto [w, r] = rebuiltTable(f, kS, kS);
    f.working().primaryKey(*w, Identifier(L"PK_T"), {L"ID"});
    f.reference().primaryKey(*r, Identifier(L"PK_T"), {L"ID"}, {.enabled = false});
    inwardsKey(f, *w);
}

/// The working schema W is the reference schema S.
void inwardsUnderMapping(DeltaFixture& f)
{
    auto [w, r] = rebuiltTable(f, kW, kS);
    f.mapSchema(kW, kS);
    f.working().primaryKey(*w, Identifier(L"PK_T"), {L"ID"});
    f.reference().primaryKey(*r, Identifier(L"PK_T"), {L"ID"});
    inwardsKey(f, *w);
}

TEST(InwardReferenceLessTest, ordersByOwnerTableAndNameOfTheForeignKeyAlone)
{
    ModelBuilder model;
    schema::Table& rz = model.table(kRef, Identifier(L"Z"), {L"ID"});
    schema::Table& sa = model.table(kS, Identifier(L"A"), {L"ID"});
    schema::Table& rb = model.table(kRef, Identifier(L"B"), {L"ID"});
    const schema::UniqueConstraint* pk = &model.primaryKey(sa, Identifier(L"PK"), {L"ID"});
    const schema::UniqueConstraint* uk = &model.uniqueKey(sa, Identifier(L"UK"), {L"ID"});
    const schema::ForeignKey* z2 = &foreignKey(rz, L"FK_2", L"ID", nullptr);
    const schema::ForeignKey* z0 = &foreignKey(rz, L"FK_0", L"ID", nullptr);
    const schema::ForeignKey* b9 = &foreignKey(rb, L"FK_9", L"ID", nullptr);
    const schema::ForeignKey* a1 = &foreignKey(sa, L"FK_1", L"ID", nullptr);
    const delta::InwardReferenceLess less;
    EXPECT_TRUE(less({z2, pk}, {a1, pk}));
    EXPECT_TRUE(less({b9, pk}, {z0, pk}));
    EXPECT_TRUE(less({z0, uk}, {z2, pk}));
    EXPECT_FALSE(less({z2, pk}, {z0, uk}));
    EXPECT_FALSE(less({z2, pk}, {z2, uk}));
    EXPECT_FALSE(less({z2, uk}, {z2, pk}));
}

class ForeignKeySectionTest : public ::testing::TestWithParam<BodyCase> {};

TEST_P(ForeignKeySectionTest, writesTheBodyOfItsGolden)
{
    sync::testing::expectBody(kGoldens, GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ForeignKeySectionTest,
    ::testing::Values(BodyCase{"createdTableKeys", createdTableKeys}, BodyCase{"keysOfTwoOwners", keysOfTwoOwners},
                      BodyCase{"deltasOnTablesBAndA", deltasOnTablesBAndA},
                      BodyCase{"systemNamedDelta", systemNamedDelta},
                      BodyCase{"systemNamedDeltaWithoutCounter", systemNamedDelta, {}, withoutCounter},
                      BodyCase{"relyOnly", relyOnly}, BodyCase{"inwardsToPrimaryKey", inwardsToPrimaryKey},
                      BodyCase{"inwardsToUniqueKey", inwardsToUniqueKey},
                      BodyCase{"inwardsToDisabledKey", inwardsToDisabledKey},
                      BodyCase{"inwardsUnderMapping", inwardsUnderMapping}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace foreign_key_section_test
