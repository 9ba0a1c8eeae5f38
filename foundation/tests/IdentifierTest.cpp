/*
 * Exercises the SQL name types: `Identifier`, whose copies share one value together with the facts
 * learnt about it, `QualifiedName`, which pairs a schema with a name, and the helpers that quote,
 * check and display such text. Tables of cases drive the ordering, quoting and validity checks,
 * while the sharing tests follow a value through copies, assignments and moves. The expected
 * counts rely on a `wchar_t` wide enough for a whole supplementary character, so `size()` and
 * `length()` differ for such names. Each test builds the names it compares and needs no other test
 * to have run before it.
 */
#include "foundation/sql/Identifier.h"
#include "foundation/sql/IdentifierText.h"
#include "foundation/sql/Literal.h"
#include "foundation/sql/QualifiedName.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>
#include <string>

using orvo::sql::Identifier;
using orvo::sql::QualifiedName;

namespace {

// `less` is the expected result of `lhs < rhs` in that direction only. Where both directions
// matter, the table lists the pair again with its sides swapped; equal texts expect false.
struct OrderCase {
    std::wstring lhs;
    std::wstring rhs;
    bool less;
};

// Lone surrogates cannot be written as literals.
const std::wstring kLoneHigh{L'A', static_cast<wchar_t>(0xD800)};

// The order looks at the low byte of a UTF-16 unit before its high byte, so it is not code point
// order. U+0241 has low byte 0x41 and U+0142 has 0x42, so U+0241 comes first although its code
// point is larger. A plain `wstring` comparison would reverse that pair, and with it the order of
// sorted names.
TEST(Identifier, ordersUtf16UnitsLowByteFirst)
{
    // A text that is a prefix of another sorts before it, and that holds for units, not
    // characters: `kLoneHigh` ends in D800, which is also the first half of U+10000, so it
    // precedes `A` followed by the whole pair D800 DC00.
    const OrderCase cases[] = {
        {L"SCOTT", L"scott", true},
        {L"scott", L"SCOTT", false},
        {L"AB", L"ABC", true},
        {L"ABC", L"AB", false},
        {L"ABC", L"ABC", false},
        {L"", L"A", true},
        {L"A", L"", false},
        {L"", L"", false},
        {L"\u0241", L"\u0142", true},
        {L"\u0142", L"\u0241", false},
        // U+10000 is D800 DC00: its first unit 0xD800 has low byte 0x00.
        {L"\U00010000", L"\u0101", true},
        {L"A\U00010000", kLoneHigh, false},
        {kLoneHigh, L"A\U00010000", true},
    };
    for (const OrderCase& c : cases)
        EXPECT_EQ(Identifier(c.lhs) < Identifier(c.rhs), c.less)
            << testing::PrintToString(c.lhs) << " < " << testing::PrintToString(c.rhs);
}

// No folding or trimming takes place: letter case and a trailing blank both make names different,
// and an embedded double quote is kept as a plain character. The comparisons also accept a wide
// literal on either side.
TEST(Identifier, equalityIsExact)
{
    EXPECT_EQ(Identifier(L"SCOTT"), Identifier(std::wstring(L"SCOTT")));
    EXPECT_NE(Identifier(L"SCOTT"), Identifier(L"scott"));
    EXPECT_NE(Identifier(L"SCOTT"), Identifier(L"SCOTT "));
    EXPECT_TRUE(Identifier(L"A\"B") == L"A\"B");
    EXPECT_TRUE(L"EMP" == Identifier(L"EMP"));
    EXPECT_TRUE(L"EMP" != Identifier(L"EM"));
}

// `sameValue` asks whether two identifiers share one value, which is stricter than equal text.
// Each way of arriving at an empty name has to end at the one value that `EMPTY()` returns, and
// `c_str()` must still give a terminated string there.
TEST(Identifier, emptyValuesAreShared)
{
    const wchar_t* text = L"XY";
    const Identifier fromDefault;
    const Identifier fromNull(static_cast<const wchar_t*>(nullptr));
    const Identifier fromEmptyText(L"");
    const Identifier fromEmptyRange(text + 1, text + 1);
    // The begin pointer lies two characters past the end pointer. Such a range counts as empty;
    // taking the difference as a length would give -2.
    const Identifier fromReversedRange(text + 2, text);
    Identifier cleared(L"X");
    cleared.clear();
    Identifier assigned(L"X");
    assigned = L"";
    // The casts give the list one element type: `cleared` and `assigned` are not const, so their
    // plain addresses would be of another pointer type and the list could not be deduced.
    for (const Identifier* ident : {&fromNull, static_cast<const Identifier*>(&cleared), &fromEmptyText,
                                    &fromEmptyRange, &fromReversedRange, static_cast<const Identifier*>(&assigned)}) {
        EXPECT_TRUE(ident->empty());
        EXPECT_TRUE(ident->sameValue(fromDefault));
        EXPECT_TRUE(ident->sameValue(orvo::sql::EMPTY()));
        EXPECT_EQ(*ident, fromDefault);
        EXPECT_STREQ(ident->c_str(), L"");
    }
}

// Assigning to a copy must give it another value instead of writing through the shared one,
// otherwise `first` would change to DEPT as well.
TEST(Identifier, copiesShareAndAssignmentReplaces)
{
    Identifier first(L"EMP");
    Identifier copy(first);
    EXPECT_TRUE(copy.sameValue(first));
    copy = L"DEPT";
    EXPECT_EQ(copy.toString(), L"DEPT");
    EXPECT_EQ(first.toString(), L"EMP");
    copy = first;
    EXPECT_TRUE(copy.sameValue(first));
    // With the source and target being one object, releasing the old value before taking the new
    // one would lose the text.
    copy = copy;
    EXPECT_EQ(copy, first);
}

TEST(Identifier, movesTakeTheValueAndLeaveTheSourceEmpty)
{
    Identifier first(L"EMP");
    // Holds on to the shared value, so that later checks can tell a value that was handed over
    // from an equal text built anew.
    const Identifier keep(first);
    Identifier moved(std::move(first));
    EXPECT_TRUE(moved.sameValue(keep));
    // A moved-from identifier stays usable and reads as the empty name, which is a stronger
    // promise than the standard library gives for its own strings.
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(first.c_str(), std::wstring());

    Identifier target(L"DEPT");
    target = std::move(moved);
    EXPECT_TRUE(target.sameValue(keep));
    EXPECT_TRUE(moved.empty());
    // The reference makes the next line a move of `target` onto itself, which must keep the value
    // and not empty it as a move to another object does.
    Identifier& self = target;
    target = std::move(self);
    EXPECT_EQ(target, keep);
}

// U+1F600 takes two UTF-16 units but one `wchar_t` here: 1 + 2 + 1 gives a length of 4, while
// `size()` and the iterators see 3 elements.
TEST(Identifier, lengthCountsUtf16Units)
{
    const Identifier ident(L"A\U0001F600B");
    EXPECT_EQ(ident.length(), 4u);
    EXPECT_EQ(ident.size(), 3u);
    EXPECT_EQ(ident.end() - ident.begin(), 3);
}

// The facts are learnt in chunks of 16 bytes, the last one overlapping: a character that decides is put first,
// in the middle and last, in names shorter and longer than a chunk.
struct FactCase {
    const char* name;
    // Set among letters `A`, which are ASCII and not control characters, so this one character
    // decides both expected facts.
    wchar_t decisive;
    bool ascii;
    bool control;
};

// GoogleTest finds this overload through the namespace of its argument, so it must stay beside
// `FactCase`. It makes messages show the case's name instead of raw bytes.
void PrintTo(const FactCase& c, std::ostream* out)
{
    *out << c.name;
}

class IdentifierFacts : public testing::TestWithParam<FactCase> {};

TEST_P(IdentifierFacts, learntOnceWhereverTheCharacterStands)
{
    const FactCase& c = GetParam();
    for (const std::size_t length : {1u, 3u, 4u, 5u, 8u, 11u}) {
        // The step is half the length: 11 gives positions 0, 5 and 10, and 4 gives 0 and 2. For
        // lengths 1 and 2 the step is 1, because half of 1 would be 0 and the loop would not end.
        for (std::size_t pos = 0; pos < length; pos += (length > 2 ? length / 2 : 1)) {
            // Adds the last position, which the steps can miss: for length 8 they stop at 4.
            for (const std::size_t at : {pos, length - 1}) {
                std::wstring text(length, L'A');
                text[at] = c.decisive;
                SCOPED_TRACE(testing::Message() << "length " << length << ", at " << at);
                // Built from a `wstring`, so the length comes with the text and the `nul` case is
                // not cut short at its decisive character.
                const Identifier ident(text);
                // Copied before any fact is asked for, so the copy's answers cannot have been
                // taken over ready-made.
                const Identifier copy(ident);
                EXPECT_EQ(ident.isAscii(), c.ascii);
                EXPECT_EQ(ident.hasControl(), c.control);
                // A copy shares the learnt facts; the length is kept beside them.
                EXPECT_EQ(copy.isAscii(), c.ascii);
                EXPECT_EQ(copy.hasControl(), c.control);
                EXPECT_EQ(ident.length(), length + (c.decisive > 0xFFFF ? 1u : 0u));
            }
        }
    }
}

// The values stand at the edges of the ranges: blank (0x20) and tilde (0x7E) lie just outside the
// ASCII controls, delete (0x7F) is one, and U+0085 is a control character without being ASCII. The
// case names become test names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Characters, IdentifierFacts,
                         testing::Values(FactCase{"letter", L'Z', true, false}, FactCase{"tab", L'\t', true, true},
                                         FactCase{"nul", L'\0', true, true}, FactCase{"delete", L'\x7F', true, true},
                                         FactCase{"blank", L' ', true, false}, FactCase{"tilde", L'~', true, false},
                                         FactCase{"latinLetter", L'\u00C4', false, false},
                                         FactCase{"latinControl", L'\u0085', false, true},
                                         FactCase{"supplementary", L'\U0001F600', false, false}),
                         [](const testing::TestParamInfo<FactCase>& info) { return std::string(info.param.name); });

TEST(Identifier, emptyNameIsAsciiWithoutControl)
{
    EXPECT_TRUE(Identifier().isAscii());
    EXPECT_FALSE(Identifier().hasControl());
}

// `dialectVerdict` answers -1 when nothing is known for that dialect, 0 for a kept false and 1 for
// a kept true. A value has room for the verdict of one dialect, so callers must be ready for -1
// and work the answer out themselves.
TEST(Identifier, keepsTheFirstDialectsVerdict)
{
    using Dialect = Identifier::Dialect;
    const Identifier name(L"EMP");
    const Identifier copy(name);
    const Identifier sameText(L"EMP");
    EXPECT_EQ(name.dialectVerdict(Dialect::Oracle), -1);
    // Stored through the copy and read through `name`: keeping a verdict works on a const
    // identifier and shows in all that share its value.
    copy.keepDialectVerdict(Dialect::Oracle, true);
    EXPECT_EQ(name.dialectVerdict(Dialect::Oracle), 1);
    // Another dialect keeps nothing in a value that holds a verdict, and a second verdict changes nothing.
    name.keepDialectVerdict(Dialect::MySql, false);
    EXPECT_EQ(name.dialectVerdict(Dialect::MySql), -1);
    name.keepDialectVerdict(Dialect::Oracle, false);
    EXPECT_EQ(name.dialectVerdict(Dialect::Oracle), 1);
    // The verdict belongs to the shared value, not to the text.
    EXPECT_EQ(sameText.dialectVerdict(Dialect::Oracle), -1);
    sameText.keepDialectVerdict(Dialect::Sql92, false);
    EXPECT_EQ(sameText.dialectVerdict(Dialect::Sql92), 0);
    // Facts learnt after a verdict leave it, and the length, as they were.
    EXPECT_TRUE(sameText.isAscii());
    EXPECT_EQ(sameText.dialectVerdict(Dialect::Sql92), 0);
    EXPECT_EQ(sameText.length(), 3u);
    EXPECT_EQ(name.length(), 3u);
}

TEST(Identifier, concatenatesAndStreamsWithoutPadding)
{
    const Identifier ident(L"EMP");
    EXPECT_EQ(std::wstring(L"S.") + ident, L"S.EMP");
    EXPECT_EQ(ident + std::wstring(L"_X"), L"EMP_X");
    EXPECT_EQ(ident + L"_X", L"EMP_X");
    EXPECT_EQ(L"X_" + ident, L"X_EMP");
    std::wstring text = L"[";
    text += ident;
    EXPECT_EQ(text, L"[EMP");

    std::wostringstream os;
    // A string inserted with width 10 would come out as seven asterisks and EMP. The identifier
    // ignores the width.
    os << std::setw(10) << std::setfill(L'*') << ident;
    EXPECT_EQ(os.str(), L"EMP");
}

// The result is a reference. Without a map, or without an entry, it is the argument itself, as the
// address checks show, so it must not outlive that argument.
TEST(Identifier, mapIdentifierFallsBackToItself)
{
    const Identifier scott(L"SCOTT");
    IdentMap map{{Identifier(L"SCOTT"), Identifier(L"TIGER")}};
    EXPECT_EQ(&orvo::sql::mapIdentifier(scott, nullptr), &scott);
    const Identifier other(L"OTHER");
    EXPECT_EQ(&orvo::sql::mapIdentifier(other, &map), &other);
    EXPECT_EQ(orvo::sql::mapIdentifier(scott, &map), Identifier(L"TIGER"));
}

TEST(Identifier, constants)
{
    EXPECT_EQ(orvo::sql::PUBLIC(), Identifier(L"PUBLIC"));
    EXPECT_EQ(orvo::sql::SYS(), Identifier(L"SYS"));
    EXPECT_EQ(orvo::sql::SYSTEM(), Identifier(L"SYSTEM"));
    EXPECT_TRUE(orvo::sql::EMPTY().empty());
}

// The name decides only between equal schemas: the unqualified X sorts before A.A because its
// empty schema precedes A, although X comes after A.
TEST(QualifiedName, ordersSchemaFirst)
{
    const QualifiedName unqualified(Identifier(), Identifier(L"X"));
    const QualifiedName aa(Identifier(L"A"), Identifier(L"A"));
    const QualifiedName ab(Identifier(L"A"), Identifier(L"B"));
    const QualifiedName ac(Identifier(L"A"), Identifier(L"C"));
    EXPECT_TRUE(unqualified < aa);
    EXPECT_FALSE(aa < unqualified);
    EXPECT_TRUE(ab < ac);
    EXPECT_FALSE(ac < ab);
    EXPECT_FALSE(ab < ab);
    EXPECT_EQ(ab, QualifiedName(Identifier(L"A"), Identifier(L"B")));
    EXPECT_NE(ab, ac);
    EXPECT_TRUE(unqualified.isSchemaEmpty());
    EXPECT_TRUE(QualifiedName().getName().empty());
}

TEST(QualifiedName, textForms)
{
    const QualifiedName emp(Identifier(L"SCOTT"), Identifier(L"EMP"));
    EXPECT_EQ(emp.toString(), L"\"SCOTT\".\"EMP\"");
    // The first argument separates the parts and the second encloses each of them. An empty schema
    // is still written out with its quotes, as the next check shows.
    EXPECT_EQ(emp.toString(L"_", L""), L"SCOTT_EMP");
    EXPECT_EQ(QualifiedName(Identifier(), Identifier(L"X")).toString(), L"\"\".\"X\"");
    std::wostringstream os;
    os << emp;
    EXPECT_EQ(os.str(), L"\"SCOTT\".\"EMP\"");
}

// Only the single quote is changed. `''x'` becomes the opening quote, four quotes for the first
// two, x, two quotes for the third and the closing quote: five quotes, x, three quotes. A line
// feed passes through as it is.
TEST(Literal, quotesDoubleEmbeddedQuotes)
{
    struct Case {
        std::wstring text;
        std::wstring literal;
    };
    const Case cases[] = {
        {L"O'Brien", L"'O''Brien'"}, {L"'", L"''''"}, {L"", L"''"}, {L"a\nb", L"'a\nb'"}, {L"''x'", L"'''''x'''"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(orvo::sql::quoteLiteral(c.text), c.literal);
        EXPECT_EQ(orvo::sql::quoteLiteral(c.text.c_str()), c.literal);
        EXPECT_EQ(orvo::sql::quoteLiteral(Identifier(c.text)), c.literal);
        std::wostringstream os;
        orvo::sql::writeQuotedLiteral(os, c.text);
        EXPECT_EQ(os.str(), c.literal);
    }
    // A null pointer gives the empty literal, not the SQL word NULL.
    EXPECT_EQ(orvo::sql::quoteLiteral(static_cast<const wchar_t*>(nullptr)), L"''");
}

// Not even the opening quote may reach a stream that has already failed.
TEST(Literal, failedStreamGetsNothing)
{
    std::wostringstream os;
    os.setstate(std::ios_base::failbit);
    orvo::sql::writeQuotedLiteral(os, L"x");
    EXPECT_EQ(os.str(), L"");
}

struct IdentifierTextCase {
    std::string name;
    std::wstring text;
    bool valid;
};

class IdentifierTextTest : public ::testing::TestWithParam<IdentifierTextCase> {};

TEST_P(IdentifierTextTest, refusesDoubleQuotesAndControlCharacters)
{
    const IdentifierTextCase& param = GetParam();
    EXPECT_EQ(orvo::sql::isValidIdentifierText(param.text.c_str()), param.valid);
    EXPECT_EQ(orvo::sql::isValidIdentifierText(Identifier(param.text)), param.valid);
}

// U+00A0 is the first character after the C1 controls and is accepted, while U+009F, the last of
// them, is refused. The empty text counts as valid, so a caller that needs a name must check for
// that separately.
INSTANTIATE_TEST_SUITE_P(
    Names, IdentifierTextTest,
    ::testing::Values(IdentifierTextCase{"empty", L"", true}, IdentifierTextCase{"plain", L"EMP_1$#", true},
                      IdentifierTextCase{"blankAndLowerCase", L"my table", true},
                      IdentifierTextCase{"nonAscii", L"T\u00C4\u00A0X", true},
                      IdentifierTextCase{"doubleQuote", L"A\"B", false}, IdentifierTextCase{"lineFeed", L"A\nB", false},
                      IdentifierTextCase{"tab", L"\tA", false}, IdentifierTextCase{"delete", L"A\u007F", false},
                      IdentifierTextCase{"c1Control", L"A\u0085", false},
                      IdentifierTextCase{"lastC1Control", L"A\u009F", false}),
    [](const ::testing::TestParamInfo<IdentifierTextCase>& info) { return info.param.name; });

// The pointer form stops at the first NUL and would see just `A`. The range form goes by its end
// pointer, so it meets the NUL and refuses it as a control character.
TEST(IdentifierText, rangeFormRefusesAnEmbeddedNul)
{
    const wchar_t text[] = {L'A', L'\0', L'B'};
    EXPECT_FALSE(orvo::sql::isValidIdentifierText(text, text + 3));
    EXPECT_TRUE(orvo::sql::isValidIdentifierText(text, text + 1));
}

// The code point is written with four uppercase hexadecimal digits. Other characters stay as they
// are, including the double quote that the validity check refuses, so the result is for display
// and not for use in a statement.
TEST(IdentifierText, showsEachControlCharacterAsItsCodePoint)
{
    EXPECT_EQ(orvo::sql::shownName(Identifier(L"X\n#host \u009F\u00C4\"")), L"X<U+000A>#host <U+009F>\u00C4\"");
    EXPECT_EQ(orvo::sql::shownName(std::wstring(1, L'\0')), L"<U+0000>");
}

} // namespace
