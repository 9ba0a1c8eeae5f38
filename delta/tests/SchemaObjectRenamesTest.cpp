/*
 * Exercises SchemaObjectRenames in memory, as XML text and as a file on disk. Renames enter
 * through the add functions, old name first, or through a parsed document; they are read back
 * through lookups that go the other way, from new name to old. saved() and parsed() are the two
 * halves of a round trip, so a test can compare texts, maps or golden files after passing through
 * both. Bad input is covered at both entrances: the parser must fail with an exact code and
 * message, and the add functions must throw std::invalid_argument and leave the object empty.
 */
#include "delta/SchemaObjectRenames.h"
#include "delta/SchemaObjectRenamesFile.h"
#include "foundation/transcode/LenientUtf8.h"
#include "foundation/xml/SAXParseException.h"
#include "testsupport/TestData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>

#include <unistd.h>

namespace schema_object_renames_test {
namespace {

using orvo::delta::SchemaObjectRenames;
using orvo::sql::Identifier;
using orvo::sql::QualifiedName;
using orvo::testsupport::readTestFile;

// An empty schema string is a legal argument and stands for a name without a schema; several tests
// below depend on that.
QualifiedName qn(const wchar_t* schema, const wchar_t* name)
{
    return QualifiedName(Identifier(schema), Identifier(name));
}

// Writes to a wide stream and converts the result to UTF-8, so that it can be compared byte for
// byte with a golden file. The golden comparisons all use the default indent of 2; another indent
// would change the text and make them fail.
std::string saved(const SchemaObjectRenames& renames, unsigned indent = 2)
{
    std::wostringstream out;
    renames.saveToFile(out, indent, nullptr);
    return transcode::toUtf8Lenient(out.str());
}

// Parses text held in memory. The caller owns the result, and the tests that look inside it check
// the pointer with ASSERT_TRUE first.
std::unique_ptr<SchemaObjectRenames> parsed(const std::string& document)
{
    return orvo::delta::parseObjectRenames(document.data(), document.size());
}

std::string renamesDocument(const std::string& body)
{
    return "<renames version=\"2.0\">" + body + "</renames>";
}

/// The renames of the hand-written golden file.
void fillGoldenRenames(SchemaObjectRenames& renames)
{
    renames.addSequenceRename(qn(L"S", L"OLD_SEQ"), qn(L"S", L"NEW_SEQ"));
    renames.addTableRename(qn(L"S", L"OLD_T"), qn(L"S", L"NEW_T"));
    renames.addTableRename(qn(L"S", L"OLD_ELSEWHERE"), qn(L"", L"NO_SCHEMA"));
    // Column renames name their table by its new name, NEW_T, not OLD_T. The ampersand in the old
    // column name and the space in the new one check that such characters pass through the XML
    // unharmed.
    renames.addColumnRename(qn(L"S", L"NEW_T"), L"B&OLD", L"B NEW");
    renames.addColumnRename(qn(L"S", L"NEW_T"), L"A_OLD", L"A_NEW");
}

// One lookup: `table` chooses between the table and the sequence lookup, `lookedUp` is the new
// name and `expected` the old one. With `mapped` set, the lookup also receives the mapping from
// schema S to W.
struct LookupCase {
    std::string name;
    bool table;
    QualifiedName lookedUp;
    bool mapped;
    QualifiedName expected;
};

// GoogleTest finds this overload through the parameter's namespace and prints the case name in its
// output instead of the raw bytes of the struct.
void PrintTo(const LookupCase& param, std::ostream* out)
{
    *out << param.name;
}

// Needs no state of its own; each case parses a fresh document.
class RenamesLookupTest : public ::testing::TestWithParam<LookupCase> {};

// The rename comes first and the mapping second: with the mapping on, S.NEW_T becomes S.OLD_T and
// then W.OLD_T. In the opposite order the lookup would search for W.NEW_T, find no rename and lose
// the old name. A name without a rename still has its schema mapped, so S.OTHER gives W.OTHER.
TEST_P(RenamesLookupTest, appliesTheRenameThenTheSchemaMapping)
{
    const LookupCase& param = GetParam();
    // The table's from element leaves out the schema and therefore takes S from the object element
    // beside it, while the sequence's from element gives its own schema X. The two forms feed
    // different cases below.
    const std::unique_ptr<SchemaObjectRenames> renames = parsed(renamesDocument(
        "<rename-object type=\"TABLE\"><object schema=\"S\" name=\"NEW_T\"/><from name=\"OLD_T\"/></rename-object>"
        "<rename-object type=\"SEQUENCE\"><object schema=\"S\" name=\"NEW_Q\"/><from schema=\"X\" name=\"OLD_Q\"/>"
        "</rename-object>"));
    ASSERT_TRUE(renames);
    const IdentMap mapping{{Identifier(L"S"), Identifier(L"W")}};
    // A null pointer means that no mapping is applied, which leaves the schema of the old name as
    // it was stored.
    const IdentMap* schemaMapping = param.mapped ? &mapping : nullptr;
    const QualifiedName result = param.table ? renames->getRenamedTable(param.lookedUp, schemaMapping)
                                             : renames->getRenamedSequence(param.lookedUp, schemaMapping);
    EXPECT_EQ(result, param.expected) << result.toString();
}

// The cases use table and sequence names that do not overlap, so looking up NEW_T as a sequence
// must return it unchanged. The lower-case new_t likewise finds nothing, because names are
// compared exactly.
INSTANTIATE_TEST_SUITE_P(
    Renames, RenamesLookupTest,
    ::testing::Values(
        LookupCase{"tableFromTakesTheNewNamesSchema", true, qn(L"S", L"NEW_T"), false, qn(L"S", L"OLD_T")},
        LookupCase{"mappedRename", true, qn(L"S", L"NEW_T"), true, qn(L"W", L"OLD_T")},
        LookupCase{"mappedWithoutRename", true, qn(L"S", L"OTHER"), true, qn(L"W", L"OTHER")},
        LookupCase{"unmappedWithoutRename", true, qn(L"S", L"OTHER"), false, qn(L"S", L"OTHER")},
        LookupCase{"namesAreCaseSensitive", true, qn(L"S", L"new_t"), false, qn(L"S", L"new_t")},
        LookupCase{"tableRenameIsNoSequenceRename", false, qn(L"S", L"NEW_T"), false, qn(L"S", L"NEW_T")},
        LookupCase{"sequenceFromWithItsOwnSchema", false, qn(L"S", L"NEW_Q"), false, qn(L"X", L"OLD_Q")},
        // The mapping applies to the schema of the old name, which X is not part of.
        LookupCase{"mappingLooksAtTheOldNamesSchema", false, qn(L"S", L"NEW_Q"), true, qn(L"X", L"OLD_Q")}),
    [](const ::testing::TestParamInfo<LookupCase>& info) { return info.param.name; });

// The map is keyed by the new name. Both elements have the key S.T, so the second replaces FIRST
// with SECOND without an error.
TEST(SchemaObjectRenamesTest, aSecondRenameOfOneNewNameWins)
{
    const std::unique_ptr<SchemaObjectRenames> renames = parsed(renamesDocument(
        "<rename-object type=\"TABLE\"><object schema=\"S\" name=\"T\"/><from name=\"FIRST\"/></rename-object>"
        "<rename-object type=\"TABLE\"><object schema=\"S\" name=\"T\"/><from name=\"SECOND\"/></rename-object>"));
    ASSERT_TRUE(renames);
    EXPECT_EQ(renames->getRenamedTable(qn(L"S", L"T"), nullptr), qn(L"S", L"SECOND"));
    // A size of 1 shows that the first entry was replaced and not kept beside the second.
    EXPECT_EQ(renames->getTableRenames()->size(), 1u);
}

// Looks columns up by exact schema and table. The lookup takes no schema mapping, so callers have
// to pass the table name as it was before any mapping; W.T finds nothing here even if S were
// mapped to W elsewhere.
TEST(SchemaObjectRenamesTest, columnRenamesAreKeyedByTheUnmappedReferenceTable)
{
    SchemaObjectRenames renames;
    EXPECT_EQ(renames.getRenamedColumns(qn(L"S", L"T")), nullptr);
    renames.addColumnRename(qn(L"S", L"T"), L"OLD_C", L"NEW_C");
    // Has the same new column name as the call before, so it replaces the entry: NEW_C first leads
    // to OLD_C and then to OLDER_C, and the map ends with a single pair.
    renames.addColumnRename(qn(L"S", L"T"), L"OLDER_C", L"NEW_C");
    EXPECT_EQ(renames.getRenamedColumns(qn(L"S", L"U")), nullptr);
    EXPECT_EQ(renames.getRenamedColumns(qn(L"W", L"T")), nullptr);
    const IdentMap* columns = renames.getRenamedColumns(qn(L"S", L"T"));
    ASSERT_NE(columns, nullptr);
    EXPECT_EQ(*columns, (IdentMap{{Identifier(L"NEW_C"), Identifier(L"OLDER_C")}}));
    // A kind of rename that was never added is reported as a null pointer, not as an empty map, so
    // callers must check before dereferencing.
    EXPECT_EQ(renames.getSequenceRenames(), nullptr);
    EXPECT_EQ(renames.getTableRenames(), nullptr);
    EXPECT_FALSE(renames.isEmpty());
}

// Covers emptiness reached in two ways, by never adding anything and by clear(). After clear() the
// table map must be null again, as in a new object.
TEST(SchemaObjectRenamesTest, anEmptyObjectWritesOnlyTheRenamesElement)
{
    SchemaObjectRenames renames;
    EXPECT_TRUE(renames.isEmpty());
    EXPECT_EQ(saved(renames), readTestFile("renames/empty.xml"));
    renames.addTableRename(qn(L"S", L"A"), qn(L"S", L"B"));
    renames.clear();
    EXPECT_TRUE(renames.isEmpty());
    EXPECT_EQ(renames.getTableRenames(), nullptr);
}

TEST(SchemaObjectRenamesTest, savesTheGoldenFile)
{
    SchemaObjectRenames renames;
    fillGoldenRenames(renames);
    EXPECT_EQ(saved(renames), readTestFile("renames/renames.xml"));
}

// With both numbers set to 1, the element starts one space in and each nested level adds one more
// space. The root carries no version attribute here, which the exact string comparison would
// reveal.
TEST(SchemaObjectRenamesTest, writesNoVersionBelowTheTopLevel)
{
    SchemaObjectRenames renames;
    renames.addColumnRename(qn(L"S", L"T"), L"O", L"N");
    std::wostringstream out;
    renames.writeXml(out, 1, 1);
    EXPECT_EQ(out.str(), L" <renames>\n  <rename-columns>\n   <object schema=\"S\" name=\"T\" />\n"
                         L"   <column name=\"N\" from=\"O\" />\n  </rename-columns>\n </renames>\n");
}

// Checks the loaded content before comparing the text, so that a loader and a writer with matching
// mistakes cannot cancel each other out.
TEST(SchemaObjectRenamesTest, theGoldenFileLoadsAndSavesByteIdentical)
{
    const std::string golden = readTestFile("renames/renames.xml");
    const std::unique_ptr<SchemaObjectRenames> loaded = parsed(golden);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->getRenamedSequence(qn(L"S", L"NEW_SEQ"), nullptr), qn(L"S", L"OLD_SEQ"));
    // The new name has an empty schema and the old one has S, so neither schema may be filled in
    // from the other during loading.
    EXPECT_EQ(loaded->getRenamedTable(qn(L"", L"NO_SCHEMA"), nullptr), qn(L"S", L"OLD_ELSEWHERE"));
    const IdentMap* columns = loaded->getRenamedColumns(qn(L"S", L"NEW_T"));
    ASSERT_NE(columns, nullptr);
    // The expected value holds a plain ampersand: the parser has to resolve the escape that XML
    // requires in the file.
    EXPECT_EQ(columns->at(Identifier(L"B NEW")), Identifier(L"B&OLD"));
    EXPECT_EQ(saved(*loaded), golden);
}

// Covers an empty schema on the old side, on the new side and on both, and in the table key of a
// column rename. The maps are compared first, then the text of a second save.
TEST(SchemaObjectRenamesTest, namesWithAnEmptySchemaSurviveASaveAndLoad)
{
    SchemaObjectRenames renames;
    renames.addSequenceRename(qn(L"", L"OLD_Q"), qn(L"", L"NEW_Q"));
    // The delicate case: a from element without a schema takes the schema of its object element,
    // so the writer must state the empty schema of OLD_T explicitly. If it were left out, the name
    // would load as S.OLD_T.
    renames.addTableRename(qn(L"", L"OLD_T"), qn(L"S", L"NEW_T"));
    renames.addTableRename(qn(L"S", L"OLD_U"), qn(L"", L"NEW_U"));
    renames.addColumnRename(qn(L"", L"NEW_T"), L"OLD_C", L"NEW_C");
    const std::string text = saved(renames, 4);
    const std::unique_ptr<SchemaObjectRenames> loaded = parsed(text);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded->getSequenceRenames(), *renames.getSequenceRenames());
    EXPECT_EQ(*loaded->getTableRenames(), *renames.getTableRenames());
    EXPECT_EQ(*loaded->getColumnRenames(), *renames.getColumnRenames());
    EXPECT_EQ(saved(*loaded, 4), text);
}

// With no schema on the object element the new name gets the empty schema, and the from element,
// also without one, ends up with the same empty schema.
TEST(SchemaObjectRenamesTest, objectsWithoutASchemaAttributeLoadWithTheEmptySchema)
{
    const std::unique_ptr<SchemaObjectRenames> loaded = parsed(
        renamesDocument("<rename-object type=\"TABLE\"><object name=\"NEW_T\"/><from name=\"OLD_T\"/></rename-object>"
                        "<rename-columns><object name=\"NEW_T\"/><column name=\"N\" from=\"O\"/></rename-columns>"));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->getRenamedTable(qn(L"", L"NEW_T"), nullptr), qn(L"", L"OLD_T"));
    ASSERT_NE(loaded->getRenamedColumns(qn(L"", L"NEW_T")), nullptr);
}

// A root without a version attribute is accepted, and an element with no children yields an
// object, not a null pointer.
TEST(SchemaObjectRenamesTest, anEmptyRenamesElementGivesEmptyRenames)
{
    const std::unique_ptr<SchemaObjectRenames> loaded = parsed("<?xml version=\"1.0\"?><renames/>");
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->isEmpty());
}

TEST(SchemaObjectRenamesFileTest, savesAndLoadsAFile)
{
    // The process id in the name keeps test processes that run at the same time from overwriting
    // each other's file.
    const std::filesystem::path file =
        std::filesystem::path(::testing::TempDir()) / ("renames-" + std::to_string(::getpid()) + ".xml");
    SchemaObjectRenames renames;
    fillGoldenRenames(renames);
    orvo::delta::saveObjectRenamesFile(file, renames, 2, false, false);
    const std::unique_ptr<SchemaObjectRenames> loaded = orvo::delta::loadObjectRenamesFile(file);
    // Removed before the assertions, so that a failing ASSERT_TRUE, which leaves the function,
    // does not leave the file behind. The last check also needs the path to be gone, since it
    // expects loading a missing file to throw.
    std::filesystem::remove(file);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(saved(*loaded), readTestFile("renames/renames.xml"));
    EXPECT_THROW(orvo::delta::loadObjectRenamesFile(file), XmlSaxParser::SAXException);
}

// A document the parser must refuse, with the exact error it has to report. `subCode` separates
// the two version errors, 1 for older or unreadable versions and 2 for newer ones; the other cases
// have 0.
struct BadRenamesCase {
    std::string name;
    std::string document;
    int code;
    int subCode;
    std::wstring message;
};

void PrintTo(const BadRenamesCase& param, std::ostream* out)
{
    *out << param.name;
}

class BadRenamesTest : public ::testing::TestWithParam<BadRenamesCase> {};

// An exception of another type is not caught here and fails the test through GoogleTest itself, so
// the case passes only with a SAXParseException whose fields all match.
TEST_P(BadRenamesTest, endsTheParseWithTheLayersError)
{
    const BadRenamesCase& param = GetParam();
    try {
        parsed(param.document);
        // Reached only when the parse succeeds; FAIL() records the failure and leaves the
        // function.
        FAIL() << "no exception";
    } catch (const XmlSaxParser::SAXParseException& error) {
        EXPECT_EQ(static_cast<int>(error.getCode()), param.code);
        EXPECT_EQ(error.getSubCode(), param.subCode);
        EXPECT_EQ(error.getMessage(), param.message);
        // Holds because each case document is a single line. The line feeds in them are written as
        // character references, which do not advance the line count.
        EXPECT_EQ(error.getLineNumber(), 1);
    }
}

// Ends a rename-object element that the case has opened, so it must come last in the body.
const std::string kFromOld = "<from name=\"OLD\"/></rename-object>";

// Builds the message shared by the invalid name cases; only the element and the attribute vary,
// which shows that the error points at the right place.
std::wstring invalidName(const wchar_t* element, const wchar_t* attribute)
{
    return std::wstring(L"Element \"") + element + L"\" has an invalid name for attribute \"" + attribute +
           L"\": a name may not hold a double quote or a control character";
}

// Versions 2.1 and 3.0 both count as newer than 2.0, so a higher minor number is enough for
// refusal, while "v2" is treated like an older version. Tabs and line feeds are given as &#9; and
// &#10; because an XML parser turns the raw characters in an attribute value into spaces, and the
// name check would then never see them.
INSTANTIATE_TEST_SUITE_P(
    Renames, BadRenamesTest,
    ::testing::Values(
        BadRenamesCase{"newerMinor", "<renames version=\"2.1\"/>", 2, 2,
                       L"This document was written using a DTD version (2.1) which is incompatible with the current "
                       L"version (2.0).  You will need to install a later version of ORVO."},
        BadRenamesCase{"newerMajor", "<renames version=\"3.0\"/>", 2, 2,
                       L"This document was written using a DTD version (3.0) which is incompatible with the current "
                       L"version (2.0).  You will need to install a later version of ORVO."},
        BadRenamesCase{"older", "<renames version=\"1.0\"/>", 2, 1,
                       L"This document was written using a DTD version (1.0) which is incompatible with the current "
                       L"version (2.0).  You should not use [or preferably delete] this document."},
        BadRenamesCase{"noVersionNumber", "<renames version=\"v2\"/>", 2, 1,
                       L"This document was written using a DTD version (v2) which is incompatible with the current "
                       L"version (2.0).  You should not use [or preferably delete] this document."},
        BadRenamesCase{"missingType", renamesDocument("<rename-object><object schema=\"S\" name=\"N\"/>" + kFromOld), 5,
                       0, L"1 required attribute is absent in element \"rename-object\""},
        BadRenamesCase{"unknownType",
                       renamesDocument("<rename-object type=\"VIEW\"><object schema=\"S\" name=\"N\"/>" + kFromOld), 5,
                       0, L"invalid value \"VIEW\" for enumerated attribute \"type\" in element \"rename-object\""},
        BadRenamesCase{
            "quoteInNewSchema",
            renamesDocument("<rename-object type=\"TABLE\"><object schema=\"S&quot;\" name=\"N\"/>" + kFromOld), 2, 0,
            invalidName(L"object", L"schema")},
        BadRenamesCase{
            "lineFeedInNewName",
            renamesDocument("<rename-object type=\"TABLE\"><object schema=\"S\" name=\"N&#10;X\"/>" + kFromOld), 2, 0,
            invalidName(L"object", L"name")},
        BadRenamesCase{"tabInOldSchema",
                       renamesDocument("<rename-object type=\"SEQUENCE\"><object schema=\"S\" name=\"N\"/>"
                                       "<from schema=\"&#9;\" name=\"O\"/></rename-object>"),
                       2, 0, invalidName(L"from", L"schema")},
        BadRenamesCase{"quoteInOldName",
                       renamesDocument("<rename-object type=\"TABLE\"><object schema=\"S\" name=\"N\"/>"
                                       "<from name=\"O&quot;; DROP\"/></rename-object>"),
                       2, 0, invalidName(L"from", L"name")},
        BadRenamesCase{"quoteInColumnTable",
                       renamesDocument("<rename-columns><object schema=\"S\" name=\"T&quot;\"/></rename-columns>"), 2,
                       0, invalidName(L"object", L"name")},
        BadRenamesCase{"lineFeedInNewColumn",
                       renamesDocument("<rename-columns><object schema=\"S\" name=\"T\"/>"
                                       "<column name=\"&#10;\" from=\"O\"/></rename-columns>"),
                       2, 0, invalidName(L"column", L"name")},
        BadRenamesCase{"tabInOldColumn",
                       renamesDocument("<rename-columns><object schema=\"S\" name=\"T\"/>"
                                       "<column name=\"N\" from=\"&#9;\"/></rename-columns>"),
                       2, 0, invalidName(L"column", L"from")},
        BadRenamesCase{"columnOutsideRenameColumns", renamesDocument("<column name=\"N\" from=\"O\"/>"), 6, 0,
                       L"element \"column\" is not valid within element \"renames\""}),
    [](const ::testing::TestParamInfo<BadRenamesCase>& info) { return info.param.name; });

// The text is a std::wstring and not a pointer, because one case holds a NUL character in the
// middle.
struct BadNameCase {
    std::string name;
    std::wstring text;
};

class RenamesAddRefusalTest : public ::testing::TestWithParam<BadNameCase> {};

// Puts the bad name into the schema or the name, on the old or the new side, so that a check
// missing for one argument shows up. The other arguments are valid in each call, which leaves the
// bad one as the only reason to throw.
TEST_P(RenamesAddRefusalTest, addFunctionsRefuseUnsafeNames)
{
    const Identifier bad(GetParam().text);
    SchemaObjectRenames renames;
    EXPECT_THROW(renames.addSequenceRename(QualifiedName(bad, L"O"), qn(L"S", L"N")), std::invalid_argument);
    EXPECT_THROW(renames.addSequenceRename(qn(L"S", L"O"), QualifiedName(L"S", bad)), std::invalid_argument);
    EXPECT_THROW(renames.addTableRename(QualifiedName(L"S", bad), qn(L"S", L"N")), std::invalid_argument);
    EXPECT_THROW(renames.addTableRename(qn(L"S", L"O"), QualifiedName(bad, L"N")), std::invalid_argument);
    EXPECT_THROW(renames.addColumnRename(QualifiedName(bad, L"T"), L"O", L"N"), std::invalid_argument);
    EXPECT_THROW(renames.addColumnRename(qn(L"S", L"T"), bad, L"N"), std::invalid_argument);
    EXPECT_THROW(renames.addColumnRename(qn(L"S", L"T"), L"O", bad), std::invalid_argument);
    // Refused calls must change nothing: had a map been created before its names were checked, the
    // object would no longer be empty.
    EXPECT_TRUE(renames.isEmpty());
}

// The NUL case passes the length 3 explicitly; without it the string would end after "A" and be a
// valid name. The value U+0085 shows that control characters above the ASCII range are refused as
// well.
INSTANTIATE_TEST_SUITE_P(Names, RenamesAddRefusalTest,
                         ::testing::Values(BadNameCase{"doubleQuote", L"A\"B"}, BadNameCase{"lineFeed", L"A\nB"},
                                           BadNameCase{"tab", L"\tA"}, BadNameCase{"c1Control", L"A\u0085"},
                                           BadNameCase{"embeddedNul", std::wstring(L"A\0B", 3)}),
                         [](const ::testing::TestParamInfo<BadNameCase>& info) { return info.param.name; });

// The parameterized tests are registered with the prefix "Names/", so this plain test can use the
// same suite name without a clash.
TEST(RenamesAddRefusalTest, theMessageNamesTheValue)
{
    SchemaObjectRenames renames;
    try {
        renames.addTableRename(qn(L"S", L"X\"Y"), qn(L"S", L"N"));
        FAIL() << "no exception";
    } catch (const std::invalid_argument& error) {
        // The value appears unescaped between the quotes of the message, so the quote inside X"Y
        // stands there as it is.
        EXPECT_STREQ(error.what(), "invalid name \"X\"Y\": a name may not hold a double quote or a control character");
    }
}

} // namespace
} // namespace schema_object_renames_test
