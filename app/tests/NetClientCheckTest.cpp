// The Oracle Net client check over a fake environment, file system and registry, with its exact log.
#include "app/NetClientCheck.h"

#include "dbi/oracle/Oci7Library.h"
#include "testsupport/FakeEnvironment.h"
#include "testsupport/FakeFileSystem.h"
#include "testsupport/FakeMessageService.h"
#include "testsupport/FakeRegistryLookup.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <unistd.h>

namespace {

using orvo::NetClientCheck;
using orvo::test::FakeEnvironment;
using orvo::test::FakeFileSystem;
using orvo::test::FakeMessageService;
using orvo::test::FakeRegistryLookup;

using Registry = std::map<std::wstring, std::map<std::wstring, std::wstring>>;

// One row for both parameterized suites. The first fields fill the fakes, and `found`, `path`,
// `log` and `warnings` are the expected results. Rows are brace-initialized by position, so a
// field added or moved here shifts the meaning of every row below. `warnings` holds the help
// contexts of the expected boxes in the order they appear.
struct Case {
    const char* name;
    std::map<std::wstring, std::wstring> environment;
    std::set<std::wstring> folders;
    std::map<std::wstring, std::wstring> files;
    Registry registry;
    bool suppressWarnings;
    bool found;
    std::wstring path;
    std::wstring log;
    std::vector<int> warnings;
};

// GoogleTest prints a parameter through this operator when a case fails; without it the message
// would show raw bytes instead of the case name.
std::ostream& operator<<(std::ostream& out, const Case& c)
{
    return out << c.name;
}

struct World {
    explicit World(const Case& c, std::wstring programFolder = L"/opt/orvo/")
    {
        environment.variables = c.environment;
        files.folders = c.folders;
        files.files = c.files;
        registry.keys = c.registry;
        // Replies are queued before the search runs, one OK for each warning the row expects, so a
        // row with an empty list queues none.
        for (std::size_t i = 0; i < c.warnings.size(); ++i)
            messages.expect(orvo::mbOK);
        // The folder carries its trailing slash: "/opt/orvo/" leads to the expected path
        // "/opt/orvo/liboraemu.so".
        options.programFolder = std::move(programFolder);
        options.suppressWarnings = c.suppressWarnings;
    }
    // Builds a new checker on each call from the current `options`, so a test may still change an
    // option after constructing the World, as long as it does so before calling this.
    NetClientCheck check() { return NetClientCheck(environment, files, registry, messages, options); }
    // Returns the help contexts in display order and, on the way, checks that each box was a
    // warning with OK and Help buttons. EXPECT macros are required here, because an ASSERT macro
    // returns without a value and does not compile in a function with a result.
    std::vector<int> warnings() const
    {
        std::vector<int> contexts;
        for (const auto& shown : messages.shown()) {
            EXPECT_EQ(shown.type, orvo::MessageType::Warning);
            EXPECT_EQ(shown.buttons, orvo::mbOK | orvo::mbHelp);
            contexts.push_back(shown.helpContext);
        }
        return contexts;
    }

    FakeEnvironment environment;
    FakeFileSystem files;
    FakeRegistryLookup registry;
    FakeMessageService messages;
    NetClientCheck::Options options;
};

// These texts are compared with the log character by character, spelling and line ends included.
// They must stay above the tables that join them with `+`, since objects in one source file are
// initialized in the order of their definition.
const std::wstring kAssuming = L"Assuming net client is one of: Oracle 7 client | Oracle 8.0 client (pre 8.0.4) | "
                               L"Oracle 10g instant client.\nChecking system registry for Oracle install key.\n";
const std::wstring kNoTnsAdmin = L"TNS_ADMIN enviroment variable is not defined.\n";
const std::wstring kNoHome = L"ORACLE_HOME enviroment variable is not defined.\n";
// The quoted path follows from the "/client" folder that the test body passes in; the two have to
// change together.
const std::wstring kNoKeyFile = L"Key file (\"/client/ORACLE.KEY\") does not exist!\n";
const std::wstring kKeyExists = L"Registry entry (key = \"HKEY_LOCAL_MACHINE\\SOFTWARE\\ORACLE\") exists!\n";
// Belongs with `kRegistryHome` and `kRegistryHomeFile`: one "exists" line for each of the three
// folders and one for the file, with the lower-case names that the fakes hold.
const std::wstring kRegistryHomeFound = L"Oracle HOME folder (\"/reg/home\") exists!\n"
                                        L"Oracle Network folder (\"/reg/home/network\") exists!\n"
                                        L"Oracle Network Admin folder (\"/reg/home/network/admin\") exists!\n"
                                        L"TNSNAMES file (\"/reg/home/network/admin/tnsnames.ora\") exists!\n";
const std::set<std::wstring> kRegistryHome = {L"/reg/home", L"/reg/home/network", L"/reg/home/network/admin"};
const std::map<std::wstring, std::wstring> kRegistryHomeFile = {{L"/reg/home/network/admin/tnsnames.ora", L""}};

// Takes the set by value, so the shared constant stays unchanged; a folder that is already in the
// set is ignored.
std::set<std::wstring> with(std::set<std::wstring> folders, std::initializer_list<std::wstring> more)
{
    folders.insert(more);
    return folders;
}

class TnsNamesFileSearch : public testing::TestWithParam<Case> {};

// The exact log pins the order of the search as well as its result: TNS_ADMIN from the
// environment, ORACLE_HOME from the environment, the key file, then the registry key. `path`
// starts out empty and has to be empty again after a failed search.
TEST_P(TnsNamesFileSearch, followsTheSearchOrderAndLogsEachStep)
{
    const Case& c = GetParam();
    World world(c);
    std::wostringstream log;
    std::wstring path;
    EXPECT_EQ(world.check().findTnsNamesFile(&log, L"/client", path), c.found);
    EXPECT_EQ(path, c.path);
    EXPECT_EQ(log.str(), c.log);
    EXPECT_EQ(world.warnings(), c.warnings);
}

// In the first row /net/admin exists without a file, so the search goes on, yet it passes over the
// registry's TNS_ADMIN although /reg/admin holds a file, and ends at the registry's home. An
// ORACLE_HOME in the environment is final: "/ora" without a network folder fails even though
// /reg/home would have matched. Of a key file just the first line counts as the key. A home that
// does not exist warns with 601 and an absent key named by the key file with 602, while an absent
// default key is merely logged.
const Case kSearches[] = {
    {"environmentTnsAdminWithoutFileSkipsTheRegistryTnsAdmin",
     {{L"TNS_ADMIN", L"/net/admin"}},
     with(kRegistryHome, {L"/net/admin", L"/reg/admin"}),
     {{L"/reg/home/network/admin/tnsnames.ora", L""}, {L"/reg/admin/TNSNAMES.ORA", L""}},
     {{L"SOFTWARE\\ORACLE", {{L"TNS_ADMIN", L"/reg/admin"}, {L"ORACLE_HOME", L"/reg/home"}}}},
     false,
     true,
     L"/reg/home/network/admin/tnsnames.ora",
     L"Enviroment variable TNS_ADMIN = \"/net/admin\".\n"
     L"Oracle Network Admin folder (\"/net/admin\") exists!\n"
     L"TNSNAMES file (\"/net/admin/TNSNAMES.ORA\") does not exist!\n" +
         kNoHome + kNoKeyFile + kAssuming + kKeyExists + kRegistryHomeFound,
     {}},
    {"registryTnsAdminIsUsedWhenTheEnvironmentHasNone",
     {},
     {L"/reg/admin"},
     {{L"/reg/admin/TNSNAMES.ORA", L""}},
     {{L"SOFTWARE\\ORACLE", {{L"TNS_ADMIN", L"/reg/admin"}}}},
     false,
     true,
     L"/reg/admin/TNSNAMES.ORA",
     kNoTnsAdmin + kNoHome + kNoKeyFile + kAssuming + kKeyExists +
         L"Registry value TNS_ADMIN = \"/reg/admin\"!\n"
         L"Oracle Network Admin folder (\"/reg/admin\") exists!\n"
         L"TNSNAMES file (\"/reg/admin/TNSNAMES.ORA\") exists!\n",
     {}},
    {"registryTnsAdminOfNaIsIgnored",
     {},
     kRegistryHome,
     kRegistryHomeFile,
     {{L"SOFTWARE\\ORACLE", {{L"TNS_ADMIN", L"NA"}, {L"ORACLE_HOME", L"/reg/home"}}}},
     false,
     true,
     L"/reg/home/network/admin/tnsnames.ora",
     kNoTnsAdmin + kNoHome + kNoKeyFile + kAssuming + kKeyExists + kRegistryHomeFound,
     {}},
    {"existingOracleHomeWithoutNetworkFolderEndsTheSearch",
     {{L"ORACLE_HOME", L"/ora"}},
     with(kRegistryHome, {L"/ora"}),
     kRegistryHomeFile,
     {{L"SOFTWARE\\ORACLE", {{L"ORACLE_HOME", L"/reg/home"}}}},
     false,
     false,
     L"",
     kNoTnsAdmin +
         L"Enviroment variable ORACLE_HOME = \"/ora\".\n"
         L"Oracle HOME folder (\"/ora\") exists!\n"
         L"ORACLE_HOME folder (\"/ora\") does not contain a network folder called \"NETWORK\" or \"NET80\".\n",
     {}},
    {"oracleHomeNet80AdminFolder",
     {{L"ORACLE_HOME", L"/ora"}},
     {L"/ora", L"/ora/NET80", L"/ora/NET80/ADMIN"},
     {{L"/ora/NET80/ADMIN/TNSNAMES.ORA", L""}},
     {},
     false,
     true,
     L"/ora/NET80/ADMIN/TNSNAMES.ORA",
     kNoTnsAdmin + L"Enviroment variable ORACLE_HOME = \"/ora\".\n"
                   L"Oracle HOME folder (\"/ora\") exists!\n"
                   L"Oracle Network folder (\"/ora/NET80\") exists!\n"
                   L"Oracle Network Admin folder (\"/ora/NET80/ADMIN\") exists!\n"
                   L"TNSNAMES file (\"/ora/NET80/ADMIN/TNSNAMES.ORA\") exists!\n",
     {}},
    {"missingOracleHomeWarns601",
     {{L"ORACLE_HOME", L"/gone"}},
     {},
     {},
     {},
     false,
     false,
     L"",
     kNoTnsAdmin + L"Enviroment variable ORACLE_HOME = \"/gone\".\n"
                   L"Oracle HOME folder (\"/gone\") does not exist!\n",
     {601}},
    {"missingOracleHomeWithWarningsSuppressedShowsNoBox",
     {{L"ORACLE_HOME", L"/gone"}},
     {},
     {},
     {},
     true,
     false,
     L"",
     kNoTnsAdmin + L"Enviroment variable ORACLE_HOME = \"/gone\".\n"
                   L"Oracle HOME folder (\"/gone\") does not exist!\n",
     {}},
    {"keyFileNamingAMissingKeyWarns602",
     {},
     {},
     {{L"/client/ORACLE.KEY", L"SOFTWARE\\ORACLE\\HOME0\nsecond line"}},
     {{L"SOFTWARE\\ORACLE", {{L"ORACLE_HOME", L"/reg/home"}}}},
     false,
     false,
     L"",
     kNoTnsAdmin + kNoHome + L"Key file (\"/client/ORACLE.KEY\") exists!\n" +
         L"Registry entry (key = \"HKEY_LOCAL_MACHINE\\SOFTWARE\\ORACLE\\HOME0\") does not exist!\n",
     {602}},
    {"defaultKeyMissingFailsWithoutABox",
     {},
     {},
     {},
     {},
     false,
     false,
     L"",
     kNoTnsAdmin + kNoHome + kNoKeyFile + kAssuming +
         L"Registry entry (key = \"HKEY_LOCAL_MACHINE\\SOFTWARE\\ORACLE\") does not exist!\n",
     {}},
};

// The row name becomes part of the test name, so it must be unique within the table and consist of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, TnsNamesFileSearch, testing::ValuesIn(kSearches),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

class ClientLibrarySearch : public testing::TestWithParam<Case> {};

// The order under test is ORVO_OCI_LIBRARY, the lib folder of ORACLE_HOME, the LD_LIBRARY_PATH
// folders, and last the library in the program folder.
TEST_P(ClientLibrarySearch, findsTheLibraryInAbsoluteFoldersOnly)
{
    const Case& c = GetParam();
    World world(c);
    std::wostringstream log;
    std::wstring path;
    EXPECT_EQ(world.check().findClientLibrary(&log, path), c.found);
    EXPECT_EQ(path, c.path);
    EXPECT_EQ(log.str(), c.log);
    EXPECT_EQ(world.warnings(), c.warnings);
}

const std::wstring kNotFound = L"Client DLL (\"libclntsh.so\") not found in ORACLE_HOME/lib or LD_LIBRARY_PATH.\n";

// "::lib:./x:/opt/oc/" splits into two empty entries, "lib", "./x" and "/opt/oc/". The row places
// a library at each spot that a wrongly accepted entry would lead to, so such a mistake shows up
// as a different path; the slash at the end of the last entry is not doubled. The relative
// ORACLE_HOME is passed over in the same way, although its file exists. In the last row
// /t/liboraemu.so is not among the files and is still returned: the variable is taken at its word,
// ahead of a library in ORACLE_HOME.
const Case kLibraries[] = {
    {"oracleHomeLibComesFirst",
     {{L"ORACLE_HOME", L"/ora"}, {L"LD_LIBRARY_PATH", L"/other"}},
     {},
     {{L"/ora/lib/libclntsh.so", L""}, {L"/other/libclntsh.so", L""}},
     {},
     false,
     true,
     L"/ora/lib/libclntsh.so",
     L"Client DLL (\"/ora/lib/libclntsh.so\") exists.\n",
     {}},
    {"libraryPathSkipsEmptyAndRelativeFolders",
     {{L"LD_LIBRARY_PATH", L"::lib:./x:/opt/oc/"}},
     {},
     {{L"/libclntsh.so", L""},
      {L"libclntsh.so", L""},
      {L"lib/libclntsh.so", L""},
      {L"./x/libclntsh.so", L""},
      {L"/opt/oc/libclntsh.so", L""}},
     {},
     false,
     true,
     L"/opt/oc/libclntsh.so",
     L"Client DLL (\"/opt/oc/libclntsh.so\") exists.\n",
     {}},
    {"bundledEmulatorWhenNoClientIsInstalled",
     {{L"ORACLE_HOME", L"relative"}},
     {},
     {{L"relative/lib/libclntsh.so", L""}, {L"/opt/orvo/liboraemu.so", L""}},
     {},
     false,
     true,
     L"/opt/orvo/liboraemu.so",
     kNotFound + L"Client DLL (\"/opt/orvo/liboraemu.so\") exists.\n",
     {}},
    {"noLibraryAtAllWarns603",
     {},
     {},
     {},
     {},
     false,
     false,
     L"",
     kNotFound + L"Client DLL (\"/opt/orvo/liboraemu.so\") not found.\n",
     {603}},
    {"variableNamesTheLibrary",
     {{L"ORVO_OCI_LIBRARY", L"/t/liboraemu.so"}, {L"ORACLE_HOME", L"/ora"}},
     {},
     {{L"/ora/lib/libclntsh.so", L""}},
     {},
     true,
     true,
     L"/t/liboraemu.so",
     L"Client DLL (\"/t/liboraemu.so\") named by ORVO_OCI_LIBRARY.\n",
     {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ClientLibrarySearch, testing::ValuesIn(kLibraries),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(ClientLibrarySearchOnDisk, aLibraryPlantedInTheCurrentFolderIsNotFound)
{
    QTemporaryDir planted;
    QTemporaryDir program;
    ASSERT_TRUE(planted.isValid() && program.isValid());
    // The temporary stream is closed at the end of the statement, so the file is on disk before
    // the search starts.
    std::ofstream(std::filesystem::path(planted.path().toStdString()) / "libclntsh.so") << "x";
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(planted.path().toStdString());

    FakeEnvironment environment;
    // Splits into an empty entry, "." and another empty entry, which the system loader would all
    // read as the current folder.
    environment.variables[L"LD_LIBRARY_PATH"] = L":.:";
    environment.variables[L"ORACLE_HOME"] = L".";
    const auto files = orvo::FileSystem::system();
    FakeRegistryLookup registry;
    FakeMessageService messages;
    messages.expect(orvo::mbOK);
    NetClientCheck::Options options;
    options.programFolder = (program.path() + QStringLiteral("/")).toStdWString();
    NetClientCheck check(environment, *files, registry, messages, options);
    std::wstring path;
    const bool found = check.findClientLibrary(nullptr, path);
    // The current folder belongs to the whole process. It is restored before the checks, because a
    // failing ASSERT leaves the test at once, and before the temporary folder is deleted.
    std::filesystem::current_path(before);
    EXPECT_FALSE(found);
    EXPECT_TRUE(path.empty());
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].helpContext, 603);
}

TEST(NetClientVerify, namesAFoundClientToTheDriverButNeitherTheVariableNorTheBundledOne)
{
    // `libraryPath` is what the driver's global must hold afterwards; empty means that the check
    // left it alone.
    struct Setup {
        std::map<std::wstring, std::wstring> environment;
        std::map<std::wstring, std::wstring> files;
        std::wstring libraryPath;
    };
    const Setup setups[] = {
        {{{L"ORACLE_HOME", L"/ora"}}, {{L"/ora/lib/libclntsh.so", L""}}, L"/ora/lib/libclntsh.so"},
        {{{L"ORVO_OCI_LIBRARY", L"/t/lib.so"}}, {}, L""},
        {{}, {{L"/opt/orvo/liboraemu.so", L""}}, L""},
    };
    for (const Setup& setup : setups) {
        Case c{"", setup.environment, {}, setup.files, {}, true, false, L"", L"", {}};
        World world(c);
        // Turns the tnsnames.ora search off, so these rows need no folders, registry keys or TNS
        // variables.
        world.options.doTnsNamesLookup = false;
        // The path is a global that outlives each World. Without this reset the value from the
        // first row would still be there in the second, which expects it empty; the reset after
        // the loop does the same for later tests.
        dbi::ociLibraryPath.clear();
        world.check().VerifyNetClient(nullptr, nullptr);
        EXPECT_EQ(dbi::ociLibraryPath, setup.libraryPath);
    }
    dbi::ociLibraryPath.clear();
}

} // namespace
