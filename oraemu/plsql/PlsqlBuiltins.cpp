/*
 * Maps the names a block may call to builtin ids and tells which ids are statements rather than
 * values. The compiler asks for a name that no declaration of the block claims, then uses the
 * second answer to refuse a procedure inside an expression or a function used as a statement.
 */
#include "oraemu/plsql/PlsqlBuiltins.h"

namespace oraemu::plsql {

Builtin builtinNamed(std::string_view name) noexcept
{
    struct Entry {
        std::string_view name;
        Builtin builtin;
    };
    static constexpr Entry kBuiltins[] = {
        {"SQLCODE", Builtin::SqlCode},
        {"SQLERRM", Builtin::SqlErrm},
        {"RAISE_APPLICATION_ERROR", Builtin::RaiseApplicationError},
        {"DBMS_OUTPUT.PUT_LINE", Builtin::PutLine},
        {"DBMS_OUTPUT.PUT", Builtin::Put},
        {"DBMS_OUTPUT.NEW_LINE", Builtin::NewLine},
        {"DBMS_OUTPUT.ENABLE", Builtin::OutputEnable},
        {"DBMS_OUTPUT.DISABLE", Builtin::OutputDisable},
        {"DBMS_OUTPUT.GET_LINE", Builtin::GetLine},
        {"DBMS_SQL.OPEN_CURSOR", Builtin::SqlOpenCursor},
        {"DBMS_SQL.PARSE", Builtin::SqlParse},
        {"DBMS_SQL.EXECUTE", Builtin::SqlExecute},
        {"DBMS_SQL.CLOSE_CURSOR", Builtin::SqlCloseCursor},
        {"DBMS_SQL.IS_OPEN", Builtin::SqlIsOpen},
        {"DBMS_SQL.NATIVE", Builtin::SqlNative},
        {"DBMS_SQL.V6", Builtin::SqlV6},
        {"DBMS_SQL.V7", Builtin::SqlV7},
    };
    // The comparison is exact, so the caller passes upper case with the package in front and
    // without a leading SYS.
    for (const Entry& entry : kBuiltins) {
        if (entry.name == name)
            return entry.builtin;
    }
    return Builtin::None;
}

bool isBuiltinProcedure(Builtin builtin) noexcept
{
    switch (builtin) {
    case Builtin::RaiseApplicationError:
    case Builtin::PutLine:
    case Builtin::Put:
    case Builtin::NewLine:
    case Builtin::OutputEnable:
    case Builtin::OutputDisable:
    case Builtin::GetLine:
    case Builtin::SqlParse:
    case Builtin::SqlCloseCursor:
        return true;
    // DBMS_SQL.EXECUTE lands here because it yields a value, and so does None.
    default:
        return false;
    }
}

} // namespace oraemu::plsql
