// The driver owns its connections: release and destruction.
#include "dbi/Connection.h"
#include "dbi/DatabaseDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each deletion appends the connection's id to a list the test owns, so the test can see which
// connections died and in what order. The list is held by reference and must outlive every
// connection. The other overrides only return fixed answers.
class RecordingConnection : public dbi::Connection {
public:
    RecordingConnection(std::vector<int>& deleted, int id) : deleted_(deleted), id_(id) {}
    ~RecordingConnection() override { deleted_.push_back(id_); }

    int getFetchRows() override { return 25; }
    int getMaxLongSize() override { return 32000; }
    const std::wstring& getDatabase() override { return text_; }
    const std::wstring& getUserName() override { return text_; }
    const std::wstring& getPassword() override { return text_; }
    std::wstring getDescription() override { return text_; }
    bool isDetached() override { return false; }
    int getSessionTZD() override { return 0; }
    int getServerTZD() override { return 0; }
    void setAutoCommit(bool) override {}
    void setFetchRows(int) override {}
    void setMaxLongSize(int) override {}
    dbi::Statement* createStatement() override { return nullptr; }
    dbi::Statement* createStatement(const std::wstring&) override { return nullptr; }
    void close() override {}
    void commit() override {}
    void rollback() override {}
    int breakExecution() override { return 0; }

private:
    std::vector<int>& deleted_;
    int id_;
    std::wstring text_;
};

// Ids start at 1 in each driver, so two drivers writing to one list can both report a 1.
class RecordingDriver : public dbi::DatabaseDriver {
public:
    explicit RecordingDriver(std::vector<int>& deleted) : deleted_(deleted) {}
    dbi::Connection* connect(const std::wstring&, const std::wstring&, const std::wstring&) override
    {
        auto* connection = new RecordingConnection(deleted_, next_++);
        // Registration puts the connection under the base class's ownership. Without it, neither
        // releaseConnection nor the driver's destruction would find the connection, and no id
        // would be recorded.
        addConnection(connection);
        return connection;
    }

private:
    std::vector<int>& deleted_;
    int next_ = 1;
};

TEST(DriverRegistry, releasesOnlyItsOwnConnectionsOnce)
{
    // Declared outside the inner block because the drivers still write to it while they are
    // destroyed at the block's end.
    std::vector<int> deleted;
    {
        RecordingDriver driver(deleted);
        // Declared second, so destroyed first: its id 1 comes before the ids 1 and 2 left in the
        // first driver.
        RecordingDriver other(deleted);
        dbi::Connection* first = driver.connect(L"", L"", L"");
        driver.connect(L"", L"", L"");
        dbi::Connection* third = driver.connect(L"", L"", L"");
        dbi::Connection* foreign = other.connect(L"", L"", L"");

        // A connection registered with another driver, or a null pointer, must be ignored: nothing
        // is deleted and nothing is raised.
        driver.releaseConnection(foreign);
        driver.releaseConnection(nullptr);
        EXPECT_TRUE(deleted.empty());

        driver.releaseConnection(third);
        ASSERT_EQ(deleted, std::vector<int>{3});
        // A second release of the same pointer finds nothing (the pointer is only compared).
        driver.releaseConnection(third);
        EXPECT_EQ(deleted.size(), 1u);
        (void)first;
    }
    // The drivers delete what is left, front to back: the second driver's first, then the first's.
    EXPECT_EQ(deleted, (std::vector<int>{3, 1, 1, 2}));
}

} // namespace
