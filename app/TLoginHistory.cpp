/*
 * Keeps login records in memory in key order and moves them to and from the "Login" sections of
 * the settings' ini. Load turns the sections into records, then sorts them and drops repeated
 * keys; Save erases those sections and writes the records again from number 1. Look-ups go through
 * lowerBound, a binary search, so sorting, searching and removing repeats must all use
 * compareKeys. Passwords are in clear in the records, and LoginKeyFile supplies the keys to read
 * and write the stored ones.
 */
#include "app/TLoginHistory.h"

#include "app/LoginKeyFile.h"
#include "app/TApplicationSettings.h"
#include "app/TLoginRecord.h"
#include "dbi/GregorianCalendar.h"
#include "dbi/SQLException.h"
#include "foundation/transcode/TranscodeError.h"
#include "foundation/transcode/UtfConversion.h"
#include "foundation/util/Base64.h"
#include "foundation/util/DesKeySchedule.h"

#include <QCollator>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace orvo {

namespace {

constexpr const wchar_t* kSectionPrefix = L"Login";
constexpr const wchar_t* kTimeFormat = L"%Y-%m-%dT%H:%M:%S%z";

// The numbers are stored in the "Encoding" entry, so they must not change. Hexadecimal is only
// read; SaveRecord writes Clear or Base64.
enum class Encoding { Clear = 0, Hexadecimal = 1, Base64 = 3 };

bool equalsNoCase(wchar_t left, wchar_t right)
{
    const auto fold = [](wchar_t ch) { return ch >= L'a' && ch <= L'z' ? static_cast<wchar_t>(ch - L'a' + L'A') : ch; };
    return fold(left) == fold(right);
}

/// "Login" followed by one or more ASCII digits, the prefix in any case; the digits or nothing.
std::optional<std::wstring> sectionNumber(const std::wstring& name)
{
    const std::wstring prefix = kSectionPrefix;
    // A bare "Login" ends here, so digits is never empty and size() - 1 below cannot wrap.
    if (name.size() <= prefix.size())
        return std::nullopt;
    for (std::size_t idx = 0; idx < prefix.size(); ++idx)
        if (!equalsNoCase(name[idx], prefix[idx]))
            return std::nullopt;
    std::wstring digits = name.substr(prefix.size());
    if (!std::all_of(digits.begin(), digits.end(), [](wchar_t ch) { return ch >= L'0' && ch <= L'9'; }))
        return std::nullopt;
    // Leading zeros go but the last digit stays: "007" becomes "7" and "000" becomes "0".
    // loginSections relies on this to compare numbers by length.
    const std::size_t first = std::min(digits.find_first_not_of(L'0'), digits.size() - 1);
    return digits.substr(first);
}

int hexValue(wchar_t ch)
{
    if (ch >= L'0' && ch <= L'9')
        return ch - L'0';
    if (ch >= L'a' && ch <= L'f')
        return ch - L'a' + 10;
    if (ch >= L'A' && ch <= L'F')
        return ch - L'A' + 10;
    return -1;
}

/// Two digits per byte, the low half first; anything else raises std::invalid_argument.
std::string hexToBytes(const std::wstring& text)
{
    if (text.size() % 2 != 0)
        throw std::invalid_argument("odd number of hexadecimal digits");
    std::string bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t idx = 0; idx < text.size(); idx += 2) {
        const int low = hexValue(text[idx]);
        const int high = hexValue(text[idx + 1]);
        if (low < 0 || high < 0)
            throw std::invalid_argument("not a hexadecimal digit");
        // The first digit is the low half: "1F" gives low 1 and high 15, the byte 0xF1.
        bytes += static_cast<char>(high << 4 | low);
    }
    return bytes;
}

std::string utf8Bytes(const std::wstring& text)
{
    std::string bytes(transcode::lengthInUtf8OfUft16(text.data(), text.size()), '\0');
    bytes.resize(transcode::utf16ToUtf8(bytes.data(), text.data(), text.size()));
    return bytes;
}

/// Overwrites bytes that held a password before they are freed.
void wipe(std::string& bytes)
{
    std::fill(bytes.begin(), bytes.end(), '\0');
}

} // namespace

// The history starts empty until Load is run. An empty clock is replaced because calling an empty
// std::function throws. settings and log must outlive this object.
TLoginHistory::TLoginHistory(TApplicationSettings& settings, std::wostream& log, Clock clock)
    : settings_(settings), log_(log), clock_(clock ? std::move(clock) : Clock(&dbi::Timestamp::now)),
      collator_(std::make_unique<QCollator>(QLocale())),
      key_(std::make_unique<LoginKeyFile>(settings.getSettingsFolder() / "ORVO.key", log))
{
    collator_->setCaseSensitivity(Qt::CaseInsensitive);
}

TLoginHistory::~TLoginHistory()
{
    Clear(true);
}

int TLoginHistory::GetCount() const
{
    return static_cast<int>(entries_.size());
}

TLoginRecord* TLoginHistory::GetRecord(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return entries_[static_cast<std::size_t>(index)].record.get();
}

std::wstring TLoginHistory::MakeKey(const std::wstring& dsn, const std::wstring& username)
{
    return dsn + L" " + username;
}

int TLoginHistory::compareKeys(const std::wstring& left, const std::wstring& right) const
{
    return collator_->compare(QString::fromStdWString(left), QString::fromStdWString(right));
}

// Needs entries_ sorted by compareKeys. When found is false the index is where the key belongs,
// entries_.size() if it comes after all others.
std::size_t TLoginHistory::lowerBound(const std::wstring& key, bool& found) const
{
    const auto position =
        std::lower_bound(entries_.begin(), entries_.end(), key, [this](const Entry& entry, const std::wstring& value) {
            return compareKeys(entry.key, value) < 0;
        });
    found = position != entries_.end() && compareKeys(position->key, key) == 0;
    return static_cast<std::size_t>(position - entries_.begin());
}

// For a known key the record's DSN and user name stay as first spelled: after "DB scott", a login
// as "db SCOTT" raises that record's count from 1 to 2.
void TLoginHistory::RecordLogin(const std::wstring& dsn, const std::wstring& username, const std::wstring& password)
{
    const std::wstring key = MakeKey(dsn, username);
    bool found = false;
    const std::size_t index = lowerBound(key, found);
    if (found) {
        TLoginRecord& record = *entries_[index].record;
        record.SetPassword(password);
        record.SetTime(clock_());
        record.SetConnectionCount(record.GetConnectionCount() + 1);
        return;
    }
    // Inserting at the lower bound keeps the order. Records are held by pointer, so those handed
    // out by GetRecord stay valid while entries move.
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(index),
                    Entry{key, std::make_unique<TLoginRecord>(dsn, username, password, clock_(), 1)});
}

void TLoginHistory::RecordLogout(const std::wstring& dsn, const std::wstring& username)
{
    bool found = false;
    const std::size_t index = lowerBound(MakeKey(dsn, username), found);
    if (!found)
        return;
    TLoginRecord& record = *entries_[index].record;
    if (record.GetConnectionCount() > 0)
        record.SetConnectionCount(record.GetConnectionCount() - 1);
}

void TLoginHistory::ResetConnectionCounts()
{
    for (Entry& entry : entries_)
        entry.record->SetConnectionCount(0);
}

// Looks for the object itself, not its key, so null or a record not held here changes nothing.
void TLoginHistory::RemoveRecord(TLoginRecord* record)
{
    const auto position = std::find_if(entries_.begin(), entries_.end(),
                                       [record](const Entry& entry) { return entry.record.get() == record; });
    if (position != entries_.end() && position->record->GetConnectionCount() == 0)
        entries_.erase(position);
}

void TLoginHistory::Clear(bool all)
{
    // Runs backwards, so an erase shifts only entries already visited.
    for (std::size_t idx = entries_.size(); idx-- > 0;)
        if (all || entries_[idx].record->GetConnectionCount() == 0)
            entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(idx));
}

int TLoginHistory::CompareByTime(int first, int second) const
{
    const TLoginRecord* left = GetRecord(first);
    const TLoginRecord* right = GetRecord(second);
    if (left == nullptr || right == nullptr)
        return 0;
    const dbi::Timestamp leftTime = left->GetTime();
    const dbi::Timestamp rightTime = right->GetTime();
    if (leftTime == rightTime)
        return 0;
    return rightTime < leftTime ? -1 : 1;
}

std::vector<TLoginHistory::SectionName> TLoginHistory::loginSections() const
{
    std::vector<SectionName> sections;
    for (const std::wstring& name : settings_.ini.readSections()) {
        std::optional<std::wstring> number = sectionNumber(name);
        if (!number)
            continue;
        // The ini file finds sections without regard to case: one name, one section.
        const bool seen = std::any_of(sections.begin(), sections.end(), [&name](const SectionName& section) {
            return section.name.size() == name.size() &&
                   std::equal(name.begin(), name.end(), section.name.begin(), equalsNoCase);
        });
        if (!seen)
            sections.push_back(SectionName{name, std::move(*number)});
    }
    // Numbers of any length, compared without conversion.
    std::stable_sort(sections.begin(), sections.end(), [](const SectionName& left, const SectionName& right) {
        // Without leading zeros the shorter number is the smaller one, so "9" comes before "10";
        // numbers of equal length compare as text. "Login1" and "Login01" tie and keep the order
        // in which the ini gave them.
        if (left.number.size() != right.number.size())
            return left.number.size() < right.number.size();
        return left.number < right.number;
    });
    return sections;
}

void TLoginHistory::reportUnreadablePassword(const std::wstring& section)
{
    log_ << L"Login history: the stored password of [" << section << L"] cannot be read; it is taken as empty"
         << std::endl;
}

// Clear text is returned as stored, and an unknown encoding gives an empty password without a log
// line. The other two need the reading key; a missing key or unreadable text is logged and also
// gives an empty password, so that such a section does not stop Load.
std::wstring TLoginHistory::decodePassword(const std::wstring& section, int encoding, const std::wstring& stored)
{
    if (encoding == static_cast<int>(Encoding::Clear))
        return stored;
    if (encoding != static_cast<int>(Encoding::Hexadecimal) && encoding != static_cast<int>(Encoding::Base64))
        return std::wstring();
    const util::DesKeySchedule* key = key_->readingKey();
    if (key == nullptr) {
        reportUnreadablePassword(section);
        return std::wstring();
    }
    // Declared outside the try block so that the wipe after the handlers reaches a password that
    // was deciphered but could not be converted.
    std::string enciphered;
    std::string bytes;
    try {
        enciphered = encoding == static_cast<int>(Encoding::Base64) ? util::Base64Decode(stored) : hexToBytes(stored);
        if (enciphered.empty())
            throw std::invalid_argument("no enciphered bytes");
        bytes = util::desUnscramble(enciphered, *key);
        std::wstring password = transcode::toWString(bytes.data(), bytes.size());
        wipe(bytes);
        return password;
    } catch (const std::invalid_argument&) {
    } catch (const transcode::TranscodeError&) {
    }
    wipe(bytes);
    reportUnreadablePassword(section);
    return std::wstring();
}

// A missing entry reads as empty, and a time that cannot be parsed becomes the null time, which
// counts as the oldest in Save. The connection count stays 0.
std::unique_ptr<TLoginRecord> TLoginHistory::LoadRecord(const std::wstring& section)
{
    const IniFile& ini = settings_.ini;
    auto record = std::make_unique<TLoginRecord>();
    record->SetDSN(ini.readString(section, L"DSN", L""));
    record->SetUsername(ini.readString(section, L"Username", L""));
    const std::wstring stored = ini.readString(section, L"Password", L"");
    const std::wstring time = ini.readString(section, L"Time", L"");
    try {
        record->SetTime(dbi::GregorianCalendar::getInstance().parseTimestamp(time.c_str()));
    } catch (const dbi::SQLException&) {
        record->SetTime(dbi::Timestamp());
    }
    // An empty text is not decoded, so it needs no key and logs nothing. Without an "Encoding"
    // entry the default 0 means clear text.
    if (!stored.empty())
        record->SetPassword(decodePassword(section, ini.readInteger(section, L"Encoding", 0), stored));
    return record;
}

void TLoginHistory::Load()
{
    try {
        // The records held before come first, so that they win over stored ones with their key.
        std::vector<Entry> loaded = std::move(entries_);
        entries_.clear();
        for (const SectionName& section : loginSections()) {
            std::unique_ptr<TLoginRecord> record = LoadRecord(section.name);
            std::wstring key = MakeKey(record->GetDSN(), record->GetUsername());
            loaded.push_back(Entry{std::move(key), std::move(record)});
        }
        // A stable sort keeps equal keys in reading order, so the first one read stays.
        std::stable_sort(loaded.begin(), loaded.end(), [this](const Entry& left, const Entry& right) {
            return compareKeys(left.key, right.key) < 0;
        });
        // std::unique compares neighbours only, hence the sort before it. If Login1 holds "DB
        // scott" and Login2 "db SCOTT", the record of Login1 stays.
        loaded.erase(std::unique(loaded.begin(), loaded.end(),
                                 [this](const Entry& left, const Entry& right) {
                                     return compareKeys(left.key, right.key) == 0;
                                 }),
                     loaded.end());
        entries_ = std::move(loaded);
    } catch (...) {
        // Records held before the call are lost too, having been moved into loaded. loadFailed_ is
        // never reset, so Save stays off for the rest of this object's life.
        Clear(true);
        loadFailed_ = true;
        throw;
    }
}

// An empty result means that nothing can be stored, either for want of a writing key or because
// the password cannot be converted to UTF-8; SaveRecord then writes an empty entry.
std::wstring TLoginHistory::encodePassword(const std::wstring& password)
{
    const util::DesKeySchedule* key = key_->writingKey();
    if (key == nullptr)
        return std::wstring();
    std::string bytes;
    try {
        bytes = utf8Bytes(password);
    } catch (const transcode::TranscodeError&) {
        log_ << L"Login history: a password that is not valid text is not stored" << std::endl;
        return std::wstring();
    }
    const std::wstring text = util::Base64Encode(util::desScramble(bytes, *key));
    wipe(bytes);
    return text;
}

// With savePasswords false neither "Encoding" nor "Password" is written. Save has erased the
// sections beforehand, so no older entry is left in them.
void TLoginHistory::SaveRecord(const TLoginRecord& record, const std::wstring& section, bool savePasswords)
{
    IniFile& ini = settings_.ini;
    ini.writeString(section, L"DSN", record.GetDSN());
    ini.writeString(section, L"Username", record.GetUsername());
    if (savePasswords) {
        const std::wstring stored =
            record.GetPassword().empty() ? std::wstring() : encodePassword(record.GetPassword());
        ini.writeInteger(section, L"Encoding", static_cast<int>(stored.empty() ? Encoding::Clear : Encoding::Base64));
        ini.writeString(section, L"Password", stored);
    }
    const dbi::Timestamp time = record.GetTime();
    ini.writeString(section, L"Time", dbi::GregorianCalendar::getInstance().format(time, kTimeFormat));
}

void TLoginHistory::EraseSections()
{
    IniFile& ini = settings_.ini;
    for (const SectionName& section : loginSections())
        while (ini.hasSection(section.name))
            ini.eraseSection(section.name);
}

void TLoginHistory::Save()
{
    // Checked before EraseSections, which would otherwise remove stored logins that were never
    // read.
    if (loadFailed_) {
        log_ << L"Login history: not saved, since it could not be loaded" << std::endl;
        return;
    }
    // Numbering restarts at 1, so sections left with higher numbers would come back at the next
    // Load: with three old ones and two records, Login3 would remain.
    EraseSections();
    std::vector<const TLoginRecord*> order;
    order.reserve(entries_.size());
    for (const Entry& entry : entries_)
        order.push_back(entry.record.get());
    const int limit = settings_.getLoginHistoryRetain();
    if (limit < GetCount()) {
        // Newest first; the list itself stays in key order for the look-ups.
        std::stable_sort(order.begin(), order.end(), [](const TLoginRecord* left, const TLoginRecord* right) {
            return right->GetTime() < left->GetTime();
        });
        // With 12 records and a limit of 10 the two oldest are dropped; a limit of 0 or below
        // leaves no sections. From a limit of 12 on, key order is kept.
        order.resize(static_cast<std::size_t>(std::max(limit, 0)));
    }
    const bool savePasswords = settings_.getLoginHistorySavePasswords();
    for (std::size_t idx = 0; idx < order.size(); ++idx)
        SaveRecord(*order[idx], kSectionPrefix + std::to_wstring(idx + 1), savePasswords);
}

} // namespace orvo
