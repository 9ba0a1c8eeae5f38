/*
 * Compares the yes-or-no answers of the DDL generators with a matrix kept in a text file. A table
 * maps each capability name to the DdlGenerator method of that name, and a list of targets gives
 * for each server and version the matrix column that holds its answers. The test creates one
 * generator per target and asks it for every row of the matrix. A new capability therefore needs
 * both an entry in the table and a row in the file, and a new release needs a target.
 */
#include "ddl/DdlGenerator.h"
#include "ddl/DdlOptions.h"
#include "testsupport/TestData.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace orvo::schema {
namespace {

using Query = bool (DdlGenerator::*)() const;

// Makes the map key and the method pointer from one word, so the two cannot drift apart and a
// misspelt name does not compile.
#define ORVO_CAPABILITY(name)                                                                                          \
    {                                                                                                                  \
#name, &DdlGenerator::name                                                                                     \
    }

// Hands out a reference to one map built on the first call, so iterators from separate calls, such
// as find() and end() in the test, belong to the same container. The order of the entries does not
// matter, as rows are looked up by name.
const std::map<std::string, Query>& queries()
{
    static const std::map<std::string, Query> table = {
        ORVO_CAPABILITY(canAddColumn),
        ORVO_CAPABILITY(canAddColumns),
        ORVO_CAPABILITY(canAddColumnWithDefault),
        ORVO_CAPABILITY(canAddNotNullColumn),
        ORVO_CAPABILITY(canSetNotNullState),
        ORVO_CAPABILITY(canDropColumn),
        ORVO_CAPABILITY(canDropColumns),
        ORVO_CAPABILITY(canDropColumnCascade),
        ORVO_CAPABILITY(canSetColumnUnused),
        ORVO_CAPABILITY(canRenameColumn),
        ORVO_CAPABILITY(canRenameClusteredColumn),
        ORVO_CAPABILITY(canReorderColumns),
        ORVO_CAPABILITY(canAlterColumnType),
        ORVO_CAPABILITY(canAddColumnDefault),
        ORVO_CAPABILITY(canAlterColumnDefault),
        ORVO_CAPABILITY(canDropColumnDefault),
        ORVO_CAPABILITY(canAddClusteredColumnDefault),
        ORVO_CAPABILITY(canAlterClusteredColumnDefault),
        ORVO_CAPABILITY(canDropClusteredColumnDefault),
        ORVO_CAPABILITY(isReservedCapability31),
        ORVO_CAPABILITY(canRenameDatabaseLink),
        ORVO_CAPABILITY(isReservedCapability33),
        ORVO_CAPABILITY(canRenameLibrary),
        ORVO_CAPABILITY(canRenameSynonym),
        ORVO_CAPABILITY(canRenameSequence),
        ORVO_CAPABILITY(canRenameCluster),
        ORVO_CAPABILITY(canRenameTable),
        ORVO_CAPABILITY(canRenameView),
        ORVO_CAPABILITY(canRenameMatView),
        ORVO_CAPABILITY(canRenameIndex),
        ORVO_CAPABILITY(canRenameConstraint),
        ORVO_CAPABILITY(canRenameTrigger),
        ORVO_CAPABILITY(canRenameProgramUnit),
        ORVO_CAPABILITY(canRenameUdt),
        ORVO_CAPABILITY(canAddNotNullConstraint),
        ORVO_CAPABILITY(canDropNotNullConstraint),
        ORVO_CAPABILITY(canDropNotNullByIdentity),
        ORVO_CAPABILITY(canDropCheckConstraint),
        ORVO_CAPABILITY(canDropPrimaryKey),
        ORVO_CAPABILITY(canDropPrimaryKeyByIdentity),
        ORVO_CAPABILITY(canDropUniqueKey),
        ORVO_CAPABILITY(canDropUniqueKeyByIdentity),
        ORVO_CAPABILITY(canDropForeignKey),
        ORVO_CAPABILITY(canAlterNotNullState),
        ORVO_CAPABILITY(canAlterNotNullByIdentity),
        ORVO_CAPABILITY(canAlterCheckState),
        ORVO_CAPABILITY(canAlterPrimaryKeyState),
        ORVO_CAPABILITY(canAlterPrimaryKeyByIdentity),
        ORVO_CAPABILITY(canAlterUniqueKeyState),
        ORVO_CAPABILITY(canAlterUniqueKeyByIdentity),
        ORVO_CAPABILITY(canAlterForeignKeyState),
        ORVO_CAPABILITY(canAlterUpdateRule),
        ORVO_CAPABILITY(canAlterDeleteRule),
        ORVO_CAPABILITY(canAlterMatchType),
        ORVO_CAPABILITY(canAlterNotNullDeferrability),
        ORVO_CAPABILITY(canAlterCheckDeferrability),
        ORVO_CAPABILITY(canAlterPrimaryKeyDeferrability),
        ORVO_CAPABILITY(canAlterUniqueKeyDeferrability),
        ORVO_CAPABILITY(canAlterForeignKeyDeferrability),
        ORVO_CAPABILITY(canAlterNotNullInitialState),
        ORVO_CAPABILITY(canAlterCheckInitialState),
        ORVO_CAPABILITY(canAlterPrimaryKeyInitialState),
        ORVO_CAPABILITY(canAlterUniqueKeyInitialState),
        ORVO_CAPABILITY(canAlterForeignKeyInitialState),
        ORVO_CAPABILITY(canRebuildIndex),
        ORVO_CAPABILITY(canDisableUniqueKeyCascade),
        ORVO_CAPABILITY(canDropUniqueKeyCascade),
        ORVO_CAPABILITY(canDropTableCascade),
        ORVO_CAPABILITY(canDropClusterIncludingTables),
        ORVO_CAPABILITY(canDropClusterCascade),
        ORVO_CAPABILITY(canModifyUdt),
        ORVO_CAPABILITY(canKeepSupportingIndex),
        ORVO_CAPABILITY(canNameSupportingIndex),
        ORVO_CAPABILITY(canQualifySupportingIndex),
        ORVO_CAPABILITY(canDirectLoadInsert),
        ORVO_CAPABILITY(canDropUniqueKeyWithForeignIndex),
        ORVO_CAPABILITY(canDropKeyWithoutDisable),
    };
    return table;
}

#undef ORVO_CAPABILITY

struct Target {
    const wchar_t* serverType;
    const wchar_t* version;
    // Counts from zero and leaves out the capability name, so 9.0.1 with 4 reads the fifth answer
    // of a row. It must stay below 6.
    std::size_t column; // the answer column of the matrix file
    const wchar_t* serverName;
    // 0 is the answer expected of MySQL and SQL92, not a sign to skip the check.
    int maxIdentifierLength;
};

// Columns of data/capabilities.txt: base (MySQL, SQL-92), 7.3, 8.0, 8i, 9i, 9iR2 to 11gR2.
const Target kTargets[] = {
    {L"MySQL", L"", 0, L"MySQL 3", 0},
    {L"SQL92", L"", 0, L"SQL92", 0},
    {L"ORACLE", L"7.3.4", 1, L"Oracle 7.3", 30},
    {L"ORACLE", L"8.0.5", 2, L"Oracle 8 (8.0)", 30},
    {L"ORACLE", L"8.1.7", 3, L"Oracle 8i (8.1)", 30},
    {L"ORACLE", L"9.0.1", 4, L"Oracle 9i (9.0)", 30},
    {L"ORACLE", L"9.2.0.1", 5, L"Oracle 9iR2 (9.2)", 30},
    {L"ORACLE", L"10.1", 5, L"Oracle 10 (10.1)", 30},
    {L"ORACLE", L"10.2", 5, L"Oracle 10R2 (10.2)", 30},
    {L"ORACLE", L"11.1", 5, L"Oracle 11 (11.1)", 30},
    {L"ORACLE", L"11.2", 5, L"Oracle 11 R2 (11.2)", 30},
};

struct MatrixRow {
    std::string capability;
    std::vector<bool> answers;
};

// Turns each line into a row: the first word is the capability and the words after it are its
// answers, separated by blanks. There is no handling for headings, remarks or blank lines; a blank
// line gives a row with an empty name, which the test then rejects.
std::vector<MatrixRow> readMatrix()
{
    std::istringstream in(testsupport::readTestFile("capabilities.txt"));
    std::vector<MatrixRow> rows;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        MatrixRow row;
        fields >> row.capability;
        std::string answer;
        // Only the exact word yes counts as true. Any other spelling, Yes included, is read as no
        // without an error.
        while (fields >> answer)
            row.answers.push_back(answer == "yes");
        rows.push_back(row);
    }
    return rows;
}

TEST(Capabilities, everyGeneratorAnswersTheMatrix)
{
    const std::vector<MatrixRow> matrix = readMatrix();
    // Equal sizes, together with the lookup of each row below, show that table and file cover the
    // same capabilities, provided no name is repeated in the file.
    ASSERT_EQ(matrix.size(), queries().size()) << "every capability has a row";
    for (const Target& target : kTargets) {
        // create() returns a bare pointer that the unique_ptr takes over, so each generator is
        // gone before the next target starts.
        std::unique_ptr<DdlGenerator> generator(
            DdlGenerator::create(DdlOptions(1, 0), target.serverType, target.version, nullptr));
        EXPECT_EQ(generator->getServerName(), target.serverName);
        EXPECT_EQ(generator->getMaxIdentifierLength(), target.maxIdentifierLength);
        for (const MatrixRow& row : matrix) {
            const auto query = queries().find(row.capability);
            // Has to stop the test before the iterator is dereferenced. An ASSERT leaves the whole
            // test, so later targets are not tried after an unknown name.
            ASSERT_NE(query, queries().end()) << row.capability;
            // Guards the index below: with six answers the columns 0 to 5 are valid, and a row
            // that is too short would otherwise be read past its end.
            ASSERT_EQ(row.answers.size(), 6u) << row.capability;
            // The inner parentheses are needed because a call binds tighter than the member
            // pointer operator. For 8.1.7, with column 3, the result is compared with the fourth
            // answer of the row.
            EXPECT_EQ((generator.get()->*(query->second))(), row.answers[target.column])
                << row.capability << " of " << testing::PrintToString(generator->getServerName());
        }
    }
}

} // namespace
} // namespace orvo::schema
