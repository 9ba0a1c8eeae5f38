// The nineteen OCI version 7 calls and the test functions, the only symbols the library exports.
#include "oraemu/Cursor.h"
#include "oraemu/DatabaseLocator.h"
#include "oraemu/OraError.h"
#include "oraemu/Registry.h"
#include "oraemu/Session.h"
#include "oraemu/TestHooks.h"
#include "oraemu/values/Utf8.h"

#pragma GCC visibility push(default)
#include "dbi/oracle/oci7.h"
#include "oraemu/TestHookApi.h"
#pragma GCC visibility pop

#include <algorithm>
#include <chrono>
#include <cstring>
#include <regex>
#include <string>
#include <thread>

using namespace oraemu;

namespace {

// A negative length means zero-terminated text, so a length of -1 measures the text itself, while
// 0 gives an empty view. A null pointer gives an empty view whatever the length. The view points
// into the caller's bytes and must not outlive them.
std::string_view textOf(const text* bytes, long length)
{
    if (bytes == nullptr)
        return {};
    const auto* chars = reinterpret_cast<const char*>(bytes);
    return length < 0 ? std::string_view(chars) : std::string_view(chars, static_cast<std::size_t>(length));
}

constexpr ub1 kCompilationWarning = 0x01 | 0x20;

// Leaves rpc, ft and wrn alone; cursorCall sets those itself after calling this. Logon areas are
// passed here too.
void clearStatus(Cda_Def* area)
{
    area->rc = 0;
    area->v2_rc = 0;
    area->peo = 0;
}

// Writes the failure into the caller's area, stores its text under the logon area so that oerhms
// can fetch it later, and returns the code as the result of the call. Either pointer may be null,
// and its half is then skipped.
sword report(Cda_Def* area, const void* lda, const OraError& error)
{
    if (area != nullptr) {
        area->rc = static_cast<ub2>(error.code());
        // v2_rc holds the negated code in 16 signed bits, so the code is capped first: 942 gives
        // -942, but 54013 gives -32767. rc is unsigned and keeps 54013.
        area->v2_rc = static_cast<sb2>(-std::min(error.code(), 32767));
        // An error without a location has offset -1, which would turn into 65535 in the unsigned
        // field, so it is stored as 0.
        area->peo = static_cast<ub2>(error.offset() > 0 ? error.offset() : 0);
    }
    if (lda != nullptr)
        Registry::instance().setError(lda, error.code(), error.message());
    return error.code();
}

/// Marks a call running on the session, for break.
class RunningCall {
public:
    explicit RunningCall(Session& session) : session_(session) { session_.enterCall(); }
    // Runs during stack unwinding too, so enterCall and leaveCall stay paired when a body throws.
    // Copying is deleted because a copy would call leaveCall a second time for one enterCall.
    ~RunningCall() { session_.leaveCall(); }
    RunningCall(const RunningCall&) = delete;
    RunningCall& operator=(const RunningCall&) = delete;

private:
    Session& session_;
};

/// Runs a call on a logon area; exceptions never cross the C boundary.
template <typename F> sword logonCall(OciCall call, Lda_Def* lda, F&& body)
{
    // Counted before the checks, so rejected calls count as well.
    TestHooks::instance().count(call);
    if (lda == nullptr)
        return ora::kNotLoggedOn;
    try {
        // The shared pointer keeps the session object alive until the call ends, even if ologof
        // takes it out of the registry meanwhile. RunningCall is declared after it and is
        // therefore destroyed first, while the session still exists.
        const std::shared_ptr<Session> session = Registry::instance().session(lda);
        if (!session)
            throw OraError(ora::kNotLoggedOn);
        RunningCall running(*session);
        body(*session);
        clearStatus(lda);
        return 0;
    } catch (const OraError& error) {
        return report(lda, lda, error);
    } catch (const std::exception& error) {
        return report(lda, lda, OraError(ora::kInternal, error.what()));
    }
}

/// Runs a call on a cursor area and writes its status and rows-processed count.
template <typename F> sword cursorCall(OciCall call, Cda_Def* cda, F&& body)
{
    TestHooks::instance().count(call);
    if (cda == nullptr)
        return ora::kInvalidCursor;
    // Errors of a cursor are stored under the logon area it was opened on, because that is the
    // area a caller hands to oerhms.
    const void* lda = Registry::instance().logonOf(cda);
    const std::shared_ptr<Cursor> cursor = Registry::instance().cursor(cda);
    if (!cursor)
        return report(cda, nullptr, OraError(ora::kInvalidCursor));
    // By the time a handler below runs, RunningCall has been destroyed and leaveCall has been
    // called. A break request must therefore survive leaveCall, or the breakRequested test would
    // miss it.
    try {
        RunningCall running(cursor->session());
        body(*cursor);
        clearStatus(cda);
        // Read after the body, so these fields describe the state it left, including after the
        // cancel inside oexfet.
        cda->rpc = cursor->rowsProcessed();
        cda->ft = static_cast<ub2>(cursor->functionCode());
        // DDL that succeeded with compilation errors: the warning flag and its PL/SQL compilation bit.
        cda->wrn = cursor->compilationErrors() ? kCompilationWarning : 0;
        return 0;
    } catch (const OraError& error) {
        // Refreshed on this path too, so the caller learns what the cursor counted before the
        // error. ft and wrn keep their previous values.
        cda->rpc = cursor->rowsProcessed();
        // A break ends the running call with 1013, whatever SQLite made of the interruption.
        if (cursor->session().breakRequested())
            return report(cda, lda, OraError(ora::kUserCancel));
        return report(cda, lda, error);
    } catch (const std::exception& error) {
        return report(cda, lda, OraError(ora::kInternal, error.what()));
    }
}

} // namespace

extern "C" {

sword orlon(Lda_Def* lda, ub1* /*hda*/, text* uid, sword uidl, text* pswd, sword pswdl, sword /*audit*/)
{
    TestHooks::instance().count(OciCall::Orlon);
    if (lda == nullptr)
        return ora::kInvalidLogon;
    std::memset(lda, 0, sizeof(Lda_Def));
    if (const int delay = TestHooks::instance().logonDelay(); delay > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    try {
        // Logging on again with an area in use closes its old session before the new logon is
        // tried. A refused logon thus leaves the area with no session rather than the old one.
        if (auto previous = Registry::instance().removeSession(lda))
            previous->close();
        std::shared_ptr<Session> session = Session::logon(textOf(uid, uidl), textOf(pswd, pswdl));
        Registry::instance().addSession(lda, std::move(session));
        return 0;
    } catch (const OraError& error) {
        // Stored under lda although it has no session, so oerhms can still return the text of a
        // refused logon.
        return report(lda, lda, error);
    } catch (const std::exception& error) {
        return report(lda, lda, OraError(ora::kInternal, error.what()));
    }
}

sword ologof(Lda_Def* lda)
{
    TestHooks::instance().count(OciCall::Ologof);
    if (lda == nullptr)
        return ora::kNotLoggedOn;
    // Removal comes before close, so later calls on this area no longer find the session and a
    // second ologof gets 1012.
    const std::shared_ptr<Session> session = Registry::instance().removeSession(lda);
    if (!session)
        return report(lda, lda, OraError(ora::kNotLoggedOn));
    session->close();
    clearStatus(lda);
    return 0;
}

sword ocom(Lda_Def* lda)
{
    return logonCall(OciCall::Ocom, lda, [](Session& session) { session.commit(); });
}

sword orol(Lda_Def* lda)
{
    return logonCall(OciCall::Orol, lda, [](Session& session) { session.rollback(); });
}

sword ocon(Lda_Def* lda)
{
    return logonCall(OciCall::Ocon, lda, [](Session& session) { session.setAutoCommit(true); });
}

sword ocof(Lda_Def* lda)
{
    return logonCall(OciCall::Ocof, lda, [](Session& session) { session.setAutoCommit(false); });
}

// Bypasses logonCall: a break does not register as a running call, and it leaves the status fields
// of the area alone, which a call in progress may be using. An interrupted cursor call reports
// 1013 through cursorCall.
sword obreak(Lda_Def* lda)
{
    TestHooks::instance().count(OciCall::Obreak);
    const std::shared_ptr<Session> session = lda != nullptr ? Registry::instance().session(lda) : nullptr;
    if (!session)
        return ora::kNotLoggedOn;
    session->requestBreak();
    return 0;
}

sword oerhms(Lda_Def* lda, sb2 rcode, text* buf, sword bufsiz)
{
    TestHooks::instance().count(OciCall::Oerhms);
    if (buf == nullptr || bufsiz <= 0)
        return 0;
    // Codes above 32767 arrive negative in the signed parameter: 54013 comes in as -11523, and the
    // cast to ub2 restores it.
    const int code = static_cast<ub2>(rcode);
    // The stored message is preferred because its detail is filled in; the fallback is the plain
    // text of the code with an empty detail.
    std::string message = Registry::instance().lastMessage(lda, code).value_or(errorText(code));
    message += '\n';
    // One byte is held back for the terminating zero, so bufsiz 1 yields an empty string. The
    // returned length includes the line end but not the zero.
    const std::size_t length = utf8::boundaryPrefix(message, static_cast<std::size_t>(bufsiz - 1));
    std::memcpy(buf, message.data(), length);
    buf[length] = '\0';
    return static_cast<sword>(length);
}

sword oopen(Cda_Def* cursor, Lda_Def* lda, text* /*dbn*/, sword /*dbnl*/, sword /*arsize*/, text* /*uid*/,
            sword /*uidl*/)
{
    TestHooks::instance().count(OciCall::Oopen);
    if (cursor == nullptr)
        return ora::kInvalidCursor;
    std::memset(cursor, 0, sizeof(Cda_Def));
    try {
        std::shared_ptr<Session> session = lda != nullptr ? Registry::instance().session(lda) : nullptr;
        if (!session)
            throw OraError(ora::kNotLoggedOn);
        // The cursor shares ownership of the session. The lda is registered with it so that
        // cursorCall can find where to store errors.
        Registry::instance().addCursor(cursor, std::make_shared<Cursor>(std::move(session)), lda);
        return 0;
    } catch (const OraError& error) {
        return report(cursor, lda, error);
    } catch (const std::exception& error) {
        return report(cursor, lda, OraError(ora::kInternal, error.what()));
    }
}

sword oclose(Cda_Def* cursor)
{
    TestHooks::instance().count(OciCall::Oclose);
    if (cursor == nullptr)
        return ora::kInvalidCursor;
    if (!Registry::instance().removeCursor(cursor))
        return report(cursor, nullptr, OraError(ora::kInvalidCursor));
    clearStatus(cursor);
    return 0;
}

sword ocan(Cda_Def* cursor)
{
    return cursorCall(OciCall::Ocan, cursor, [](Cursor& c) { c.cancel(); });
}

sword oparse(Cda_Def* cursor, text* sqlstm, sb4 sqllen, sword defflg, ub4 /*lngflg*/)
{
    return cursorCall(OciCall::Oparse, cursor, [&](Cursor& c) { c.parse(textOf(sqlstm, sqllen), defflg != 0); });
}

sword odescr(Cda_Def* cursor, sword pos, sb4* dbsize, sb2* dbtype, sb1* cbuf, sb4* cbufl, sb4* dsize, sb2* prec,
             sb2* scale, sb2* nullok)
{
    return cursorCall(OciCall::Odescr, cursor, [&](Cursor& c) {
        // Comes before the outputs are touched, so if it throws, none of them has been written. A
        // null output pointer means the caller does not want that value.
        const ColumnInfo& column = c.describe(pos);
        if (dbsize != nullptr)
            *dbsize = column.type.size;
        if (dbtype != nullptr)
            *dbtype = static_cast<sb2>(column.type.code);
        // *cbufl is the capacity on entry and the copied length on return, and no terminating zero
        // is added. An ASCII name of 13 bytes with capacity 10 gives 10 bytes and *cbufl 10.
        if (cbuf != nullptr && cbufl != nullptr) {
            const std::size_t capacity = *cbufl > 0 ? static_cast<std::size_t>(*cbufl) : 0;
            const std::size_t length = utf8::boundaryPrefix(column.name, capacity);
            std::memcpy(cbuf, column.name.data(), length);
            *cbufl = static_cast<sb4>(length);
        }
        if (dsize != nullptr)
            *dsize = column.type.displaySize();
        if (prec != nullptr)
            *prec = static_cast<sb2>(column.type.precision);
        if (scale != nullptr)
            *scale = static_cast<sb2>(column.type.scale);
        if (nullok != nullptr)
            *nullok = column.type.nullable ? 1 : 0;
    });
}

sword odefin(Cda_Def* cursor, sword pos, ub1* buf, sword bufl, sword ftype, sword /*scale*/, sb2* indp, text* /*fmt*/,
             sword /*fmtl*/, sword /*fmtt*/, ub2* rlen, ub2* rcode)
{
    return cursorCall(OciCall::Odefin, cursor, [&](Cursor& c) {
        // Hands over addresses, not contents. OCI fills define buffers at fetch time, so the
        // caller must keep them in place until then.
        c.define(pos, DefineSpec{buf, bufl, ftype, indp, rlen, rcode});
    });
}

sword oflng(Cda_Def* cursor, sword pos, ub1* buf, sb4 bufl, sword dtype, ub4* retl, sb4 offset)
{
    return cursorCall(OciCall::Oflng, cursor, [&](Cursor& c) {
        const std::uint32_t count = c.readLong(pos, buf, bufl, dtype, offset);
        if (retl != nullptr)
            *retl = count;
    });
}

sword obndra(Cda_Def* cursor, text* sqlvar, sword sqlvl, ub1* progv, sword progvl, sword ftype, sword /*scale*/,
             sb2* indp, ub2* alen, ub2* /*arcode*/, ub4 /*maxsiz*/, ub4* /*cursiz*/, text* /*fmt*/, sword /*fmtl*/,
             sword /*fmtt*/)
{
    return cursorCall(OciCall::Obndra, cursor, [&](Cursor& c) {
        c.bind(textOf(sqlvar, sqlvl), BindSpec{progv, progvl, ftype, indp, alen});
    });
}

sword oexec(Cda_Def* cursor)
{
    return cursorCall(OciCall::Oexec, cursor, [](Cursor& c) { c.execute(); });
}

sword oexfet(Cda_Def* cursor, ub4 nrows, sword cancel, sword /*exact*/)
{
    return cursorCall(OciCall::Oexfet, cursor, [&](Cursor& c) {
        // A failure here leaves through cursorCall directly, without the cancel that follows a
        // failed fetch.
        c.execute();
        try {
            // Clamped because a plain cast of 4294967295 would give -1; it becomes 2147483647
            // instead.
            c.fetch(static_cast<int>(std::min<ub4>(nrows, 0x7FFFFFFF)));
        } catch (const OraError&) {
            // The cancel is honoured on failure too, and the rethrow lets cursorCall still report
            // the original error.
            if (cancel != 0)
                c.cancel();
            throw;
        }
        if (cancel != 0)
            c.cancel();
    });
}

sword ofen(Cda_Def* cursor, sword nrows)
{
    return cursorCall(OciCall::Ofen, cursor, [&](Cursor& c) { c.fetch(nrows); });
}

void oraemuSetHome(const char* folder)
{
    DatabaseLocator::setHome(folder != nullptr ? std::filesystem::path(folder) : std::filesystem::path());
}

void oraemuAddHomeSource(const char* home, const char* source)
{
    if (home != nullptr && source != nullptr && *home != '\0' && *source != '\0')
        DatabaseLocator::addSource(home, source);
}

long long oraemuCallCount(const char* name)
{
    return name != nullptr ? TestHooks::instance().callCount(name) : -1;
}

void oraemuSetLogonDelay(int milliseconds)
{
    TestHooks::instance().setLogonDelay(milliseconds);
}

void oraemuResetCounters(void)
{
    TestHooks::instance().resetCounts();
}

// Returns the full number recorded, not the number copied: with 5 recorded and capacity 3, it
// writes 3 and returns 5. Null offsets just asks for the count.
int oraemuLongOffsets(int32_t* offsets, int capacity)
{
    const std::vector<std::int32_t> recorded = TestHooks::instance().longOffsets();
    for (std::size_t i = 0; offsets != nullptr && i < recorded.size() && i < static_cast<std::size_t>(capacity); ++i)
        offsets[i] = recorded[i];
    return static_cast<int>(recorded.size());
}

int oraemuInjectError(const char* pattern, int code, int phase, int argument)
{
    // The range is checked before the cast to InjectionPhase. A malformed pattern also ends in -1,
    // through the regex_error handler.
    if (pattern == nullptr || phase < 0 || phase > 2)
        return -1;
    try {
        TestHooks::instance().inject(pattern, code, static_cast<InjectionPhase>(phase), argument);
        return 0;
    } catch (const std::regex_error&) {
        return -1;
    }
}

void oraemuClearInjectedErrors(void)
{
    TestHooks::instance().clearInjections();
}

void oraemuRecordStatements(int on)
{
    TestHooks::instance().setRecording(on != 0);
}

int oraemuRecordedCount(void)
{
    return static_cast<int>(TestHooks::instance().recorded().size());
}

// Part 0 is the Oracle text, 1 the SQLite text and 2 the binds, one per line. The result is the
// full length even when the copy is cut, so a call with a null buffer tells the caller to provide
// that length plus one.
int oraemuRecordedText(int index, int part, char* buffer, int capacity)
{
    const auto recorded = TestHooks::instance().recorded();
    if (index < 0 || static_cast<std::size_t>(index) >= recorded.size() || part < 0 || part > 2)
        return -1;
    const RecordedStatement& statement = recorded[static_cast<std::size_t>(index)];
    std::string text;
    if (part == 0) {
        text = statement.oracle;
    } else if (part == 1) {
        text = statement.sqlite;
    } else {
        for (const std::string& bind : statement.binds)
            text += bind + "\n";
    }
    if (buffer != nullptr && capacity > 0) {
        // Keeps a byte for the zero: 10 bytes of text with capacity 8 copies 7 and returns 10.
        const std::size_t copied = std::min(text.size(), static_cast<std::size_t>(capacity) - 1);
        std::memcpy(buffer, text.data(), copied);
        buffer[copied] = '\0';
    }
    return static_cast<int>(text.size());
}

} // extern "C"
