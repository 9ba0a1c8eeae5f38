/*
 * Decides whether a UTF-8 text means true, false or neither by running it through a table-driven
 * state machine. Each character is reduced to a blank, a digit class or an upper-case character,
 * then looked up among the transitions of the current state; if none fits, the answer is -1 at
 * once. When the text ends, the result stored for the state reached is the answer, so "T" gives 1
 * but "TR" gives -1. The tables are constant and the state is local, so calls share nothing that
 * changes.
 */
#include "dbi/BooleanText.h"

#include "foundation/transcode/Utf8Iterator.h"
#include "foundation/util/CharClass.h"

#include <cstdint>

namespace dbi {

namespace {

// The states of the boolean text rule. Words that end the text's meaning go straight to one of
// the two trailing states, which accept blanks only.
// clang-format off
enum State : std::uint8_t {
    // Leading blanks stay here, and its result is 0, so an empty or all-blank text reads as false.
    Start,
    TrailTrue,
    TrailFalse,
    // The letter states are named after what has been read so far.
    Y, YE, T, TR, TRU, O, OF,
    E, EN, ENA, ENAB, ENABL, ENABLE,
    N, F, FA, FAL, FALS,
    D, DI, DIS, DISA, DISAB, DISABL, DISABLE,
    // Zero and NonZero states come in pairs to remember whether a digit other than 0 has appeared;
    // the number itself is never computed.
    Sign, Point, Zero, NonZero, ZeroFraction, NonZeroFraction,
    ZeroExponent, ZeroExponentSign, ZeroExponentDigits,
    NonZeroExponent, NonZeroExponentSign, NonZeroExponentDigits,
    StateCount
};
// clang-format on

struct Transition {
    /// The normalised character; '#' stands for the digits 1 to 9.
    char ch;
    State next;
};

// The result applies only if the text ends in this state; -1 marks an unfinished word or number.
struct StateEntry {
    std::int8_t result;
    const Transition* transitions;
    std::uint8_t count;
};

constexpr Transition kStart[] = {{' ', Start},   {'+', Sign}, {'-', Sign}, {'.', Point},     {'0', Zero},
                                 {'#', NonZero}, {'Y', Y},    {'T', T},    {'X', TrailTrue}, {'O', O},
                                 {'E', E},       {'N', N},    {'F', F},    {'D', D}};
constexpr Transition kTrailTrue[] = {{' ', TrailTrue}};
constexpr Transition kTrailFalse[] = {{' ', TrailFalse}};
constexpr Transition kY[] = {{'E', YE}, {' ', TrailTrue}};
constexpr Transition kYE[] = {{'S', TrailTrue}};
constexpr Transition kT[] = {{'R', TR}, {' ', TrailTrue}};
constexpr Transition kTR[] = {{'U', TRU}};
constexpr Transition kTRU[] = {{'E', TrailTrue}};
// "O" alone is undecided: "ON" and "OK" are true, "OFF" is false.
constexpr Transition kO[] = {{'N', TrailTrue}, {'K', TrailTrue}, {'F', OF}};
constexpr Transition kOF[] = {{'F', TrailFalse}};
constexpr Transition kE[] = {{'N', EN}};
constexpr Transition kEN[] = {{'A', ENA}};
constexpr Transition kENA[] = {{'B', ENAB}};
constexpr Transition kENAB[] = {{'L', ENABL}};
constexpr Transition kENABL[] = {{'E', ENABLE}};
// Accepts both "ENABLE" and "ENABLED"; kDISABLE does the same for false.
constexpr Transition kENABLE[] = {{'D', TrailTrue}, {' ', TrailTrue}};
constexpr Transition kN[] = {{'O', TrailFalse}, {' ', TrailFalse}};
constexpr Transition kF[] = {{'A', FA}, {' ', TrailFalse}};
constexpr Transition kFA[] = {{'L', FAL}};
constexpr Transition kFAL[] = {{'S', FALS}};
constexpr Transition kFALS[] = {{'E', TrailFalse}};
constexpr Transition kD[] = {{'I', DI}};
constexpr Transition kDI[] = {{'S', DIS}};
constexpr Transition kDIS[] = {{'A', DISA}};
constexpr Transition kDISA[] = {{'B', DISAB}};
constexpr Transition kDISAB[] = {{'L', DISABL}};
constexpr Transition kDISABL[] = {{'E', DISABLE}};
constexpr Transition kDISABLE[] = {{'D', TrailFalse}, {' ', TrailFalse}};
// Neither a blank nor a second sign may follow a sign, so "- 1" is not a boolean.
constexpr Transition kSign[] = {{'.', Point}, {'0', Zero}, {'#', NonZero}};
// A leading point needs a digit after it: "." gives -1 and ".5" gives 1, while "5." is accepted
// because the digit came first.
constexpr Transition kPoint[] = {{'0', ZeroFraction}, {'#', NonZeroFraction}};
constexpr Transition kZero[] = {
    {'0', Zero}, {'#', NonZero}, {'.', ZeroFraction}, {'E', ZeroExponent}, {' ', TrailFalse}};
// Once here, later zeros change nothing: "007" passes Zero twice, then NonZero, and gives 1.
constexpr Transition kNonZero[] = {
    {'0', NonZero}, {'#', NonZero}, {'.', NonZeroFraction}, {'E', NonZeroExponent}, {' ', TrailTrue}};
constexpr Transition kZeroFraction[] = {
    {'0', ZeroFraction}, {'#', NonZeroFraction}, {'E', ZeroExponent}, {' ', TrailFalse}};
constexpr Transition kNonZeroFraction[] = {
    {'0', NonZeroFraction}, {'#', NonZeroFraction}, {'E', NonZeroExponent}, {' ', TrailTrue}};
// The exponent needs at least one digit, so "0E" gives -1 and "0E5" gives 0.
constexpr Transition kZeroExponent[] = {
    {'+', ZeroExponentSign}, {'-', ZeroExponentSign}, {'0', ZeroExponentDigits}, {'#', ZeroExponentDigits}};
constexpr Transition kZeroExponentSign[] = {{'0', ZeroExponentDigits}, {'#', ZeroExponentDigits}};
constexpr Transition kZeroExponentDigits[] = {{'0', ZeroExponentDigits}, {'#', ZeroExponentDigits}, {' ', TrailFalse}};
constexpr Transition kNonZeroExponent[] = {
    {'+', NonZeroExponentSign}, {'-', NonZeroExponentSign}, {'0', NonZeroExponentDigits}, {'#', NonZeroExponentDigits}};
constexpr Transition kNonZeroExponentSign[] = {{'0', NonZeroExponentDigits}, {'#', NonZeroExponentDigits}};
// The exponent's size is ignored: "1E-400" is true, although it would round to zero as a double.
constexpr Transition kNonZeroExponentDigits[] = {
    {'0', NonZeroExponentDigits}, {'#', NonZeroExponentDigits}, {' ', TrailTrue}};

// Takes the count from the array type, so it cannot drift from the table. It must fit in eight
// bits; the longest table, kStart, has 14 entries.
template <std::size_t N> constexpr StateEntry entry(std::int8_t result, const Transition (&transitions)[N])
{
    return {result, transitions, static_cast<std::uint8_t>(N)};
}

// Indexed by State; checked against the enum below.
// clang-format off
constexpr StateEntry kStates[] = {
    entry(0, kStart), entry(1, kTrailTrue), entry(0, kTrailFalse),
    entry(1, kY), entry(-1, kYE), entry(1, kT), entry(-1, kTR), entry(-1, kTRU), entry(-1, kO), entry(-1, kOF),
    entry(-1, kE), entry(-1, kEN), entry(-1, kENA), entry(-1, kENAB), entry(-1, kENABL), entry(1, kENABLE),
    entry(0, kN), entry(0, kF), entry(-1, kFA), entry(-1, kFAL), entry(-1, kFALS),
    entry(-1, kD), entry(-1, kDI), entry(-1, kDIS), entry(-1, kDISA), entry(-1, kDISAB), entry(-1, kDISABL),
    entry(0, kDISABLE),
    entry(-1, kSign), entry(-1, kPoint), entry(0, kZero), entry(1, kNonZero), entry(0, kZeroFraction),
    entry(1, kNonZeroFraction),
    entry(-1, kZeroExponent), entry(-1, kZeroExponentSign), entry(0, kZeroExponentDigits),
    entry(-1, kNonZeroExponent), entry(-1, kNonZeroExponentSign), entry(1, kNonZeroExponentDigits),
};
// clang-format on
static_assert(sizeof kStates / sizeof kStates[0] == StateCount, "one entry per state");

/// A blank becomes ' ', a digit of any script its ASCII digit ('#' for 1 to 9), anything else its
/// upper case; 0 for a character no transition names.
char normalise(char32_t codePoint)
{
    const auto ch = static_cast<wchar_t>(codePoint);
    if (orvo::util::isSpace(ch))
        return ' ';
    if (orvo::util::isDigit(ch))
        return orvo::util::digitValue(ch) == 0 ? '0' : '#';
    const wchar_t upper = orvo::util::toUpper(ch);
    // A literal '#' is shut out because the tables use it for the digits 1 to 9; otherwise "#"
    // would read as true. The range check keeps the cast to char lossless.
    if (upper > 0x20 && upper < 0x7F && upper != '#')
        return static_cast<char>(upper);
    return 0;
}

} // namespace

int parseBooleanText(const char* utf8, std::size_t length)
{
    const char* end = utf8 + length;
    State state = Start;
    // A zero length skips the loop and returns the result of Start, which is 0.
    for (transcode::Utf8Iterator position(utf8, end); position.position() < end; ++position) {
        const char ch = normalise(*position);
        const StateEntry& current = kStates[state];
        const Transition* found = nullptr;
        for (std::uint8_t index = 0; index < current.count; ++index) {
            if (current.transitions[index].ch == ch) {
                found = &current.transitions[index];
                break;
            }
        }
        // There is no way back after a mismatch: "yes please" reaches TrailTrue, stays there on
        // the blank and fails at the P.
        if (found == nullptr)
            return -1;
        state = found->next;
    }
    return kStates[state].result;
}

} // namespace dbi
