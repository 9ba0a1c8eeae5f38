// The emulated data dictionary described as data: every SYS base table and catalog view, its columns with
// their Oracle types, and the server-type codes in which each exists. DictionarySchema turns it into SQLite.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace oraemu {

inline constexpr int kAlways = 99;

struct DictionaryColumn {
    std::string name;
    std::string type;       ///< Oracle type: "NUMBER", "VARCHAR2(30)", "DATE", "LONG"
    int from = 0;           ///< the first server-type code that has the column
    int until = kAlways;    ///< the last
    std::string expression; ///< views: the SQLite expression
    bool exact = false;     ///< tables: NUMBER values beyond 64 bits, kept as decimal text
    bool userOnly = false;  ///< only the USER form shows it (USER_DB_LINKS.PASSWORD)
    bool notInUser = false; ///< the USER form lacks it (the owner column)
    bool notInAll = false;  ///< the ALL form lacks it
    bool allOnly = false;   ///< only the ALL form shows it (TABLE_SCHEMA of ALL_TAB_PRIVS)
};

enum class DictionaryKind : std::uint8_t {
    Table,       ///< a SYS base table
    View,        ///< a SYS view read as it stands (session views, "_CURRENT_EDITION_OBJ")
    CatalogView, ///< a DBA_ view; may have USER_ and ALL_ forms
};

/// A join a view adds to its FROM clause on the server types from..until.
struct DictionaryJoin {
    int from = 0;
    int until = kAlways;
    std::string text; ///< " LEFT JOIN ..."
};

struct DictionaryObject {
    std::string name;
    DictionaryKind kind = DictionaryKind::Table;
    int from = 0;
    int until = kAlways;
    std::vector<DictionaryColumn> columns;
    /// Views: the SQLite FROM clause (with its joins) and an optional WHERE condition.
    std::string from_;
    std::string where;
    std::vector<DictionaryJoin> joins;
    /// Readable by everyone (a grant to PUBLIC) and named through a public synonym.
    bool isPublic = false;
    /// Catalog views: the owner expression that the USER form compares with the session user, and the forms.
    std::string ownerExpression;
    bool userForm = false;
    bool allForm = false;
    /// The ALL form's row condition; "{owner}" stands for the owner expression. Empty: owned by the user,
    /// or granted to the user, PUBLIC or one of its roles (allNameExpression names the object).
    std::string allCondition;
    std::string allNameExpression;
};

/// The forms of a catalog view: DBA_, USER_, ALL_.
enum class DictionaryForm : std::uint8_t { Dba, User, All };
/// Whether the form of a catalog view shows the column.
bool shownIn(const DictionaryColumn& column, DictionaryForm form);

/// Every object of the dictionary, in the order their DDL is created.
const std::vector<DictionaryObject>& dictionaryObjects();

/// Names of the obj$ type numbers as the objects view spells them on the server type.
std::string objectTypeName(int typeNumber, int serverType);

} // namespace oraemu
