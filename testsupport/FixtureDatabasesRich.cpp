/*
 * Builds the databases of the rich fixture on demand and opens connections to them. The list of
 * parts drives both sides: richFixtureHome runs the build function of each part that fits the
 * server type, and connectRichFixture derives the same file name again to reach the result. The
 * folder and the record of finished server types are static, so they are shared by all callers in
 * the process.
 */
#include "testsupport/FixtureDatabasesRich.h"

#include "dbi/Connection.h"
#include "dbi/oracle/Oracle7Driver.h"
#include "oraemu/dictionary/ServerProfile.h"
#include "testsupport/EmulatorHooks.h"
#include "testsupport/FixtureCache.h"
#include "testsupport/FixtureDatabasesConstraints.h"
#include "testsupport/FixtureDatabasesIndexPartitions.h"
#include "testsupport/FixtureDatabasesIndexes.h"
#include "testsupport/FixtureDatabasesTriggers.h"
#include "testsupport/TempFolder.h"

#include <set>

namespace orvo::testsupport {

namespace {

// Binds the variant, so that the function fits the two-argument build pointer of the parts list.
void buildPlainIndexPartitions(const std::filesystem::path& file, const oraemu::ServerProfile& profile)
{
    buildIndexPartitionFixture(file, profile, IndexPartitionVariant::Plain);
}

// The name without extension, used by writer and connection alike: part "indexes" at server type 5
// gives "indexes5", stored as "indexes5.db".
std::string databaseName(const RichFixturePart& part, int serverType)
{
    return part.name + std::to_string(serverType);
}

} // namespace

const std::filesystem::path& richFixtureHome(int serverType)
{
    // Removed with its databases when the process ends.
    static const TempFolder folder("orvo-rich");
    static std::set<int> built;
    // The insertion succeeds only for a server type not met before, so later calls go straight to
    // the folder.
    if (built.insert(serverType).second) {
        serveFromCache("rich-" + std::to_string(serverType), folder.path(), [&](const std::filesystem::path& into) {
            const oraemu::ServerProfile& profile = oraemu::ServerProfile::forServerType(serverType);
            for (const RichFixturePart& part : richFixtureParts()) {
                // A part is left out below its first server type: "indexPartitions" starts at 6,
                // so type 5 has no such file.
                if (serverType >= part.from)
                    part.build(into / (databaseName(part, serverType) + ".db"), profile);
            }
        });
    }
    return folder.path();
}

const std::vector<RichFixturePart>& richFixtureParts()
{
    // The password must be the one the build function gives HR; "triggerGrants" creates HR with
    // "hr", unlike the others here.
    static const std::vector<RichFixturePart> parts = {
        {"indexes", &buildIndexFixture, 5, L"pw"},
        {"constraints", &buildConstraintFixture, oraemu::ServerProfile::kFirstServerType, L"pw"},
        {"keySearch", &buildKeySearchFixture, oraemu::ServerProfile::kFirstServerType, L"pw"},
        {"triggerGrants", &buildTriggerGrantFixture, 5, L"hr"},
        {"indexPartitions", &buildPlainIndexPartitions, 6, L"pw"},
    };
    return parts;
}

ConnectionPtr connectRichFixture(dbi::Oracle7Driver& driver, const RichFixturePart& part, int serverType,
                                 const std::wstring& user, const std::wstring& password)
{
    // This also writes the databases when they are first needed, so it has to come before the
    // connect, which passes a bare name without a folder.
    EmulatorHooks::get().setHome(richFixtureHome(serverType).c_str());
    const std::string database = databaseName(part, serverType);
    // Widening character by character is enough, as the part names and digits are ASCII. The
    // deleter closes the connection instead of deleting it.
    return ConnectionPtr(driver.connect(std::wstring(database.begin(), database.end()), user, password),
                         [](dbi::Connection* connection) { connection->close(); });
}

} // namespace orvo::testsupport
