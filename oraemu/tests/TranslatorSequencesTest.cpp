// Sequences in statements: NEXTVAL and CURRVAL in INSERT values and select lists, qualified or not, with the
// dictionary's sequence state (increment, start, bounds, cycle) and each session's own CURRVAL.
#include "DictionaryQueries.h"
#include "OciLibrary.h"

#include "dbi/Connection.h"
#include "oraemu/dictionary/DictionaryBuilder.h"
#include "oraemu/dictionary/ServerProfile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace oraemu::test;
using oraemu::DictionaryBuilder;
using oraemu::ServerProfile;

namespace {

/// HR and SALES on a server profile, each with its own home folder.
class SequenceTest : public DictionaryFixtureTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        DictionaryFixtureTest::SetUp();
        char pattern[] = "/tmp/oraemu-seq-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        home_ = pattern;
        DictionaryBuilder builder(home_ / "seq.db", ServerProfile::forServerType(GetParam()));
        builder.addTablespace({"USERS", true, DictionaryBuilder::Allocation::System});
        builder.addUser({"HR", "hr", "USERS", {}, {"CREATE SESSION", "SELECT ANY DICTIONARY"}, {}});
        builder.addUser({"SALES", "sales", "USERS", {}, {"CREATE SESSION"}, {}});
        builder.commit();
        OciLibrary::get().setHome(home_.c_str());
    }
    void TearDown() override
    {
        DictionaryFixtureTest::TearDown();
        std::filesystem::remove_all(home_);
    }
    std::string query(dbi::Connection& connection, const char* sql)
    {
        const Outcome outcome = run(connection, widen(sql));
        EXPECT_EQ(outcome.code, 0) << sql;
        return flat(outcome.rows);
    }
    std::filesystem::path home_;
};

TEST_P(SequenceTest, nextvalFollowsTheDictionaryAndCurrvalTheSession)
{
    const ConnectionPtr hr = connect("seq", L"HR", L"hr");
    ASSERT_EQ(exec(*hr, L"CREATE SEQUENCE ids START WITH 10 INCREMENT BY 5"), 0);
    ASSERT_EQ(exec(*hr, L"CREATE TABLE t (id NUMBER, copy NUMBER, note VARCHAR2(10))"), 0);

    EXPECT_EQ(run(*hr, L"SELECT ids.CURRVAL FROM dual").code, 8002);
    ASSERT_EQ(exec(*hr, L"INSERT INTO t (id, note) VALUES (ids.NEXTVAL, 'a')"), 0);
    ASSERT_EQ(exec(*hr, L"INSERT INTO t (id, copy, note) VALUES (HR.ids.NEXTVAL, ids.CURRVAL, 'b')"), 0);
    ASSERT_EQ(exec(*hr, L"INSERT INTO t (id, note) SELECT ids.NEXTVAL, 'c' FROM dual"), 0);
    EXPECT_EQ(query(*hr, "SELECT id, copy, note FROM t ORDER BY id"), "10,<null>,a;15,15,b;20,<null>,c");
    EXPECT_EQ(query(*hr, "SELECT ids.CURRVAL a, ids.NEXTVAL + 1 b, \"IDS\".currval c FROM dual"), "20,26,25");
    // The last number is what NEXTVAL gives next: a capture reads it back as the sequence's state.
    EXPECT_EQ(query(*hr, "SELECT last_number, increment_by FROM user_sequences WHERE sequence_name = 'IDS'"), "30,5");

    // CURRVAL belongs to the session: another one has drawn nothing yet.
    hr->commit();
    const ConnectionPtr again = connect("seq", L"HR", L"hr");
    EXPECT_EQ(run(*again, L"SELECT ids.CURRVAL FROM dual").code, 8002);
    EXPECT_EQ(query(*again, "SELECT ids.NEXTVAL FROM dual"), "30");

    EXPECT_EQ(run(*hr, L"SELECT nothere.NEXTVAL FROM dual").code, 2289);
    EXPECT_EQ(run(*hr, L"SELECT SALES.ids.NEXTVAL FROM dual").code, 2289);
}

TEST_P(SequenceTest, aTableColumnNamedNextvalStaysAColumn)
{
    const ConnectionPtr hr = connect("seq", L"HR", L"hr");
    ASSERT_EQ(exec(*hr, L"CREATE TABLE s (nextval NUMBER)"), 0);
    ASSERT_EQ(exec(*hr, L"INSERT INTO s VALUES (7)"), 0);
    EXPECT_EQ(query(*hr, "SELECT s.nextval FROM s"), "7");
}

TEST_P(SequenceTest, boundsStopOrCycleASequence)
{
    const ConnectionPtr hr = connect("seq", L"HR", L"hr");
    ASSERT_EQ(exec(*hr, L"CREATE SEQUENCE up MAXVALUE 2 NOCACHE"), 0);
    ASSERT_EQ(exec(*hr, L"CREATE SEQUENCE round MINVALUE 1 MAXVALUE 2 CYCLE NOCACHE"), 0);
    ASSERT_EQ(exec(*hr, L"CREATE SEQUENCE down INCREMENT BY -1 START WITH -1 MINVALUE -2 MAXVALUE -1 NOCACHE"), 0);
    EXPECT_EQ(query(*hr, "SELECT up.NEXTVAL a, round.NEXTVAL b, down.NEXTVAL c FROM dual"), "1,1,-1");
    EXPECT_EQ(query(*hr, "SELECT up.NEXTVAL a, round.NEXTVAL b, down.NEXTVAL c FROM dual"), "2,2,-2");
    EXPECT_EQ(query(*hr, "SELECT round.NEXTVAL FROM dual"), "1");
    const Outcome past = run(*hr, L"SELECT up.NEXTVAL FROM dual");
    EXPECT_EQ(past.code, 8004);
    EXPECT_EQ(run(*hr, L"SELECT down.NEXTVAL FROM dual").code, 8004);
    // A failed NEXTVAL leaves CURRVAL where it was.
    EXPECT_EQ(query(*hr, "SELECT up.CURRVAL FROM dual"), "2");
}

// A row takes one number of a sequence however often its statement names NEXTVAL, each column named as written.
TEST_P(SequenceTest, oneNumberPerRowForEveryNextvalOfASequence)
{
    const ConnectionPtr hr = connect("seq", L"HR", L"hr");
    ASSERT_EQ(exec(*hr, L"CREATE SEQUENCE ids NOCACHE"), 0);
    EXPECT_EQ(query(*hr, "SELECT ids.NEXTVAL a, ids.NEXTVAL + 10 b, ids.CURRVAL c FROM dual"), "1,11,1");
    ASSERT_EQ(exec(*hr, L"CREATE TABLE t (a NUMBER, b NUMBER)"), 0);
    ASSERT_EQ(exec(*hr, L"INSERT INTO t VALUES (ids.NEXTVAL, ids.NEXTVAL)"), 0);
    EXPECT_EQ(query(*hr, "SELECT a, b FROM t"), "2,2");
    // The server names both columns NEXTVAL; the driver refuses a second column of a name it holds.
    const Outcome unaliased = run(*hr, L"SELECT ids.NEXTVAL, ids.NEXTVAL FROM dual");
    EXPECT_EQ(unaliased.code, -1);
}

// 7.3 keeps the cycle flag under another column name; 10.2 and 11.2 as the round trips run them.
INSTANTIATE_TEST_SUITE_P(Profiles, SequenceTest, ::testing::Values(4, 13, 15),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "serverType" + std::to_string(info.param);
                         });

} // namespace
