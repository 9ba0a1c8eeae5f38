/*
 * Works out the Oracle type of an expression from its parsed node tree, without running it.
 * infer() stores the token table in tokens_ and hands the nodes to inferNodes(), which looks at
 * operators first, then at the leading node, and passes a name followed by a group to inferCall().
 * Both recurse through spans, so nodes and tokens must outlive the call. An empty optional means
 * the type is unknown, while VARCHAR2 of size 0 stands for NULL. As infer() rewrites tokens_,
 * overlapping calls on one object would mix their token tables.
 */
#include "oraemu/sql/TypeInference.h"

#include "oraemu/values/OracleDateTime.h"
#include "oraemu/values/Utf8.h"

#include <algorithm>

namespace oraemu {

namespace {

// Serves both as the size of text whose length is unknown and as the cap on a concatenation.
// HEXTORAW also compares against it to recognise the unknown case.
constexpr int kUnknownTextSize = 4000;

// NULL and the empty string literal both arrive in this form. An unknown type is not a marker, so
// it does not give way to a later result as NULL does.
bool isNullMarker(const std::optional<OracleType>& type)
{
    return type && type->code == typecode::kVarchar2 && type->size == 0;
}

/// Functions yield VARCHAR2 where a literal alone would be CHAR.
OracleType asVarchar(OracleType type)
{
    // The size is kept, so CHAR of size 3 becomes VARCHAR2 of size 3.
    if (type.code == typecode::kChar)
        type.code = typecode::kVarchar2;
    return type;
}

// Upper bound for the text of a value converted to characters. A NULL marker adds 0, a number 40
// and a date or timestamp 75; a type with no rule here counts as 4000.
int textSize(const std::optional<OracleType>& type)
{
    if (!type)
        return kUnknownTextSize;
    if (type->isCharacter())
        return type->size;
    if (type->code == typecode::kNumber)
        return 40;
    if (type->isDateTime())
        return 75;
    return kUnknownTextSize;
}

// The comparison is exact and case-sensitive, so a name must arrive in upper case to match the
// lists used here.
bool isOneOf(const std::string& name, std::initializer_list<const char*> names)
{
    for (const char* candidate : names) {
        if (name == candidate)
            return true;
    }
    return false;
}

} // namespace

TypeInference::TypeInference(ColumnLookup lookup, int maxBytesPerChar)
    : lookup_(std::move(lookup)), maxBytesPerChar_(maxBytesPerChar)
{
}

const SqlToken* TypeInference::token(const SqlNode& node) const
{
    // Group and raw text nodes give nullptr, which lets isSymbol() and isWord() take any node. The
    // index is not range-checked, and tokens_ must have been set by infer().
    return node.kind == SqlNode::Kind::Token ? &(*tokens_)[static_cast<std::size_t>(node.token)] : nullptr;
}

bool TypeInference::isSymbol(const SqlNode& node, const char* symbol) const
{
    const SqlToken* t = token(node);
    return t != nullptr && t->isSymbol(symbol);
}

bool TypeInference::isWord(const SqlNode& node, const char* word) const
{
    const SqlToken* t = token(node);
    return t != nullptr && t->isWord(word);
}

std::optional<OracleType> TypeInference::infer(const NodeList& nodes, const std::vector<SqlToken>& tokens) const
{
    // Must come before the walk, because token() reads every token through this pointer.
    tokens_ = &tokens;
    return inferNodes(nodes);
}

std::vector<TypeInference::Nodes> TypeInference::arguments(Nodes args) const
{
    std::vector<Nodes> parts;
    std::size_t start = 0;
    // Runs one step past the end so that the last argument is pushed too. For the nodes of a, b
    // the comma at 1 pushes the first part and sets start to 2, then i = 3 pushes the second.
    // Commas inside nested parentheses belong to a child group and do not split.
    for (std::size_t i = 0; i <= args.size(); ++i) {
        if (i < args.size() && !isSymbol(args[i], ","))
            continue;
        parts.push_back(args.subspan(start, i - start));
        start = i + 1;
    }
    // A call with empty parentheses yields one empty part; dropping it makes the argument count 0.
    if (parts.size() == 1 && parts[0].empty())
        parts.clear();
    return parts;
}

std::optional<OracleType> TypeInference::inferNodes(Nodes nodes) const
{
    if (nodes.empty())
        return std::nullopt;
    // Tested before the operators, so this suffix decides the type of the whole list whatever
    // stands before it.
    if (nodes.size() >= 3 && isWord(nodes[nodes.size() - 2], "AT") && isWord(nodes.back(), "LOCAL"))
        return OracleType{typecode::kTimestampTz, 13, 0, 9, true};
    // Operators at this level decide first: || makes text, arithmetic makes numbers (or dates).
    std::vector<Nodes> concatenated;
    std::size_t partStart = 0;
    bool arithmetic = false;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (isSymbol(nodes[i], "||")) {
            concatenated.push_back(nodes.subspan(partStart, i - partStart));
            partStart = i + 1;
            continue;
        }
        // A sign at the start or right after || belongs to its operand and does not make the
        // expression arithmetic.
        if (i > 0 &&
            (isSymbol(nodes[i], "+") || isSymbol(nodes[i], "-") || isSymbol(nodes[i], "*") ||
             isSymbol(nodes[i], "/")) &&
            !isSymbol(nodes[i - 1], "||"))
            arithmetic = true;
    }
    // Concatenation wins over arithmetic: a + 1 || 'x' splits into a number, counted as 40, and a
    // literal of 1, which gives VARCHAR2(41).
    if (!concatenated.empty()) {
        concatenated.push_back(nodes.subspan(partStart));
        int size = 0;
        for (const auto part : concatenated)
            size += textSize(inferNodes(part));
        return OracleType::varchar2(std::min(size, kUnknownTextSize));
    }
    if (arithmetic) {
        // A date plus or minus a number is a date; everything else computed is a number.
        std::size_t split = 1;
        // Starts at 1 to step over a leading sign. The loop needs no bound, as arithmetic is set
        // only when an operator stands at index 1 or later.
        while (!isSymbol(nodes[split], "+") && !isSymbol(nodes[split], "-") && !isSymbol(nodes[split], "*") &&
               !isSymbol(nodes[split], "/"))
            ++split;
        const auto leftType = inferNodes(nodes.first(split));
        if (leftType && leftType->isDateTime() && (isSymbol(nodes[split], "+") || isSymbol(nodes[split], "-"))) {
            const auto rightType = inferNodes(nodes.subspan(split + 1));
            // SYSDATE + 1 stays a DATE, while the difference of two dates falls through to NUMBER.
            // A right side of unknown type counts as no date.
            if (!(rightType && rightType->isDateTime()))
                return OracleType::date();
        }
        return OracleType::number();
    }
    const SqlNode& first = nodes.front();
    // Drops the sign and types the operand; the size test keeps a lone symbol from recursing into
    // an empty list.
    if ((isSymbol(first, "-") || isSymbol(first, "+")) && nodes.size() > 1)
        return inferNodes(nodes.subspan(1));
    // Raw text has no tokens to read, so its type hint is the sole clue, and a hint of 0 means
    // unknown.
    if (first.kind == SqlNode::Kind::Text)
        return first.typeHint != 0 ? std::optional<OracleType>(OracleType{first.typeHint, 0, 0, 0, true})
                                   : std::nullopt;
    if (first.kind == SqlNode::Kind::Group) {
        const Nodes inner = first.children;
        if (!inner.empty() && isWord(inner.front(), "SELECT")) {
            // A scalar subquery has the type of its single column.
            std::size_t end = 1;
            // A FROM or comma inside parentheses is hidden in its group, so this stops at the
            // subquery's own first column.
            while (end < inner.size() && !isWord(inner[end], "FROM") && !isSymbol(inner[end], ","))
                ++end;
            Nodes item = inner.subspan(1, end - 1);
            // Removes a column alias: a b and a AS b both become a. In t.a the node before the
            // last is a symbol, so the column name stays.
            if (item.size() >= 2 && token(item.back()) != nullptr &&
                (token(item.back())->kind == TokenKind::Word ||
                 token(item.back())->kind == TokenKind::QuotedIdentifier) &&
                token(item[item.size() - 2]) != nullptr && token(item[item.size() - 2])->kind != TokenKind::Symbol) {
                item = item.first(item.size() - 1);
                if (isWord(item.back(), "AS"))
                    item = item.first(item.size() - 1);
            }
            return inferNodes(item);
        }
        return inferNodes(inner);
    }
    const SqlToken& t = *token(first);
    switch (t.kind) {
    case TokenKind::Number:
        return OracleType::number();
    case TokenKind::String: {
        // Oracle treats an empty string as NULL, so it gets the same marker.
        if (t.value.empty())
            return OracleType::varchar2(0);
        if (nodes.size() > 1)
            return std::nullopt;
        OracleType type;
        type.code = typecode::kChar;
        // With one byte per character the size counts characters, otherwise the bytes of the
        // value. A single character of two UTF-8 bytes gives 1 or 2.
        type.size = static_cast<int>(maxBytesPerChar_ == 1 ? utf8::length(t.value) : t.value.size());
        return type;
    }
    case TokenKind::Bind:
        return OracleType::varchar2(kUnknownTextSize);
    case TokenKind::QuotedIdentifier:
    case TokenKind::Word:
        break;
    case TokenKind::Symbol:
    case TokenKind::End:
        return std::nullopt;
    }
    const std::string& word = t.value;
    // Quoted identifiers skip these keyword tests, so a quoted name such as "DATE" is looked up as
    // a column.
    if (t.kind == TokenKind::Word) {
        if (word == "NULL")
            return OracleType::varchar2(0);
        if (word == "DATE" && nodes.size() == 2)
            return OracleType::date();
        if (word == "TIMESTAMP" && nodes.size() == 2) {
            const SqlToken* literal = token(nodes[1]);
            const auto value = literal != nullptr ? DateTimeValue::parse(literal->value) : std::nullopt;
            // A literal that does not parse counts as having no zone and yields a plain TIMESTAMP.
            const bool zoned = value && value->hasZone;
            return OracleType{zoned ? typecode::kTimestampTz : typecode::kTimestamp, zoned ? 13 : 11, 0, 9, true};
        }
        if (word == "INTERVAL" && nodes.size() >= 3) {
            // YEAR or MONTH anywhere in the literal makes it a year-to-month interval; otherwise
            // it is day-to-second.
            for (const SqlNode& node : nodes) {
                if (isWord(node, "YEAR") || isWord(node, "MONTH"))
                    return OracleType{typecode::kIntervalYm, 5, 2, 0, true};
            }
            return OracleType{typecode::kIntervalDs, 11, 2, 6, true};
        }
        if (word == "CASE") {
            // The type of the first result that is not a bare NULL. Only this CASE's own results are read: a
            // nested CASE is read once, as (part of) the result it stands in, never again on its own.
            std::optional<OracleType> found;
            int size = 0;
            // Counts nested CASEs met outside a result, such as in a WHEN condition, so that their
            // THEN, ELSE and END are passed over.
            int depth = 0;
            std::size_t i = 1;
            while (i < nodes.size()) {
                if (isWord(nodes[i], "CASE")) {
                    ++depth;
                } else if (isWord(nodes[i], "END")) {
                    if (depth == 0)
                        break;
                    --depth;
                }
                if (depth > 0 || (!isWord(nodes[i], "THEN") && !isWord(nodes[i], "ELSE"))) {
                    ++i;
                    continue;
                }
                int inner = 0;
                std::size_t k = i + 1;
                // Finds the end of this result. In CASE WHEN a = 1 THEN 'x' ELSE 'yes' END, THEN
                // is node 5 and k stops at ELSE, node 7; the next round runs from 7 to END at 9.
                // The sizes 1 and 3 give VARCHAR2(3).
                for (; k < nodes.size(); ++k) {
                    if (isWord(nodes[k], "CASE"))
                        ++inner;
                    else if (inner == 0 &&
                             (isWord(nodes[k], "WHEN") || isWord(nodes[k], "ELSE") || isWord(nodes[k], "END")))
                        break;
                    else if (isWord(nodes[k], "END"))
                        --inner;
                }
                const auto type = inferNodes(nodes.subspan(i + 1, k - i - 1));
                if (type && type->isCharacter())
                    size = std::max(size, type->size);
                // A NULL result is replaced by the next one, so THEN NULL ELSE 1 gives NUMBER.
                if (!found || isNullMarker(found))
                    found = type;
                // Leaves i on the WHEN, ELSE or END that closed the result, so the outer loop
                // still sees it.
                i = k;
            }
            if (found && found->isCharacter())
                found->size = std::max(found->size, size);
            return found ? std::optional<OracleType>(asVarchar(*found)) : std::nullopt;
        }
        // These words are tested before the column lookup, and only when they stand alone, so a
        // qualified name still reaches the lookup.
        if (nodes.size() == 1) {
            if (word == "SYSDATE")
                return OracleType::date();
            if (word == "USER")
                return OracleType::varchar2(30);
            if (word == "UID" || word == "ROWNUM" || word == "LEVEL")
                return OracleType::number();
            if (word == "DBTIMEZONE")
                return OracleType::varchar2(6);
            if (word == "SESSIONTIMEZONE")
                return OracleType::varchar2(75);
            if (word == "SYSTIMESTAMP")
                return OracleType{typecode::kTimestampTz, 13, 0, 6, true};
            if (word == "ROWID")
                return OracleType{typecode::kRowid, 10, 0, 0, true};
        }
    }
    if (nodes.size() == 2 && nodes[1].kind == SqlNode::Kind::Group)
        return inferCall(word, nodes[1].children);
    // A column, possibly qualified: the last name is the column, the one before it the table.
    if (nodes.size() == 1)
        return lookup_(std::nullopt, word);
    // For hr.t.a the column is a and the table t; the schema in front is ignored.
    if (nodes.size() >= 3 && isSymbol(nodes[nodes.size() - 2], ".")) {
        const SqlToken* column = token(nodes.back());
        const SqlToken* table = token(nodes[nodes.size() - 3]);
        if (column != nullptr && table != nullptr) {
            auto type = lookup_(table->value, column->value);
            // Not a column: sequence.NEXTVAL.
            if (!type && (column->isWord("NEXTVAL") || column->isWord("CURRVAL")))
                type = OracleType::number();
            return type;
        }
    }
    return std::nullopt;
}

std::optional<OracleType> TypeInference::inferCall(const std::string& name, Nodes argNodes) const
{
    const std::vector<Nodes> args = arguments(argNodes);
    // A missing argument gives an unknown type instead of reading past the end.
    const auto argType = [&](std::size_t index) -> std::optional<OracleType> {
        return index < args.size() ? inferNodes(args[index]) : std::nullopt;
    };
    if (isOneOf(name, {"COUNT", "SUM", "AVG", "LENGTH", "INSTR", "TO_NUMBER", "SIGN", "MOD", "BITAND", "NLS_CHARSET_ID",
                       "ABS", "FLOOR", "CEIL", "POWER", "ASCII"}))
        return OracleType::number();
    if (name == "TRUNC" || name == "ROUND") {
        // Only the first argument counts, and an unknown one leads to NUMBER.
        const auto type = argType(0);
        return type && type->isDateTime() ? OracleType::date() : OracleType::number();
    }
    if (isOneOf(name, {"MIN", "MAX", "GREATEST", "LEAST"})) {
        const auto type = argType(0);
        return type ? std::optional<OracleType>(asVarchar(*type)) : std::nullopt;
    }
    if (isOneOf(name, {"UPPER", "LOWER", "SUBSTR", "LTRIM", "RTRIM", "TRIM", "INITCAP"}))
        return OracleType::varchar2(textSize(argType(0)));
    // With three arguments the text may grow, so the size is open; with two it can only shrink.
    if (name == "REPLACE")
        return OracleType::varchar2(args.size() > 2 ? kUnknownTextSize : textSize(argType(0)));
    if (name == "TO_CHAR")
        return OracleType::varchar2(textSize(argType(0)));
    if (name == "NLS_CHARSET_NAME")
        return OracleType::varchar2(30);
    if (name == "TZ_OFFSET")
        return OracleType::varchar2(10);
    if (name == "TO_DATE")
        return OracleType::date();
    if (name == "EXTRACT")
        return OracleType::number();
    if (name == "NUMTOYMINTERVAL")
        return OracleType{typecode::kIntervalYm, 5, 9, 0, true};
    if (name == "NUMTODSINTERVAL")
        return OracleType{typecode::kIntervalDs, 11, 9, 9, true};
    if (name == "TO_TIMESTAMP")
        return OracleType{typecode::kTimestamp, 11, 0, 9, true};
    if (name == "HEXTORAW") {
        const int digits = textSize(argType(0));
        // Two hex digits make a byte, rounded up: three digits give (3 + 1) / 2 = 2.
        return OracleType{typecode::kRaw, digits == kUnknownTextSize ? 2000 : (digits + 1) / 2, 0, 0, true};
    }
    if (name == "DECODE" || name == "NVL" || name == "NVL2" || name == "COALESCE") {
        // The results of the call, the first of which gives the type.
        std::vector<std::size_t> results;
        if (name == "DECODE") {
            // DECODE(x, 1, 'a', 2, 'b', 'c') has six arguments: the results are at 2 and 4, and
            // the even count marks the last, 5, as the default.
            for (std::size_t i = 2; i < args.size(); i += 2)
                results.push_back(i);
            if (args.size() % 2 == 0)
                results.push_back(args.size() - 1);
        } else if (name == "NVL2") {
            results = {1, 2};
        } else {
            for (std::size_t i = 0; i < args.size(); ++i)
                results.push_back(i);
        }
        std::optional<OracleType> found;
        int size = 0;
        bool first = true;
        for (const std::size_t index : results) {
            const auto type = argType(index);
            if (type && type->isCharacter())
                size = std::max(size, type->size);
            // A CLOB converted to the VARCHAR2 of a first result keeps up to 4000 bytes.
            else if (type && type->code == typecode::kClob)
                size = std::max(size, 4000);
            // DECODE and NVL2 take their first result's type; NVL and COALESCE the first that is not NULL.
            if (first || ((name == "NVL" || name == "COALESCE") && isNullMarker(found)))
                found = type;
            first = false;
        }
        if (found && found->isCharacter())
            found->size = std::max(found->size, size);
        return found ? std::optional<OracleType>(asVarchar(*found)) : std::nullopt;
    }
    if (name == "CAST" && !args.empty()) {
        const Nodes inner = args[0];
        for (std::size_t i = 0; i < inner.size(); ++i) {
            if (!isWord(inner[i], "AS"))
                continue;
            std::string text;
            // Rebuilds the declared type as text, with a blank before each outer token and none
            // inside parentheses, as in NUMBER(8,2). The comma there sits in a group, so
            // arguments() has not split on it.
            for (std::size_t k = i + 1; k < inner.size(); ++k) {
                if (inner[k].kind == SqlNode::Kind::Group) {
                    text += '(';
                    for (const SqlNode& child : inner[k].children) {
                        if (const SqlToken* ct = token(child))
                            text += ct->value;
                    }
                    text += ')';
                } else if (const SqlToken* part = token(inner[k])) {
                    text += ' ';
                    text += part->value;
                }
            }
            return parseDeclaredType(text, maxBytesPerChar_);
        }
    }
    return std::nullopt;
}

} // namespace oraemu
