/*
 * Turns a numeric Oracle error code and an optional detail into the full message text that an
 * OraError carries. The constructor calls errorText, which builds the "ORA-" prefix, looks the
 * code up in messageOf and, when that has no entry, in ddlMessageOf, and then puts the detail in
 * place of %s. A code found in neither table still yields a "not found" message, so building an
 * error does not fail for lack of a text. withMessage skips the lookup and takes a finished
 * message. The tables hold constant strings and no state is shared between calls.
 */
#include "oraemu/OraError.h"

#include <cstdio>

namespace oraemu {

namespace {

/// The messages of the other codes, mostly those that DDL, the dictionary and PL/SQL raise.
const char* ddlMessageOf(int code) noexcept
{
    // Reached from the default branch of messageOf, so a code listed in both functions takes its
    // text from there and the entry here is never used. The compiler rejects a duplicate label
    // within one switch but not across the two.
    switch (code) {
    case 901:
        return "invalid CREATE command";
    case 902:
        return "invalid datatype";
    case 913:
        return "too many values";
    case 925:
        return "missing INTO keyword";
    case 947:
        return "not enough values";
    case 928:
        return "missing SELECT keyword";
    case 943:
        return "cluster does not exist";
    case 951:
        return "cluster not empty";
    case 957:
        return "duplicate column name";
    case 969:
        return "missing ON keyword";
    case 990:
        return "missing or invalid privilege";
    // The parentheses belong to the text, so the detail is the bare column name: T.C gives "cannot
    // update (T.C) to NULL".
    case 1407:
        return "cannot update (%s) to NULL";
    case 54013:
        return "INSERT operation disallowed on virtual columns";
    case 54017:
        return "UPDATE operation disallowed on virtual columns";
    case 1927:
        return "cannot REVOKE privileges you did not grant";
    case 1430:
        return "column being added already exists in table";
    case 1434:
        return "private synonym to be dropped does not exist";
    case 1438:
        return "value larger than specified precision allowed for this column";
    case 1439:
        return "column to be modified must be empty to change datatype";
    case 1440:
        return "column to be modified must be empty to decrease precision or scale";
    case 1441:
        return "cannot decrease column length because some value is too big";
    case 1442:
        return "column to be modified to NOT NULL is already NOT NULL";
    case 1451:
        return "column to be modified to NULL cannot be modified to NULL";
    case 1735:
        return "invalid ALTER TABLE option";
    // The quotes are part of the text, so the caller passes the name without them: BOB gives "user
    // or role 'BOB' does not exist".
    case 1917:
        return "user or role '%s' does not exist";
    case 2011:
        return "duplicate database link name";
    case 2024:
        return "database link not found";
    case 2260:
        return "table can have only one primary key";
    case 2264:
        return "name already used by an existing constraint";
    case 2270:
        return "no matching unique or primary key for this column-list";
    case 2273:
        return "this unique/primary key is referenced by some foreign keys";
    // The same value as ora::kSequenceNotFound; adding a label with that constant to this switch
    // would be a duplicate and fail to compile.
    case 2289:
        return "sequence does not exist";
    // In this group of constraint messages the text supplies the parentheses, so a detail that
    // brings its own would show them twice.
    case 2296:
        return "cannot enable (%s) - null values found";
    case 2297:
        return "cannot disable constraint (%s) - dependencies exist";
    case 2298:
        return "cannot validate (%s) - parent keys not found";
    case 2293:
        return "cannot validate (%s) - check constraint violated";
    case 2299:
        return "cannot validate (%s) - duplicate keys found";
    case 2437:
        return "cannot validate (%s) - primary key violated";
    case 2441:
        return "Cannot drop nonexistent primary key";
    case 2442:
        return "Cannot drop nonexistent unique key";
    case 2443:
        return "Cannot drop constraint %s - nonexistent constraint";
    case 2449:
        return "unique/primary keys in table referenced by foreign keys";
    case 4043:
        return "object %s does not exist";
    case 30088:
        return "datetime/interval precision is out of range";
    // This label is 30076, written through its constant; it shares the switch with the plain
    // numbers, so 30076 must not be added again.
    case ora::kInvalidExtractField:
        return "invalid extract field for extract source";
    // The detail opens this text. With an empty detail the result is "ORA-04063:  has errors",
    // with two spaces, so callers should name the object.
    case 4063:
        return "%s has errors";
    case 4079:
        return "invalid trigger specification";
    case 4080:
        return "trigger '%s' does not exist";
    // The detail is the sequence name alone, as the text adds the pseudocolumn: S gives "sequence
    // S.CURRVAL is not yet defined in this session". The entry for 8004 works the same way with
    // NEXTVAL.
    case 8002:
        return "sequence %s.CURRVAL is not yet defined in this session";
    case 8004:
        return "sequence %s.NEXTVAL exceeds MAXVALUE and cannot be instantiated";
    case 12003:
        return "materialized view %s does not exist";
    // There is one placeholder for whatever follows the word "column", so sizes or other additions
    // have to be part of the detail along with the name.
    case 12899:
        return "value too large for column %s";
    case 12983:
        return "cannot drop all columns in a table";
    case 12991:
        return "column is referenced in a multi-column constraint";
    case 12992:
        return "cannot drop parent key column";
    case 1765:
        return "specifying owner's name of the table is not allowed";
    case 2266:
        return "unique/primary keys in table referenced by enabled foreign keys";
    case 2149:
        return "Specified partition does not exist";
    case 14013:
        return "duplicate partition name";
    case 14080:
        return "partition cannot be split along the specified high bound";
    case 14083:
        return "cannot drop the only partition of a partitioned table";
    case 14255:
        return "table is not partitioned by Range, List, Composite Range or Composite List method";
    case 14312:
        return "Value %s already exists in partition";
    case 14313:
        return "Value %s does not exist in partition";
    case 14314:
        return "resulting List partition(s) must contain atleast 1 value";
    case 14501:
        return "object is not partitioned";
    case 14016:
        return "underlying table of a LOCAL partitioned index must be partitioned";
    case 14020:
        return "this physical attribute may not be specified for a table partition";
    case 14086:
        return "a partitioned index may not be rebuilt as a whole";
    case 14251:
        return "Specified subpartition does not exist";
    case 14287:
        return "cannot REBUILD a partition of a Composite Range partitioned index";
    case 25122:
        return "Only LOCAL bitmap indexes are permitted on partitioned tables";
    case 1422:
        return "exact fetch returns more than requested number of rows";
    case 6500:
        return "PL/SQL: storage error";
    case 6501:
        return "PL/SQL: program error";
    // The placeholder follows the text without a separator, so the detail has to bring its own. ":
    // number precision too large" gives "PL/SQL: numeric or value error: number precision too
    // large", and an empty detail leaves the bare text.
    case 6502:
        return "PL/SQL: numeric or value error%s";
    case 6503:
        return "PL/SQL: Function returned without value";
    case 6504:
        return "PL/SQL: Return types of Result Set variables or query do not match";
    case 6510:
        return "PL/SQL: unhandled user-defined exception";
    case 6511:
        return "PL/SQL: cursor already open";
    case 6512:
        return "at line %s";
    case 6592:
        return "CASE not found while executing CASE statement";
    case 21000:
        return "error number argument to raise_application_error of %s is out of range";
    case 25175:
        return "no PRIMARY KEY constraint found";
    // A null result tells errorText that the code is unknown; it must be tested before the text is
    // walked.
    default:
        return nullptr;
    }
}

const char* messageOf(int code) noexcept
{
    // The first table searched. The strings are literals, so the returned pointer stays valid for
    // the life of the program and nobody frees it.
    switch (code) {
    case ora::kUniqueConstraint:
        return "unique constraint (%s) violated";
    case ora::kResourceBusy:
        return "resource busy and acquire with NOWAIT specified or timeout expired";
    // The exported calls wrap other standard exceptions in this code with what() as the detail:
    // "stoi" gives "internal error code, arguments: [stoi]".
    case ora::kInternal:
        return "internal error code, arguments: [%s]";
    // Has no placeholder; errorText appends the detail after a colon for this code alone.
    case ora::kInvalidSqlStatement:
        return "invalid SQL statement";
    case 903:
        return "invalid table name";
    // The detail comes before the colon. If it is empty, the message reads "ORA-00904: : invalid
    // identifier".
    case ora::kInvalidIdentifier:
        return "%s: invalid identifier";
    case ora::kMissingKeyword:
        return "missing keyword";
    case ora::kMissingLeftParenthesis:
        return "missing left parenthesis";
    case ora::kMissingRightParenthesis:
        return "missing right parenthesis";
    case ora::kInvalidArgumentCount:
        return "invalid number of arguments";
    case ora::kTooManyArguments:
        return "too many arguments for function";
    case ora::kInvalidCharacter:
        return "invalid character";
    case ora::kAmbiguousColumn:
        return "column ambiguously defined";
    case ora::kUnexpectedEnd:
        return "unexpected end of SQL command";
    case 922:
        return "missing or invalid option";
    case 923:
        return "FROM keyword not found where expected";
    case ora::kInconsistentDatatypes:
        return "inconsistent datatypes";
    case 934:
        return "group function is not allowed here";
    case ora::kNotProperlyEnded:
        return "SQL command not properly ended";
    case ora::kMissingExpression:
        return "missing expression";
    case 937:
        return "not a single-group group function";
    case ora::kTableNotFound:
        return "table or view does not exist";
    case ora::kNameInUse:
        return "name is already used by an existing object";
    case ora::kOuterJoinEachOther:
        return "two tables cannot be outer-joined to each other";
    case ora::kOuterJoinOneTable:
        return "a predicate may reference only one outer-joined table";
    case ora::kOuterJoinOnCorrelation:
        return "an outer join cannot be specified on a correlation column";
    case ora::kOuterJoinWithOr:
        return "outer join operator (+) not allowed in operand of OR or IN";
    case 979:
        return "not a GROUP BY expression";
    case ora::kInvalidCursor:
        return "invalid cursor";
    case ora::kFetchOutOfSequence:
        return "fetch out of sequence";
    case ora::kNoStatementParsed:
        return "no statement parsed";
    case ora::kNotInSelectList:
        return "variable not in select list";
    case ora::kNotAllVariablesBound:
        return "not all variables bound";
    case ora::kNotLoggedOn:
        return "not logged on";
    case ora::kUserCancel:
        return "user requested cancel of current operation";
    case ora::kInvalidLogon:
        return "invalid username/password; logon denied";
    case ora::kInsufficientPrivileges:
        return "insufficient privileges";
    case ora::kIllegalVariable:
        return "illegal variable name/number";
    case ora::kCannotInsertNull:
        return "cannot insert NULL into (%s)";
    case ora::kNoDataFound:
        return "no data found";
    case ora::kFetchedNull:
        return "fetched column value is NULL";
    case 1418:
        return "specified index does not exist";
    case 1435:
        return "user does not exist";
    case 1406:
        return "fetched column value was truncated";
    case ora::kNumericOverflow:
        return "numeric overflow";
    case ora::kSetTransactionFirst:
        return "SET TRANSACTION must be first statement of transaction";
    case ora::kIntegerOverflow:
        return "converting column overflows integer datatype";
    case ora::kReadOnlyTransaction:
        return "may not perform insert/delete/update operation inside a READ ONLY transaction";
    case ora::kInvalidHex:
        return "invalid hex number";
    case ora::kDivisorZero:
        return "divisor is equal to zero";
    case ora::kInvalidNumberFormat:
        return "invalid number format model";
    case ora::kInvalidNumber:
        return "invalid number";
    case ora::kMissingDoubleQuote:
        return "missing double quote in identifier";
    case ora::kUnterminatedComment:
        return "comment not properly terminated";
    case ora::kUnterminatedString:
        return "quoted string not properly terminated";
    case ora::kInvalidIntervalUnit:
        return "illegal argument for function";
    case ora::kColumnCountMismatch:
        return "query block has incorrect number of result columns";
    case ora::kDateFormatNotRecognized:
        return "date format not recognized";
    case ora::kDateFormatEndsEarly:
        return "date format picture ends before converting entire input string";
    case 1839:
        return "date not valid for month specified";
    case 1841:
        return "(full) year must be between -4713 and +9999, and not be 0";
    case 1843:
        return "not a valid month";
    case 1847:
        return "day of month must be between 1 and last day of month";
    case 1850:
        return "hour must be between 0 and 23";
    case 1851:
        return "minutes must be between 0 and 59";
    case 1852:
        return "seconds must be between 0 and 59";
    case ora::kInvalidTimeZone:
        return "not a valid time zone";
    case ora::kNonNumericCharacter:
        return "a non-numeric character was found where a numeric was expected";
    case ora::kIntervalPrecisionTooSmall:
        return "the leading precision of the interval is too small";
    case ora::kLiteralMismatch:
        return "literal does not match format string";
    case ora::kTimeZoneRegion:
        return "timezone region not found";
    case ora::kRemoteDatabase:
        return "connection description for remote database not found";
    case ora::kInvalidAlterSession:
        return "invalid option for ALTER SESSION";
    case ora::kCheckConstraint:
        return "check constraint (%s) violated";
    case ora::kParentKeyNotFound:
        return "integrity constraint (%s) violated - parent key not found";
    case ora::kChildRecordFound:
        return "integrity constraint (%s) violated - child record found";
    case ora::kNotConnected:
        return "not connected to ORACLE";
    case ora::kUnsupportedDatatype:
        return "unsupported network datatype or representation";
    case ora::kTooManyListExpressions:
        return "maximum number of expressions in a list is 1000";
    // The text is complete as it stands, sizes and quoted names included. It has no placeholder,
    // so a detail passed with this code is dropped.
    case ora::kOutOfSharedMemory:
        return "unable to allocate 4096 bytes of shared memory "
               "(\"shared pool\",\"unknown object\",\"sql area\",\"parse tree\")";
    // As with 6502, nothing separates the text from the detail, so the detail must start with its
    // own punctuation or space.
    case ora::kUnresolvedConnect:
        return "TNS:could not resolve the connect identifier specified%s";
    case ora::kNlsEnvironment:
        return "Cannot access NLS data files or invalid environment specified";
    case ora::kReadOnlyDatabase:
        return "database open for read-only access";
    default:
        // Codes not listed above get a second chance in the other table, and its null result is
        // passed on unchanged.
        return ddlMessageOf(code);
    }
}

} // namespace

std::string errorText(int code, std::string_view detail)
{
    char prefix[32];
    // Pads to five digits, so 942 becomes "ORA-00942: " and 54013 fills the width. The buffer
    // holds the longest int as well: 4 characters, up to 11 for the number, 2 more and the zero
    // make 18.
    std::snprintf(prefix, sizeof prefix, "ORA-%05d: ", code);
    std::string out = prefix;
    const char* text = messageOf(code);
    // The number is repeated here without padding, and the detail is not used. For 20001 the
    // result is "ORA-20001: Message 20001 not found;  product=RDBMS; facility=ORA". Reusing prefix
    // is fine because out already has its own copy of the first part.
    if (text == nullptr) {
        std::snprintf(prefix, sizeof prefix, "%d", code);
        out += "Message ";
        out += prefix;
        out += " not found;  product=RDBMS; facility=ORA";
        return out;
    }
    // A statement not understood is named after the fixed text.
    if (code == ora::kInvalidSqlStatement && !detail.empty()) {
        // The loop below would lose the detail, since this text has no %s. With detail FOO the
        // result is "ORA-00900: invalid SQL statement: FOO".
        out += text;
        out += ": ";
        out.append(detail);
        return out;
    }
    // Replaces by hand instead of using the text as a printf format. The detail is a string_view,
    // which need not end in a zero, and it is not scanned itself, so a %s inside it stays as
    // written. A text without a placeholder ignores the detail, and one with two would show it
    // twice.
    for (const char* p = text; *p != '\0'; ++p) {
        // Looking one character ahead stays within the string: if the percent sign is last, p[1]
        // is the terminating zero and the sign is copied as it is.
        if (p[0] == '%' && p[1] == 's') {
            out.append(detail);
            // Steps over the percent sign; the loop's own increment then steps over the s.
            ++p;
        } else {
            out.push_back(*p);
        }
    }
    return out;
}

// The text is built once, here, so what() can hand out a pointer into message_ without allocating.
// That pointer is valid while the error object lives. A later setOffset changes the offset but not
// the text.
OraError::OraError(int code, std::string_view detail, int offset)
    : code_(code), message_(errorText(code, detail)), offset_(offset)
{
}

// Uses the private default constructor because the public one would look the text up. Nothing
// compares the code with the number inside the message, so the caller must keep the two in step:
// 20001 belongs with a message starting "ORA-20001: ".
OraError OraError::withMessage(int code, std::string message, int offset)
{
    OraError error;
    error.code_ = code;
    error.message_ = std::move(message);
    error.offset_ = offset;
    return error;
}

} // namespace oraemu
