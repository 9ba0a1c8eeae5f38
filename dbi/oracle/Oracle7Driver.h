// The Oracle driver: loads the client library and opens Oracle connections.
#pragma once

#include "dbi/DatabaseDriver.h"

namespace dbi {

class Oracle7Driver : public DatabaseDriver {
public:
    /// Loads the client library: ociLibraryPath, else ORVO_OCI_LIBRARY, else libclntsh.so, else
    /// liboraemu.so beside the program. Raises SQLException when none loads.
    Oracle7Driver();
    ~Oracle7Driver() override;
    Connection* connect(const std::wstring& database, const std::wstring& user, const std::wstring& password) override;
    std::wstring getDescription(const std::wstring& connectText) override;
    void parseConnectString(const std::wstring& text, std::wstring& database, std::wstring& user,
                            std::wstring& password) override;
};

} // namespace dbi
