// Every folder below cases/ is one comparison: working.xml against reference.xml gives expected.xml.
#include "dbi/DateTime.h"
#include "dbi/Timestamp.h"
#include "delta/CompareOptions.h"
#include "delta/CompareOptionsFile.h"
#include "delta/DatabaseDelta.h"
#include "delta/DeltaOptions.h"
#include "delta/DifferencesDocument.h"
#include "delta/SchemaObjectRenames.h"
#include "delta/SchemaObjectRenamesFile.h"
#include "delta/tests/GoldenFile.h"
#include "schema/Database.h"
#include "testsupport/SnapshotReading.h"
#include "testsupport/TestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace orvo;
using delta::DatabaseDelta;
using delta::DeltaOptions;
namespace fs = std::filesystem;

// The case folders, or only those holding the given file.
std::vector<std::string> caseNames(const char* holding = nullptr)
{
    std::vector<std::string> names;
    // The directory check also skips default-options.xml, which lies beside the case folders.
    for (const auto& entry : fs::directory_iterator(testsupport::testDataPath("cases")))
        if (entry.is_directory() && (!holding || fs::exists(entry.path() / holding)))
            names.push_back(entry.path().filename().string());
    // The iteration order of a directory is unspecified; sorting gives the tests a stable order.
    std::sort(names.begin(), names.end());
    return names;
}

fs::path casePath(const std::string& name, const std::string& file)
{
    return testsupport::testDataPath("cases/" + name + "/" + file);
}

// Gives an empty string for an empty or unreadable file. In binary mode a carriage return before
// the newline stays in the result, so the file needs bare newlines.
std::string firstLine(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::string line;
    std::getline(in, line);
    return line;
}

// The case's compare options or the shared default.
delta::CompareOptions compareOptions(const std::string& name)
{
    // A case's own file is loaded instead of the shared one, not on top of it.
    const fs::path own = casePath(name, "options.xml");
    return *delta::loadCompareOptionsFile(fs::exists(own) ? own
                                                          : testsupport::testDataPath("cases/default-options.xml"));
}

// The run's options: the compare options, the case's renames and its mapping lines "reference working".
void loadOptions(const std::string& name, DeltaOptions& options)
{
    options.setCompareOptions(compareOptions(name));
    if (const fs::path renames = casePath(name, "renames.xml"); fs::exists(renames))
        options.setRenames(delta::loadObjectRenamesFile(renames));
    if (const fs::path mapping = casePath(name, "mapping.txt"); fs::exists(mapping)) {
        // Each pair is read reference first but passed on working first: the line "B A" maps
        // working A to reference B. Reading splits at any white space, and a last word without a
        // partner is dropped. The names are widened byte by byte, so they have to be ASCII.
        std::ifstream in(mapping, std::ios::binary);
        std::string reference;
        std::string working;
        while (in >> reference >> working)
            options.addSchemaMapping(sql::Identifier(std::wstring(working.begin(), working.end())),
                                     sql::Identifier(std::wstring(reference.begin(), reference.end())));
    }
}

// A fixed report time, because the current time would change the document on each run and it could
// not match a golden file.
const dbi::Timestamp& reportTimestamp()
{
    static const dbi::Timestamp stamp(dbi::DateTime(2451545, 32400, 0), 3600);
    return stamp;
}

class CompareCasesTest : public ::testing::TestWithParam<std::string> {
protected:
    // Runs before each test, so every test of a case reads its models and options afresh.
    void SetUp() override
    {
        working = testsupport::readSnapshotFile(casePath(GetParam(), "working.xml"));
        reference = testsupport::readSnapshotFile(casePath(GetParam(), "reference.xml"));
        loadOptions(GetParam(), options);
    }

    // An equivalent result is null; its document is that of an empty delta.
    void expectDocument(const schema::Database& from, const schema::Database& to, const std::string& golden)
    {
        // No progress callback is passed. The first model takes the working place and the second
        // the reference place, which lets the reverse test reuse this method with the two swapped.
        std::unique_ptr<DatabaseDelta> result = DatabaseDelta::compare(nullptr, nullptr, &from, &to, options);
        if (!result)
            result = std::make_unique<DatabaseDelta>(&from, &to, &options);
        // The stylesheet file is optional; without it the document is written with an empty href.
        const fs::path stylesheet = casePath(GetParam(), "stylesheet.txt");
        const std::string href = fs::exists(stylesheet) ? firstLine(stylesheet) : std::string();
        std::wostringstream out;
        delta::writeDifferencesDocument(out, 2, *result, true, std::wstring(href.begin(), href.end()),
                                        reportTimestamp());
        delta::testing::expectGolden(out, "cases/" + GetParam() + "/" + golden);
    }

    std::unique_ptr<schema::Database> working;
    std::unique_ptr<schema::Database> reference;
    DeltaOptions options;
};

TEST_P(CompareCasesTest, workingAgainstReferenceGivesTheExpectedDocument)
{
    expectDocument(*working, *reference, "expected.xml");
}

// Without mapping and renames, which only make sense between the two models.
TEST_P(CompareCasesTest, eachModelAgainstItselfHasNoDifferences)
{
    DeltaOptions plain;
    // The case's own compare options still apply, and the same object then stands on both sides,
    // so any delta would come from the comparison itself.
    plain.setCompareOptions(compareOptions(GetParam()));
    EXPECT_EQ(DatabaseDelta::compare(nullptr, nullptr, working.get(), working.get(), plain), nullptr);
    EXPECT_EQ(DatabaseDelta::compare(nullptr, nullptr, reference.get(), reference.get(), plain), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, CompareCasesTest, ::testing::ValuesIn(caseNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so a folder "add-column" becomes "add_column". Two folders
                             // that differ only in "-" against "_" would clash, since the names
                             // must be unique.
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// A fixture of its own, because an instantiation runs all tests of its fixture, and the reverse
// test may run only for the folders that hold expected-reverse.xml.
class ReverseCasesTest : public CompareCasesTest {};

TEST_P(ReverseCasesTest, referenceAgainstWorkingGivesTheReverseDocument)
{
    // Only the models change places; mapping and renames stay as SetUp loaded them.
    expectDocument(*reference, *working, "expected-reverse.xml");
}

INSTANTIATE_TEST_SUITE_P(Cases, ReverseCasesTest, ::testing::ValuesIn(caseNames("expected-reverse.xml")),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
