// The dependencies a server derives when it compiles a view, a materialized view, a stored unit or a trigger:
// the objects its text names where a query reads a table, a call names a unit, a sequence is read or a
// declaration takes a table's row or column type.
#include "oraemu/sql/DictionaryDdl.h"

#include "oraemu/Ascii.h"
#include "oraemu/SqliteStatement.h"

#include <set>
#include <tuple>

namespace oraemu {

namespace {

using B = DictionaryBuilder;

/// A word, a quoted name or a one-character symbol; strings, numbers and comments are left out.
struct Piece {
    // True for words and quoted names, false for symbols.
    bool name = false;
    // Keeps a quoted "FROM" from being read as the keyword, since isText does not match quoted
    // pieces.
    bool quoted = false;
    std::string text; ///< a name upper-cased unless quoted, or the symbol
};

// Bytes from 0x80 up count as part of a word, so a name in UTF-8 is not cut in the middle. The
// cast is needed where char is signed, as such bytes would be negative there.
bool isWordCharacter(char ch)
{
    return ascii::isAlpha(ch) || ascii::isDigit(ch) || ch == '_' || ch == '$' || ch == '#' ||
           static_cast<unsigned char>(ch) >= 0x80;
}

// Cuts the text into pieces without checking it, so it also copes with text that would not parse.
// A comment or string that is not closed sets pos to npos, which ends the loop with the pieces
// found so far.
std::vector<Piece> scan(const std::string& text)
{
    std::vector<Piece> pieces;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char ch = text[pos];
        if (ch == '-' && pos + 1 < text.size() && text[pos + 1] == '-') {
            pos = text.find('\n', pos);
            continue;
        }
        if (ch == '/' && pos + 1 < text.size() && text[pos + 1] == '*') {
            pos = text.find("*/", pos + 2);
            pos = pos == std::string::npos ? pos : pos + 2;
            continue;
        }
        if (ch == '\'') {
            // Doubled quotes close and reopen: the scan goes on from the second.
            pos = text.find('\'', pos + 1);
            pos = pos == std::string::npos ? pos : pos + 1;
            continue;
        }
        if (ch == '"') {
            const std::size_t close = text.find('"', pos + 1);
            // Without a closing quote the rest of the text cannot be told apart, so the scan stops
            // here.
            if (close == std::string::npos)
                break;
            pieces.push_back({true, true, text.substr(pos + 1, close - pos - 1)});
            pos = close + 1;
            continue;
        }
        if (ascii::isDigit(ch)) {
            // Takes letters and dots along with the digits, so that the E3 of 1.5E3 is not left
            // over as a name. A name such as T1 starts with a letter and goes to the branch below.
            while (pos < text.size() && (isWordCharacter(text[pos]) || text[pos] == '.'))
                ++pos;
            continue;
        }
        if (isWordCharacter(ch)) {
            const std::size_t start = pos;
            while (pos < text.size() && isWordCharacter(text[pos]))
                ++pos;
            std::string word = text.substr(start, pos - start);
            for (char& c : word)
                c = ascii::toUpper(c);
            pieces.push_back({true, false, std::move(word)});
            continue;
        }
        if (ch != ' ' && ch != '\t' && ch != '\n' && ch != '\r')
            pieces.push_back({false, false, std::string(1, ch)});
        ++pos;
    }
    return pieces;
}

// A position past the end is simply no match, which lets callers look ahead without testing the
// size.
bool isText(const std::vector<Piece>& pieces, std::size_t at, const char* text)
{
    return at < pieces.size() && !pieces[at].quoted && pieces[at].text == text;
}

bool isAnyOf(const std::vector<Piece>& pieces, std::size_t at, std::initializer_list<const char*> words)
{
    for (const char* word : words) {
        if (isText(pieces, at, word))
            return true;
    }
    return false;
}

/// What a name in the text is used as.
enum class Use { Table, Call, Sequence };

struct Reference {
    // From the outermost qualifier to the last name, as written.
    std::vector<std::string> parts;
    Use use = Use::Table;
};

/// The names used as tables, calls and sequences, in text order.
std::vector<Reference> references(const std::vector<Piece>& pieces)
{
    std::vector<Reference> found;
    // Per parenthesis depth: whether a FROM list is open there.
    std::vector<bool> fromList{false};
    // Set while the next name is to be read as a table; that name, or a symbol or word that cannot
    // lead to one, clears it.
    bool expectTable = false;
    for (std::size_t at = 0; at < pieces.size();) {
        const Piece& piece = pieces[at];
        if (!piece.name) {
            if (piece.text == "(") {
                // A parenthesis gets a level of its own, so a subquery leaves the outer list open.
                // In FROM A, (SELECT X FROM B) V, C the inner FROM marks the inner level, the
                // closing parenthesis drops it, and the last comma finds the outer list still
                // open: A, B and C are tables, X and V are not.
                fromList.push_back(false);
                expectTable = false;
            } else if (piece.text == ")") {
                // The bottom level stays even with a surplus closing parenthesis, because back()
                // needs an element.
                if (fromList.size() > 1)
                    fromList.pop_back();
                expectTable = false;
            } else if (piece.text == ",") {
                // A comma leads to another table just inside a FROM list; in a select list or
                // among arguments it does not.
                expectTable = fromList.back();
            } else if (piece.text == ";") {
                fromList.back() = false;
                expectTable = false;
            }
            ++at;
            continue;
        }
        if (!piece.quoted) {
            if (isAnyOf(pieces, at, {"FROM", "JOIN", "UPDATE", "INTO", "USING"})) {
                // The other words introduce one table and no list, so a comma after it does not
                // announce another.
                if (piece.text == "FROM")
                    fromList.back() = true;
                expectTable = true;
                ++at;
                continue;
            }
            if (isAnyOf(pieces, at,
                        {"WHERE", "GROUP", "ORDER", "HAVING", "CONNECT", "START", "UNION", "INTERSECT", "MINUS", "SET",
                         "VALUES", "ON", "RETURNING", "LOOP", "THEN"})) {
                fromList.back() = false;
                expectTable = false;
                ++at;
                continue;
            }
        }
        // A dotted chain of names, and what follows it.
        const std::size_t first = at;
        Reference reference;
        reference.parts.push_back(piece.text);
        ++at;
        // The chain goes on only if a name follows the dot. Quoted pieces count too, as name is
        // set for them.
        while (at + 1 < pieces.size() && isText(pieces, at, ".") && pieces[at + 1].name) {
            reference.parts.push_back(pieces[at + 1].text);
            at += 2;
        }
        const bool remote = isText(pieces, at, "@");
        // A name right after one of these words is being declared, not used.
        const bool declared = first > 0 && isAnyOf(pieces, first - 1, {"PROCEDURE", "FUNCTION", "BODY"});
        // None of these gives a local object to depend on. The chain has been consumed already, so
        // the loop goes on behind it.
        if (remote || declared || reference.parts.size() > 3) {
            expectTable = false;
            continue;
        }
        if (expectTable) {
            reference.use = Use::Table;
            found.push_back(reference);
            expectTable = false;
            continue;
        }
        const std::string& last = reference.parts.back();
        // The pseudocolumn is dropped and the sequence stays: S.SEQ.NEXTVAL becomes S.SEQ.
        if (reference.parts.size() > 1 && (last == "NEXTVAL" || last == "CURRVAL")) {
            reference.parts.pop_back();
            reference.use = Use::Sequence;
            found.push_back(reference);
        } else if (isText(pieces, at, "%") && isAnyOf(pieces, at + 1, {"TYPE", "ROWTYPE"})) {
            // %TYPE names a column, or a variable, so its last part goes: EMP.SAL%TYPE leaves EMP,
            // while a single name such as V_SAL%TYPE leaves nothing and is skipped. %ROWTYPE keeps
            // the whole name.
            if (pieces[at + 1].text == "TYPE")
                reference.parts.pop_back();
            if (!reference.parts.empty()) {
                reference.use = Use::Table;
                found.push_back(reference);
            }
        } else if (isText(pieces, at, "(")) {
            // Any name before a parenthesis is taken as a call, built-in functions and type names
            // included. The ones that match no object get an empty result from the resolver.
            reference.use = Use::Call;
            found.push_back(reference);
        } else if (isText(pieces, at, ";") && first > 0 &&
                   (isText(pieces, first - 1, ";") || isAnyOf(pieces, first - 1, {"BEGIN", "THEN", "ELSE", "LOOP"}))) {
            // A call without arguments stands as a statement of its own.
            reference.use = Use::Call;
            found.push_back(reference);
        }
    }
    return found;
}

using Key = std::tuple<std::string, std::string, int>;

// Looks up the names that references() found. A single name is searched from the schema of the
// compiled object and may go through a synonym; a name with an owner is looked up directly, with
// no synonym. A name that matches nothing gives an empty list and no error. The builder is held by
// reference and has to outlive the resolver.
class Resolver {
public:
    Resolver(B& builder, std::string owner) : builder_(builder), owner_(std::move(owner)) {}

    /// The objects the reference names, with the synonym it went through first.
    std::vector<Key> resolve(const Reference& reference)
    {
        const std::vector<std::string>& p = reference.parts;
        switch (reference.use) {
        case Use::Table:
            if (p.size() == 1)
                return named(owner_, p[0], {2, 4});
            if (p.size() == 2)
                return direct(p[0], p[1], {2, 4});
            return {};
        case Use::Sequence:
            if (p.size() == 1)
                return named(owner_, p[0], {6});
            if (p.size() == 2)
                return direct(p[0], p[1], {6});
            return {};
        case Use::Call:
            if (p.size() == 1)
                return named(owner_, p[0], {8, 7});
            if (p.size() == 2) {
                // A package of the schema (or a synonym of one) comes before a unit of another schema.
                std::vector<Key> package = named(owner_, p[0], {9});
                if (!package.empty())
                    return package;
                return direct(p[0], p[1], {8, 7, 9});
            }
            // Three parts are read as owner, package and member, and the dependency is on the
            // package.
            return direct(p[0], p[1], {9});
        }
        return {};
    }

private:
    // The order of the types matters: the first one that exists is returned and the rest are not
    // tried.
    std::vector<Key> direct(const std::string& owner, const std::string& name, std::initializer_list<int> types)
    {
        for (int type : types) {
            if (builder_.findObject(owner, name, type))
                return {{owner, name, type}};
        }
        return {};
    }
    /// The schema's own object, else its synonym or a public one and the object behind it.
    std::vector<Key> named(const std::string& owner, const std::string& name, std::initializer_list<int> types)
    {
        std::vector<Key> keys = direct(owner, name, types);
        if (!keys.empty())
            return keys;
        // The schema's own synonym hides a public one of the same name: the loop returns with the
        // first synonym found, even if no object of the wanted types is behind it.
        for (const std::string& synonymOwner : {owner, std::string("PUBLIC")}) {
            const auto synonym = builder_.findObject(synonymOwner, name, 5);
            if (!synonym)
                continue;
            // A synonym with a NODE gives no row here, so the result is the synonym alone. Null
            // and empty text are treated alike.
            SqliteStatement target(builder_.connection(),
                                   "SELECT \"OWNER\", \"NAME\" FROM \"SYN$\" WHERE \"OBJ#\" = ?1 AND "
                                   "coalesce(\"NODE\", '') = ''");
            target.bind(1, static_cast<long long>(*synonym));
            keys.emplace_back(synonymOwner, name, 5);
            if (target.step()) {
                // Goes one step: the target is looked up by the wanted types, and a synonym behind
                // the synonym is not followed.
                const std::vector<Key> behind = direct(target.text(0), target.text(1), types);
                keys.insert(keys.end(), behind.begin(), behind.end());
            }
            return keys;
        }
        return {};
    }

    B& builder_;
    std::string owner_;
};

} // namespace

// Scans the text, turns its names into references, resolves these and records a dependency for the
// objects found. The given leading dependencies are added first, so they keep their place ahead of
// those from the text.
void DictionaryDdl::addDependencies(B& builder, const std::string& owner, const std::string& name, int type,
                                    const std::string& text, const std::vector<B::Dependency>& leading)
{
    // Starts with the object itself, so a unit that names itself, as in a recursive call, gets no
    // dependency on itself.
    std::set<Key> seen{{owner, name, type}};
    const auto add = [&](const Key& key) {
        // insert reports whether the key is new, so a table named three times, or one already
        // among the leading entries, is recorded once.
        if (!seen.insert(key).second)
            return;
        B::Dependency dependency;
        dependency.owner = owner;
        dependency.name = name;
        dependency.type = type;
        dependency.refOwner = std::get<0>(key);
        dependency.refName = std::get<1>(key);
        dependency.refType = std::get<2>(key);
        builder.addDependency(dependency);
    };
    for (const B::Dependency& dependency : leading)
        add({dependency.refOwner, dependency.refName, dependency.refType});
    Resolver resolver(builder, owner);
    for (const Reference& reference : references(scan(text))) {
        // One reference can give two keys, the synonym first and then the object behind it; both
        // are recorded.
        for (const Key& key : resolver.resolve(reference))
            add(key);
    }
}

} // namespace oraemu
