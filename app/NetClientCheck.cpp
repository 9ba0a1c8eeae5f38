/*
 * Searches for an Oracle client library and then for a TNSNAMES file, each in a fixed order of
 * places, and logs the outcome of the steps. VerifyNetClient() joins the two: the library found is
 * handed to the driver through dbi::ociLibraryPath, and its folder is the starting point for the
 * registry part of the second search. That search goes from TNS_ADMIN to ORACLE_HOME to the
 * registry, and each route ends in checkNetworkAdminFolder(), which alone accepts a file.
 * Environment, files, registry and message box are held by reference and must outlive the object.
 */
#include "app/NetClientCheck.h"

#include "app/Environment.h"
#include "app/FileSystem.h"
#include "app/MessageService.h"
#include "app/RegistryLookup.h"
#include "app/TnsNames.h"
#include "dbi/oracle/Oci7Library.h"
#include "foundation/HelpContexts.h"

#include <QComboBox>

namespace orvo {

namespace {

// Looked up by this exact name: a folder that holds the library only under a name with a version
// suffix does not count.
const wchar_t* const kClientLibrary = L"libclntsh.so";
const wchar_t* const kBundledLibrary = L"liboraemu.so";

void write(std::wostream* log, const std::wstring& text)
{
    if (log != nullptr)
        *log << text;
}

// Brings its own line end, so callers append nothing after it.
std::wstring existsText(bool exists)
{
    return exists ? L"exists!\n" : L"does not exist!\n";
}

// "/opt/ora/lib/libclntsh.so" gives "/opt/ora/lib". A bare file name gives an empty folder, which
// makes findTnsNamesFile() stop before it looks for ORACLE.KEY.
std::wstring parentFolder(const std::wstring& path)
{
    const std::size_t slash = path.rfind(L'/');
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

} // namespace

NetClientCheck::NetClientCheck(const Environment& environment, const FileSystem& files, const RegistryLookup& registry,
                               MessageService& messages, Options options)
    : environment_(environment), files_(files), registry_(registry), messages_(messages), options_(std::move(options))
{
}

// Suppressing warnings silences only the box; the log lines are written by the callers and stay.
void NetClientCheck::warn(const std::wstring& text, HelpContext helpContext)
{
    if (!options_.suppressWarnings)
        messages_.show(MessageType::Warning, text, mbOK | mbHelp, helpContext);
}

bool NetClientCheck::getEnvironmentValue(const std::wstring& name, std::wstring& value) const
{
    // Callers reuse one string for several variables, so an earlier value must not pass for that
    // of an unset one.
    value.clear();
    return environment_.get(name, value);
}

std::wstring NetClientCheck::readOracleKeyFile(const std::wstring& path) const
{
    return files_.readFirstLine(path);
}

void NetClientCheck::VerifyNetClient(std::wostream* log, QComboBox* dsn)
{
    std::wstring library;
    // Without a library the TNSNAMES search is not started either, and the driver's path stays as
    // it was.
    if (!findClientLibrary(log, library))
        return;
    // ORVO_OCI_LIBRARY keeps naming the library, and the driver finds the bundled one by itself.
    if (!fromVariable_ && library != options_.programFolder + kBundledLibrary)
        dbi::ociLibraryPath = library;
    if (!options_.doTnsNamesLookup)
        return;
    std::wstring tnsNames;
    // The search runs even without a combo box, because its log lines are wanted by themselves;
    // only the filling is skipped.
    if (findTnsNamesFile(log, parentFolder(library), tnsNames) && dsn != nullptr)
        loadNetServiceNames(log, tnsNames, *dsn);
}

bool NetClientCheck::findClientLibrary(std::wostream* log, std::wstring& path)
{
    // Reset on each call, so that libraryFromVariable() speaks of the latest search and not of an
    // earlier one.
    fromVariable_ = false;
    std::wstring value;
    // The value is taken as it stands, without a look at the file system, and no other place is
    // tried after it.
    if (getEnvironmentValue(L"ORVO_OCI_LIBRARY", value) && !value.empty()) {
        fromVariable_ = true;
        write(log, L"Client DLL (\"" + value + L"\") named by ORVO_OCI_LIBRARY.\n");
        path = value;
        return true;
    }
    // Only absolute folders: a library planted in the current folder must never become the client.
    std::vector<std::wstring> folders;
    if (getEnvironmentValue(L"ORACLE_HOME", value) && !value.empty() && value.front() == L'/')
        folders.push_back(value + L"/lib");
    if (getEnvironmentValue(L"LD_LIBRARY_PATH", value)) {
        std::size_t start = 0;
        // "/a/lib::/b" has 10 characters and yields "/a/lib", an empty part and "/b"; start then
        // becomes 11 and the loop ends. The step past the colon is what ends it, as the last part
        // sets end to the size.
        while (start <= value.size()) {
            std::size_t end = value.find(L':', start);
            if (end == std::wstring::npos)
                end = value.size();
            const std::wstring folder = value.substr(start, end - start);
            // An empty entry means the current folder to the dynamic loader, so it is dropped like
            // a relative one.
            if (!folder.empty() && folder.front() == L'/')
                folders.push_back(folder);
            start = end + 1;
        }
    }
    for (std::wstring folder : folders) {
        // "/opt/lib//" becomes "/opt/lib", while a lone "/" is kept, since an empty folder would
        // no longer name the root. The loop variable is a copy, so the list itself is not changed.
        while (folder.size() > 1 && folder.back() == L'/')
            folder.pop_back();
        const std::wstring candidate = folder + L"/" + kClientLibrary;
        if (files_.isFile(candidate)) {
            write(log, L"Client DLL (\"" + candidate + L"\") exists.\n");
            path = candidate;
            return true;
        }
    }
    write(log,
          L"Client DLL (\"" + std::wstring(kClientLibrary) + L"\") not found in ORACLE_HOME/lib or LD_LIBRARY_PATH.\n");
    const std::wstring bundled = options_.programFolder + kBundledLibrary;
    // With an empty program folder the bundled name would be relative and be looked up in the
    // current folder, which the search above avoids.
    if (!options_.programFolder.empty() && files_.isFile(bundled)) {
        write(log, L"Client DLL (\"" + bundled + L"\") exists.\n");
        path = bundled;
        return true;
    }
    write(log, L"Client DLL (\"" + bundled + L"\") not found.\n");
    warn(L"The Oracle network client DLL (\"libclntsh.so\", \"liboraemu.so\") was not found in your "
         L"LD_LIBRARY_PATH.\n\nPlease ensure that the Oracle client software has been correctly installed and "
         L"ensure that the appropriate Oracle lib folder is in your LD_LIBRARY_PATH.",
         kHelpClientLibraryMissing);
    return false;
}

bool NetClientCheck::findTnsNamesFile(std::wostream* log, const std::wstring& clientFolder, std::wstring& path)
{
    std::wstring value;
    // Kept in a flag because value is reused below, and the registry's TNS_ADMIN is read only when
    // the environment has none. A TNS_ADMIN folder without a usable file does not end the search.
    const bool tnsAdminDefined = getEnvironmentValue(L"TNS_ADMIN", value);
    if (tnsAdminDefined) {
        write(log, L"Enviroment variable TNS_ADMIN = \"" + value + L"\".\n");
        if (checkNetworkAdminFolder(log, value, path))
            return true;
    } else {
        write(log, L"TNS_ADMIN enviroment variable is not defined.\n");
    }

    // Once ORACLE_HOME is defined it decides the result: both outcomes return here, and neither
    // ORACLE.KEY nor the registry is consulted.
    if (getEnvironmentValue(L"ORACLE_HOME", value)) {
        write(log, L"Enviroment variable ORACLE_HOME = \"" + value + L"\".\n");
        const bool exists = files_.isDirectory(value);
        write(log, L"Oracle HOME folder (\"" + value + L"\") " + existsText(exists));
        if (exists)
            return checkOracleHomeNetwork(log, value, path);
        warn(L"The Oracle HOME folder is defined by the environment variable ORACLE_HOME to be \"" + value +
                 L"\". This folder does not exist.\n\nYou should exit ORVO and then define this environment variable "
                 L"to point to a valid Oracle home folder or alternatively undefine it.",
             kHelpOracleHomeMissing);
        return false;
    }
    write(log, L"ORACLE_HOME enviroment variable is not defined.\n");
    // An empty folder would turn the next path into "/ORACLE.KEY" in the root folder.
    if (clientFolder.empty())
        return false;

    const std::wstring keyFile = clientFolder + L"/ORACLE.KEY";
    const bool keyFileExists = files_.isFile(keyFile);
    write(log, L"Key file (\"" + keyFile + L"\") " + existsText(keyFileExists));
    std::wstring key;
    if (keyFileExists) {
        // The first line of the file is itself the name of the registry key to search; without the
        // file the configured key takes its place.
        key = readOracleKeyFile(keyFile);
    } else {
        key = options_.registryKey;
        write(log, L"Assuming net client is one of: Oracle 7 client | Oracle 8.0 client (pre 8.0.4) | Oracle 10g "
                   L"instant client.\nChecking system registry for Oracle install key.\n");
    }

    const bool keyExists = registry_.keyExists(key);
    // The root name serves the messages only; the lookups get the key without it.
    const std::wstring keyText = L"HKEY_LOCAL_MACHINE\\" + key;
    write(log, L"Registry entry (key = \"" + keyText + L"\") " + existsText(keyExists));
    if (!keyExists) {
        // A key named by ORACLE.KEY is expected to exist, so its absence deserves a box. The
        // configured key is only an assumption, and its absence is just logged.
        if (keyFileExists)
            warn(L"The expected entry was not found in the system registry for the key specified in the ORACLE.KEY "
                 L"file\n[ key = \"" +
                     keyText +
                     L"\" ]\n\nIt would appear that either your registry has been corrupted -or- the Oracle client "
                     L"software has not been correctly installed -or- the ORACLE.KEY file has been modified.",
                 kHelpInstallKeyMissing);
        return false;
    }
    if (!tnsAdminDefined) {
        const std::wstring tnsAdmin = registry_.readString(key, L"TNS_ADMIN");
        // "NA" counts as no value, like an empty string, and the search moves on to the home
        // folder.
        if (!tnsAdmin.empty() && tnsAdmin != L"NA") {
            write(log, L"Registry value TNS_ADMIN = \"" + tnsAdmin + L"\"!\n");
            if (checkNetworkAdminFolder(log, tnsAdmin, path))
                return true;
        }
    }
    const std::wstring home = registry_.readString(key, L"ORACLE_HOME");
    if (!home.empty()) {
        const bool exists = files_.isDirectory(home);
        write(log, L"Oracle HOME folder (\"" + home + L"\") " + existsText(exists));
        // Unlike a wrong ORACLE_HOME in the environment, a registry home that does not exist is
        // only logged, without a box.
        if (exists)
            return checkOracleHomeNetwork(log, home, path);
    }
    return false;
}

bool NetClientCheck::checkOracleHomeNetwork(std::wostream* log, const std::wstring& home, std::wstring& path)
{
    // The file system is case-sensitive: the upper-case name first, then the lower-case one.
    auto folderOf = [this](const std::wstring& base, const wchar_t* upper, const wchar_t* lower) {
        const std::wstring first = base + L"/" + upper;
        if (files_.isDirectory(first))
            return first;
        const std::wstring second = base + L"/" + lower;
        return files_.isDirectory(second) ? second : std::wstring();
    };
    // With neither spelling present, the upper-case path is returned although it does not exist,
    // so that checkNetworkAdminFolder() can log a full path and fail: "/opt/ora/network" gives
    // "/opt/ora/network/ADMIN".
    auto adminOf = [&](const std::wstring& network) {
        std::wstring admin = folderOf(network, L"ADMIN", L"admin");
        return admin.empty() ? network + L"/ADMIN" : admin;
    };
    const std::wstring network = folderOf(home, L"NETWORK", L"network");
    // A network folder settles the matter even when it holds no TNSNAMES file; NET80 is tried only
    // where there is none.
    if (!network.empty()) {
        write(log, L"Oracle Network folder (\"" + network + L"\") exists!\n");
        return checkNetworkAdminFolder(log, adminOf(network), path);
    }
    const std::wstring net80 = folderOf(home, L"NET80", L"net80");
    if (!net80.empty()) {
        write(log, L"Oracle Network folder (\"" + net80 + L"\") exists!\n");
        if (checkNetworkAdminFolder(log, adminOf(net80), path))
            return true;
    }
    write(log, L"ORACLE_HOME folder (\"" + home +
                   L"\") does not contain a network folder called \"NETWORK\" or "
                   L"\"NET80\".\n");
    return false;
}

bool NetClientCheck::checkNetworkAdminFolder(std::wostream* log, const std::wstring& folder, std::wstring& path)
{
    const bool exists = files_.isDirectory(folder);
    write(log, L"Oracle Network Admin folder (\"" + folder + L"\") " + existsText(exists));
    if (!exists)
        return false;
    std::wstring file = folder + L"/TNSNAMES.ORA";
    // The lower-case name is used only when the upper-case file is absent and the lower-case one
    // is there. With both present the upper-case file wins, and with neither the log names the
    // upper-case one.
    if (!files_.isFile(file) && files_.isFile(folder + L"/tnsnames.ora"))
        file = folder + L"/tnsnames.ora";
    const bool found = files_.isFile(file);
    write(log, L"TNSNAMES file (\"" + file + L"\") " + existsText(found));
    // path is written on success only, so a failed step leaves the caller's string untouched for
    // the next place tried.
    if (found)
        path = file;
    return found;
}

} // namespace orvo
