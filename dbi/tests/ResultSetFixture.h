// Result-set tests against the emulator's result databases (results_utf8, results_we8, results_sjis).
#pragma once

#include "EmulatorFixture.h"

#include "dbi/ResultSet.h"
#include "dbi/SQLException.h"
#include "dbi/Statement.h"
#include "dbi/auto_statement.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <source_location>
#include <string>
#include <vector>

namespace dbi::test {

class ResultSetTest : public EmulatorTest {
protected:
    void SetUp() override
    {
        EmulatorTest::SetUp();
        EmulatorHooks::get().setHome(testDatabases().c_str());
    }

    void TearDown() override
    {
        // The statement goes back to its connection before the driver deletes both.
        statement_.reset();
        EmulatorTest::TearDown();
    }

    /// A statement of a new connection to the database, running the query.
    ResultSet* query(const std::wstring& sql, const std::wstring& database = L"results_utf8")
    {
        if (connection_ == nullptr || database != database_) {
            connection_ = connect(database);
            database_ = database;
        }
        statement_ = std::make_unique<auto_statement>(connection_->createStatement());
        return (*statement_)->executeQuery(sql);
    }

    long long calls(const char* name) { return EmulatorHooks::get().callCount(name); }
    void resetCalls() { EmulatorHooks::get().resetCounters(); }

    /// The offsets of the oflng calls since the last reset.
    static std::vector<std::int32_t> longOffsets()
    {
        using LongOffsetsFn = int (*)(std::int32_t*, int);
        static const auto read = reinterpret_cast<LongOffsetsFn>(
            dlsym(dlopen(ORAEMU_LIBRARY_PATH, RTLD_NOW | RTLD_NOLOAD), "oraemuLongOffsets"));
        std::vector<std::int32_t> offsets(64);
        offsets.resize(static_cast<std::size_t>(read(offsets.data(), static_cast<int>(offsets.size()))));
        return offsets;
    }

    /// The current row's bytes of a column, writable: a test plays the client that fetched them.
    static unsigned char* fetchedBytes(ResultSet* rows, int column)
    {
        unsigned length = 0;
        int type = 0;
        short indicator = 0;
        return const_cast<unsigned char*>(rows->getBuffer(column, length, type, indicator));
    }

    Connection* connection_ = nullptr;
    std::wstring database_;
    std::unique_ptr<auto_statement> statement_;
};

/// Runs the call and returns the exception of type E it raises (failing the test when there is none).
template <typename E>
std::unique_ptr<E> raised(const std::function<void()>& call,
                          std::source_location where = std::source_location::current())
{
    try {
        call();
    } catch (const E& error) {
        return std::make_unique<E>(error);
    } catch (const std::exception& other) {
        ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << "another exception: " << other.what();
        return nullptr;
    }
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << "no exception";
    return nullptr;
}

} // namespace dbi::test
