// The text bridges, elapsed seconds, file filters and the tick count.
#include "app/UiText.h"
#include "app/Clock.h"
#include "app/QtFileDialogService.h"
#include "dbi/GregorianCalendar.h"
#include "dbi/Timestamp.h"
#include "schema/ColumnList.h"
#include "schema/ColumnNameObject.h"
#include "schema/NestedColumnNameObject.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace {

/// The default locale of Qt for one test.
class LocaleScope {
public:
    // QLocale() is a copy of the current default, so it has to be taken before the body replaces
    // that default.
    explicit LocaleScope(const QLocale& locale) : saved_(QLocale()) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(saved_); }

private:
    QLocale saved_;
};

/// The process's time zone for one test.
class TimeZoneScope {
public:
    explicit TimeZoneScope(const char* zone)
    {
        // The value is copied at once, because the pointer from getenv may become invalid with the
        // setenv that follows.
        if (const char* current = std::getenv("TZ"))
            saved_ = current;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    // The C library reads TZ again at tzset, so the call is needed after restoring just as after
    // setting.
    ~TimeZoneScope()
    {
        if (saved_)
            ::setenv("TZ", saved_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    // Empty means that TZ was not set; the destructor then removes it instead of leaving an empty
    // value, which would mean something else.
    std::optional<std::string> saved_;
};

TEST(SecondsText, isTheMillisecondsInSecondsAsPercentGWhateverTheLocale)
{
    // As with %g, trailing zeros and a needless point are dropped: 2000 gives 2 and not 2.000,
    // while 1234 gives 1.234.
    const struct {
        std::uint32_t milliseconds;
        const char* text;
    } cases[] = {{2000, "2"}, {1234, "1.234"}, {999, "0.999"}, {0, "0"}};
    // German writes a decimal comma, so a conversion that followed the default locale would fail
    // in the second round.
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany)}) {
        const LocaleScope scope(locale);
        for (const auto& item : cases)
            EXPECT_EQ(orvo::util::secondsText(item.milliseconds), QString::fromLatin1(item.text))
                << item.milliseconds << " under " << locale.name().toStdString();
    }
}

TEST(UiText, displayNameJoinsOwnerAndNameWithABlankPointBlank)
{
    EXPECT_EQ(orvo::util::displayName(orvo::sql::Identifier(L"SCOTT"), orvo::sql::Identifier(L"EMP")),
              QStringLiteral("SCOTT . EMP"));
    EXPECT_EQ(orvo::util::displayName(QStringLiteral("Sales"), QStringLiteral("x y")), QStringLiteral("Sales . x y"));
}

TEST(UiText, identifiersCrossUnchangedIncludingCharactersBeyondTheBasicPlane)
{
    // The last character lies above U+FFFF: a QString holds it as two UTF-16 units, which the way
    // back must join again.
    const std::wstring text = L"mixedCase \"q\" \U0001F600";
    EXPECT_EQ(orvo::util::toStdWString(orvo::util::toQString(orvo::sql::Identifier(text))), text);
    EXPECT_EQ(orvo::util::toIdentifier(orvo::util::toQString(text)), orvo::sql::Identifier(text));
    EXPECT_TRUE(orvo::util::toIdentifier(QString()).empty());
}

TEST(UiText, columnNamesTextShowsANestedColumnAsItsSegments)
{
    orvo::schema::ColumnList columns;
    columns.appendColumn(new orvo::schema::ColumnNameObject(orvo::sql::Identifier(L"ID")));
    // Given as quoted segments; the text shows them without the quotes, still joined by a point.
    columns.appendColumn(new orvo::schema::NestedColumnNameObject(L"\"ADDRESS\".\"CITY\""));
    columns.appendColumn(new orvo::schema::ColumnNameObject(orvo::sql::Identifier(L"Name")));
    EXPECT_EQ(orvo::util::columnNamesText(columns), QStringLiteral("ID, ADDRESS.CITY, Name"));
    EXPECT_EQ(orvo::util::columnNamesText(orvo::schema::ColumnList()), QString());
}

TEST(UiText, timestampToStringIsEmptyForNull)
{
    EXPECT_EQ(orvo::util::timestampToString(dbi::Timestamp()), QString());
}

TEST(UiText, timestampToStringShowsTheStandardTimeOfTheProcessInTheLocalesShortForm)
{
    // The zone is five hours behind UTC and has daylight saving in July. A result of 11:30 would
    // mean that daylight saving was applied, and 17:30 that the timestamp's own displacement was
    // used.
    const TimeZoneScope zone("EST5EDT");
    const LocaleScope locale(QLocale(QLocale::German, QLocale::Germany));
    // 15:30 UTC in July, shown at the displacement +02:00: the standard time of the process is 10:30,
    // whatever the timestamp's own displacement and daylight saving say.
    const dbi::Timestamp summer =
        dbi::GregorianCalendar::getInstance().makeTimestamp(7200, 0, 2024, 7, 1, 15, 30, 0, 0);
    EXPECT_EQ(orvo::util::timestampToString(summer), QStringLiteral("01.07.24 10:30"));
}

TEST(QtFilter, convertsTheFilterListToQtsForm)
{
    // The input alternates descriptions and patterns, split by bars. Semicolons between patterns
    // become blanks, *.* becomes *, and a description that already names its pattern, as in the
    // second case, does not get it twice.
    const struct {
        const wchar_t* filter;
        const char* qt;
    } cases[] = {
        {L"Snapshot files|*.snp;*.xml|All files|*.*", "Snapshot files (*.snp *.xml);;All files (*)"},
        {L"Text files (*.txt)|*.txt|All files|*.*", "Text files (*.txt);;All files (*)"},
        {L"", ""},
    };
    for (const auto& item : cases)
        EXPECT_EQ(orvo::toQtFilter(item.filter), QString::fromLatin1(item.qt));
}

TEST(Clock, elapsedCountsAcrossTheWrapAround)
{
    // The second pair wraps around: from 0xFFFFFF00 it is 0x100 ticks to zero and 0x100 more to
    // the end, so 0x200, which is what unsigned subtraction gives.
    EXPECT_EQ(orvo::Clock::elapsed(1000, 3500), 2500U);
    EXPECT_EQ(orvo::Clock::elapsed(0xFFFFFF00U, 0x100U), 0x200U);
}

} // namespace
