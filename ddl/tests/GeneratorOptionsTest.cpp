/*
 * Pins down the settings of a generator: their defaults, how the setters affect one another, and
 * that clone() carries them over. Most tests start from oracle() and read settings back through
 * getters, or through Inspect for the indent width. The clone test instead compares the text that
 * sample() writes with the original and with the copy, so a setting that was lost shows up as a
 * difference in the output.
 */
#include "ddl/DdlGen_Base.h"
#include "ddl/DdlGenerator.h"
#include "ddl/DdlOptions.h"
#include "schema/ColumnList.h"
#include "schema/ColumnNameObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

namespace orvo::schema {
namespace {

using sql::Identifier;

// Exposes the fields that have no getter.
class Inspect : public DdlGen_Base {
public:
    static int indentWidth(const DdlGenerator& generator)
    {
        return static_cast<const Inspect&>(static_cast<const DdlGen_Base&>(generator)).indentWidth_;
    }
};

std::unique_ptr<DdlGenerator> oracle(int identifierStyle = 1)
{
    return std::unique_ptr<DdlGenerator>(
        DdlGenerator::create(DdlOptions(identifierStyle, 0), L"ORACLE", L"10.2", nullptr));
}

TEST(GeneratorOptions, defaults)
{
    auto generator = oracle();
    EXPECT_EQ(generator->getStatementTerminator(), L";\n\n");
    EXPECT_EQ(generator->getSchemaPrefixMode(), orvo::schema::SchemaPrefixMode::OtherSchemas);
    EXPECT_EQ(generator->getLengthSemantics(), 0);
    EXPECT_TRUE(generator->getCurrentSchema().empty());
    EXPECT_EQ(generator->getIdentMap(), nullptr);
    EXPECT_EQ(Inspect::indentWidth(*generator), 2);
    // The two terminators are written one after the other: ";\n\n" ends the statement and "/\n\n"
    // ends the block.
    std::wostringstream out;
    generator->writeStatementEnd(out);
    generator->writeBlockEnd(out);
    EXPECT_EQ(out.str(), L";\n\n/\n\n");
}

// Switching pretty printing off sets the width to -1, and a width set meanwhile is dropped, not
// remembered. Switching it on again leaves -1 in place, so callers must set the width after that
// call: only the final 3 takes effect.
TEST(GeneratorOptions, indentWidthOnlyWhilePrettyPrinting)
{
    auto generator = oracle();
    generator->setIndentWidth(4);
    EXPECT_EQ(Inspect::indentWidth(*generator), 4);
    generator->setPrettyPrint(false);
    EXPECT_EQ(Inspect::indentWidth(*generator), -1);
    generator->setIndentWidth(4);
    EXPECT_EQ(Inspect::indentWidth(*generator), -1);
    generator->setPrettyPrint(true);
    EXPECT_EQ(Inspect::indentWidth(*generator), -1);
    generator->setIndentWidth(3);
    EXPECT_EQ(Inspect::indentWidth(*generator), 3);
}

TEST(GeneratorOptions, currentSchemaReportsChange)
{
    auto generator = oracle();
    EXPECT_TRUE(generator->setCurrentSchema(Identifier(L"SCOTT")));
    EXPECT_FALSE(generator->setCurrentSchema(Identifier(L"SCOTT")));
    EXPECT_EQ(generator->getCurrentSchema(), Identifier(L"SCOTT"));
    // Identifiers compare with case, so Scott after SCOTT counts as a change.
    EXPECT_TRUE(generator->setCurrentSchema(Identifier(L"Scott")));
}

// The generator keeps its own copy of the options: changing the caller's object to style 3 has no
// effect until setOptions() passes it in again.
TEST(GeneratorOptions, optionsAreCopiedNotShared)
{
    DdlOptions options(1, 0);
    auto generator = std::unique_ptr<DdlGenerator>(DdlGenerator::create(options, L"ORACLE", L"", nullptr));
    options.identifierStyle = 3;
    EXPECT_EQ(generator->getOptions().identifierStyle, 1);
    generator->setOptions(options);
    EXPECT_EQ(generator->getOptions().identifierStyle, 3);
}

// Writes one piece of each kind with nothing in between, so the result depends on the schema
// prefix, name quoting, keyword case and both terminators at once.
std::wstring sample(DdlGenerator& generator)
{
    ColumnList list;
    list.appendColumn(new ColumnNameObject(Identifier(L"A")));
    list.appendColumn(new ColumnNameObject(Identifier(L"B")));
    std::wostringstream out;
    generator.writeQualifiedName(out, Identifier(L"HR"), Identifier(L"EMP"));
    generator.writeColumnNameList(out, list, 2, 1, 0);
    generator.writeKeyword(out, L"Create");
    generator.writeStatementEnd(out);
    generator.writeBlockEnd(out);
    return out.str();
}

TEST(GeneratorOptions, cloneWritesTheSame)
{
    const IdentMap map{{Identifier(L"HR"), Identifier(L"HR_TEST")}};
    for (const wchar_t* serverType : {L"ORACLE", L"MySQL", L"SQL92"}) {
        std::unique_ptr<DdlGenerator> generator(DdlGenerator::create(DdlOptions(3, 1), serverType, L"9.2", nullptr));
        // The settings from here on differ from the defaults checked above, otherwise a clone that
        // fell back to a default would go unnoticed.
        generator->setIdentMap(&map);
        generator->setCurrentSchema(Identifier(L"SCOTT"));
        generator->setSchemaPrefixMode(orvo::schema::SchemaPrefixMode::Always);
        generator->setPrettyPrint(false);
        generator->setStatementTerminator(L"\n");
        generator->setBlockTerminator(L"");
        generator->setLengthSemantics(2);
        std::unique_ptr<DdlGenerator> copy(generator->clone());
        EXPECT_EQ(sample(*copy), sample(*generator));
        EXPECT_EQ(copy->getServerName(), generator->getServerName());
        // The clone points to the same map, not to a copy, so the map must outlive both
        // generators.
        EXPECT_EQ(copy->getIdentMap(), &map);
        EXPECT_EQ(copy->getLengthSemantics(), 2);
        EXPECT_EQ(copy->getCurrentSchema(), Identifier(L"SCOTT"));
    }
    std::unique_ptr<DdlGenerator> mySql(DdlGenerator::create(DdlOptions(3, 1), L"MySQL", L"", nullptr));
    std::unique_ptr<DdlGenerator> copy(mySql->clone());
    // Fixed text for a generator left at its defaults, where comparing copy and original would
    // miss an error common to both. EMP and A touch because sample() writes no separator.
    EXPECT_EQ(sample(*copy), L"`HR`.`EMP``A`,\n  `B`create;\n\n/\n\n");
}

} // namespace
} // namespace orvo::schema
