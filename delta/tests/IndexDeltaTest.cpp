/*
 * Compares pairs of indexes, one from a working model and one from a reference model, and checks
 * which properties IndexDelta reports. The base fixture turns on the switches used here and sets
 * up a schema mapping and a column rename; a test then alters one or both indexes and may swap the
 * options. The describe functions reduce a delta to a short text of true flags and column entries.
 * Null and false flags both stay out of that text, so tests that must tell "not compared" from
 * "equal" ask the getters. A derived fixture adds fact and dimension tables for bitmap join
 * indexes.
 */
#include "delta/IndexDelta.h"
#include "delta/IndexColDelta.h"

#include "delta/CompareOptions.h"
#include "delta/DeltaOptions.h"
#include "delta/SchemaObjectRenames.h"
#include "delta/tests/GoldenFile.h"
#include "schema/Database.h"
#include "schema/Index.h"
#include "schema/IndexColumn.h"
#include "schema/IndexPartition.h"
#include "schema/IndexPartitioning.h"
#include "schema/IndexSubpartition.h"
#include "schema/ParallelSpec.h"
#include "schema/SegmentAttributes.h"
#include "schema/Table.h"
#include "testsupport/ModelBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace {

using namespace orvo;
using delta::CompareOptions;
using delta::DeltaOptions;
using delta::IndexColDelta;
using delta::IndexDelta;
using sql::Identifier;
using sql::QualifiedName;
using testsupport::ModelBuilder;

// A null flag is skipped just like a false one, so a name missing from the text does not prove
// that the property was compared.
void addTrue(std::string& text, const char* name, const bdt::Boolean& flag)
{
    if (!flag.isTrue())
        return;
    if (!text.empty())
        text += ',';
    text += name;
}

// The entries of a column delta list: "-" for an equal position, else the letters of the
// differing flags (o table owner, t table name, n column name, e expression, d descending).
std::string describeColumns(const std::vector<std::unique_ptr<delta::ColumnDelta>>& columns)
{
    std::string text;
    for (const auto& entry : columns) {
        if (!text.empty())
            text += ' ';
        // The cast also gives null for a null entry, so a position without an index column delta
        // is written as a dash and the entries keep their positions.
        const auto* column = dynamic_cast<const IndexColDelta*>(entry.get());
        if (!column) {
            text += '-';
            continue;
        }
        // The letters come in a fixed order and may combine: an entry differing in table owner,
        // table name and column name reads "otn".
        if (column->getTableOwnerDiffers().isTrue())
            text += 'o';
        if (column->getTableNameDiffers().isTrue())
            text += 't';
        if (column->getColumnNameDiffers().isTrue())
            text += 'n';
        if (column->getExpressionDiffers().isTrue())
            text += 'e';
        if (column->getDescendingDiffers().isTrue())
            text += 'd';
    }
    return text;
}

// The true flags in field order, then the column entries in brackets; "equivalent" for null.
std::string describe(const IndexDelta* delta)
{
    if (!delta)
        return "equivalent";
    // The expected texts depend on the order of these calls, so a new flag belongs at a fixed
    // place and not wherever it is convenient.
    std::string text;
    addTrue(text, "owner", delta->getOwnerDiffers());
    addTrue(text, "name", delta->getNameDiffers());
    addTrue(text, "indexType", delta->getIndexTypeDiffers());
    addTrue(text, "unique", delta->getUniqueDiffers());
    addTrue(text, "functionBased", delta->getFunctionBasedDiffers());
    addTrue(text, "reversed", delta->getReversedDiffers());
    addTrue(text, "valid", delta->getValidDiffers());
    addTrue(text, "joinConditions", delta->getJoinConditionsDiffers());
    addTrue(text, "indexTypeOwner", delta->getIndexTypeOwnerDiffers());
    addTrue(text, "indexTypeName", delta->getIndexTypeNameDiffers());
    addTrue(text, "indexTypeParameters", delta->getIndexTypeParametersDiffers());
    addTrue(text, "compression", delta->getCompressionDiffers());
    addTrue(text, "logging", delta->getLoggingDiffers());
    addTrue(text, "parallelism", delta->getParallelismDiffers());
    addTrue(text, "monitoring", delta->getMonitoringDiffers());
    addTrue(text, "analyzed", delta->getAnalyzedDiffers());
    addTrue(text, "partitioned", delta->getPartitionedDiffers());
    addTrue(text, "partitionUsable", delta->getPartitionUsableDiffers());
    // Segment attributes have a delta of their own and no flag, so its mere presence marks the
    // difference.
    if (delta->getSegmentAttributesDelta())
        text += text.empty() ? "segment" : ",segment";
    // The brackets follow the flags without a comma, as in "joinConditions[n]". Equal column lists
    // leave the list empty and add nothing.
    if (!delta->getIndexColumnDeltas().empty())
        text += "[" + describeColumns(delta->getIndexColumnDeltas()) + "]";
    return text;
}

// Default options leave the properties behind these switches out of the comparison, so the fixture
// turns them on; the partition test calls this again to restore them.
void setAllSwitches(CompareOptions& o)
{
    o.setIndexName(true);
    o.setIndexIndexType(true);
    o.setIndexIndexColumns(true);
    o.setIndexUniqueness(true);
    o.setIndexIsReversed(true);
    o.setIndexIsFunctionBased(true);
    o.setIndexPrefixLength(true);
    o.setIndexValidStatus(true);
    o.setIndexBitmapJoinIndexConditions(true);
    o.setIndexAnalyzed(true);
    o.setIndexMonitoring(true);
    o.setPhysicalLogging(true);
    o.setPhysicalParallelism(true);
    o.setPhysicalPartitioning(true);
    o.setPhysicalPlacement(true);
}

// Working table A.T and reference table B.T, whose column NEWCOL was OLDCOL; schema B maps to A.
class IndexDeltaTest : public ::testing::Test {
protected:
    IndexDeltaTest()
        : oldTable(work.table(Identifier(L"A"), Identifier(L"T"), {L"A", L"B", L"OLDCOL"})),
          newTable(ref.table(Identifier(L"B"), Identifier(L"T"), {L"A", L"B", L"NEWCOL"}))
    {
        auto renames = std::make_unique<delta::SchemaObjectRenames>();
        // The rename is filed under the reference table B.T, with the old name first and the new
        // one second.
        renames->addColumnRename(QualifiedName(Identifier(L"B"), Identifier(L"T")), Identifier(L"OLDCOL"),
                                 Identifier(L"NEWCOL"));
        // The options take over the renames, so the local pointer is empty from here on.
        options.setRenames(std::move(renames));
        options.addSchemaMapping(Identifier(L"A"), Identifier(L"B"));
        CompareOptions compareOptions;
        setAllSwitches(compareOptions);
        options.setCompareOptions(compareOptions);
    }

    schema::Index& oldIndex(const testsupport::Columns& columns, int type = schema::Index::kNormal,
                            const wchar_t* name = L"IX")
    {
        return prepared(work.index(oldTable, Identifier(name), columns, type));
    }

    schema::Index& newIndex(const testsupport::Columns& columns, int type = schema::Index::kNormal,
                            const wchar_t* name = L"IX")
    {
        return prepared(ref.index(newTable, Identifier(name), columns, type));
    }

    // Both sides are marked valid, so the status does not differ unless a test changes it.
    static schema::Index& prepared(schema::Index& index)
    {
        index.setValid(true);
        return index;
    }

    std::string compare(const schema::Index& oldOne, const schema::Index& newOne) const
    {
        // The temporary delta lives until the end of the full expression, so the raw pointer stays
        // good while describe reads it. An empty result passes null and comes back as
        // "equivalent".
        return describe(IndexDelta::compare(&oldOne, &newOne, options).get());
    }

    // The models come before the table references because those are bound to tables made by the
    // models during construction.
    ModelBuilder work;
    ModelBuilder ref;
    schema::Table& oldTable;
    schema::Table& newTable;
    DeltaOptions options;
};

// The bitmap index differs in its columns, logging, reversal and uniqueness as well, but once the
// types differ those are not compared.
TEST_F(IndexDeltaTest, differentTypesCompareOnlyOwnerNameValidCompressionAndType)
{
    auto& normal = oldIndex({L"A"}, schema::Index::kNormal, L"I1");
    auto& bitmap = newIndex({L"B"}, schema::Index::kBitmap, L"I2");
    bitmap.setValid(false);
    // The prefix length is what the expected text reports as compression.
    bitmap.setPrefixLength(1);
    bitmap.setLogging(false);
    bitmap.setReversed(true);
    bitmap.setUniqueness(1);
    const auto result = IndexDelta::compare(&normal, &bitmap, options);
    EXPECT_EQ(describe(result.get()), "name,indexType,valid,compression");
    ASSERT_TRUE(result);
    // The owner was compared and is equal, so its flag is set though false. The null flags below
    // show that the other properties were skipped, which the text alone could not tell.
    EXPECT_FALSE(result->getOwnerDiffers().isNull());
    EXPECT_TRUE(result->getFunctionBasedDiffers().isNull());
    EXPECT_TRUE(result->getUniqueDiffers().isNull());
    EXPECT_TRUE(result->getReversedDiffers().isNull());
    EXPECT_TRUE(result->getLoggingDiffers().isNull());
}

TEST_F(IndexDeltaTest, functionBasedAgainstNormalStopsBeforeTheColumns)
{
    auto& normal = oldIndex({L"A", L"B"});
    auto& functionBased = newIndex({L"A", L"B", L"NEWCOL"});
    // The expression on the first column makes the index function-based; positions count from 1.
    // The third column and the logging setting are further differences that must not show up,
    // since the comparison ends at this mismatch.
    functionBased.setColumnExpression(1, L"UPPER(\"A\")");
    functionBased.setLogging(false);
    EXPECT_EQ(compare(normal, functionBased), "functionBased");
}

TEST_F(IndexDeltaTest, generatedNamesAreEqualOnlyWhenBothAreGenerated)
{
    auto& oldOne = oldIndex({L"A"}, schema::Index::kNormal, L"SYS_C001");
    auto& newOne = newIndex({L"A"}, schema::Index::kNormal, L"SYS_C002");
    oldOne.setGenerated(true);
    // With both names generated, SYS_C001 and SYS_C002 count as the same name.
    newOne.setGenerated(true);
    EXPECT_EQ(compare(oldOne, newOne), "equivalent");
    newOne.setGenerated(false);
    EXPECT_EQ(compare(oldOne, newOne), "name");
    // Even identical text is a difference here, because the old name is generated and the new one
    // is not.
    auto& sameName = newIndex({L"A"}, schema::Index::kNormal, L"SYS_C001");
    EXPECT_EQ(compare(oldOne, sameName), "name");
}

TEST_F(IndexDeltaTest, ownerFollowsTheTableUnlessTheIndexLivesInAnotherSchema)
{
    auto& oldOne = oldIndex({L"A"});
    auto& newOne = newIndex({L"A"});
    EXPECT_EQ(compare(oldOne, newOne), "equivalent");

    // Without the mapping both indexes still lie in their own table's schema.
    options.clearSchemaMappings();
    EXPECT_EQ(compare(oldOne, newOne), "equivalent");

    // Built by hand because the newIndex helper offers no way to choose the owner. The index lies
    // in schema X while its table is B.T, so its owner no longer follows the table's and is
    // reported.
    schema::Index* foreign = ref.database().createIndex(Identifier(L"X"), Identifier(L"IX"));
    foreign->setValid(true);
    foreign->setIndexType(schema::Index::kNormal);
    foreign->addColumn(0, L"A", false, QualifiedName());
    newTable.addIndex(foreign);
    EXPECT_EQ(compare(oldOne, *foreign), "owner");
}

TEST_F(IndexDeltaTest, columnsGoThroughTheReferenceTableRenames)
{
    EXPECT_EQ(compare(oldIndex({L"A", L"OLDCOL"}), newIndex({L"A", L"NEWCOL"})), "equivalent");
    // Reference column NEWCOL corresponds to the working column OLDCOL. A working column already
    // called NEWCOL is therefore another column, and the second position differs although the
    // texts match.
    EXPECT_EQ(compare(oldIndex({L"A", L"NEWCOL"}), newIndex({L"A", L"NEWCOL"})), "[- n]");
    // A cluster index takes no renames.
    EXPECT_EQ(compare(oldIndex({L"OLDCOL"}, schema::Index::kCluster), newIndex({L"NEWCOL"}, schema::Index::kCluster)),
              "[n]");
}

TEST_F(IndexDeltaTest, longerColumnListGivesOneEntryPerPositionOfTheShorter)
{
    // Both shared positions are equal, yet the list is not empty: two dashes in brackets are how a
    // difference in length alone appears. The third column gets no entry of its own.
    EXPECT_EQ(compare(oldIndex({L"A", L"B"}), newIndex({L"A", L"B", L"NEWCOL"})), "[- -]");
    // B against A differs by name, A against A is equal, and OLDCOL has no counterpart, so three
    // columns against two give two entries.
    EXPECT_EQ(compare(oldIndex({L"B", L"A", L"OLDCOL"}), newIndex({L"A", L"A"})), "[n -]");
}

TEST_F(IndexDeltaTest, expressionsCompareInTheirNormalForm)
{
    struct Case {
        const char* name;
        const wchar_t* oldExpression;
        const wchar_t* newExpression;
        const char* expected;
    };
    // Quoted names go through the column renames, while unquoted words are compared as they stand.
    // Blanks and the case of keywords do not count, but a changed literal does.
    const Case cases[] = {
        {"upperOverARenamedQuotedColumn", L"UPPER(\"OLDCOL\")", L"UPPER(\"NEWCOL\")", "equivalent"},
        {"blanksAndKeywordCase", L"UPPER( \"A\" ) || 'x'", L"upper(\"A\")||'x'", "equivalent"},
        {"unquotedWordsAreNotRenamed", L"UPPER(OLDCOL)", L"UPPER(NEWCOL)", "[e -]"},
        {"otherLiteral", L"NVL(\"A\", 0)", L"NVL(\"A\", 1)", "[e -]"},
    };
    for (const Case& c : cases) {
        // The first column has a different system name on each side. An equal expression still
        // makes the position equal, so the name does not count where there is an expression.
        auto& oldOne = oldIndex({L"SYS_NC00004$", L"B"});
        auto& newOne = newIndex({L"SYS_NC00009$", L"B"});
        oldOne.setColumnExpression(1, c.oldExpression);
        newOne.setColumnExpression(1, c.newExpression);
        EXPECT_EQ(compare(oldOne, newOne), c.expected) << c.name;
    }
}

TEST_F(IndexDeltaTest, plainColumnsOfAFunctionBasedIndexCompareByName)
{
    // Only the first position has an expression, and it is the same on both sides. The second has
    // none and falls back to its name, so B against NEWCOL gives "n".
    auto& oldOne = oldIndex({L"SYS_NC00004$", L"B"});
    auto& newOne = newIndex({L"SYS_NC00004$", L"NEWCOL"});
    oldOne.setColumnExpression(1, L"UPPER(\"A\")");
    newOne.setColumnExpression(1, L"UPPER(\"A\")");
    EXPECT_EQ(compare(oldOne, newOne), "[- n]");
}

TEST_F(IndexDeltaTest, reversedOnlyForNormalAndUniquenessFalseOnlyForItsTypes)
{
    auto& oldNormal = oldIndex({L"A"});
    auto& newNormal = newIndex({L"A"});
    newNormal.setReversed(true);
    const auto normal = IndexDelta::compare(&oldNormal, &newNormal, options);
    EXPECT_EQ(describe(normal.get()), "reversed");
    ASSERT_TRUE(normal);
    // For a normal index uniqueness was compared and found equal, so the flag is false; the bitmap
    // pair below leaves it null.
    EXPECT_EQ(normal->getUniqueDiffers(), bdt::Boolean(false));

    auto& oldBitmap = oldIndex({L"A"}, schema::Index::kBitmap);
    auto& newBitmap = newIndex({L"A"}, schema::Index::kBitmap);
    newBitmap.setReversed(true);
    // Reversal is ignored for a bitmap index, so another difference is needed to obtain a delta
    // whose flags can be inspected.
    newBitmap.setAnalyzed(true);
    const auto result = IndexDelta::compare(&oldBitmap, &newBitmap, options);
    EXPECT_EQ(describe(result.get()), "analyzed");
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->getUniqueDiffers().isNull());
    EXPECT_TRUE(result->getReversedDiffers().isNull());
    std::wostringstream out;
    result->writeXml(out, 0, 1, &options, false);
    // The null flag carries through to the output: no uniqueness row is written for a bitmap
    // index.
    EXPECT_EQ(out.str().find(L"Unique?"), std::wstring::npos);
}

TEST_F(IndexDeltaTest, domainPropertiesAreComparedExactlyWithoutAnOption)
{
    // The columns B and NEWCOL do not correspond through the rename, yet the first comparison
    // gives "equivalent": column differences are not reported for a domain index.
    auto& oldOne = oldIndex({L"B"}, schema::Index::kDomain);
    auto& newOne = newIndex({L"NEWCOL"}, schema::Index::kDomain);
    oldOne.setDomainIndexType(QualifiedName(Identifier(L"A"), Identifier(L"CONTEXT")));
    // The type owners A and B match through the schema mapping, until it is cleared further down.
    newOne.setDomainIndexType(QualifiedName(Identifier(L"B"), Identifier(L"CONTEXT")));
    oldOne.setParameters(L"SYNC (ON COMMIT)");
    newOne.setParameters(L"SYNC (ON COMMIT)");
    EXPECT_EQ(compare(oldOne, newOne), "equivalent");
    // One extra blank is enough, since parameters are compared character by character and not in a
    // normal form as expressions are.
    newOne.setParameters(L"SYNC  (ON COMMIT)");
    EXPECT_EQ(compare(oldOne, newOne), "indexTypeParameters");
    options.clearSchemaMappings();
    // With default options the type owner and the parameters are still reported, so no switch
    // governs them. The owner joins the list because the mapping is gone.
    options.setCompareOptions(CompareOptions());
    EXPECT_EQ(compare(oldOne, newOne), "indexTypeOwner,indexTypeParameters");
}

TEST_F(IndexDeltaTest, physicalPropertiesUnderTheirSwitches)
{
    auto& oldOne = oldIndex({L"A"});
    auto& newOne = newIndex({L"A"});
    newOne.setLogging(false);
    newOne.setParallel(schema::ParallelSpec(2, 1));
    newOne.setMonitoring(true);
    // The flag alone is set and no partitions are attached, so "partitioned" is expected without
    // "partitionUsable".
    newOne.setPartitioned(true);
    oldOne.getSegmentAttributes().setTablespace(Identifier(L"USERS"));
    // Different tablespaces are what produce the segment attributes delta.
    newOne.getSegmentAttributes().setTablespace(Identifier(L"INDX"));
    EXPECT_EQ(compare(oldOne, newOne), "logging,parallelism,monitoring,partitioned,segment");
    // The same differences vanish under default options, which shows that each of the five depends
    // on a switch.
    options.setCompareOptions(CompareOptions());
    EXPECT_EQ(compare(oldOne, newOne), "equivalent");
}

// Partitions P1 and P2, each with subpartitions S1 and S2 when composite; every part usable.
schema::IndexPartitioning* partitions(bool composite)
{
    auto* partitioning = new schema::IndexPartitioning();
    for (const wchar_t* name : {L"P1", L"P2"}) {
        auto* partition = new schema::IndexPartition();
        partition->setName(Identifier(name));
        // A composite partition has no usable state of its own; its subpartitions carry it.
        partition->setStatus(composite ? schema::IndexPartition::kStatusNotApplicable
                                       : schema::IndexPartition::kStatusUsable);
        for (const wchar_t* sub : {L"S1", L"S2"}) {
            // A partition that is not composite leaves the loop before its first subpartition.
            if (!composite)
                break;
            auto* subpartition = new schema::IndexSubpartition();
            // The partition name is the prefix, as in P1_S2, so subpartition names differ between
            // partitions.
            subpartition->setName(Identifier(std::wstring(name) + L"_" + sub));
            subpartition->setUsable(true);
            partition->addIndexSubpartition(subpartition);
        }
        partitioning->addPartition(partition);
    }
    return partitioning;
}

// Each partition and subpartition is paired by name and its usable state compared, under the valid-status switch.
TEST_F(IndexDeltaTest, tellsAnUnusablePartitionOrSubpartition)
{
    struct Case {
        const char* name;
        bool composite;
        // Receives the working side first and the reference side second, and may change either
        // before they are compared.
        std::function<void(schema::IndexPartitioning&, schema::IndexPartitioning&)> change;
        const char* expected;
    };
    // Positions count from 1, so 2 is P2. Renaming it to P9 leaves it without a partner, and its
    // unusable state is then not reported. In the last case the working side holds P1_S2 usable
    // and P1_S1 unusable, the reference P1_S1 unusable and P1_S2 usable: equal by name, though
    // pairing by position would find two differences.
    const Case cases[] = {
        {"allUsable", false, [](auto&, auto&) {}, "equivalent"},
        {"partitionUnusable", false,
         [](schema::IndexPartitioning& working, auto&) {
             working.getIndexPartitioning(2)->setStatus(schema::IndexPartition::kStatusUnusable);
         },
         "partitionUsable"},
        {"bothUnusable", false,
         [](schema::IndexPartitioning& working, schema::IndexPartitioning& reference) {
             working.getIndexPartitioning(1)->setStatus(schema::IndexPartition::kStatusUnusable);
             reference.getIndexPartitioning(1)->setStatus(schema::IndexPartition::kStatusUnusable);
         },
         "equivalent"},
        {"unpairedPartition", false,
         [](schema::IndexPartitioning& working, auto&) {
             working.getIndexPartitioning(2)->setName(Identifier(L"P9"));
             working.getIndexPartitioning(2)->setStatus(schema::IndexPartition::kStatusUnusable);
         },
         "equivalent"},
        {"subpartitionUnusable", true,
         [](schema::IndexPartitioning& working, auto&) {
             working.getIndexPartitioning(2)->getIndexSubpartition(1)->setUsable(false);
         },
         "partitionUsable"},
        {"subpartitionsInAnotherOrder", true,
         [](schema::IndexPartitioning& working, schema::IndexPartitioning& reference) {
             working.getIndexPartitioning(1)->getIndexSubpartition(1)->setName(Identifier(L"P1_S2"));
             working.getIndexPartitioning(1)->getIndexSubpartition(2)->setName(Identifier(L"P1_S1"));
             working.getIndexPartitioning(1)->getIndexSubpartition(2)->setUsable(false);
             reference.getIndexPartitioning(1)->getIndexSubpartition(1)->setUsable(false);
         },
         "equivalent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets index names of its own because the two models live on through the whole
        // loop. Widening the name character by character is enough for these plain ASCII names.
        const std::wstring name = L"IX_" + std::wstring(c.name, c.name + std::char_traits<char>::length(c.name));
        auto& oldOne = oldIndex({L"A"}, schema::Index::kNormal, name.c_str());
        auto& newOne = newIndex({L"A"}, schema::Index::kNormal, name.c_str());
        oldOne.setPartitioned(true);
        newOne.setPartitioned(true);
        // Each side gets a separate set of partitions, so a change to one does not reach the
        // other.
        oldOne.setPartitioning(partitions(c.composite));
        newOne.setPartitioning(partitions(c.composite));
        c.change(*oldOne.getPartitioning(), *newOne.getPartitioning());
        EXPECT_EQ(compare(oldOne, newOne), c.expected);
        // A reported difference is checked again under default options, where it must disappear.
        // The options belong to the fixture and are shared by the later cases, so the switches are
        // turned back on afterwards; otherwise those cases would compare too little.
        if (std::string(c.expected) != "equivalent") {
            options.setCompareOptions(CompareOptions());
            EXPECT_EQ(compare(oldOne, newOne), "equivalent");
            CompareOptions all;
            setAllSwitches(all);
            options.setCompareOptions(all);
        }
    }
}

// Fact tables A.F and B.F joined to the dimension tables A.D and B.D.
class BitmapJoinTest : public IndexDeltaTest {
protected:
    BitmapJoinTest()
    {
        for (ModelBuilder* builder : {&work, &ref}) {
            const Identifier owner(builder == &work ? L"A" : L"B");
            // Slot 0 holds the working fact table and slot 1 the reference one, the same numbering
            // that join takes as its side.
            facts[builder == &work ? 0 : 1] = &builder->table(owner, Identifier(L"F"), {L"ID", L"D1", L"D2"});
            builder->table(owner, Identifier(L"D"), {L"ID", L"CODE"});
        }
    }

    // Makes an index with a single join condition; addCondition supplies further ones. The index
    // column goes with the given join column, so choosing ID or CODE affects the column comparison
    // too.
    schema::Index& join(int side, const wchar_t* factColumn, const wchar_t* joinColumn)
    {
        ModelBuilder& builder = side == 0 ? work : ref;
        const Identifier owner(side == 0 ? L"A" : L"B");
        auto& index = builder.bitmapJoinIndex(*facts[side], Identifier(L"BJ"), Identifier(factColumn),
                                              QualifiedName(owner, Identifier(L"D")), Identifier(joinColumn));
        index.setValid(true);
        return index;
    }

    // The caller names the schema of the dimension table, and it must be the one of the index's
    // own side: A for working, B for reference.
    static void addCondition(schema::Index& index, const wchar_t* owner, const wchar_t* factColumn,
                             const wchar_t* joinColumn)
    {
        index.addJoinCondition(Identifier(factColumn), Identifier(joinColumn),
                               QualifiedName(Identifier(owner), Identifier(L"D")));
    }

    schema::Table* facts[2] = {};
};

TEST_F(BitmapJoinTest, conditionsMatchInAnyOrderThroughTheMapping)
{
    auto& oldOne = join(0, L"D1", L"ID");
    addCondition(oldOne, L"A", L"D2", L"CODE");
    auto& newOne = join(1, L"D2", L"CODE");
    addCondition(newOne, L"B", L"D1", L"ID");
    // Both sides hold D1 with ID and D2 with CODE, in opposite order, so the conditions match. The
    // "n" comes from the index column, ID against CODE.
    EXPECT_EQ(compare(oldOne, newOne), "[n]");

    auto& sameOrder = join(1, L"D1", L"ID");
    addCondition(sameOrder, L"B", L"D2", L"CODE");
    EXPECT_EQ(compare(oldOne, sameOrder), "equivalent");

    auto& changed = join(1, L"D1", L"CODE");
    addCondition(changed, L"B", L"D2", L"CODE");
    // D1 is now joined to CODE, so the working condition of D1 with ID finds no partner, and the
    // index column differs again.
    EXPECT_EQ(compare(oldOne, changed), "joinConditions[n]");
}

TEST_F(BitmapJoinTest, aRepeatedWorkingConditionCountsOnce)
{
    auto& oldOne = join(0, L"D1", L"ID");
    // The same condition is entered a second time on the working side.
    addCondition(oldOne, L"A", L"D1", L"ID");
    auto& newOne = join(1, L"D1", L"ID");
    addCondition(newOne, L"B", L"D2", L"CODE");
    // Both sides hold two conditions, so an equal count does not hide that D2 with CODE has no
    // partner on the working side.
    EXPECT_EQ(compare(oldOne, newOne), "joinConditions");
    auto& oneMore = join(1, L"D1", L"ID");
    // Here the one distinct condition is the same on both sides, but the working list has two
    // entries against one, and that also counts as a difference.
    EXPECT_EQ(compare(oldOne, oneMore), "joinConditions");
}

TEST(IndexColDelta, joinColumnWithoutATableOwnerDiffersInEveryPart)
{
    DeltaOptions options;
    const schema::IndexColumn owned(L"ID", false, QualifiedName(Identifier(L"A"), Identifier(L"D")));
    const schema::IndexColumn loose(L"ID", false, QualifiedName(Identifier(), Identifier(L"D")));
    // With an owner present, a column compared with itself gives no delta.
    EXPECT_FALSE(IndexColDelta::compareJoinColumn(&owned, &owned, options, nullptr));
    // The first pass compares the ownerless column with itself and still expects every part to
    // differ: without a table owner the column matches nothing, not even an identical one.
    for (const auto* pair : {&loose, &owned}) {
        const auto result = IndexColDelta::compareJoinColumn(&loose, pair, options, nullptr);
        const auto* column = dynamic_cast<const IndexColDelta*>(result.get());
        ASSERT_TRUE(column);
        EXPECT_TRUE(column->getTableOwnerDiffers().isTrue());
        EXPECT_TRUE(column->getTableNameDiffers().isTrue());
        EXPECT_TRUE(column->getColumnNameDiffers().isTrue());
        // Null and not false, because the sort direction takes no part in comparing join columns.
        EXPECT_TRUE(column->getDescendingDiffers().isNull());
    }
}

TEST_F(IndexDeltaTest, elementHoldsThePropertiesAndTheColumns)
{
    // These options replace the fixture's, so the physical, monitoring, analyzed, function-based
    // and join condition switches are off and the golden file depends on the chosen ones.
    CompareOptions compareOptions;
    compareOptions.setIndexName(true);
    compareOptions.setIndexIndexType(true);
    compareOptions.setIndexIndexColumns(true);
    compareOptions.setIndexUniqueness(true);
    compareOptions.setIndexIsReversed(true);
    compareOptions.setIndexPrefixLength(true);
    compareOptions.setIndexValidStatus(true);
    options.setCompareOptions(compareOptions);
    schema::Index& oldOne = work.index(oldTable, Identifier(L"I1"), {L"A", L"C"}, schema::Index::kNormal, true);
    oldOne.setValid(true);
    schema::Index& newOne = ref.index(newTable, Identifier(L"I2"), {}, schema::Index::kNormal, false);
    newOne.setValid(true);
    // The columns are added one at a time so that A can carry a flag the others lack. Three
    // columns stand against the old index's two: A meets A, X meets C, and Y has no partner.
    newOne.addColumn(0, L"A", true, QualifiedName());
    newOne.addColumn(0, L"X", false, QualifiedName());
    newOne.addColumn(0, L"Y", false, QualifiedName());
    newOne.setPrefixLength(1);
    const auto result = IndexDelta::compare(&oldOne, &newOne, options);
    // The result must exist before it is written, since the next step dereferences it.
    ASSERT_TRUE(result);
    std::wostringstream out;
    result->writeXml(out, 1, 2, &options, false);
    delta::testing::expectGolden(out, "tables/index-with-columns.xml");
}

} // namespace
