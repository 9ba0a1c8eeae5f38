// The emulator loaded with dlopen, as the driver loads it, with small helpers over its calls.
#pragma once

#include "dbi/oracle/oci7.h"
#include "oraemu/TestHookApi.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace oraemu::test {

struct OciLibrary {
    void* handle = nullptr;
    OrlonFn orlon = nullptr;
    LdaFn ologof = nullptr;
    LdaFn ocom = nullptr;
    LdaFn orol = nullptr;
    LdaFn ocon = nullptr;
    LdaFn ocof = nullptr;
    LdaFn obreak = nullptr;
    OerhmsFn oerhms = nullptr;
    OopenFn oopen = nullptr;
    CdaFn oclose = nullptr;
    CdaFn ocan = nullptr;
    OparseFn oparse = nullptr;
    OdescrFn odescr = nullptr;
    OdefinFn odefin = nullptr;
    OflngFn oflng = nullptr;
    ObndraFn obndra = nullptr;
    CdaFn oexec = nullptr;
    OexfetFn oexfet = nullptr;
    OfenFn ofen = nullptr;
    OraemuSetHomeFn setHome = nullptr;
    OraemuCallCountFn callCount = nullptr;
    OraemuResetCountersFn resetCounters = nullptr;
    OraemuLongOffsetsFn longOffsets = nullptr;
    OraemuInjectErrorFn injectError = nullptr;
    OraemuClearInjectedErrorsFn clearInjectedErrors = nullptr;
    OraemuRecordStatementsFn recordStatements = nullptr;
    OraemuRecordedCountFn recordedCount = nullptr;
    OraemuRecordedTextFn recordedText = nullptr;

    /// The library of the build, loaded once per process, its home set to the built databases.
    static OciLibrary& get();
    /// The built databases.
    static std::filesystem::path databases();
};

/// A logged-on connection with one cursor.
class Connection {
public:
    /// Logs on; on failure code() is the error and the connection holds no session.
    Connection(const std::string& user, const std::string& password);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    int code() const noexcept { return code_; }
    Lda_Def& lda() noexcept { return lda_; }
    Cda_Def& cursor() noexcept { return cursor_; }
    /// The library's message for a code, as oerhms gives it.
    std::string message(int code);

    /// Parses (deferred) and executes a statement; returns the return code.
    int execute(const std::string& sql);
    /// Parses (deferred) and fetches every row with every column as text; returns the return code of
    /// the first failing call (0 when all rows arrived). NULL is nullopt.
    int query(const std::string& sql, std::vector<std::vector<std::optional<std::string>>>& rows,
              const std::vector<std::pair<std::string, std::string>>& binds = {});

private:
    Lda_Def lda_{};
    Cda_Def cursor_{};
    unsigned char hda_[OCI7_HDA_SIZE] = {};
    int code_ = 0;
    bool open_ = false;
};

/// A copy of a built database in a fresh folder, for tests that write; the folder is removed after.
class ScratchHome {
public:
    explicit ScratchHome(const std::string& database);
    ~ScratchHome();
    ScratchHome(const ScratchHome&) = delete;
    ScratchHome& operator=(const ScratchHome&) = delete;
    const std::filesystem::path& folder() const noexcept { return folder_; }

private:
    std::filesystem::path folder_;
};

} // namespace oraemu::test
