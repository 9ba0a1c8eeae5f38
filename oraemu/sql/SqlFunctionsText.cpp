// Character functions: SUBSTR, INSTR, case, REPLACE, trimming, character sets.
#include "oraemu/sql/SqlFunctionsInternal.h"

#include "oraemu/values/Charsets.h"
#include "oraemu/values/Utf8.h"

#include <algorithm>
#include <vector>

namespace oraemu::sqlfunctions {

// Arguments for which text() yields nothing are skipped instead of making the whole result null,
// so 'a', NULL, 'b' gives 'ab'. When no argument yields text, resultText receives an empty string.
void concat(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    guarded(context, [&] {
        std::string out;
        for (int i = 0; i < argc; ++i) {
            if (const auto part = text(argv[i]))
                out += *part;
        }
        resultText(context, out);
    });
}

// Start and count are in characters while std::string is cut in bytes, so both are checked as
// character numbers first and turned into byte offsets only at the end. A null among the given
// arguments makes the result null.
void substr(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    guarded(context, [&] {
        const auto source = text(argv[0]);
        if (!source || sqlitevalue::isNull(argv[1]) || (argc > 2 && sqlitevalue::isNull(argv[2]))) {
            sqlite3_result_null(context);
            return;
        }
        const long long length = static_cast<long long>(utf8::length(*source));
        long long start = integerArg(argv[1]);
        if (start == 0)
            start = 1;
        // A negative start counts back from the end: with 5 characters, -2 becomes 5 - 2 + 1 = 4,
        // the fourth character. -6 becomes 0 and is turned away by the range check below.
        if (start < 0)
            start = length + start + 1;
        // An empty source has length 0, so whatever the start, it ends here with null.
        if (start < 1 || start > length) {
            sqlite3_result_null(context);
            return;
        }
        // Without a third argument the count is the full length, which may exceed what is left
        // after start; the byte search below therefore has to stop at the end of the text.
        long long count = argc > 2 ? integerArg(argv[2]) : length;
        if (count < 1) {
            sqlite3_result_null(context);
            return;
        }
        // The second search runs on the tail beginning at from, so its result is relative and from
        // is added back. For 'aéb' with start 2 and count 1, from is 1, the two-byte é makes to 3,
        // and the cut is bytes 1 and 2.
        const std::size_t from = utf8::offsetOfChar(*source, static_cast<std::size_t>(start - 1));
        const std::size_t to =
            from + utf8::offsetOfChar(std::string_view(*source).substr(from), static_cast<std::size_t>(count));
        resultText(context, source->substr(from, to - from));
    });
}

// Gives the 1-based character position of the requested occurrence, or 0 when there are fewer
// matches. A null in any given argument gives null, while a zero position or an occurrence below 1
// gives 0.
void instr(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    guarded(context, [&] {
        const auto haystack = text(argv[0]);
        const auto needle = text(argv[1]);
        if (!haystack || !needle || (argc > 2 && sqlitevalue::isNull(argv[2])) ||
            (argc > 3 && sqlitevalue::isNull(argv[3]))) {
            sqlite3_result_null(context);
            return;
        }
        const long long position = argc > 2 ? integerArg(argv[2]) : 1;
        const long long occurrence = argc > 3 ? integerArg(argv[3]) : 1;
        if (position == 0 || occurrence < 1) {
            sqlite3_result_int64(context, 0);
            return;
        }
        // Work on code points so that positions count characters.
        std::u32string chars;
        std::u32string pattern;
        for (std::size_t pos = 0; pos < haystack->size();)
            chars.push_back(utf8::decode(*haystack, pos));
        for (std::size_t pos = 0; pos < needle->size();)
            pattern.push_back(utf8::decode(*needle, pos));
        const long long size = static_cast<long long>(chars.size());
        long long found = 0;
        long long seen = 0;
        if (position > 0) {
            // The loop condition keeps the whole pattern inside the text, so a position past the
            // end finds nothing. The start moves by one character at a time, so overlapping
            // matches count: 'aa' in 'aaa' has its second occurrence at 2.
            for (long long i = position - 1; i + static_cast<long long>(pattern.size()) <= size; ++i) {
                if (chars.compare(static_cast<std::size_t>(i), pattern.size(), pattern) == 0 && ++seen == occurrence) {
                    found = i + 1;
                    break;
                }
            }
        } else {
            // Position -1 starts at the last character and the search moves left. Near the end the
            // pattern may not fit, so such starts are skipped: 'ab' in 'abcab' from -1 skips index
            // 4, matches at index 3 and returns 4. A position before the first character makes i
            // negative at once and leaves 0.
            for (long long i = size + position; i >= 0; --i) {
                if (i + static_cast<long long>(pattern.size()) <= size &&
                    chars.compare(static_cast<std::size_t>(i), pattern.size(), pattern) == 0 && ++seen == occurrence) {
                    found = i + 1;
                    break;
                }
            }
        }
        sqlite3_result_int64(context, found);
    });
}

void upper(sqlite3_context* context, int, sqlite3_value** argv)
{
    guarded(context, [&] {
        const auto source = text(argv[0]);
        source ? resultText(context, utf8::toUpper(*source)) : sqlite3_result_null(context);
    });
}

void lower(sqlite3_context* context, int, sqlite3_value** argv)
{
    guarded(context, [&] {
        const auto source = text(argv[0]);
        source ? resultText(context, utf8::toLower(*source)) : sqlite3_result_null(context);
    });
}

void length(sqlite3_context* context, int, sqlite3_value** argv)
{
    guarded(context, [&] {
        const auto source = text(argv[0]);
        source ? sqlite3_result_int64(context, static_cast<long long>(utf8::length(*source)))
               : sqlite3_result_null(context);
    });
}

// Copies the source piece by piece into out, so inserted replacement text is not searched again:
// 'aaa' with 'aa' replaced by 'x' gives 'xa'. Without a search text the source comes back
// unchanged.
void replace(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    guarded(context, [&] {
        const auto source = text(argv[0]);
        if (!source) {
            sqlite3_result_null(context);
            return;
        }
        const auto search = text(argv[1]);
        if (!search) {
            resultText(context, *source);
            return;
        }
        // A missing and a null replacement both become the empty string, which deletes the
        // matches.
        const std::string replacement = argc > 2 ? text(argv[2]).value_or(std::string()) : std::string();
        std::string out;
        std::size_t pos = 0;
        for (;;) {
            const std::size_t found = source->find(*search, pos);
            if (found == std::string::npos)
                break;
            out.append(*source, pos, found - pos);
            out += replacement;
            pos = found + search->size();
        }
        // Adds what follows the last match; with no match pos is still 0 and this copies the whole
        // source.
        out.append(*source, pos, std::string::npos);
        resultText(context, out);
    });
}

/// LTRIM and RTRIM: the characters of the set (a blank when none is given) removed from one end.
template <bool Left> void trimSet(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    guarded(context, [&] {
        const auto source = text(argv[0]);
        // The blank stands in only when the second argument is absent; an explicit null set makes
        // the result null.
        const auto set = argc > 1 ? text(argv[1]) : std::optional<std::string>(" ");
        if (!source || !set) {
            sqlite3_result_null(context);
            return;
        }
        std::vector<char32_t> members;
        for (std::size_t pos = 0; pos < set->size();)
            members.push_back(utf8::decode(*set, pos));
        const auto isMember = [&](char32_t ch) {
            return std::find(members.begin(), members.end(), ch) != members.end();
        };
        std::vector<std::size_t> starts; // byte offset of every character, and the end
        std::vector<char32_t> chars;
        for (std::size_t pos = 0; pos < source->size();) {
            starts.push_back(pos);
            chars.push_back(utf8::decode(*source, pos));
        }
        // The closing entry makes starts one longer than chars, so starts[last] is valid even when
        // last is chars.size(). For '  ab' trimmed on the left, first is 2 and last is 4, giving
        // bytes 2 to 4; when everything is trimmed first equals last and the result is empty.
        starts.push_back(source->size());
        std::size_t first = 0;
        std::size_t last = chars.size();
        if (Left) {
            while (first < last && isMember(chars[first]))
                ++first;
        } else {
            while (last > first && isMember(chars[last - 1]))
                --last;
        }
        resultText(context, source->substr(starts[first], starts[last] - starts[first]));
    });
}

/// NLS_CHARSET_DECL_LEN(bytes, charset id): the declared length in characters of a column of that width.
void charsetDeclLen(sqlite3_context* context, int, sqlite3_value** argv)
{
    guarded(context, [&] {
        const auto bytes = number(argv[0]);
        const auto id = number(argv[1]);
        // An id that is null, has no integer value or is unknown to Charsets leaves name empty,
        // which ends in a null result.
        const auto name = id && id->toInt64() ? Charsets::nameOf(static_cast<int>(*id->toInt64())) : std::nullopt;
        if (!bytes || !name) {
            sqlite3_result_null(context);
            return;
        }
        const long long width = Charsets::maxBytesPerChar(*name);
        // Integer division drops the remainder: 10 bytes at 4 bytes per character declare 2
        // characters.
        sqlite3_result_int64(context, integerArg(argv[0]) / width);
    });
}

void charsetId(sqlite3_context* context, int, sqlite3_value** argv)
{
    guarded(context, [&] {
        const auto name = text(argv[0]);
        if (!name) {
            sqlite3_result_null(context);
            return;
        }
        // Upper-casing makes the lookup independent of the caller's case. CHAR_CS and NCHAR_CS are
        // then swapped for the character set names held in the connection's state, so they yield
        // the id of the actual set.
        std::string upperName = utf8::toUpper(*name);
        if (upperName == "CHAR_CS")
            upperName = state(context).databaseCharset;
        else if (upperName == "NCHAR_CS")
            upperName = state(context).nationalCharset;
        const auto id = Charsets::idOf(upperName);
        id ? sqlite3_result_int64(context, *id) : sqlite3_result_null(context);
    });
}

void charsetName(sqlite3_context* context, int, sqlite3_value** argv)
{
    guarded(context, [&] {
        const auto id = number(argv[0]);
        const auto name = id && id->toInt64() ? Charsets::nameOf(static_cast<int>(*id->toInt64())) : std::nullopt;
        name ? resultText(context, *name) : sqlite3_result_null(context);
    });
}

// The template body is in this source file, so other files can link only to the versions
// instantiated here: true trims the left end, false the right.
template void trimSet<true>(sqlite3_context* context, int argc, sqlite3_value** argv);
template void trimSet<false>(sqlite3_context* context, int argc, sqlite3_value** argv);

} // namespace oraemu::sqlfunctions
