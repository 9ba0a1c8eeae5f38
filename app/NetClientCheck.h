// Checks the installation of the Oracle Net client: the client library, the TNSNAMES file and its
// network service names. Every step writes a line to the log when one is given.
#pragma once

#include "foundation/HelpContext.h"

#include <ostream>
#include <string>

class QComboBox;

namespace orvo {

class Environment;
class FileSystem;
class MessageService;
class RegistryLookup;

class NetClientCheck {
public:
    struct Options {
        /// Ends with "/"; the bundled emulator lies there.
        std::wstring programFolder;
        /// OracleConfig/OracleRegistryKey.
        std::wstring registryKey = L"SOFTWARE\\ORACLE";
        bool suppressWarnings = false;
        bool doTnsNamesLookup = true;
    };

    NetClientCheck(const Environment& environment, const FileSystem& files, const RegistryLookup& registry,
                   MessageService& messages, Options options);

    /// The whole check; names the found client library to the driver and fills dsn with the service names.
    void VerifyNetClient(std::wostream* log, QComboBox* dsn);

    /// libclntsh.so in ORACLE_HOME/lib, then in the absolute folders of LD_LIBRARY_PATH, else the bundled
    /// emulator; ORVO_OCI_LIBRARY overrides them. path gets the library's full path.
    bool findClientLibrary(std::wostream* log, std::wstring& path);
    /// True when ORVO_OCI_LIBRARY chose the library of the last findClientLibrary.
    bool libraryFromVariable() const { return fromVariable_; }
    bool findTnsNamesFile(std::wostream* log, const std::wstring& clientFolder, std::wstring& path);
    bool checkOracleHomeNetwork(std::wostream* log, const std::wstring& home, std::wstring& path);
    bool checkNetworkAdminFolder(std::wostream* log, const std::wstring& folder, std::wstring& path);
    /// The file's first line; empty when it is empty or cannot be read.
    std::wstring readOracleKeyFile(const std::wstring& path) const;
    bool getEnvironmentValue(const std::wstring& name, std::wstring& value) const;

private:
    void warn(const std::wstring& text, HelpContext helpContext);

    const Environment& environment_;
    const FileSystem& files_;
    const RegistryLookup& registry_;
    MessageService& messages_;
    Options options_;
    bool fromVariable_ = false;
};

} // namespace orvo
