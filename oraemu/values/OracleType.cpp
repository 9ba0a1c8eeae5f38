/*
 * Turns a column type written as in SQL, such as "varchar2(30 char)", into a type code with size,
 * precision, scale and character length. splitType first cuts the text into upper-case words, each
 * with its own argument list, and parseDeclaredType then picks a branch by the first word and
 * reads the arguments with the small number helpers. Later words only refine the choice, as in
 * LONG RAW or the TIMESTAMP variants. An unknown first word gives nullopt, while absent arguments
 * fall back to a default per type.
 */
#include "oraemu/values/OracleType.h"

#include "oraemu/Ascii.h"

#include <vector>

namespace oraemu {

namespace {

struct TypeText {
    std::vector<std::string> words;                  // upper-case words outside parentheses
    std::vector<std::vector<std::string>> arguments; // the argument list after each word ("30", "CHAR")
};

// Keeps words and arguments at the same length once a word has been read, so an index into one is
// valid in the other. Quotes separate words just as blanks do. "INTERVAL DAY(3) TO SECOND(2)"
// gives four words, with "3" stored under DAY and "2" under SECOND.
TypeText splitType(std::string_view text)
{
    TypeText type;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char ch = text[pos];
        if (ascii::isSpace(ch) || ch == '\'' || ch == '"') {
            ++pos;
        } else if (ch == '(') {
            // Starts with one empty argument, so "()" yields a list holding an empty string, which
            // toInt later treats as absent.
            std::vector<std::string> args(1);
            ++pos;
            while (pos < text.size() && text[pos] != ')') {
                if (text[pos] == ',') {
                    args.emplace_back();
                } else if (text[pos] == ' ') {
                    // Blanks before an argument are dropped but inner ones stay, so "30 CHAR"
                    // remains a single argument with its unit.
                    if (!args.back().empty())
                        args.back() += ' ';
                } else {
                    args.back() += ascii::toUpper(text[pos]);
                }
                ++pos;
            }
            // Steps over the closing parenthesis. If the list is never closed, the position passes
            // the end and the outer loop stops.
            ++pos;
            if (type.arguments.empty())
                type.arguments.emplace_back();
            type.arguments.back() = args;
        } else {
            std::string word;
            while (pos < text.size() && !ascii::isSpace(text[pos]) && text[pos] != '(' && text[pos] != '\'' &&
                   text[pos] != '"') {
                word += ascii::toUpper(text[pos]);
                ++pos;
            }
            type.words.push_back(word);
            // Gives the new word an empty argument list, which a following parenthesis fills.
            type.arguments.resize(type.words.size());
        }
    }
    return type;
}

// Reads the leading number and stops at the first character that is neither digit nor blank, so
// "30 CHAR" gives 30. Text without any digits gives 0, not the fallback, which is kept for an
// empty argument and "*".
int toInt(const std::string& text, int fallback)
{
    if (text.empty() || text == "*")
        return fallback;
    // A negative scale rounds left of the point: NUMBER(5,-2).
    const bool negative = text[0] == '-';
    int value = 0;
    for (std::size_t k = negative ? 1 : 0; k < text.size(); ++k) {
        const char ch = text[k];
        if (ch == ' ')
            continue;
        if (ch < '0' || ch > '9')
            break;
        value = value * 10 + (ch - '0');
    }
    return negative ? -value : value;
}

/// Length in bytes of "n", "n BYTE" or "n CHAR".
int lengthArgument(const std::vector<std::string>& args, int fallback, int maxBytesPerChar)
{
    if (args.empty())
        return fallback;
    const std::string& arg = args[0];
    const int count = toInt(arg, fallback);
    // The size test comes first so that the subtraction cannot wrap below zero. With 4 bytes per
    // character, "30 CHAR" gives 120, while "30 BYTE" and "30" give 30.
    if (arg.size() > 5 && arg.compare(arg.size() - 5, 5, " CHAR") == 0)
        return count * maxBytesPerChar;
    return count;
}

} // namespace

int OracleType::displaySize() const noexcept
{
    switch (code) {
    case typecode::kNumber:
        // NUMBER(5,2) gets 7 columns, just enough for "-999.99". Without a precision the width is
        // fixed.
        return precision > 0 ? precision + 2 : 40;
    case typecode::kDate:
        return 9;
    case typecode::kRowid:
        return 18;
    case typecode::kRaw:
        // Each byte is shown as two hexadecimal digits.
        return size * 2;
    default:
        return size;
    }
}

std::optional<OracleType> parseDeclaredType(std::string_view declared, int maxBytesPerChar)
{
    const TypeText type = splitType(declared);
    if (type.words.empty())
        return std::nullopt;
    const std::string& head = type.words[0];
    // Safe to index, because splitType has added an entry for each word.
    const auto& args = type.arguments[0];
    const auto hasWord = [&](const char* word) {
        for (const auto& w : type.words) {
            if (w == word)
                return true;
        }
        return false;
    };
    OracleType result;
    // Gives the declared count only where the length is in characters, otherwise 0. The test for a
    // leading N is enough because only the string branches call this: NVARCHAR2 and NCHAR pass it,
    // NUMBER never gets here.
    const auto characters = [&](int fallback) {
        const std::string& arg = args.empty() ? std::string() : args[0];
        const bool national = head[0] == 'N';
        return national || (arg.size() > 5 && arg.compare(arg.size() - 5, 5, " CHAR") == 0) ? toInt(arg, fallback) : 0;
    };
    // This has to come before the CHAR branch, which also accepts CHARACTER and would make
    // CHARACTER VARYING a fixed-length type.
    if (head == "VARCHAR2" || head == "VARCHAR" || head == "TEXT" || (head == "CHARACTER" && hasWord("VARYING"))) {
        result = OracleType::varchar2(lengthArgument(args, 4000, maxBytesPerChar));
        result.charLength = characters(4000);
        return result;
    }
    if (head == "NVARCHAR2") {
        // National lengths count characters of two bytes: NVARCHAR2(20) gives size 40 and
        // charLength 20, and without an argument 4000 and 2000.
        result = OracleType::varchar2(toInt(args.empty() ? std::string() : args[0], 2000) * 2);
        result.charLength = characters(2000);
        return result;
    }
    if (head == "CHAR" || head == "NCHAR" || head == "CHARACTER") {
        result.code = typecode::kChar;
        result.size = head == "NCHAR" ? toInt(args.empty() ? std::string() : args[0], 1) * 2
                                      : lengthArgument(args, 1, maxBytesPerChar);
        result.charLength = characters(1);
        return result;
    }
    if (head == "NUMBER" || head == "NUMERIC" || head == "DECIMAL" || head == "DEC") {
        result = OracleType::number();
        if (!args.empty()) {
            // NUMBER(*,s) describes as INTEGER does, with the largest precision.
            result.precision = args[0] == "*" ? (args.size() > 1 ? 38 : 0) : toInt(args[0], 0);
            // Without a scale, a given precision means an integer: NUMBER(5) becomes 5 and 0,
            // NUMBER(*) becomes 0 and -127, NUMBER(*,2) becomes 38 and 2.
            result.scale = args.size() > 1 ? toInt(args[1], 0) : (args[0] == "*" ? -127 : 0);
        } else if (head != "NUMBER") {
            // A bare NUMBER keeps what number() set, but its synonyms without arguments are
            // integers of the largest precision.
            result.precision = 38;
            result.scale = 0;
        }
        return result;
    }
    if (head == "INTEGER" || head == "INT" || head == "SMALLINT") {
        result = OracleType::number();
        result.precision = 38;
        result.scale = 0;
        return result;
    }
    if (head == "FLOAT" || head == "REAL" || (head == "DOUBLE" && hasWord("PRECISION"))) {
        result = OracleType::number();
        result.precision =
            head == "FLOAT" ? toInt(args.empty() ? std::string() : args[0], 126) : (head == "REAL" ? 63 : 126);
        // The scale of -127 tells these types from decimal ones: FLOAT(53) ends as 53 and -127,
        // INTEGER as 38 and 0.
        result.scale = -127;
        return result;
    }
    if (head == "BINARY_FLOAT" || head == "BINARY_DOUBLE") {
        result.code = head == "BINARY_FLOAT" ? typecode::kBinaryFloat : typecode::kBinaryDouble;
        result.size = head == "BINARY_FLOAT" ? 4 : 8;
        return result;
    }
    if (head == "DATE")
        return OracleType::date();
    if (head == "LONG") {
        result.code = hasWord("RAW") ? typecode::kLongRaw : typecode::kLong;
        result.size = 0;
        return result;
    }
    if (head == "RAW") {
        result.code = typecode::kRaw;
        result.size = toInt(args.empty() ? std::string() : args[0], 2000);
        return result;
    }
    if (head == "ROWID") {
        result.code = typecode::kRowid;
        // This is the stored size; displaySize ignores it and returns 18 for the text form.
        result.size = 10;
        return result;
    }
    if (head == "UROWID") {
        result.code = typecode::kUrowid;
        result.size = toInt(args.empty() ? std::string() : args[0], 4000);
        return result;
    }
    if (head == "CLOB" || head == "NCLOB") {
        result.code = typecode::kClob;
        result.size = 4000;
        return result;
    }
    if (head == "BLOB") {
        result.code = typecode::kBlob;
        result.size = 4000;
        return result;
    }
    if (head == "BFILE") {
        result.code = typecode::kBfile;
        result.size = 530;
        return result;
    }
    if (head == "MLSLABEL") {
        result.code = typecode::kMlslabel;
        result.size = 255;
        return result;
    }
    if (head == "TIMESTAMP") {
        const int fraction = toInt(args.empty() ? std::string() : args[0], 6);
        // LOCAL is tested first because WITH LOCAL TIME ZONE contains the word ZONE as well.
        if (hasWord("LOCAL")) {
            result.code = typecode::kTimestampLtz;
            result.size = 11;
        } else if (hasWord("ZONE")) {
            result.code = typecode::kTimestampTz;
            result.size = 13;
        } else {
            result.code = typecode::kTimestamp;
            result.size = 11;
        }
        result.scale = fraction;
        return result;
    }
    if (head == "INTERVAL") {
        // The leading precision follows the first field and not INTERVAL itself, so it is read
        // from the second word: YEAR(4) TO MONTH gives 4, and plain YEAR gives 2.
        const auto& leading = type.arguments.size() > 1 ? type.arguments[1] : args;
        const int precision = toInt(leading.empty() ? std::string() : leading[0], 2);
        if (hasWord("YEAR")) {
            result.code = typecode::kIntervalYm;
            result.size = 5;
            result.precision = precision;
        } else {
            result.code = typecode::kIntervalDs;
            result.size = 11;
            result.precision = precision;
            // Looks for the word SECOND to find the fraction digits, so DAY(3) TO SECOND(2) ends
            // with precision 3 and scale 2. SECOND without an argument gives scale 6.
            for (std::size_t i = 1; i < type.words.size(); ++i) {
                if (type.words[i] == "SECOND")
                    result.scale = toInt(type.arguments[i].empty() ? std::string() : type.arguments[i][0], 6);
            }
        }
        return result;
    }
    // Heads are compared as whole words, so a misspelled or unsupported name ends here instead of
    // matching a similar type.
    return std::nullopt;
}

} // namespace oraemu
