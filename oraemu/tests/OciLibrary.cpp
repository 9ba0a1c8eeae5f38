/*
 * Loads the emulator shared library at run time and drives it through its C entry points, so tests
 * can run SQL and read back plain strings. A single process-wide function table is filled on first
 * use, and connections, queries and home changes go through it. A connection logs on and opens one
 * cursor, which its statements then share one after another. Failures inside the emulator come
 * back as integer codes, while a library that cannot be loaded or lacks an entry point throws.
 */
#include "OciLibrary.h"

#include "testsupport/FixtureCache.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <random>
#include <stdexcept>

namespace oraemu::test {

namespace {

// T is deduced from the member being filled, so the cast takes its signature from that member's
// declaration; dlsym checks only the name, never the parameters.
template <typename T> void resolve(void* handle, T& target, const char* name)
{
    target = reinterpret_cast<T>(dlsym(handle, name));
    if (target == nullptr)
        throw std::runtime_error(std::string("missing entry point ") + name);
}

} // namespace

OciLibrary& OciLibrary::get()
{
    // Initialised once, even with concurrent first callers. If the lambda throws, the static stays
    // uninitialised and the next call tries again.
    static OciLibrary library = [] {
        OciLibrary lib;
        lib.handle = dlopen(ORAEMU_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        if (lib.handle == nullptr)
            throw std::runtime_error(std::string("cannot load the emulator: ") + dlerror());
        resolve(lib.handle, lib.orlon, "orlon");
        resolve(lib.handle, lib.ologof, "ologof");
        resolve(lib.handle, lib.ocom, "ocom");
        resolve(lib.handle, lib.orol, "orol");
        resolve(lib.handle, lib.ocon, "ocon");
        resolve(lib.handle, lib.ocof, "ocof");
        resolve(lib.handle, lib.obreak, "obreak");
        resolve(lib.handle, lib.oerhms, "oerhms");
        resolve(lib.handle, lib.oopen, "oopen");
        resolve(lib.handle, lib.oclose, "oclose");
        resolve(lib.handle, lib.ocan, "ocan");
        resolve(lib.handle, lib.oparse, "oparse");
        resolve(lib.handle, lib.odescr, "odescr");
        resolve(lib.handle, lib.odefin, "odefin");
        resolve(lib.handle, lib.oflng, "oflng");
        resolve(lib.handle, lib.obndra, "obndra");
        resolve(lib.handle, lib.oexec, "oexec");
        resolve(lib.handle, lib.oexfet, "oexfet");
        resolve(lib.handle, lib.ofen, "ofen");
        resolve(lib.handle, lib.setHome, "oraemuSetHome");
        resolve(lib.handle, lib.callCount, "oraemuCallCount");
        resolve(lib.handle, lib.resetCounters, "oraemuResetCounters");
        resolve(lib.handle, lib.longOffsets, "oraemuLongOffsets");
        resolve(lib.handle, lib.injectError, "oraemuInjectError");
        resolve(lib.handle, lib.clearInjectedErrors, "oraemuClearInjectedErrors");
        resolve(lib.handle, lib.recordStatements, "oraemuRecordStatements");
        resolve(lib.handle, lib.recordedCount, "oraemuRecordedCount");
        resolve(lib.handle, lib.recordedText, "oraemuRecordedText");
        orvo::testsupport::serveFixturesThrough(lib.handle);
        // The starting home is the shared databases folder, the same one ~ScratchHome puts back.
        lib.setHome(databases().c_str());
        return lib;
    }();
    return library;
}

std::filesystem::path OciLibrary::databases()
{
    return ORAEMU_DATABASES_PATH;
}

// Does not throw on a failed logon: code_ keeps the result of orlon, or of oopen once the logon
// has succeeded.
Connection::Connection(const std::string& user, const std::string& password)
{
    OciLibrary& oci = OciLibrary::get();
    code_ = oci.orlon(&lda_, hda_, reinterpret_cast<text*>(const_cast<char*>(user.c_str())),
                      static_cast<sword>(user.size()), reinterpret_cast<text*>(const_cast<char*>(password.c_str())),
                      static_cast<sword>(password.size()), 0);
    if (code_ != 0)
        return;
    // Set before oopen, so the destructor logs off even when opening the cursor fails.
    open_ = true;
    code_ = oci.oopen(&cursor_, &lda_, nullptr, -1, -1, nullptr, -1);
}

Connection::~Connection()
{
    if (!open_)
        return;
    OciLibrary& oci = OciLibrary::get();
    oci.oclose(&cursor_);
    oci.ologof(&lda_);
}

std::string Connection::message(int code)
{
    char buffer[1000] = {};
    // Passing 999 for a zeroed 1000-byte buffer leaves the last byte zero, so the text is
    // terminated even when it fills the limit.
    OciLibrary::get().oerhms(&lda_, static_cast<sb2>(code), reinterpret_cast<text*>(buffer), 999);
    return buffer;
}

int Connection::execute(const std::string& sql)
{
    OciLibrary& oci = OciLibrary::get();
    if (int rc = oci.oparse(&cursor_, reinterpret_cast<text*>(const_cast<char*>(sql.c_str())),
                            static_cast<sb4>(sql.size()), 1, 1))
        return rc;
    return oci.oexec(&cursor_);
}

int Connection::query(const std::string& sql, std::vector<std::vector<std::optional<std::string>>>& rows,
                      const std::vector<std::pair<std::string, std::string>>& binds)
{
    OciLibrary& oci = OciLibrary::get();
    // Cleared before parsing, so a failed parse leaves no rows from an earlier query.
    rows.clear();
    if (int rc = oci.oparse(&cursor_, reinterpret_cast<text*>(const_cast<char*>(sql.c_str())),
                            static_cast<sb4>(sql.size()), 1, 1))
        return rc;
    std::vector<std::string> values;
    std::vector<sb2> bindIndicators(binds.size(), 0);
    // obndra keeps the address of each value until execution. Without the reserve, growth could
    // move short strings, whose characters live inside the string object, and leave earlier binds
    // dangling.
    values.reserve(binds.size());
    for (std::size_t i = 0; i < binds.size(); ++i) {
        values.push_back(binds[i].second);
        if (int rc = oci.obndra(&cursor_, reinterpret_cast<text*>(const_cast<char*>(binds[i].first.c_str())),
                                static_cast<sword>(binds[i].first.size()), reinterpret_cast<ub1*>(values.back().data()),
                                static_cast<sword>(values.back().size()), 1, -1, &bindIndicators[i], nullptr, nullptr,
                                0, nullptr, nullptr, -1, -1))
            return rc;
    }
    constexpr int kWidth = 8000;
    constexpr int kRows = 10;
    std::vector<std::vector<unsigned char>> buffers;
    std::vector<std::vector<sb2>> indicators;
    std::vector<std::vector<ub2>> lengths;
    // The number of columns is not known beforehand: positions count up from 1 until odescr
    // answers 1007, meaning no such select-list item.
    for (sword pos = 1;; ++pos) {
        sb4 size = 0;
        sb2 type = 0;
        sb1 name[512];
        // Both capacity on input and actual length on output, so it has to be reset for each
        // column.
        sb4 nameLength = 511;
        const int rc = oci.odescr(&cursor_, pos, &size, &type, name, &nameLength, nullptr, nullptr, nullptr, nullptr);
        if (rc == 1007)
            break;
        if (rc != 0)
            return rc;
        // One block per column, 8000 bytes for each of 10 rows. Growth of the outer vector moves
        // the inner ones without relocating their heap storage, so addresses already given to
        // odefin stay valid.
        buffers.emplace_back(static_cast<std::size_t>(kWidth * kRows));
        indicators.emplace_back(kRows);
        lengths.emplace_back(kRows);
        if (int code = oci.odefin(&cursor_, pos, buffers.back().data(), kWidth, 1, -1, indicators.back().data(),
                                  nullptr, -1, -1, lengths.back().data(), nullptr))
            return code;
    }
    ub4 seen = 0;
    int rc = oci.oexfet(&cursor_, kRows, 0, 0);
    for (;;) {
        // 1403 marks the end of data, but that same call may still have delivered a partial batch,
        // so its rows are copied before the loop ends.
        if (rc != 0 && rc != 1403)
            return rc;
        // rpc is cumulative over the whole execution, while the buffers restart at row 0 with each
        // batch. With 23 rows it reads 10, 20, 23; on the last pass seen is 20, so rows 0 to 2 are
        // copied.
        for (ub4 row = 0; seen + row < cursor_.rpc; ++row) {
            std::vector<std::optional<std::string>> values;
            for (std::size_t column = 0; column < buffers.size(); ++column) {
                // Indicator -1 means NULL and becomes an empty optional, distinct from an empty
                // string. Otherwise the value starts at row * 8000, so row 3 begins at byte 24000.
                if (indicators[column][row] == -1)
                    values.emplace_back();
                else
                    values.emplace_back(std::string(
                        reinterpret_cast<const char*>(buffers[column].data()) + row * kWidth, lengths[column][row]));
            }
            rows.push_back(std::move(values));
        }
        seen = cursor_.rpc;
        if (rc == 1403)
            break;
        rc = oci.ofen(&cursor_, kRows);
    }
    oci.ocan(&cursor_);
    return 0;
}

// The home setting belongs to the whole library, so instances should not overlap: destroying one
// returns to the shared folder, not to another instance's. The process id and random number keep
// parallel test runs apart.
ScratchHome::ScratchHome(const std::string& database)
{
    std::random_device device;
    folder_ = std::filesystem::temp_directory_path() /
              ("oraemu-" + std::to_string(getpid()) + "-" + std::to_string(device()));
    std::filesystem::create_directories(folder_);
    std::filesystem::copy_file(OciLibrary::databases() / (database + ".db"), folder_ / (database + ".db"));
    OciLibrary::get().setHome(folder_.c_str());
}

ScratchHome::~ScratchHome()
{
    // Home is switched back first, so the library is not left pointing at a deleted folder.
    OciLibrary::get().setHome(OciLibrary::databases().c_str());
    // The error_code overload reports removal failures without throwing, which would terminate the
    // program from a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

} // namespace oraemu::test
