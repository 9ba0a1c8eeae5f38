// CREATE VIEW and CREATE MATERIALIZED VIEW: the columns the query gives and the objects its text depends on;
// ALTER VIEW ... COMPILE.
#include "oraemu/sql/DictionaryDdl.h"

#include "oraemu/SqliteStatement.h"
#include "oraemu/sql/DictionaryDdlInternal.h"
#include "oraemu/sql/SqlTranslator.h"

#include <map>
#include <memory>
#include <stdexcept>

namespace oraemu {

namespace {

using B = DictionaryBuilder;

/// The declared text of a described type, for the types a query's columns take; empty for the others.
std::string declaredTypeText(const OracleType& type)
{
    switch (type.code) {
    case typecode::kVarchar2:
        // A size of 0 gives an empty text, which callers treat as a type not known.
        return type.size > 0 ? "VARCHAR2(" + std::to_string(type.size) + ")" : std::string();
    case typecode::kChar:
        return type.size > 0 ? "CHAR(" + std::to_string(type.size) + ")" : std::string();
    case typecode::kDate:
        return "DATE";
    case typecode::kNumber:
        // Precision is tested before scale, so precision 0 gives plain NUMBER whatever the scale.
        // Precision 10 gives NUMBER(10) with scale 0 and NUMBER(10,2) with scale 2.
        if (type.precision == 0)
            return "NUMBER";
        if (type.scale == -127)
            return "FLOAT(" + std::to_string(type.precision) + ")";
        return "NUMBER(" + std::to_string(type.precision) +
               (type.scale != 0 ? "," + std::to_string(type.scale) : std::string()) + ")";
    default:
        return {};
    }
}

} // namespace

// Collects the query text and inferred column types while parsing, and queues a change that reads
// the real columns from the view SQLite holds under the stored name. That view must therefore
// exist before the change runs; when it gives no columns, only FORCE leads to an invalid view.
void DictionaryDdl::createView(const NodeList& nodes, std::size_t at, bool replace, bool force)
{
    const Name name = readName(nodes, at);
    const std::string owner = ownerFor(name, {"CREATE ANY VIEW"});
    std::vector<std::string> listed;
    // A parenthesised group after the name is a column list unless it is itself a query.
    if (at < nodes.size() && nodes[at].kind == SqlNode::Kind::Group && !isQueryGroup(nodes[at]))
        listed = nameList(nodes[at++]);
    if (!wordAt(nodes, at, "AS"))
        failAt(ora::kMissingKeyword, nodes, at);
    ++at;
    std::size_t end = at;
    // WITH ends the query only before READ or CHECK, so a WITH clause that names subqueries stays
    // in the text, and the view options do not.
    while (end < nodes.size() &&
           !(isWord(nodes[end], "WITH") && end + 1 < nodes.size() && isAny(nodes[end + 1], {"READ", "CHECK"})))
        ++end;
    std::string text = textOf(nodes, at, end);
    // A select list of "*" alone is kept as the columns it gives, quoted, as a server keeps it.
    std::size_t star = std::string::npos;
    // For SELECT * FROM T the star is at offset 7. The offset comes from the source but is applied
    // to the rebuilt text, whose spacing can differ, so the character is checked before it is
    // relied on.
    if (end > at + 2 && isWord(nodes[at], "SELECT") && isSymbol(nodes[at + 1], "*") && wordAt(nodes, at + 2, "FROM")) {
        const std::size_t from = static_cast<std::size_t>(offsetOf(nodes[at + 1]) - offsetOf(nodes[at]));
        if (from < text.size() && text[from] == '*')
            star = from;
    }
    // The types of the columns that SQLite cannot tell (aggregates and other expressions), as the translator
    // infers them.
    std::map<std::string, std::string> typed;
    // Works on a copy of the nodes. An error here costs only inferred types: the change still runs
    // and falls back on what SQLite reports.
    try {
        NodeList query(nodes.begin() + static_cast<std::ptrdiff_t>(at),
                       nodes.begin() + static_cast<std::ptrdiff_t>(end));
        std::vector<SelectItem> items;
        processQuery(query, 0, nullptr, &items);
        for (const SelectItem& item : items) {
            // The catalog's declared type of a plain column is preferred; the type inferred for
            // the expression is used only when there is none. Star items and types without a text
            // are left out of typed.
            std::optional<OracleType> type;
            if (!item.table.empty())
                type = context_.catalog->columnType(item.table, item.column);
            if (!type)
                type = item.type;
            const std::string declared = type && !item.star ? declaredTypeText(*type) : std::string();
            if (!declared.empty())
                typed[item.name] = declared;
        }
    } catch (const OraError&) {
        // a FORCE view whose query does not compile
    }
    const std::string stored = context_.catalog->storedNameFor(owner, name.object);
    const int offset = name.offset;
    // The lambda is mutable because expanding the star rewrites its own copy of the text.
    result_.dictionaryChanges.push_back([=, text = std::move(text)](B& builder) mutable {
        if (auto existing = builder.findObject(owner, name.object, 4)) {
            if (!replace)
                throw OraError(ora::kNameInUse, {}, offset);
            builder.dropObject(*existing);
        } else if (typeOf(builder, owner, name.object, {2, 5, 6, 3, 42}) != 0) {
            // An object of another kind blocks the name even with OR REPLACE, which replaces views
            // only.
            throw OraError(ora::kNameInUse, {}, offset);
        }
        std::vector<B::Column> columns;
        try {
            SqliteStatement info(builder.connection(), "SELECT name, type FROM pragma_table_info(?1, 'sys')");
            info.bind(1, stored);
            while (info.step()) {
                // SQLite's own type is used when it gives one; the inferred type fills in only for
                // a column whose type comes back empty.
                const auto inferred = typed.find(info.text(0));
                columns.push_back(
                    {info.text(0),
                     info.text(1).empty() && inferred != typed.end() ? inferred->second : oracleTypeText(info.text(1)),
                     true,
                     {},
                     false});
            }
        } catch (const OraError&) {
            // SQLite made a view that names a missing column and fails at its first use.
            if (!force)
                throw;
            // The error may come after some rows were read, so the partial list is discarded. The
            // SQLite view goes too, since each use of it would fail.
            columns.clear();
            builder.execute("DROP VIEW IF EXISTS sys." + SqlEmitter::quoted(stored));
        }
        // A FORCE view whose query did not compile has no stored view: it is invalid, its columns those listed,
        // of no known type.
        const bool valid = !force || !columns.empty();
        // With columns A and B, SELECT * FROM T becomes SELECT "A","B" FROM T. This has to come
        // before addView, which stores the text, and before the dependencies are read from it.
        if (valid && star != std::string::npos && !columns.empty()) {
            std::string list;
            for (const B::Column& column : columns)
                list += (list.empty() ? "\"" : ",\"") + column.name + "\"";
            text.replace(star, 1, list);
        }
        builder.addView(owner, name.object, text, valid);
        if (!valid) {
            // Added after the validity test on purpose: these placeholders must not make an
            // invalid view look as if it had columns.
            for (const std::string& column : listed)
                columns.push_back({column, "UNDEFINED", true, {}, false});
        }
        try {
            builder.addViewColumns(owner, name.object, columns);
        } catch (const std::invalid_argument&) {
            // A column of a type the dictionary cannot write keeps the view without its columns.
        }
        addDependencies(builder, owner, name.object, 4, text, {});
    });
}

// Translates the stored query again as a CREATE VIEW in up to two forms, then queues a change that
// tries them in turn on SQLite. The outcome goes back through result_: a failed translation is
// known on return, a refusal by SQLite only after the change has run.
void DictionaryDdl::alterView(const NodeList& nodes)
{
    std::size_t at = 2;
    const Name name = readName(nodes, at);
    // When the statement ends after the name there is no node to point at, so the error is placed
    // at its first word.
    if (!wordAt(nodes, at, "COMPILE"))
        fail(ora::kInvalidSqlStatement, at < nodes.size() ? nodes[at] : nodes[0],
             "ALTER VIEW ... " + (at < nodes.size() ? textOf(nodes[at]) : std::string()));
    ++at;
    if (at < nodes.size())
        fail(ora::kNotProperlyEnded, nodes[at]);
    const std::string owner = ownerFor(name, {"ALTER ANY TABLE"});
    // The view must be known to the catalog now, as its text and columns are needed for
    // translation. The queued change looks it up again in the dictionary.
    const std::optional<StoredView> view = context_.catalog->storedView(owner, name.object);
    if (!view)
        throw OraError(ora::kTableNotFound, {}, name.offset);

    // The query is compiled as its owner's: its unqualified names are of the owner's schema. Its columns keep the
    // names they have when the query gives as many.
    const auto quotedName = [](const std::string& part) { return "\"" + part + "\""; };
    // Names are quoted so that they are read exactly as stored, with no change of case.
    const std::string head = "CREATE VIEW " + quotedName(owner) + "." + quotedName(name.object);
    std::string listed;
    for (const std::string& column : view->columns)
        listed += (listed.empty() ? " (" : ", ") + quotedName(column);
    if (!listed.empty())
        listed += ")";
    // A copy, so the session's user and schema in context_ stay as they are. The catalog pointer
    // is shared with the copy, which is why its schema has to be swapped and restored separately.
    TranslationContext nested = context_;
    nested.user = owner;
    nested.currentSchema = owner;
    // Puts the catalog's schema back on every way out of this method, exceptions included. Until
    // then the rest of the method also runs under the owner's schema.
    struct SchemaGuard {
        TranslationCatalog* catalog;
        // The schema swapCurrentSchema returned, handed back to it by the destructor.
        std::string before;
        ~SchemaGuard() { catalog->swapCurrentSchema(before); }
    } guard{context_.catalog, context_.catalog->swapCurrentSchema(owner)};
    std::vector<std::string> forms; ///< the SQLite statements of the view, with its column names first
    try {
        if (!listed.empty()) {
            try {
                // Tried with the column list first, which keeps the view's column names. A failure
                // here is not final, because the form without the list follows.
                forms.push_back(SqlTranslator(nested).translate(head + listed + " AS " + view->text).sql);
            } catch (const ViewNeedsCompile&) {
                // Caught ahead of OraError so that it reaches the caller instead of being counted
                // as a form that does not compile.
                throw;
            } catch (const OraError&) {
                // the query gives other columns now
            }
        }
        // The query must also translate without the list; if it does not, the handler below clears
        // the first form as well and the view is left invalid.
        forms.push_back(SqlTranslator(nested).translate(head + " AS " + view->text).sql);
    } catch (const ViewNeedsCompile&) {
        throw;
    } catch (const OraError&) {
        forms.clear();
    }
    // Covers translation only. leftInvalid starts with the same value, but the queued change sets
    // it again once SQLite has tried the forms.
    result_.compilationErrors = forms.empty();
    // Shared between result_ and the queued change: the lambda captures by value, so a plain bool
    // could not carry the outcome back.
    auto leftInvalid = std::make_shared<bool>(forms.empty());
    result_.leftInvalid = leftInvalid;
    const std::string stored = context_.catalog->storedNameFor(owner, name.object);
    const std::size_t listedCount = view->columns.size();
    // Two forms mean that the one with the column list translated and stands first. With a single
    // form, form 0 has no list and its column count is not checked.
    const bool hasListed = !listed.empty() && forms.size() == 2;
    const std::string text = view->text;
    const int offset = name.offset;
    result_.dictionaryChanges.push_back([=](B& builder) {
        const auto number = builder.findObject(owner, name.object, 4);
        if (!number)
            throw OraError(ora::kTableNotFound, {}, offset);
        const std::string drop = "DROP VIEW IF EXISTS sys." + SqlEmitter::quoted(stored);
        std::vector<B::Column> columns;
        // Stops at the first form that gives columns.
        for (std::size_t form = 0; form < forms.size() && columns.empty(); ++form) {
            // Both forms create the same stored name, so the existing view, or the one left by the
            // attempt before, has to go first.
            builder.execute(drop);
            try {
                builder.execute(forms[form]);
                // Creating the view is not proof enough, as SQLite can accept one that names a
                // missing column. Reading its columns brings the error out here.
                SqliteStatement info(builder.connection(), "SELECT name, type FROM pragma_table_info(?1, 'sys')");
                info.bind(1, stored);
                while (info.step())
                    columns.push_back({info.text(0), oracleTypeText(info.text(1)), true, {}, false});
            } catch (const OraError&) {
                columns.clear();
            }
            // If the view had 2 columns and the query now gives 3, the old names no longer fit;
            // clearing the list sends the loop on to the form without them.
            if (form == 0 && hasListed && columns.size() != listedCount)
                columns.clear();
        }
        *leftInvalid = columns.empty();
        if (columns.empty()) {
            // Left invalid, as it was, without a stored view.
            builder.execute(drop);
            builder.runStatement("UPDATE \"OBJ$\" SET \"STATUS\" = 5 WHERE \"OBJ#\" = ?1",
                                 {B::Value(std::int64_t{*number})});
            return;
        }
        try {
            builder.replaceViewColumns(owner, name.object, columns);
        } catch (const std::invalid_argument&) {
            // A column of a type the dictionary cannot write keeps the view without its columns.
        }
        // The old rows are removed before the new ones are added; otherwise each compile would add
        // to them. This delete runs only from server type 5 on.
        if (builder.profile().serverType() >= 5)
            builder.runStatement("DELETE FROM \"DEPENDENCY$\" WHERE \"D_OBJ#\" = ?1",
                                 {B::Value(std::int64_t{*number})});
        addDependencies(builder, owner, name.object, 4, text, {});
        // The status becomes 1 only after the columns and dependencies have been written.
        builder.runStatement("UPDATE \"OBJ$\" SET \"STATUS\" = 1 WHERE \"OBJ#\" = ?1",
                             {B::Value(std::int64_t{*number})});
    });
}

// Reads the options in any order up to AS, takes the container's column types from the query, then
// queues a change that records the container table and the materialized view. Unless the view is
// prebuilt, the container's columns are read from SQLite under the stored name, so that object
// must exist by then.
void DictionaryDdl::createMaterializedView(const NodeList& nodes, std::size_t at)
{
    const Name name = readName(nodes, at);
    B::MaterializedView view;
    view.owner = ownerFor(name, {"CREATE ANY MATERIALIZED VIEW", "CREATE ANY SNAPSHOT"});
    view.name = name.object;
    // A starting value: a WITH clause in REFRESH replaces it, and a query that groups its rows
    // turns it into AGGREGATE.
    view.refreshMethod = "COMPLEX";
    Physical physical;
    while (at < nodes.size() && !wordAt(nodes, at, "AS")) {
        // Remembered to tell a pass that consumed something from one that is stuck. If
        // readPhysical moved on and no branch matches, the loop simply goes round again.
        const std::size_t before = at;
        readPhysical(nodes, at, physical);
        if (at >= nodes.size() || wordAt(nodes, at, "AS"))
            break;
        if (wordAt(nodes, at, "BUILD")) {
            at += 2;
        } else if (wordAt(nodes, at, "ON") && wordAt(nodes, at + 1, "PREBUILT")) {
            view.prebuilt = true;
            at += 3;
        } else if (wordAt(nodes, at, "USING")) {
            ++at;
            if (wordAt(nodes, at, "NO"))
                ++at;
            if (wordAt(nodes, at, "INDEX")) {
                ++at;
                // Read only to move past the index's storage clauses; the container keeps its own
                // in physical.
                Physical ignored;
                readPhysical(nodes, at, ignored);
            } else {
                at += 2; // USING DEFAULT|ENFORCED|TRUSTED ... CONSTRAINTS, USING ROLLBACK SEGMENT
            }
        } else if (wordAt(nodes, at, "NEVER") && wordAt(nodes, at + 1, "REFRESH")) {
            view.refreshType = "NEVER";
            view.refreshMode = "NEVER";
            at += 2;
        } else if (wordAt(nodes, at, "REFRESH")) {
            ++at;
            // The parts of REFRESH may come in any order, and a repeated part overrides the
            // earlier one. The first word that is not one of them returns control to the outer
            // loop.
            while (at < nodes.size()) {
                if (isAny(nodes[at], {"FAST", "COMPLETE", "FORCE"})) {
                    view.refreshType = nameOf(nodes[at++]);
                } else if (wordAt(nodes, at, "ON")) {
                    // Any word after ON other than COMMIT is recorded as DEMAND.
                    view.refreshMode = wordAt(nodes, at + 1, "COMMIT") ? "COMMIT" : "DEMAND";
                    at += 2;
                } else if (wordAt(nodes, at, "START") || wordAt(nodes, at, "NEXT")) {
                    const bool next = wordAt(nodes, at, "NEXT");
                    // START WITH is two words and NEXT is one. The WITH has to be passed here,
                    // because the scan below stops at that word.
                    at += next ? 1 : 2;
                    const std::size_t from = at;
                    // The date expression runs to the next clause.
                    while (at < nodes.size() &&
                           !isAny(nodes[at], {"NEXT", "WITH", "USING", "AS", "FOR", "ENABLE", "DISABLE"}))
                        ++at;
                    NodeList expression(nodes.begin() + static_cast<std::ptrdiff_t>(from),
                                        nodes.begin() + static_cast<std::ptrdiff_t>(at));
                    // A date written as bare text does not read as an expression.
                    for (std::size_t k = from + 1; k < at; ++k) {
                        const SqlToken* previous = token(nodes[k - 1]);
                        const SqlToken* current = token(nodes[k]);
                        if (current != nullptr && current->kind == TokenKind::Bind)
                            fail(ora::kNotProperlyEnded, nodes[k]);
                        if (previous != nullptr && current != nullptr && previous->kind == TokenKind::Number &&
                            current->kind == TokenKind::Number)
                            fail(ora::kNotProperlyEnded, nodes[k]);
                    }
                    if (next)
                        view.next = textOf(nodes, from, at);
                    else
                        view.startWith = textOf(nodes, from, at);
                    // START WITH SYSDATE NEXT SYSDATE + 1 comes through here twice, giving
                    // startWith SYSDATE and next SYSDATE + 1.
                    view.refreshMode = "PERIODIC";
                } else if (wordAt(nodes, at, "WITH")) {
                    view.refreshMethod = wordAt(nodes, at + 1, "ROWID") ? "ROWID" : "PRIMARY KEY";
                    // WITH PRIMARY KEY takes three nodes, WITH ROWID two.
                    at += wordAt(nodes, at + 1, "PRIMARY") ? 3 : 2;
                } else if (wordAt(nodes, at, "USING")) {
                    at += 3;
                } else {
                    break;
                }
            }
        } else if ((wordAt(nodes, at, "ENABLE") || wordAt(nodes, at, "DISABLE")) && wordAt(nodes, at + 1, "QUERY")) {
            at += 3;
        } else if (wordAt(nodes, at, "FOR") && wordAt(nodes, at + 1, "UPDATE")) {
            view.updatable = true;
            at += 2;
        } else if (at == before) {
            // Neither readPhysical nor a branch moved at, so without this error the loop would
            // never end.
            fail(ora::kInvalidSqlStatement, nodes[at], "near " + textOf(nodes[at]));
        }
    }
    if (!wordAt(nodes, at, "AS"))
        failAt(ora::kMissingKeyword, nodes, at);
    ++at;
    view.query = textOf(nodes, at, nodes.size());
    // A query that groups its rows makes an aggregate view, as the server records it; WITH names the others.
    if (view.refreshMethod == "COMPLEX") {
        // Only the nodes of the outer query are looked at. A GROUP BY inside parentheses lies in a
        // group's children and does not count.
        for (std::size_t k = at; k + 1 < nodes.size(); ++k) {
            if (isWord(nodes[k], "GROUP") && isWord(nodes[k + 1], "BY"))
                view.refreshMethod = "AGGREGATE";
        }
    }
    // The master: the first table the query names.
    for (std::size_t k = at; k + 1 < nodes.size(); ++k) {
        if (isWord(nodes[k], "FROM")) {
            std::size_t j = k + 1;
            const Name master = readName(nodes, j);
            view.masterOwner = master.owner;
            view.master = master.object;
            // Only the first FROM outside parentheses matters; later tables of a join are not
            // masters here.
            break;
        }
    }
    // NEXT alone also set PERIODIC; without a START WITH the mode goes back to DEMAND.
    if (view.refreshMode == "PERIODIC" && view.startWith.empty())
        view.refreshMode = "DEMAND";
    // The container's columns as the server types them: a column of the master keeps its type and its NOT NULL,
    // an expression takes the type of its value.
    struct Typed {
        std::string type;
        std::string masterColumn; ///< a plain column of the master table
    };
    std::map<std::string, Typed> typed;
    {
        NodeList query(nodes.begin() + static_cast<std::ptrdiff_t>(at), nodes.end());
        std::vector<SelectItem> items;
        // Not wrapped in a try as in createView: a query that does not translate stops the whole
        // statement.
        processQuery(query, 0, nullptr, &items);
        const std::string master = view.master.empty()
                                       ? std::string()
                                       : context_.catalog->storedNameFor(
                                             view.masterOwner.empty() ? view.owner : view.masterOwner, view.master);
        for (const SelectItem& item : items) {
            std::optional<OracleType> type;
            if (!item.table.empty())
                type = context_.catalog->columnType(item.table, item.column);
            if (!type)
                type = item.type;
            const std::string text = type && !item.star ? declaredTypeText(*type) : std::string();
            // masterColumn is filled only for columns read from the master itself. Expressions and
            // columns of other tables leave it empty and so stay nullable later.
            if (!text.empty())
                typed[item.name] = {text, !master.empty() && item.table == master ? item.column : std::string()};
        }
    }
    const std::string stored = context_.catalog->storedNameFor(view.owner, view.name);
    const int offset = name.offset;
    const B::Segment segment = physical.segment;
    result_.dictionaryChanges.push_back([=](B& builder) mutable {
        // ON PREBUILT TABLE expects an object of this name to exist, so the conflict test applies
        // only to the other views.
        if (typeOf(builder, view.owner, view.name, {2, 4, 5, 6, 42}) != 0 && !view.prebuilt)
            throw OraError(ora::kNameInUse, {}, offset);
        if (!view.prebuilt) {
            // The container table holds the query's columns.
            B::Table container;
            container.owner = view.owner;
            container.name = view.name;
            container.segment = segment;
            const std::string masterOwner = view.masterOwner.empty() ? view.owner : view.masterOwner;
            // Only a master that is a table (2) is looked up; with any other, no NOT NULL is
            // carried over.
            const auto masterObject =
                view.master.empty() ? std::nullopt : builder.findObject(masterOwner, view.master, 2);
            SqliteStatement info(builder.connection(), "SELECT name, type FROM pragma_table_info(?1, 'sys')");
            info.bind(1, stored);
            while (info.step()) {
                B::Column column{info.text(0), oracleTypeText(info.text(1)), true, {}, false};
                const auto found = typed.find(column.name);
                // Unlike createView, the inferred type replaces SQLite's even when SQLite reports
                // one.
                if (found != typed.end()) {
                    column.type = found->second.type;
                    if (masterObject && !found->second.masterColumn.empty()) {
                        SqliteStatement nulls(builder.connection(),
                                              "SELECT \"NULL$\" FROM \"COL$\" WHERE \"OBJ#\" = ?1 AND \"NAME\" = ?2");
                        nulls.bind(1, static_cast<long long>(*masterObject));
                        nulls.bind(2, found->second.masterColumn);
                        // NOT NULL is carried over only when the master's row is found and its
                        // NULL$ is not 0.
                        column.nullable = !nulls.step() || nulls.integer(0) == 0;
                    }
                }
                container.columns.push_back(column);
            }
            builder.addTable(container);
        }
        if (!view.startWith.empty()) {
            // The dictionary keeps the time; a TO_DATE of a literal gives it.
            const std::size_t quote = view.startWith.find('\'');
            // Takes the text between the first two quotes: TO_DATE(' 2020-01-01 00:00:00', ...)
            // becomes 2020-01-01 00:00:00, exactly the 19 characters kept. An expression without a
            // quoted literal, such as SYSDATE, leaves it empty, but the refresh mode was settled
            // earlier and does not change.
            const std::size_t close = quote == std::string::npos ? quote : view.startWith.find('\'', quote + 1);
            view.startWith =
                close == std::string::npos ? std::string() : view.startWith.substr(quote + 1, close - quote - 1);
            while (!view.startWith.empty() && view.startWith.front() == ' ')
                view.startWith.erase(0, 1);
            if (view.startWith.size() > 19)
                view.startWith.resize(19);
        }
        // Below server type 6 only the container table is recorded. A result of 0 from
        // addMaterializedView means that no dependencies are added.
        if (builder.profile().serverType() >= 6 && builder.addMaterializedView(view) != 0)
            addDependencies(builder, view.owner, view.name, 42, view.query, {});
    });
}

} // namespace oraemu
