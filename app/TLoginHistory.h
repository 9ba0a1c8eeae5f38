// The login history: every database and user logged on with, kept in the "Login" sections of the settings.
#pragma once

#include "dbi/Timestamp.h"

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

class QCollator;

namespace orvo {

class LoginKeyFile;
class TApplicationSettings;
class TLoginRecord;

/// The records are kept sorted by key (DSN, one blank, user name), compared without regard to
/// case by the locale's collation; the spelling stored first is kept. Passwords are stored
/// enciphered under the key in "ORVO.key" beside "ORVO.ini".
class TLoginHistory {
public:
    using Clock = std::function<dbi::Timestamp()>;

    /// clock gives the time of a login; empty: dbi::Timestamp::now.
    TLoginHistory(TApplicationSettings& settings, std::wostream& log, Clock clock = {});
    ~TLoginHistory();
    TLoginHistory(const TLoginHistory&) = delete;
    TLoginHistory& operator=(const TLoginHistory&) = delete;

    int GetCount() const;
    /// Null for an index out of range.
    TLoginRecord* GetRecord(int index) const;
    static std::wstring MakeKey(const std::wstring& dsn, const std::wstring& username);

    /// A known key gets the password, the time now and one more connection; a new key is inserted
    /// with a count of 1.
    void RecordLogin(const std::wstring& dsn, const std::wstring& username, const std::wstring& password);
    /// Lowers the record's count when it is above 0.
    void RecordLogout(const std::wstring& dsn, const std::wstring& username);
    void ResetConnectionCounts();
    /// Removes the record unless it has open connections.
    void RemoveRecord(TLoginRecord* record);
    /// Removes every record, or with all false those without open connections.
    void Clear(bool all);

    /// Reads every section "Login" followed by digits, in ascending number. A record whose key
    /// was read before is discarded. On failure the history is emptied and the exception passed
    /// on; Save then leaves the stored sections alone.
    void Load();
    /// Replaces the stored sections by the records: in key order, or the newest LoginHistory/Retain
    /// ones newest first.
    void Save();
    /// Erases every section "Login" followed by digits.
    void EraseSections();
    /// -1 when the first record's login is later than the second's, 0 when equal or either index
    /// is out of range, else 1; a null time is earlier than any.
    int CompareByTime(int first, int second) const;

private:
    struct Entry {
        std::wstring key;
        std::unique_ptr<TLoginRecord> record;
    };
    struct SectionName {
        std::wstring name;
        std::wstring number;
    };

    int compareKeys(const std::wstring& left, const std::wstring& right) const;
    /// The index of the first key not less than key; found tells whether it is equal.
    std::size_t lowerBound(const std::wstring& key, bool& found) const;
    std::vector<SectionName> loginSections() const;
    std::unique_ptr<TLoginRecord> LoadRecord(const std::wstring& section);
    void SaveRecord(const TLoginRecord& record, const std::wstring& section, bool savePasswords);
    std::wstring decodePassword(const std::wstring& section, int encoding, const std::wstring& stored);
    std::wstring encodePassword(const std::wstring& password);
    void reportUnreadablePassword(const std::wstring& section);

    TApplicationSettings& settings_;
    std::wostream& log_;
    Clock clock_;
    std::unique_ptr<QCollator> collator_;
    std::unique_ptr<LoginKeyFile> key_;
    std::vector<Entry> entries_;
    bool loadFailed_ = false;
};

} // namespace orvo
