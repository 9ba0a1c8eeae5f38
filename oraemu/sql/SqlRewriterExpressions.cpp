// Expressions: AT LOCAL, literals, pseudo-columns and row ids.
#include "oraemu/sql/SqlRewriter.h"

#include "foundation/util/Fnv1a.h"
#include "oraemu/sql/SqlRewriterInternal.h"
#include "oraemu/values/OracleDateTime.h"

#include <utility>

namespace oraemu {

namespace {

// Rewrites the nodes of an Oracle expression in place into text SQLite can run with the ora_*
// functions. processExpression drives the work: it handles AT LOCAL, then each nested group by
// recursion, then the literals, functions and operators of its own level. Operand types are read
// through sourceTypeCode while the operand still has its Oracle form, so the order of the passes
// matters. Bind numbers and the sequences already drawn are kept in members, so they carry over
// from one list to the next. The table below maps bare words to calls together with the type each
// call yields.
constexpr PseudoColumn kPseudoColumns[] = {
    {"SYSDATE", "ora_sysdate()", typecode::kDate},
    {"SYSTIMESTAMP", "ora_systimestamp()", typecode::kTimestampTz},
    {"USER", "ora_user()", typecode::kVarchar2},
    {"UID", "ora_uid()", typecode::kNumber},
    {"DBTIMEZONE", "ora_dbtimezone()", typecode::kVarchar2},
    {"SESSIONTIMEZONE", "ora_sessiontimezone()", typecode::kVarchar2},
};

/// A stable small number for a stored table, the object part of its row ids.
std::uint32_t objectNumber(const std::string& stored)
{
    // FNV-1a over the bytes of the name gives the same number on each run without storing one. It
    // is a hash, so two names can share a number.
    orvo::util::Fnv1a32 hash;
    // The cast keeps bytes above 127 from being sign-extended where char is signed, which would
    // change the hash between platforms.
    for (const char ch : stored)
        hash.mix(static_cast<unsigned char>(ch));
    // The result lies in 1 to 999983 and is never 0: a hash of 1000000 leaves 17 and gives 18.
    return (hash.value() % 999983U) + 1;
}

} // namespace

// Compares exactly, so the word must already be in upper case. The pointer refers to the static
// table and stays valid; null means the word is no pseudo-column.
const PseudoColumn* findPseudoColumn(std::string_view word)
{
    for (const auto& pseudo : kPseudoColumns) {
        if (pseudo.word == word)
            return &pseudo;
    }
    return nullptr;
}

// Gives 0 when no type can be inferred. Callers let 0 pass their type checks, and it is also
// written into the generated calls as the source type.
int SqlRewriter::sourceTypeCode(const NodeList& operand, const Scope& scope)
{
    const auto type = infer(operand, scope);
    return type ? type->code : 0;
}

// Turns "x AT LOCAL" into ora_at_local(x, code), where code is the inferred type of x or 0. It
// scans back from AT to find where x begins, because the operand has no closing mark of its own.
void SqlRewriter::rewriteAtLocal(NodeList& list, const Scope& scope)
{
    for (std::size_t k = 1; k + 1 < list.size(); ++k) {
        if (!isWord(list[k], "AT") || !isWord(list[k + 1], "LOCAL"))
            continue;
        // The primary before AT: a name (qualified), a call, a group, a literal or a DATE or TIMESTAMP literal.
        std::size_t start = k - 1;
        // For a call the function's name belongs to the operand, but a keyword in front of a group
        // does not.
        if (list[start].kind == SqlNode::Kind::Group) {
            if (start > 0 && isAnyWord(list[start - 1]) && !isKeyword(nameOf(list[start - 1])))
                --start;
        } else if (const SqlToken* t = token(list[start]); t != nullptr && t->kind == TokenKind::String) {
            // The keyword is taken along with its string, so that the type is inferred from the
            // whole literal and not from a bare string.
            if (start > 0 && (isWord(list[start - 1], "TIMESTAMP") || isWord(list[start - 1], "DATE")))
                --start;
        } else if (isName(list[start])) {
            // Steps back over one dot and one name at a time: for S.T.C with C at index 4, start
            // goes to 2 and then to 0.
            while (start >= 2 && isSymbol(list[start - 1], ".") && isName(list[start - 2]))
                start -= 2;
        } else if (!(list[start].kind == SqlNode::Kind::Text && list[start].operand)) {
            fail(ora::kMissingExpression, list[k]);
        }
        // The nodes are moved out, so from here until the erase below the entries from start to k
        // are hollow. That is why the type error points at operand.front() and not at the list.
        NodeList operand(std::make_move_iterator(list.begin() + static_cast<std::ptrdiff_t>(start)),
                         std::make_move_iterator(list.begin() + static_cast<std::ptrdiff_t>(k)));
        const int code = sourceTypeCode(operand, scope);
        // An unknown type (0) is let through; only a type known not to be a datetime is refused.
        if (code != 0 && !OracleType{code, 0, 0, 0, true}.isDateTime())
            fail(ora::kInconsistentDatatypes, operand.front());
        // Read before the erase, which removes the AT node that holds it.
        const int origin = list[k].token;
        operand.push_back(SqlNode::makeText(",", -1));
        operand.push_back(SqlNode::makeText(std::to_string(code), -1, true));
        // The range ends at k + 2 so that AT and LOCAL go together with the operand.
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(start),
                   list.begin() + static_cast<std::ptrdiff_t>(k) + 2);
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(start), SqlNode::makeText("ora_at_local", origin));
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(start) + 1, SqlNode::makeGroup(std::move(operand)));
        // The new group sits at start + 1, and the loop's increment moves past it. Its contents
        // are handled later, when processExpression visits groups.
        k = start + 1;
    }
}

// Rewrites one list and everything nested in it. Nested groups are finished before this level's
// literals and functions, so rewriteFunctions can move arguments into a CASE without visiting them
// again. The checks inside the loop look for Oracle names such as CAST and TO_CHAR, so they must
// run before rewriteFunctions replaces those names.
void SqlRewriter::processExpression(NodeList& list, const Scope& scope)
{
    // Takes the flag set by an enclosing TO_CHAR and clears it at once; otherwise groups nested
    // further down would be computed in decimal too.
    const bool decimal = std::exchange(decimalArgument_, false);
    markDatetimeArithmetic(list, scope);
    rewriteAtLocal(list, scope);
    for (std::size_t k = 0; k < list.size(); ++k) {
        // This reference stays valid through the loop body because list is only assigned to there,
        // never grown or shrunk; an insert or erase on list would break it.
        SqlNode& node = list[k];
        if (node.kind != SqlNode::Kind::Group)
            continue;
        // A subquery is processed with this scope as its outer one. Skipping the rest also means
        // that the columns of IN (SELECT a, b ...) are not counted as list expressions.
        if (startsQuery(node.children)) {
            processQuery(node.children, 0, &scope, nullptr);
            continue;
        }
        // A name after a dot is not the built-in CAST, so it is left alone.
        if (k > 0 && isWord(list[k - 1], "CAST") && !(k > 1 && isSymbol(list[k - 2], "."))) {
            // The operand's type decides how a zoned value converts; it is read before the operand is rewritten.
            std::size_t as = 0;
            // Only this level is searched; the AS of a CAST nested inside the operand lies in its
            // own group and is not seen.
            while (as < node.children.size() && !isWord(node.children[as], "AS"))
                ++as;
            const bool datetime = as + 1 < node.children.size() &&
                                  (isWord(node.children[as + 1], "TIMESTAMP") || isWord(node.children[as + 1], "DATE"));
            if (datetime && as > 0) {
                // A copy, because rewriteCast cuts and extends the group's children.
                const NodeList operand(node.children.begin(), node.children.begin() + static_cast<std::ptrdiff_t>(as));
                rewriteCast(list, k - 1, sourceTypeCode(operand, scope));
            }
        }
        // At least three children are needed: the field, FROM and one node of operand.
        if (k > 0 && isWord(list[k - 1], "EXTRACT") && node.children.size() >= 3 && isAnyWord(node.children[0]) &&
            isWord(node.children[1], "FROM")) {
            // EXTRACT(field FROM x) becomes a call with the field's name.
            const std::string field = nameOf(node.children[0]);
            if (field != "YEAR" && field != "MONTH" && field != "DAY" && field != "HOUR" && field != "MINUTE" &&
                field != "SECOND")
                fail(ora::kInvalidExtractField, node.children[0]);
            // A DATE has no time fields to extract (its time of day is read through TO_CHAR).
            if (field == "HOUR" || field == "MINUTE" || field == "SECOND") {
                // The operand starts after the field and FROM. An operand of unknown type gives 0
                // and is accepted.
                const NodeList operand(node.children.begin() + 2, node.children.end());
                if (sourceTypeCode(operand, scope) == typecode::kDate)
                    fail(ora::kInvalidExtractField, node.children[0]);
            }
            // Kept before the erase removes the field's node.
            const int origin = node.children[0].token;
            // EXTRACT(YEAR FROM d) becomes ora_extract('YEAR', d). Both inserts go to the front,
            // so the comma is put in first and the field's name then lands before it.
            node.children.erase(node.children.begin(), node.children.begin() + 2);
            node.children.insert(node.children.begin(), SqlNode::makeText(",", -1));
            node.children.insert(node.children.begin(),
                                 SqlNode::makeText(SqlEmitter::stringLiteral(field), origin, true));
            list[k - 1] = SqlNode::makeText("ora_extract", list[k - 1].token);
        }
        if (k > 0 && isWord(list[k - 1], "TO_CHAR") && !(k > 1 && isSymbol(list[k - 2], ".")) &&
            !node.children.empty()) {
            // A TIMESTAMP WITH LOCAL TIME ZONE, held in the database's zone, is shown in the session's.
            const auto separators = commas(node.children);
            const std::size_t end = separators.empty() ? node.children.size() : separators.front();
            const NodeList operand(node.children.begin(), node.children.begin() + static_cast<std::ptrdiff_t>(end));
            // An empty first argument, as in TO_CHAR(, 'YYYY'), has end at 0 and nothing to wrap.
            if (end > 0 && sourceTypeCode(operand, scope) == typecode::kTimestampLtz) {
                NodeList args(std::make_move_iterator(node.children.begin()),
                              std::make_move_iterator(node.children.begin() + static_cast<std::ptrdiff_t>(end)));
                const std::string code = std::to_string(typecode::kTimestampLtz);
                // These follow the argument order rewriteCast uses: precision, target type, source
                // type. Nine keeps the full fraction, and source and target are the same type.
                for (const std::string& extra : {std::string("9"), code, code}) {
                    args.push_back(SqlNode::makeText(",", -1));
                    args.push_back(SqlNode::makeText(extra, -1, true));
                }
                NodeList call;
                call.push_back(SqlNode::makeText("ora_cast_timestamp", -1));
                call.push_back(SqlNode::makeGroup(std::move(args)));
                node.children.erase(node.children.begin(), node.children.begin() + static_cast<std::ptrdiff_t>(end));
                // The call goes into a group of its own, so its three commas do not count as
                // TO_CHAR's. TO_CHAR(t, 'YYYY') still has two arguments when rewriteFunctions
                // checks the limit of two.
                node.children.insert(node.children.begin(), SqlNode::makeGroup(std::move(call)));
            }
        }
        // TRANSLATE(x USING CHAR_CS | NCHAR_CS) converts to the database or national character set.
        const std::size_t size = node.children.size();
        // Only the USING form is renamed. A plain TRANSLATE keeps its name and is refused by
        // rewriteFunctions, whose table does not list it.
        if (k > 0 && isWord(list[k - 1], "TRANSLATE") && size >= 3 && isWord(node.children[size - 2], "USING") &&
            (isWord(node.children[size - 1], "CHAR_CS") || isWord(node.children[size - 1], "NCHAR_CS"))) {
            // Drops USING and the character set's name, so both sets lead to the same one-argument
            // call.
            node.children.resize(size - 2);
            list[k - 1] = SqlNode::makeText("ora_translate_using", list[k - 1].token);
        }
        if (k > 0 && isWord(list[k - 1], "IN")) {
            const auto separators = commas(node.children);
            // N commas separate N + 1 expressions, so reaching the limit in commas is one
            // expression too many. With a limit of 3, (a, b, c, d) has three commas and the error
            // points at d, the node after the third.
            if (separators.size() >= kMaxListExpressions)
                failAt(ora::kTooManyListExpressions, node.children, separators[kMaxListExpressions - 1] + 1);
        }
        // TO_CHAR of a number shows its digits: its operand computes in decimal.
        if (k > 0 && isWord(list[k - 1], "TO_CHAR") && !(k > 1 && isSymbol(list[k - 2], ".")) &&
            !node.children.empty()) {
            const auto separators = commas(node.children);
            const NodeList operand(node.children.begin(),
                                   node.children.begin() + static_cast<std::ptrdiff_t>(separators.empty()
                                                                                           ? node.children.size()
                                                                                           : separators.front()));
            // Read and cleared by the recursive call just below; nothing that processes
            // expressions may come between the two.
            decimalArgument_ = sourceTypeCode(operand, scope) == typecode::kNumber;
        }
        processExpression(node.children, scope);
    }
    // Literals come before functions, so that the unit of an interval such as DAY(3) is gone
    // before rewriteFunctions looks for a word followed by a group.
    rewriteLiterals(list, scope);
    rewriteFunctions(list);
    // The rest of a TO_CHAR's arguments (its model) keeps the usual operators.
    if (decimal)
        rewriteDecimalArgument(list);
    rewriteOperators(list);
}

// Works from left to right and replaces each literal, pseudo-column, sequence reference or row id
// by a single node that carries its type where one is known. Several nodes can shrink to one, so
// the branches that erase must leave i on the replacement.
void SqlRewriter::rewriteLiterals(NodeList& list, const Scope& scope)
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        const SqlToken* t = token(list[i]);
        if (t == nullptr)
            continue;
        // Oracle treats a zero-length string as NULL, while SQLite keeps the two apart.
        if (t->kind == TokenKind::String && t->value.empty()) {
            list[i] = SqlNode::makeText("NULL", list[i].token, true);
            continue;
        }
        // A name gets one number, however often it occurs, starting at 1. Numbers follow the order
        // of processing and not of the text: as groups go first, ":a + (:b)" gives b number 1 and
        // a number 2 if none was numbered before.
        if (t->kind == TokenKind::Bind) {
            if (result_.binds.find(t->value) == result_.binds.end()) {
                const int number = static_cast<int>(result_.binds.size()) + 1;
                result_.binds.emplace(t->value, number);
            }
            continue;
        }
        if (t->kind != TokenKind::Word)
            continue;
        const bool qualified = i > 0 && isSymbol(list[i - 1], ".");
        const bool called = i + 1 < list.size() && list[i + 1].kind == SqlNode::Kind::Group;
        const SqlToken* next = i + 1 < list.size() ? token(list[i + 1]) : nullptr;
        if ((t->value == "DATE" || t->value == "TIMESTAMP") && next != nullptr && next->kind == TokenKind::String) {
            const auto value = DateTimeValue::parse(next->value);
            // A DATE literal may carry neither fractional seconds nor a zone; a TIMESTAMP may have
            // both, and a zone changes its type to the zoned one.
            if (!value || (t->value == "DATE" && (value->nanos != 0 || value->hasZone)))
                fail(ora::kLiteralMismatch, list[i + 1]);
            const bool date = t->value == "DATE";
            const int code = date ? typecode::kDate : (value->hasZone ? typecode::kTimestampTz : typecode::kTimestamp);
            list[i] = SqlNode::makeText(SqlEmitter::stringLiteral(value->toText(!date)), list[i].token, true, code);
            // The string is now part of list[i]; left in place it would follow as a second
            // operand.
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            continue;
        }
        if (t->value == "INTERVAL" && next != nullptr && next->kind == TokenKind::String) {
            // For INTERVAL '1-2' YEAR TO MONTH, end runs from i + 2 to i + 5, and the string and
            // the three words are then erased. Groups are passed over for units written like
            // DAY(3).
            std::size_t end = i + 2;
            bool yearMonth = false;
            while (end < list.size() && (list[end].kind == SqlNode::Kind::Group ||
                                         (isAnyWord(list[end]) &&
                                          (token(list[end])->value == "YEAR" || token(list[end])->value == "MONTH" ||
                                           token(list[end])->value == "DAY" || token(list[end])->value == "HOUR" ||
                                           token(list[end])->value == "MINUTE" || token(list[end])->value == "SECOND" ||
                                           token(list[end])->value == "TO")))) {
                // One YEAR or MONTH is enough to choose the year-month parser and type; all other
                // units use the day-second ones.
                if (isWord(list[end], "YEAR") || isWord(list[end], "MONTH"))
                    yearMonth = true;
                ++end;
            }
            std::string text;
            if (yearMonth) {
                const auto value = IntervalYearMonth::parse(next->value);
                if (!value)
                    fail(ora::kLiteralMismatch, list[i + 1]);
                text = value->toText();
            } else {
                const auto value = IntervalDaySecond::parse(next->value);
                if (!value)
                    fail(ora::kLiteralMismatch, list[i + 1]);
                text = value->toText();
            }
            list[i] = SqlNode::makeText(SqlEmitter::stringLiteral(text), list[i].token, true,
                                        yearMonth ? typecode::kIntervalYm : typecode::kIntervalDs);
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                       list.begin() + static_cast<std::ptrdiff_t>(end));
            continue;
        }
        if ((t->value == "NEXTVAL" || t->value == "CURRVAL") && qualified && !called && i >= 2 && isName(list[i - 2]) &&
            !isTableName(scope, nameOf(list[i - 2]))) {
            // sequence.NEXTVAL or schema.sequence.NEXTVAL; t.NEXTVAL of a table t in scope stays a column.
            std::size_t start = i - 2;
            std::string owner = context_.currentSchema;
            // Needs two more nodes to the left: in HR.S.NEXTVAL the word is at index 4 and the
            // owner at 0. Without an owner the current schema is used.
            if (i >= 4 && isSymbol(list[i - 3], ".") && isName(list[i - 4])) {
                owner = nameOf(list[i - 4]);
                start = i - 4;
            }
            // Only the first NEXTVAL of a sequence draws a number; later ones read the current
            // value, so two uses of S.NEXTVAL give one number. The key includes the owner, so S
            // and HR.S count as one sequence when HR is the current schema.
            const bool draws =
                t->value == "NEXTVAL" && drawnSequences_.insert(owner + "." + nameOf(list[i - 2])).second;
            const std::string call = std::string(draws ? "ora_nextval(" : "ora_currval(") +
                                     SqlEmitter::stringLiteral(owner) + ", " +
                                     SqlEmitter::stringLiteral(nameOf(list[i - 2])) + ")";
            const int origin = list[start].token;
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(start),
                       list.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(start),
                        SqlNode::makeText(call, origin, true, typecode::kNumber));
            // Up to five nodes became one, so i goes back to the new node; otherwise the nodes
            // that moved up would be skipped.
            i = start;
            continue;
        }
        // From here on the word must stand alone: t.USER is a column and USER(...) a call.
        if (qualified || called)
            continue;
        if (const PseudoColumn* pseudo = findPseudoColumn(t->value)) {
            list[i] = SqlNode::makeText(std::string(pseudo->call), list[i].token, true, pseudo->typeCode);
            continue;
        }
        if (t->value == "ROWID") {
            // An unqualified row id belongs to the only table of the block; "t.ROWID" names its table.
            const ScopeTable* table = nullptr;
            std::size_t start = i;
            if (i >= 2 && isSymbol(list[i - 1], ".") && isName(list[i - 2])) {
                for (const auto& candidate : scope.tables) {
                    if (candidate.alias == nameOf(list[i - 2]))
                        table = &candidate;
                }
                start = i - 2;
            } else if (scope.tables.size() == 1) {
                table = &scope.tables.front();
            }
            if (table == nullptr || table->stored.empty())
                fail(ora::kInvalidIdentifier, list[i], "\"ROWID\"");
            // The object number comes from the stored name and the row from the alias, so two
            // aliases of one table share an object number.
            const std::string call = "ora_rowid(" + std::to_string(objectNumber(table->stored)) + ", " +
                                     SqlEmitter::quoted(table->alias) + ".rowid)";
            const int origin = list[start].token;
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(start),
                       list.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(start),
                        SqlNode::makeText(call, origin, true, typecode::kRowid));
            i = start;
        }
    }
}

} // namespace oraemu
