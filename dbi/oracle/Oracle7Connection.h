// The Oracle connection over the OCI version 7 calls.
#pragma once

#include "dbi/Connection.h"
#include "dbi/oracle/oci7.h"

#include <list>
#include <memory>
#include <string>

namespace dbi {

class DatabaseDriver;
class Oracle7Statement;

/// Translate easy-connect texts (//host:port/service) into TNS descriptors; true until set.
extern bool oracleDsnTranslation;
/// The port of an easy-connect text that names none; 1521 until set.
extern int oracleDefaultListenerPort;
/// Entry of the character-set list (AL24UTFFSS, UTF8, AL32UTF8) the first logon asks for; -1 until set.
extern int oracleUtf8CharsetIndex;

class Oracle7Connection : public Connection {
public:
    /// Logs on and sets the session up; raises SQLException, leaving no connection, when either fails.
    Oracle7Connection(DatabaseDriver* driver, const std::wstring& database, const std::wstring& user,
                      const std::wstring& password);

    int getFetchRows() override;
    int getMaxLongSize() override;
    const std::wstring& getDatabase() override;
    const std::wstring& getUserName() override;
    const std::wstring& getPassword() override;
    std::wstring getDescription() override;
    bool isDetached() override;
    int getSessionTZD() override;
    int getServerTZD() override;
    void setAutoCommit(bool on) override;
    void setFetchRows(int rows) override;
    void setMaxLongSize(int size) override;
    Statement* createStatement() override;
    Statement* createStatement(const std::wstring& sql) override;
    void close() override;
    void commit() override;
    void rollback() override;
    int breakExecution() override;
    /// Deletes the statements, logs off and clears the password.
    ~Oracle7Connection() override;

    /// Deletes the statement when it is one of this connection's; anything else is left alone.
    void releaseStatement(Statement* statement);
    /// The client library's message for an Oracle error code.
    std::wstring getErrorText(int code);
    Lda_Def* getLDA() noexcept { return lda_.get(); }
    /// 1 single-byte database character set, -1 UTF-8 covered by the client's set, 0 otherwise.
    int getCharsetClass() const noexcept { return charsetClass_; }
    /// The text handed to the logon after the user and "@" (the database text or its translation).
    const std::wstring& getConnectString() const noexcept { return connectString_; }

    /// The TNS descriptor of an easy-connect text; other texts come back trimmed, or untranslated.
    static std::wstring translateConnectString(const std::wstring& database);
    /// Seconds east of UTC of a "+hh:mm" text, or the fallback when the text is not one.
    static int parseTZD(const wchar_t* text, int fallback);
    /// "+hh:mm" or "-hh:mm"; remaining seconds are dropped.
    static std::wstring formatTZD(int seconds);
    /// The class of a database character set given the set NLS_LANG names (-1 for none).
    static int charsetClassOf(const std::wstring& databaseCharset, int clientCharsetIndex);

private:
    void logon();
    void setUpSession();
    [[noreturn]] void raiseLdaError();
    void releaseAreas() noexcept;

    DatabaseDriver* driver_;
    std::unique_ptr<Lda_Def> lda_;
    std::unique_ptr<unsigned char[]> hda_;
    std::wstring database_;
    std::wstring user_;
    std::wstring password_;
    std::wstring connectString_;
    static constexpr int kErrorBufferSize = 1000;
    std::unique_ptr<char[]> errorBuffer_;
    int fetchRows_ = 25;
    int maxLongSize_ = 32000;
    int charsetClass_ = 0;
    std::list<Statement*> statements_;
    bool detached_ = false;
    int sessionTZD_ = 0;
    int serverTZD_ = 0;
};

} // namespace dbi
