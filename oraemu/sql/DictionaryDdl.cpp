// What DDL statements share: reading names, sizes, physical attributes and constraints; adding a constraint;
// the owner a statement writes to; and the dispatch by statement kind to the files that read each kind.
#include "oraemu/sql/DictionaryDdl.h"

#include "oraemu/ConstraintTriggers.h"
#include "oraemu/SqliteStatement.h"
#include "oraemu/sql/DictionaryDdlInternal.h"
#include "oraemu/sql/SqlTokenizer.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>

namespace oraemu {

namespace {

using B = DictionaryBuilder;

} // namespace

// Turns parsed DDL statements into changes of the Oracle-style dictionary. The method read looks
// at a statement's leading words and hands its nodes to the method for that kind, or returns false
// when it knows none. The clause readers share a position passed by reference: they move it past
// what they understood, so the next reader goes on from there. readConstraint gathers a constraint
// into a ConstraintText without consulting the dictionary; addConstraint later checks that against
// the dictionary and writes it through DictionaryBuilder. The table must therefore be in the
// dictionary before addConstraint runs.
int tableNumber(B& builder, const std::string& owner, const std::string& name, int offset)
{
    if (auto number = builder.findObject(owner, name, 2))
        return *number;
    throw OraError(ora::kTableNotFound, {}, offset);
}

// Tells whether the table exists in SQLite itself, as opposed to the dictionary rows that
// tableNumber reads. Stored tables live in the attached schema sys under one name made of owner,
// dot and table, so HR and EMP are looked up as the single name HR.EMP.
bool hasStoredTable(B& builder, const std::string& owner, const std::string& table)
{
    SqliteStatement present(builder.connection(), "SELECT 1 FROM pragma_table_info(?1, 'sys') LIMIT 1");
    present.bind(1, owner + "." + table);
    return present.step();
}

// Tries the types in the order given and returns the first under which the object exists, so the
// caller's order decides when a name is used by several kinds. Zero means that none matched.
int typeOf(B& builder, const std::string& owner, const std::string& name, std::initializer_list<int> types)
{
    for (int type : types) {
        if (builder.findObject(owner, name, type))
            return type;
    }
    return 0;
}

// Maps a declared column type to one Oracle knows. A type that starts with an Oracle type name is
// returned as declared, with its size and its letter case; others are sorted by the fragments of
// their name, and what is left becomes VARCHAR2(4000), an empty declaration included.
std::string oracleTypeText(std::string declared)
{
    // A type kept as a quoted string loses its quotes first, or no prefix below could match.
    if (declared.size() >= 2 && declared.front() == '\'' && declared.back() == '\'')
        declared = declared.substr(1, declared.size() - 2);
    std::string upper;
    for (char ch : declared)
        upper += static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch);
    if (upper == "LONG TEXT")
        return "LONG";
    for (const char* prefix :
         {"VARCHAR2", "NVARCHAR2", "VARCHAR",      "NUMBER",        "DATE",  "CHAR",      "NCHAR",
          "CLOB",     "BLOB",      "NCLOB",        "RAW",           "LONG",  "TIMESTAMP", "INTERVAL",
          "FLOAT",    "INTEGER",   "BINARY_FLOAT", "BINARY_DOUBLE", "ROWID", "UROWID",    "BFILE"}) {
        const std::string word = prefix;
        // The word must end where the prefix ends, at a bracket, a space or the end of the text.
        // NUMBER(10,2) passes and is kept whole, while NUMERIC(5) matches no prefix, falls through
        // to the NUM test and comes back as plain NUMBER, without its precision.
        if (upper.compare(0, word.size(), word) == 0 &&
            (upper.size() == word.size() || upper[word.size()] == '(' || upper[word.size()] == ' '))
            return declared;
    }
    if (upper.find("INT") != std::string::npos || upper.find("NUM") != std::string::npos ||
        upper.find("REAL") != std::string::npos || upper.find("FLOA") != std::string::npos ||
        upper.find("DOUB") != std::string::npos)
        return "NUMBER";
    return "VARCHAR2(4000)";
}

// Reads a column's type from COL$ by table number and exact column name. When there is no such row
// the result is a ColumnType as constructed, not an error, so callers that need the column must
// check for that themselves.
ColumnType columnType(B& builder, int table, const std::string& column)
{
    ColumnType out;
    // SPARE3 is asked for only from server type 9 on. Below that a NULL takes its place in the
    // select list, so that the property stays the column at index 5 in both cases.
    SqliteStatement row(builder.connection(),
                        std::string("SELECT \"TYPE#\", \"LENGTH\", \"PRECISION#\", \"SCALE\", ") +
                            (builder.profile().serverType() >= 9 ? "\"SPARE3\"" : "NULL") +
                            ", ifnull(\"PROPERTY\", 0) FROM \"COL$\" WHERE \"OBJ#\" = ?1 AND \"NAME\" = ?2");
    row.bind(1, static_cast<long long>(table));
    row.bind(2, column);
    if (!row.step())
        return out;
    out.type = static_cast<int>(row.integer(0));
    out.length = row.isNull(1) ? 0 : row.integer(1);
    if (!row.isNull(2))
        out.precision = row.integer(2);
    if (!row.isNull(3))
        out.scale = row.integer(3);
    // The length in characters needs both a value in SPARE3 and the property bit; without the bit
    // the column's chars field is left alone even when SPARE3 is filled.
    if (!row.isNull(4) && (row.integer(5) & 8388608) != 0)
        out.chars = row.integer(4);
    return out;
}

bool DictionaryDdl::isAny(const SqlNode& node, std::initializer_list<const char*> words) const
{
    for (const char* word : words) {
        if (isWord(node, word))
            return true;
    }
    return false;
}

// Reads [owner.]object and leaves the position after it: HR.EMP takes three nodes, EMP one. An
// unqualified name gets the current schema as owner, and the qualified flag lets callers tell that
// from an owner actually written. The offset is that of the first part, for error messages.
DictionaryDdl::Name DictionaryDdl::readName(const NodeList& list, std::size_t& at) const
{
    if (at >= list.size() || !(isName(list[at]) || isAnyWord(list[at])))
        failAt(903, list, at);
    Name name{context_.currentSchema, nameOf(list[at]), offsetOf(list[at]), false};
    ++at;
    // A dot counts only when a token follows it. A trailing dot, or one before a group, is left
    // unread for the caller to deal with.
    if (at + 1 < list.size() && isSymbol(list[at], ".") && token(list[at + 1]) != nullptr) {
        // The first part was taken for the object; now that a dot follows, it turns out to be the
        // owner.
        name.owner = name.object;
        name.object = nameOf(list[at + 1]);
        name.qualified = true;
        at += 2;
    }
    return name;
}

// Reads a name that cannot have an owner, such as a tablespace. A plain word or a quoted
// identifier is accepted, and the position moves only on success.
std::string DictionaryDdl::readSimpleName(const NodeList& list, std::size_t& at) const
{
    if (at >= list.size() || token(list[at]) == nullptr ||
        (token(list[at])->kind != TokenKind::Word && token(list[at])->kind != TokenKind::QuotedIdentifier))
        failAt(ora::kInvalidIdentifier, list, at);
    return nameOf(list[at++]);
}

// Gives the offset just past a node in the statement text. A group ends at its closing bracket,
// and a node with no such token is taken to reach the end of the statement.
std::size_t DictionaryDdl::endOffset(const SqlNode& node) const
{
    const int last = node.kind == SqlNode::Kind::Group ? node.closeToken : node.token;
    if (last < 0)
        return sql_.size();
    const SqlToken& t = tokens_[static_cast<std::size_t>(last)];
    return t.offset + t.length;
}

// Cuts the source text from the first node to the last, with end exclusive, so spacing and
// comments between the nodes stay as the user wrote them. An end beyond the list is cut back to
// its size, and an empty range gives an empty string.
std::string DictionaryDdl::textOf(const NodeList& list, std::size_t begin, std::size_t end) const
{
    if (begin >= end || begin >= list.size())
        return {};
    const auto from = static_cast<std::size_t>(offsetOf(list[begin]));
    const std::size_t to = endOffset(list[std::min(end, list.size()) - 1]);
    return std::string(sql_.substr(from, to - from));
}

std::string DictionaryDdl::textOf(const SqlNode& node) const
{
    const auto from = static_cast<std::size_t>(offsetOf(node));
    return std::string(sql_.substr(from, endOffset(node) - from));
}

// Reads a whole number with an optional sign, which is a node of its own. The digits go through
// strtoll, so reading stops at the first character that is not a digit and 1.5 gives 1.
std::int64_t DictionaryDdl::readInteger(const NodeList& list, std::size_t& at) const
{
    bool negative = false;
    if (at < list.size() && (isSymbol(list[at], "-") || isSymbol(list[at], "+"))) {
        negative = isSymbol(list[at], "-");
        ++at;
    }
    const SqlToken* t = at < list.size() ? token(list[at]) : nullptr;
    if (t == nullptr || t->kind != TokenKind::Number)
        failAt(ora::kInvalidNumber, list, at);
    ++at;
    const std::int64_t value = std::strtoll(t->value.c_str(), nullptr, 10);
    return negative ? -value : value;
}

// Reads a size with an optional unit: 64 followed by K gives 64 * 1024 = 65536.
std::int64_t DictionaryDdl::readSize(const NodeList& list, std::size_t& at) const
{
    std::int64_t value = readInteger(list, at);
    if (at < list.size() && isAnyWord(list[at])) {
        const std::string unit = nameOf(list[at]);
        const std::int64_t factor = unit == "K"   ? 1024
                                    : unit == "M" ? 1048576
                                    : unit == "G" ? 1073741824
                                    : unit == "T" ? 1099511627776
                                                  : 0;
        // A factor of zero means that the word is no unit but the start of the next clause. In
        // INITIAL 100 NEXT 200 the word NEXT follows the 100 and must stay unread, or the caller
        // would miss that clause.
        if (factor != 0) {
            value *= factor;
            ++at;
        }
    }
    return value;
}

// Collects the names of a bracketed list in their written order, which matters for keys. Commas
// are skipped rather than checked for, so the empty group gives an empty list; a nested group has
// no token and is refused.
std::vector<std::string> DictionaryDdl::nameList(const SqlNode& group) const
{
    std::vector<std::string> names;
    for (const SqlNode& child : group.children) {
        if (isSymbol(child, ","))
            continue;
        if (token(child) == nullptr)
            fail(ora::kInvalidIdentifier, child);
        names.push_back(nameOf(child));
    }
    return names;
}

// Reads the inside of STORAGE (...). Options may come in any order, and when one is repeated the
// later value replaces the earlier. Unlike readPhysical, this method owns the whole group, so an
// unknown word is an error and not a place to stop.
void DictionaryDdl::readStorage(const SqlNode& group, B::Segment& segment) const
{
    const NodeList& list = group.children;
    std::size_t at = 0;
    while (at < list.size()) {
        if (wordAt(list, at, "INITIAL")) {
            // The increment comes before the call, and the reader takes the position by reference:
            // it starts at the value and leaves the position behind it. The branches below rely on
            // the same step.
            segment.initial = readSize(list, ++at);
        } else if (wordAt(list, at, "NEXT")) {
            segment.next = readSize(list, ++at);
        } else if (wordAt(list, at, "MINEXTENTS")) {
            segment.minExtents = static_cast<int>(readInteger(list, ++at));
        } else if (wordAt(list, at, "MAXEXTENTS")) {
            // The test itself moves past MAXEXTENTS, so the other branch reads its number from the
            // position as it stands, with no further increment.
            if (wordAt(list, ++at, "UNLIMITED")) {
                // UNLIMITED is stored as this number, since the field holds a count.
                segment.maxExtents = 2147483645;
                ++at;
            } else {
                segment.maxExtents = readInteger(list, at);
            }
        } else if (wordAt(list, at, "PCTINCREASE")) {
            segment.pctIncrease = static_cast<int>(readInteger(list, ++at));
        } else if (wordAt(list, at, "FREELISTS")) {
            segment.freeLists = static_cast<int>(readInteger(list, ++at));
        } else if (wordAt(list, at, "FREELIST") && wordAt(list, at + 1, "GROUPS")) {
            at += 2;
            segment.freeListGroups = static_cast<int>(readInteger(list, at));
        } else if (wordAt(list, at, "BUFFER_POOL")) {
            ++at;
            segment.bufferPool = wordAt(list, at, "KEEP")      ? B::BufferPool::Keep
                                 : wordAt(list, at, "RECYCLE") ? B::BufferPool::Recycle
                                                               : B::BufferPool::Default;
            ++at;
        } else if (wordAt(list, at, "MAXSIZE")) {
            ++at;
            // The limit is read only to get past it; nothing of it is stored in the segment.
            if (wordAt(list, at, "UNLIMITED"))
                ++at;
            else
                readSize(list, at);
        } else if (isAny(list[at], {"FLASH_CACHE", "CELL_FLASH_CACHE"})) {
            at += 2;
        } else {
            fail(922, list[at]);
        }
    }
}

// Reads physical attributes in any order until a node it does not know, then returns without an
// error and with the position on that node. The caller decides whether what is left makes sense,
// which lets the same method serve inside longer clauses such as USING INDEX.
void DictionaryDdl::readPhysical(const NodeList& list, std::size_t& at, Physical& physical) const
{
    while (at < list.size()) {
        const SqlNode& node = list[at];
        if (isWord(node, "PCTFREE")) {
            physical.segment.pctFree = static_cast<int>(readInteger(list, ++at));
        } else if (isWord(node, "PCTUSED")) {
            physical.segment.pctUsed = static_cast<int>(readInteger(list, ++at));
        } else if (isWord(node, "INITRANS")) {
            physical.segment.iniTrans = static_cast<int>(readInteger(list, ++at));
        } else if (isWord(node, "MAXTRANS")) {
            physical.segment.maxTrans = static_cast<int>(readInteger(list, ++at));
        } else if (isWord(node, "TABLESPACE")) {
            ++at;
            physical.segment.tablespace = readSimpleName(list, at);
        } else if (isWord(node, "STORAGE")) {
            ++at;
            if (at >= list.size() || list[at].kind != SqlNode::Kind::Group)
                failAt(ora::kMissingLeftParenthesis, list, at);
            readStorage(list[at++], physical.segment);
        } else if (isWord(node, "LOGGING") || isWord(node, "NOLOGGING")) {
            physical.logging = isWord(node, "LOGGING");
            ++at;
        } else if (isWord(node, "COMPRESS")) {
            physical.compressed = true;
            ++at;
            // The number after COMPRESS is optional. Only a number token is read as the prefix
            // length, so that a following clause is not mistaken for it.
            if (at < list.size() && token(list[at]) != nullptr && token(list[at])->kind == TokenKind::Number)
                physical.prefixLength = static_cast<int>(readInteger(list, at));
            else if (wordAt(list, at, "FOR")) // FOR ALL OPERATIONS, FOR DIRECT_LOAD OPERATIONS
                at += 3;
            else if (wordAt(list, at, "BASIC"))
                ++at;
        } else if (isWord(node, "NOCOMPRESS")) {
            physical.compressed = false;
            ++at;
        } else if (isWord(node, "CACHE") || isWord(node, "NOCACHE")) {
            physical.cache = isWord(node, "CACHE");
            ++at;
        } else if (isWord(node, "PARALLEL")) {
            ++at;
            // PARALLEL without a number clears the degree, which keeps it apart from NOPARALLEL,
            // stored as degree 1. A bracketed form is stepped over and leaves the degree cleared
            // too.
            physical.degree = std::nullopt;
            if (at < list.size() && token(list[at]) != nullptr && token(list[at])->kind == TokenKind::Number)
                physical.degree = static_cast<int>(readInteger(list, at));
            else if (at < list.size() && list[at].kind == SqlNode::Kind::Group)
                ++at;
        } else if (isWord(node, "NOPARALLEL")) {
            physical.degree = 1;
            ++at;
        } else if (isWord(node, "MONITORING") || isWord(node, "NOMONITORING")) {
            physical.monitoring = isWord(node, "MONITORING");
            ++at;
        } else if (isWord(node, "ROWDEPENDENCIES") || isWord(node, "NOROWDEPENDENCIES")) {
            physical.rowDependencies = isWord(node, "ROWDEPENDENCIES");
            // ROW MOVEMENT must follow for ENABLE or DISABLE to be taken here. After USING INDEX a
            // bare ENABLE belongs to the constraint, and has to stop this method so that
            // readConstraintState can read it.
            ++at;
        } else if ((isWord(node, "ENABLE") || isWord(node, "DISABLE")) && wordAt(list, at + 1, "ROW") &&
                   wordAt(list, at + 2, "MOVEMENT")) {
            physical.rowMovement = isWord(node, "ENABLE");
            at += 3;
        } else if (isWord(node, "REVERSE")) {
            physical.reverse = true;
            ++at;
        } else if (isAny(node, {"NOSORT", "NOREVERSE", "ONLINE", "VISIBLE", "INVISIBLE", "SORT"})) {
            // These words are accepted but leave no trace in the physical attributes.
            ++at;
        } else if (isWord(node, "COMPUTE") && wordAt(list, at + 1, "STATISTICS")) {
            at += 2;
        } else if (isWord(node, "SEGMENT") && wordAt(list, at + 1, "CREATION")) {
            at += 3;
        } else {
            return;
        }
    }
}

// Reads the state words that may follow a constraint, in any order, and stops at the first node it
// does not know. The fields of the constraint are changed only by words that are present, so its
// defaults hold for the rest.
void DictionaryDdl::readConstraintState(const NodeList& list, std::size_t& at, ConstraintText& text) const
{
    B::Constraint& c = text.constraint;
    // ENABLE implies VALIDATE and DISABLE implies NOVALIDATE, but an explicit word wins whichever
    // comes first. With VALIDATE DISABLE the flag is already set when DISABLE is reached, so the
    // constraint ends up disabled and validated, just as with DISABLE VALIDATE.
    bool validateWritten = false;
    while (at < list.size()) {
        const SqlNode& node = list[at];
        if (isWord(node, "ENABLE")) {
            c.enabled = true;
            if (!validateWritten)
                c.validated = true;
            ++at;
        } else if (isWord(node, "DISABLE")) {
            c.enabled = false;
            if (!validateWritten)
                c.validated = false;
            ++at;
        } else if (isWord(node, "VALIDATE") || isWord(node, "NOVALIDATE")) {
            c.validated = isWord(node, "VALIDATE");
            validateWritten = true;
            ++at;
        } else if (isWord(node, "DEFERRABLE")) {
            c.deferrable = true;
            ++at;
        } else if (isWord(node, "NOT") && wordAt(list, at + 1, "DEFERRABLE")) {
            c.deferrable = false;
            at += 2;
        } else if (isWord(node, "INITIALLY")) {
            c.deferred = wordAt(list, at + 1, "DEFERRED");
            at += 2;
        } else if (isWord(node, "RELY") || isWord(node, "NORELY")) {
            c.rely = isWord(node, "RELY");
            ++at;
        } else if (isWord(node, "USING") && wordAt(list, at + 1, "INDEX")) {
            // USING INDEX is followed by a group, an index name or physical attributes. The
            // attribute words could pass for names, so they are ruled out before a name is read.
            at += 2;
            if (at < list.size() && list[at].kind == SqlNode::Kind::Group) {
                ++at; // CREATE INDEX in parentheses: its index is made with the key
            } else if (at < list.size() && isName(list[at]) &&
                       !isAny(list[at], {"TABLESPACE", "PCTFREE", "PCTUSED", "INITRANS", "MAXTRANS", "STORAGE",
                                         "LOGGING", "NOLOGGING", "COMPRESS", "NOCOMPRESS", "REVERSE", "PARALLEL",
                                         "NOPARALLEL", "COMPUTE", "ONLINE", "LOCAL", "GLOBAL"})) {
                std::size_t k = at;
                // Only the object part is kept; addConstraint looks the index up under the owner
                // of the constraint.
                text.indexName = readName(list, k).object;
                at = k;
            } else {
                Physical physical;
                readPhysical(list, at, physical);
                text.indexPhysical = physical;
            }
        } else if (isWord(node, "EXCEPTIONS") && wordAt(list, at + 1, "INTO")) {
            at += 2;
            // The exceptions table is read to move past its name, and the name is dropped.
            readName(list, at);
        } else if (isWord(node, "KEEP") || (isWord(node, "DROP") && wordAt(list, at + 1, "INDEX"))) {
            at += 2;
        } else if (isWord(node, "CASCADE")) {
            ++at;
        } else {
            return;
        }
    }
}

// Reads a table constraint from its kind onwards; the caller has already dealt with CONSTRAINT and
// the name, which may be empty. Nothing is looked up here, so unknown columns or parents come to
// light only in addConstraint. The state words are read last, for whichever kind was found.
DictionaryDdl::ConstraintText DictionaryDdl::readConstraint(const NodeList& list, std::size_t& at,
                                                            const std::string& name) const
{
    ConstraintText text;
    // Later errors point at the start of the constraint, or at the end of the statement when
    // nothing is left to read.
    text.offset = at < list.size() ? offsetOf(list[at]) : static_cast<int>(sql_.size());
    B::Constraint& c = text.constraint;
    c.name = name;
    // Takes the bracketed column list at the position and moves past it; a key without one is an
    // error.
    const auto columns = [&]() {
        if (at >= list.size() || list[at].kind != SqlNode::Kind::Group)
            failAt(ora::kMissingLeftParenthesis, list, at);
        return nameList(list[at++]);
    };
    if (wordAt(list, at, "PRIMARY") && wordAt(list, at + 1, "KEY")) {
        at += 2;
        c.kind = B::ConstraintKind::Primary;
        c.columns = columns();
    } else if (wordAt(list, at, "UNIQUE")) {
        ++at;
        c.kind = B::ConstraintKind::Unique;
        c.columns = columns();
    } else if (wordAt(list, at, "CHECK")) {
        ++at;
        c.kind = B::ConstraintKind::Check;
        if (at >= list.size() || list[at].kind != SqlNode::Kind::Group)
            failAt(ora::kMissingLeftParenthesis, list, at);
        // The condition is the source text between the brackets, without the brackets themselves.
        // Its columns are left empty here, and addConstraint works them out from this text.
        c.condition = textOf(list[at].children, 0, list[at].children.size());
        ++at;
    } else if (wordAt(list, at, "FOREIGN") && wordAt(list, at + 1, "KEY")) {
        at += 2;
        c.kind = B::ConstraintKind::Foreign;
        c.columns = columns();
        if (!wordAt(list, at, "REFERENCES"))
            failAt(ora::kMissingKeyword, list, at);
        ++at;
        // A parent written without an owner gets the current schema from readName.
        const Name parent = readName(list, at);
        text.refOwner = parent.owner;
        text.refTable = parent.object;
        // The parent's column list is optional. When it is left out, refColumns stays empty and
        // addConstraint picks the key.
        if (at < list.size() && list[at].kind == SqlNode::Kind::Group)
            text.refColumns = nameList(list[at++]);
        if (wordAt(list, at, "ON") && wordAt(list, at + 1, "DELETE")) {
            at += 2;
            if (wordAt(list, at, "CASCADE")) {
                c.deleteRule = B::DeleteRule::Cascade;
                ++at;
            } else if (wordAt(list, at, "SET") && wordAt(list, at + 1, "NULL")) {
                c.deleteRule = B::DeleteRule::SetNull;
                at += 2;
            } else {
                failAt(ora::kMissingKeyword, list, at);
            }
        }
    } else {
        failAt(902, list, at);
    }
    readConstraintState(list, at, text);
    return text;
}

// Gives the first CHECK condition of a column or constraint in SQLite's terms, or an empty string
// when there is none. It rewrites a copy of the nodes, so the list can still be read for the
// Oracle text, and it passes an empty scope to the expression rewriter.
std::string DictionaryDdl::sqliteCheckCondition(const NodeList& list)
{
    for (std::size_t k = 0; k + 1 < list.size(); ++k) {
        if (isWord(list[k], "CHECK") && list[k + 1].kind == SqlNode::Kind::Group) {
            NodeList condition = list[k + 1].children;
            Scope none;
            processExpression(condition, none);
            SqlEmitter emitter(tokens_, result_.binds);
            emitter.emit(condition);
            return emitter.text();
        }
    }
    return {};
}

// Checks a constraint against the dictionary and writes it. The order matters: columns are
// verified before a parent key is sought, and parent and primary key before anything is written,
// so a constraint refused by these checks leaves no rows behind. The text is taken by value
// because its columns, parent and index are filled in on the way.
void DictionaryDdl::addConstraint(B& builder, const std::string& owner, const std::string& table, ConstraintText text)
{
    B::Constraint& c = text.constraint;
    c.owner = owner;
    c.table = table;
    // Constraint names are unique within an owner. An unnamed constraint skips the test.
    if (!c.name.empty() && builder.findConstraint(owner, c.name))
        throw OraError(2264, {}, text.offset); // name already used by an existing constraint
    const int tableObject = tableNumber(builder, owner, table, text.offset);
    const std::vector<std::string> known = builder.columnNames(tableObject);
    for (const std::string& column : c.columns) {
        if (std::find(known.begin(), known.end(), column) == known.end())
            throw OraError(ora::kInvalidIdentifier, "\"" + column + "\"", text.offset);
    }
    if (c.kind == B::ConstraintKind::Check && c.columns.empty()) {
        // A check's columns are those its condition names, in the table's order.
        std::set<std::string> named;
        for (const SqlToken& token : SqlTokenizer::tokenize(c.condition)) {
            if (token.kind == TokenKind::Word || token.kind == TokenKind::QuotedIdentifier)
                named.insert(token.value);
        }
        // Going through the table's columns, not the names found, gives table order and drops
        // functions and keywords. For SAL > 0 AND COMM < SAL on columns ENAME, SAL, COMM the
        // result is SAL, COMM, with SAL listed once.
        for (const std::string& column : known) {
            if (named.count(column) != 0)
                c.columns.push_back(column);
        }
    }
    if (c.kind == B::ConstraintKind::Foreign) {
        const std::string refOwner = text.refOwner.empty() ? owner : text.refOwner;
        const int parent = tableNumber(builder, refOwner, text.refTable, text.offset);
        // The referenced key: the primary key, or the key on the columns named.
        std::string sql = "SELECT n.\"NAME\", c.\"CON#\" FROM \"CDEF$\" c JOIN \"CON$\" n ON n.\"CON#\" = c.\"CON#\""
                          " WHERE c.\"OBJ#\" = ?1 AND c.\"TYPE#\" IN (2, 3) ORDER BY c.\"TYPE#\", c.\"CON#\"";
        // Server types below 5 call this column TYPE. The loop ends because the replacement no
        // longer contains the text searched for.
        if (builder.profile().serverType() < 5)
            for (std::size_t at = sql.find("c.\"TYPE#\""); at != std::string::npos; at = sql.find("c.\"TYPE#\""))
                sql.replace(at, 9, "c.\"TYPE\"");
        SqliteStatement keys(builder.connection(), sql);
        keys.bind(1, static_cast<long long>(parent));
        std::string found;
        // Primary keys have type 2 and unique keys type 3, so the sort brings the primary key up
        // first.
        while (keys.step() && found.empty()) {
            const std::string name = keys.text(0);
            const auto number = keys.integer(1);
            std::vector<std::string> keyColumns;
            SqliteStatement columns(
                builder.connection(),
                "SELECT k.\"NAME\" FROM \"CCOL$\" cc JOIN \"COL$\" k ON k.\"OBJ#\" = cc.\"OBJ#\" AND"
                " k.\"INTCOL#\" = cc.\"INTCOL#\" WHERE cc.\"CON#\" = ?1 ORDER BY cc.\"POS#\"");
            columns.bind(1, number);
            while (columns.step())
                keyColumns.push_back(columns.text(0));
            // Without a parent column list only the number of columns is compared, and the break
            // below ends the search after the first key. With a list the names must equal the
            // key's columns in position order, and the search goes on to further keys. Two foreign
            // columns and a first key of three thus end in error 2270.
            if (text.refColumns.empty() ? keyColumns.size() == c.columns.size() : keyColumns == text.refColumns)
                found = name;
            if (text.refColumns.empty())
                break;
        }
        if (found.empty())
            throw OraError(2270, {}, text.offset); // no matching unique or primary key for this column-list
        c.refOwner = refOwner;
        c.refName = found;
    }
    // Any existing primary key on the table is refused, whether enabled or not, since the query
    // does not look at its state.
    if (c.kind == B::ConstraintKind::Primary) {
        SqliteStatement primary(builder.connection(),
                                builder.profile().serverType() < 5
                                    ? "SELECT 1 FROM \"CDEF$\" WHERE \"OBJ#\" = ?1 AND \"TYPE\" = 2"
                                    : "SELECT 1 FROM \"CDEF$\" WHERE \"OBJ#\" = ?1 AND \"TYPE#\" = 2");
        primary.bind(1, static_cast<long long>(tableObject));
        if (primary.step())
            throw OraError(2260, {}, text.offset); // table can have only one primary key
    }
    const bool key = c.kind == B::ConstraintKind::Primary || c.kind == B::ConstraintKind::Unique;
    // Only an enabled key needs an index. A disabled one goes straight to the insert at the end.
    if (key && c.enabled) {
        if (!text.indexName.empty()) {
            // An index named in USING INDEX must already exist under the constraint's owner.
            if (!builder.findObject(owner, text.indexName, 1))
                throw OraError(1418, {}, text.offset);
            c.index = text.indexName;
        } else {
            // An existing index on the key's columns serves it.
            const int generated = c.name.empty();
            // A named constraint takes up an index of the same name; an unnamed one has nothing to
            // look for and goes on with no index.
            if (generated == 0) {
                if (builder.findObject(owner, c.name, 1))
                    c.index = c.name;
            }
            if (c.index.empty()) {
                const B::Constraint enabled = c;
                // With no index to take up, the key is first added disabled and then enabled by
                // number. The second call needs the number that the first returns.
                B::Constraint disabled = c;
                disabled.enabled = false;
                const int number = builder.addConstraint(disabled);
                builder.setConstraintState(number, true, c.validated, {}, false);
                if (text.indexPhysical) {
                    // The key's own index takes the attributes of USING INDEX.
                    const auto index =
                        builder.queryIntegers("SELECT \"ENABLED\" FROM \"CDEF$\" WHERE \"CON#\" = ?1", {number});
                    if (!index.empty())
                        builder.runStatement("UPDATE \"IND$\" SET \"PCTFREE$\" = ?2, \"INITRANS\" = ?3 WHERE"
                                             " \"OBJ#\" = ?1",
                                             {B::Value(index[0][0]),
                                              B::Value(std::int64_t{text.indexPhysical->segment.pctFree}),
                                              B::Value(std::int64_t{text.indexPhysical->segment.iniTrans})});
                }
                // The key is already written, so reaching the insert below would add it a second
                // time.
                return;
            }
        }
    }
    const int number = builder.addConstraint(c);
    // Only a check that was translated has this text. The side table is created on first need and
    // keyed by constraint number, with the Oracle condition next to the SQLite one.
    if (!text.sqliteCondition.empty()) {
        // Kept with the condition it was made from, so that a constraint number used again finds no stale one.
        builder.execute("CREATE TABLE IF NOT EXISTS sys.\"ORAEMU_CHECK$\" (\"CON#\" INTEGER PRIMARY KEY,"
                        " \"CONDITION\" TEXT, \"SQLITE\" TEXT)");
        builder.runStatement("INSERT OR REPLACE INTO sys.\"ORAEMU_CHECK$\" VALUES (?1, ?2, ?3)",
                             {B::Value(std::int64_t{number}), B::Value(c.condition), B::Value(text.sqliteCondition)});
    }
}

// Returns the owner a statement may write to, or raises an error at the name. Users may write to
// their own schema and SYS to any; for other schemas one of the listed privileges is enough. With
// an empty list nobody else gets through.
std::string DictionaryDdl::ownerFor(const Name& name, std::initializer_list<const char*> privileges) const
{
    if (name.owner == context_.user || context_.user == "SYS")
        return name.owner;
    for (const char* privilege : privileges) {
        if (context_.catalog->hasSystemPrivilege(privilege))
            return name.owner;
    }
    throw OraError(ora::kInsufficientPrivileges, {}, name.offset);
}

// Sends a statement to the method for its kind and returns true once that method has finished.
// False means that the kind is not handled here and nothing was written by these methods; errors
// in a known statement are thrown instead.
bool DictionaryDdl::read(const NodeList& nodes)
{
    if (nodes.empty())
        return false;
    // Runs before the dispatch, so that a refused clause stops the statement before any method has
    // changed the dictionary.
    refuseLaterClauses(nodes);
    if (isWord(nodes[0], "CREATE")) {
        std::size_t at = 1;
        bool replace = false;
        if (wordAt(nodes, at, "OR") && wordAt(nodes, at + 1, "REPLACE")) {
            replace = true;
            at += 2;
        }
        bool force = false;
        bool isPublic = false;
        bool shared = false;
        bool temporary = false;
        bool unique = false;
        bool bitmap = false;
        // Collects the words between CREATE and the kind of object in whatever order they come. It
        // does not check that they suit the kind: each flag is passed on only to the methods that
        // take it, and is otherwise ignored.
        while (at < nodes.size() &&
               isAny(nodes[at], {"FORCE", "NOFORCE", "PUBLIC", "SHARED", "GLOBAL", "TEMPORARY", "UNIQUE", "BITMAP",
                                 "EDITIONABLE", "NONEDITIONABLE", "AND", "RESOLVE", "COMPILE", "NO"})) {
            force = force || isWord(nodes[at], "FORCE");
            isPublic = isPublic || isWord(nodes[at], "PUBLIC");
            shared = shared || isWord(nodes[at], "SHARED");
            temporary = temporary || isWord(nodes[at], "TEMPORARY");
            unique = unique || isWord(nodes[at], "UNIQUE");
            bitmap = bitmap || isWord(nodes[at], "BITMAP");
            // AND RESOLVE / AND COMPILE / NOFORCE precede JAVA; NO FORCE does not exist.
            ++at;
        }
        // CREATE followed by nothing but such words has no object kind to dispatch on.
        if (at >= nodes.size())
            failAtEnd(901);
        const SqlNode& what = nodes[at];
        ++at;
        // The two-word kinds with BODY are tested before PACKAGE and TYPE alone; the other way
        // round, BODY would be read as the name of the unit. Where a second word belongs to the
        // kind, the position passed on is one further, so that the method starts at the name.
        if (isWord(what, "TABLE"))
            createTable(nodes, at, temporary);
        else if (isWord(what, "INDEX"))
            createIndex(nodes, at, unique, bitmap);
        else if (isWord(what, "VIEW"))
            createView(nodes, at, replace, force);
        else if (isWord(what, "SEQUENCE"))
            createSequence(nodes, at);
        else if (isWord(what, "SYNONYM"))
            createSynonym(nodes, at, isPublic, replace);
        else if (isWord(what, "DATABASE") && wordAt(nodes, at, "LINK"))
            createLink(nodes, at + 1, isPublic, shared);
        else if (isWord(what, "DIRECTORY"))
            createDirectory(nodes, at, replace);
        else if (isWord(what, "LIBRARY"))
            createLibrary(nodes, at, replace);
        else if (isWord(what, "CLUSTER"))
            createCluster(nodes, at);
        else if ((isWord(what, "MATERIALIZED") && wordAt(nodes, at, "VIEW")) || isWord(what, "SNAPSHOT"))
            createMaterializedView(nodes, isWord(what, "SNAPSHOT") ? at : at + 1);
        else if (isWord(what, "PROCEDURE"))
            createUnit(nodes, at, B::UnitKind::Procedure, replace);
        else if (isWord(what, "FUNCTION"))
            createUnit(nodes, at, B::UnitKind::Function, replace);
        else if (isWord(what, "PACKAGE") && wordAt(nodes, at, "BODY"))
            createUnit(nodes, at + 1, B::UnitKind::PackageBody, replace);
        else if (isWord(what, "PACKAGE"))
            createUnit(nodes, at, B::UnitKind::Package, replace);
        else if (isWord(what, "TYPE") && wordAt(nodes, at, "BODY"))
            createUnit(nodes, at + 1, B::UnitKind::TypeBody, replace);
        else if (isWord(what, "TYPE"))
            createUnit(nodes, at, B::UnitKind::Type, replace);
        else if (isWord(what, "TRIGGER"))
            createTrigger(nodes, at, replace);
        else
            return false;
        return true;
    }
    if (isWord(nodes[0], "ALTER") && wordAt(nodes, 1, "TABLE")) {
        alterTable(nodes);
        return true;
    }
    if (isWord(nodes[0], "ALTER") && wordAt(nodes, 1, "INDEX")) {
        alterIndex(nodes);
        return true;
    }
    if (isWord(nodes[0], "ALTER") && wordAt(nodes, 1, "SEQUENCE")) {
        alterSequence(nodes);
        return true;
    }
    if (isWord(nodes[0], "ALTER") && wordAt(nodes, 1, "CLUSTER")) {
        alterCluster(nodes);
        return true;
    }
    if (isWord(nodes[0], "ALTER") && wordAt(nodes, 1, "VIEW")) {
        alterView(nodes);
        return true;
    }
    // The number passed is the position of the name: 3 after ALTER MATERIALIZED VIEW, 2 after the
    // older spelling ALTER SNAPSHOT below. Both lead to the same method.
    if (isWord(nodes[0], "ALTER") && wordAt(nodes, 1, "MATERIALIZED") && wordAt(nodes, 2, "VIEW")) {
        alterMaterializedView(nodes, 3);
        return true;
    }
    if (isWord(nodes[0], "ALTER") && wordAt(nodes, 1, "SNAPSHOT")) {
        alterMaterializedView(nodes, 2);
        return true;
    }
    if (isWord(nodes[0], "ALTER") && wordAt(nodes, 1, "TRIGGER")) {
        alterTrigger(nodes);
        return true;
    }
    if (isWord(nodes[0], "DROP")) {
        drop(nodes);
        return true;
    }
    if (isWord(nodes[0], "COMMENT")) {
        comment(nodes);
        return true;
    }
    if (isWord(nodes[0], "RENAME")) {
        rename(nodes);
        return true;
    }
    // GRANT and REVOKE share one method, and the flag tells it to take away rather than give.
    if (isWord(nodes[0], "GRANT") || isWord(nodes[0], "REVOKE")) {
        grant(nodes, isWord(nodes[0], "REVOKE"));
        return true;
    }
    // Other statements, among them ALTER of a kind not listed above, are left to the caller.
    return false;
}

} // namespace oraemu
