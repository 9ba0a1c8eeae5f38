/*
 * Builds the emulator's model of the Oracle data dictionary: base tables as lists of typed
 * columns, and catalog views as SQLite expressions and joins over those tables, with the range of
 * server releases in which each column, join or object exists. describe() fills one vector by
 * pushing the base tables, then calling the describe helpers, which append their own entries.
 * dictionaryObjects() runs it once and hands out the same list from then on. The order of the
 * first entries matters, since describe() later copies the columns of OBJ$ from index 2. shownIn()
 * decides which columns belong to the DBA, USER and ALL form of a view, and objectTypeName() turns
 * an object type number into the name for a given release.
 */
#include "oraemu/dictionary/DictionaryObjects.h"

#include "oraemu/dictionary/DictionaryDescribe.h"

#include <map>

namespace oraemu {

namespace {

using namespace dictionary;

/// The base tables of tables, columns, comments and segments.
void describeTableBases(std::vector<DictionaryObject>& list)
{
    // The numbers after a column's type are the first and the last server type that has it, and a
    // number after the column list is the first server type that has the whole table. On this
    // scale 5 is 8.0, 6 is 8.1, 9 is 9.0 and 12 is 10.1. So CLU# (0 to 4) ends before 8.0, and
    // from then on a clustered table finds its cluster through BOBJ#. A view column may name a
    // bounded column only within the same range.
    list.push_back(
        table("TAB$", {col("OBJ#", "NUMBER"),       col("DATAOBJ#", "NUMBER", 5), col("TS#", "NUMBER"),
                       col("FILE#", "NUMBER"),      col("BLOCK#", "NUMBER"),      col("BOBJ#", "NUMBER"),
                       col("TAB#", "NUMBER"),       col("COLS", "NUMBER"),        col("CLUCOLS", "NUMBER"),
                       col("PCTFREE$", "NUMBER"),   col("PCTUSED$", "NUMBER"),    col("INITRANS", "NUMBER"),
                       col("MAXTRANS", "NUMBER"),   col("FLAGS", "NUMBER"),       col("AUDIT$", "VARCHAR2(38)"),
                       col("ROWCNT", "NUMBER"),     col("ANALYZETIME", "DATE"),   col("DEGREE", "NUMBER"),
                       col("INSTANCES", "NUMBER"),  col("PROPERTY", "NUMBER"),    col("CLU#", "NUMBER", 0, 4),
                       col("TRIGFLAG", "NUMBER", 6)}));
    // Clusters; Oracle 7 kept degree, instances and the cache flag in spare columns.
    list.push_back(
        table("CLU$", {col("OBJ#", "NUMBER"),     col("DATAOBJ#", "NUMBER", 5),  col("TS#", "NUMBER"),
                       col("FILE#", "NUMBER"),    col("BLOCK#", "NUMBER"),       col("COLS", "NUMBER"),
                       col("PCTFREE$", "NUMBER"), col("PCTUSED$", "NUMBER"),     col("INITRANS", "NUMBER"),
                       col("MAXTRANS", "NUMBER"), col("SIZE$", "NUMBER"),        col("HASHFUNC", "NUMBER"),
                       col("HASHKEYS", "NUMBER"), col("FUNC", "NUMBER"),         col("EXTIND", "NUMBER"),
                       col("AVGCHN", "NUMBER"),   col("DEGREE", "NUMBER", 5),    col("INSTANCES", "NUMBER", 5),
                       col("FLAGS", "NUMBER", 5), col("SPARE5", "NUMBER", 0, 4), col("SPARE6", "NUMBER", 0, 4)}));
    // A segment has no object number. The views find it by TS#, FILE# and BLOCK# together, so a
    // table, index or cluster row must carry the same three values as its SEG$ row, or its extent
    // and free list columns come out null. INIEXTS and EXTSIZE are counted in blocks: the views
    // multiply them by the tablespace's block size.
    list.push_back(
        table("SEG$", {col("FILE#", "NUMBER"), col("BLOCK#", "NUMBER"), col("TYPE#", "NUMBER"), col("TS#", "NUMBER"),
                       col("BLOCKS", "NUMBER"), col("EXTENTS", "NUMBER"), col("INIEXTS", "NUMBER"),
                       col("MINEXTS", "NUMBER"), col("MAXEXTS", "NUMBER"), col("EXTSIZE", "NUMBER"),
                       col("EXTPCT", "NUMBER"), col("USER#", "NUMBER"), col("LISTS", "NUMBER"), col("GROUPS", "NUMBER"),
                       col("CACHEHINT", "NUMBER", 5), col("SPARE1", "NUMBER", 5)}));
    // A column has three numbers. INTCOL# is the one the views join on, to COLTYPE$, ATTRCOL$,
    // ICOL$ and CCOL$. COL# is the visible position and can be 0, which DBA_TAB_COLS shows as
    // null, so it can't identify a column. SEGCOL# is the position in the segment and pairs a
    // clustered table's key columns with those of its cluster. SPARE3 is read as the length in
    // characters from server type 9.
    list.push_back(
        table("COL$", {col("OBJ#", "NUMBER"),         col("COL#", "NUMBER"),      col("SEGCOL#", "NUMBER"),
                       col("SEGCOLLENGTH", "NUMBER"), col("OFFSET", "NUMBER"),    col("NAME", "VARCHAR2(30)"),
                       col("TYPE#", "NUMBER"),        col("LENGTH", "NUMBER"),    col("FIXEDSTORAGE", "NUMBER"),
                       col("PRECISION#", "NUMBER"),   col("SCALE", "NUMBER"),     col("NULL$", "NUMBER"),
                       col("DEFLENGTH", "NUMBER"),    col("DEFAULT$", "LONG"),    col("INTCOL#", "NUMBER"),
                       col("PROPERTY", "NUMBER"),     col("CHARSETID", "NUMBER"), col("CHARSETFORM", "NUMBER"),
                       col("SPARE1", "NUMBER", 6),    col("SPARE2", "NUMBER", 6), col("SPARE3", "NUMBER", 9)}));
    // One row for a column of a named type. TOID equals the OID$ of the type's own OBJ$ row, which
    // is how the column views reach the type's name and owner. When SYNOBJ# is set, from server
    // type 10, the views show the name and owner of that synonym object instead.
    list.push_back(
        table("COLTYPE$",
              {col("OBJ#", "NUMBER"), col("COL#", "NUMBER"), col("INTCOL#", "NUMBER"), col("TOID", "RAW(16)"),
               col("VERSION#", "NUMBER"), col("PACKED", "NUMBER"), col("INTCOLS", "NUMBER"), col("FLAGS", "NUMBER"),
               col("TYPIDCOL#", "NUMBER"), col("SYNOBJ#", "NUMBER", 10)},
              5));
    // Holds a longer name for a column, up to 4000 characters against the 30 of COL$.NAME. The
    // views left join it and fall back to COL$.NAME when there is no row.
    list.push_back(
        table("ATTRCOL$", {col("OBJ#", "NUMBER"), col("INTCOL#", "NUMBER"), col("NAME", "VARCHAR2(4000)")}, 5));
    // A row with a null COL# is the comment on the table or view itself, other rows belong to
    // columns. Storing 0 in place of null would hide a table comment from DBA_TAB_COMMENTS.
    list.push_back(table("COM$", {col("OBJ#", "NUMBER"), col("COL#", "NUMBER"), col("COMMENT$", "VARCHAR2(4000)")}));
    // Nested tables: the parent table's nested-table column and its storage table.
    list.push_back(table("NTAB$",
                         {col("OBJ#", "NUMBER"), col("COL#", "NUMBER"), col("INTCOL#", "NUMBER"),
                          col("NTAB#", "NUMBER"), col("NAME", "VARCHAR2(4000)")},
                         5));
    // External tables: par_type 1 keeps the access parameters in a BLOB, 2 in PARAM_CLOB.
    list.push_back(table("EXTERNAL_TAB$",
                         {col("OBJ#", "NUMBER"), col("DEFAULT_DIR", "VARCHAR2(30)"), col("TYPE$", "VARCHAR2(30)"),
                          col("NR_LOCATIONS", "NUMBER"), col("REJECT_LIMIT", "NUMBER"), col("PAR_TYPE", "NUMBER"),
                          col("PARAM_CLOB", "CLOB")},
                         9));
    // DIR may be null: DBA_EXTERNAL_LOCATIONS then shows DEFAULT_DIR of the table's EXTERNAL_TAB$
    // row.
    list.push_back(table(
        "EXTERNAL_LOCATION$",
        {col("OBJ#", "NUMBER"), col("POSITION", "NUMBER"), col("DIR", "VARCHAR2(30)"), col("NAME", "VARCHAR2(4000)")},
        9));
    // The emulator's own: the XML schema and storage of XMLType tables, read only through the XML tables view.
    list.push_back(
        table("ORAEMU_XML_TABLES$",
              {col("OBJ#", "NUMBER"), col("SCHEMA_URL", "VARCHAR2(700)"), col("SCHEMA_OWNER", "VARCHAR2(30)"),
               col("ELEMENT_NAME", "VARCHAR2(2000)"), col("OBJECT_RELATIONAL", "NUMBER")},
              10));
}

/// The columns shared by the tables and the object tables views. o the table, t its tab$ row, s its segment,
/// ts its tablespace, co the cluster or index-organised table it belongs to, cu that object's owner.
std::vector<DictionaryColumn> tableColumns()
{
    // In SQLite & binds tighter than = and <>, so "x & 32 = 0" compares the masked value without
    // brackets, unlike in C++. A masked value standing alone as a condition is true when it isn't
    // zero. If the property is null, both kinds of test are null, which CASE treats as not met, so
    // the row falls to the next arm, to ELSE or to null.
    const std::string property = q("t", "PROPERTY");
    const std::string flags = q("t", "FLAGS");
    // These are the flags of the obj$ row, not of tab$, and the same bit means different things in
    // the two. Bit 2 here marks a temporary object, 16 a secondary one and 128 a dropped one,
    // while in tab$ bit 8 is the cache flag and 32 is NOLOGGING.
    const std::string oflags = q("o", "FLAGS");
    // An unfinished CASE on purpose: each use appends its own last arms and the END. The order of
    // the arms counts. A tablespace with flag 32, shown as AUTO segment space management, has no
    // free lists and gives null, even for a temporary table. Only then does a temporary table give
    // 1, and after that the segment's own number is used, with 0 shown as 1.
    const std::string noFreeLists = "CASE WHEN ts.\"FLAGS\" & 32 THEN NULL WHEN " + oflags + " & 2 THEN 1 ";
    // Right-aligns a value with SQLite's printf, so the views return blanks in front: width 5
    // turns 'Y' into four blanks and a Y. Queries that compare these columns have to trim or to
    // include the blanks. The width should agree with the declared size of the column, 10 for
    // DEGREE and INSTANCES and 5 for CACHE.
    const auto padded = [](int width, const std::string& text) {
        return "printf('%" + std::to_string(width) + "s', " + text + ")";
    };
    // A null degree doesn't match 32767, so it reaches ELSE, where ifnull makes it 1. For example
    // 32767 becomes three blanks and DEFAULT, null becomes nine blanks and 1, and 8 becomes nine
    // blanks and 8.
    const auto parallel = [&](const char* column) {
        return padded(10, "CASE " + q("t", column) + " WHEN 32767 THEN 'DEFAULT' ELSE ifnull(" + q("t", column) +
                              ", 1) END");
    };
    // OWNER and TABLE_NAME must stay the first two entries, because DBA_OBJECT_TABLES inserts its
    // extra columns right after them. Property bit 32 is a partitioned table and 64 an
    // index-organised one, and 96 is both. With property 0 PCT_FREE is the stored value modulo
    // 100, with 64 it is 0, and with 32 or 96 no arm matches and it is null. The tablespace mask
    // 4194400 is 4194304 + 96, so either kind hides the tablespace name. Extents are blocks times
    // block size: 8 blocks of 8192 bytes give 65536.
    return {
        notInUser(vcol("OWNER", "VARCHAR2(30)", "u.\"NAME\"")),
        vcol("TABLE_NAME", "VARCHAR2(30)", q("o", "NAME")),
        vcol("TABLESPACE_NAME", "VARCHAR2(30)",
             "CASE WHEN " + property + " & 4194400 = 0 AND " + property + " & 2147483648 = 0 THEN ts.\"NAME\" END"),
        vcol("CLUSTER_NAME", "VARCHAR2(30)", "CASE WHEN " + property + " & 1024 THEN co.\"NAME\" END"),
        vcol("IOT_NAME", "VARCHAR2(30)",
             "CASE WHEN " + property + " & 512 OR " + flags + " & 536870912 THEN co.\"NAME\" END", 5),
        vcol("PCT_FREE", "NUMBER",
             "CASE " + property + " & 96 WHEN 0 THEN " + q("t", "PCTFREE$") + " % 100 WHEN 64 THEN 0 END"),
        vcol("PCT_USED", "NUMBER",
             "CASE " + property + " & 96 WHEN 0 THEN " + q("t", "PCTUSED$") + " WHEN 64 THEN 0 END"),
        vcol("INI_TRANS", "NUMBER", "CASE WHEN " + property + " & 32 = 0 THEN " + q("t", "INITRANS") + " END"),
        vcol("MAX_TRANS", "NUMBER", "CASE WHEN " + property + " & 32 = 0 THEN " + q("t", "MAXTRANS") + " END"),
        vcol("INITIAL_EXTENT", "NUMBER", "s.\"INIEXTS\" * ts.\"BLOCKSIZE\""),
        vcol("NEXT_EXTENT", "NUMBER",
             "CASE WHEN ts.\"FLAGS\" & 3 = 1 THEN NULL ELSE s.\"EXTSIZE\" * ts.\"BLOCKSIZE\" END"),
        vcol("MIN_EXTENTS", "NUMBER", "s.\"MINEXTS\""),
        vcol("MAX_EXTENTS", "NUMBER", "s.\"MAXEXTS\""),
        vcol("PCT_INCREASE", "NUMBER", "CASE WHEN ts.\"FLAGS\" & 3 = 1 THEN NULL ELSE s.\"EXTPCT\" END"),
        vcol("FREELISTS", "NUMBER", noFreeLists + "WHEN s.\"LISTS\" = 0 THEN 1 ELSE s.\"LISTS\" END"),
        vcol("FREELIST_GROUPS", "NUMBER", noFreeLists + "WHEN s.\"GROUPS\" = 0 THEN 1 ELSE s.\"GROUPS\" END"),
        vcol("LOGGING", "VARCHAR2(3)",
             "CASE WHEN " + property + " & 32 THEN NULL WHEN " + flags + " & 32 THEN 'NO' ELSE 'YES' END", 5),
        vcol("BACKED_UP", "VARCHAR2(1)", "'N'"),
        vcol("NUM_ROWS", "NUMBER", q("t", "ROWCNT")),
        vcol("DEGREE", "VARCHAR2(10)", parallel("DEGREE")),
        vcol("INSTANCES", "VARCHAR2(10)", parallel("INSTANCES")),
        vcol("CACHE", "VARCHAR2(5)", padded(5, "CASE WHEN " + flags + " & 8 THEN 'Y' ELSE 'N' END")),
        vcol("TABLE_LOCK", "VARCHAR2(8)", "'ENABLED'"),
        vcol("LAST_ANALYZED", "DATE", q("t", "ANALYZETIME"), 5),
        vcol("PARTITIONED", "VARCHAR2(3)", "CASE WHEN " + property + " & 32 THEN 'YES' ELSE 'NO' END", 5),
        vcol("IOT_TYPE", "VARCHAR2(12)",
             "CASE WHEN " + property + " & 64 THEN 'IOT' WHEN " + property + " & 512 THEN 'IOT_OVERFLOW' WHEN " +
                 flags + " & 536870912 THEN 'IOT_MAPPING' END",
             5),
        vcol("TEMPORARY", "VARCHAR2(1)", "CASE WHEN " + oflags + " & 2 THEN 'Y' ELSE 'N' END", 5),
        vcol("SECONDARY", "VARCHAR2(1)", "CASE WHEN " + oflags + " & 16 THEN 'Y' ELSE 'N' END", 6),
        vcol("NESTED", "VARCHAR2(3)", "CASE WHEN " + property + " & 8192 THEN 'YES' ELSE 'NO' END", 5),
        vcol("BUFFER_POOL", "VARCHAR2(7)",
             "CASE WHEN " + oflags +
                 " & 2 THEN 'DEFAULT' ELSE CASE s.\"CACHEHINT\" WHEN 0 THEN 'DEFAULT' WHEN 1 "
                 "THEN 'KEEP' WHEN 2 THEN 'RECYCLE' END END",
             5),
        vcol("ROW_MOVEMENT", "VARCHAR2(8)", "CASE WHEN " + flags + " & 131072 THEN 'ENABLED' ELSE 'DISABLED' END", 6),
        vcol("DURATION", "VARCHAR2(15)",
             "CASE WHEN " + oflags + " & 2 = 0 THEN NULL WHEN " + property +
                 " & 8388608 THEN 'SYS$SESSION' ELSE 'SYS$TRANSACTION' END",
             6),
        vcol("MONITORING", "VARCHAR2(3)", "CASE WHEN " + flags + " & 2097152 THEN 'YES' ELSE 'NO' END", 6),
        vcol("CLUSTER_OWNER", "VARCHAR2(30)", "CASE WHEN " + property + " & 1024 THEN cu.\"NAME\" END", 9),
        vcol("DEPENDENCIES", "VARCHAR2(8)", "CASE WHEN " + flags + " & 8388608 THEN 'ENABLED' ELSE 'DISABLED' END", 9),
        vcol("COMPRESSION", "VARCHAR2(8)",
             "CASE WHEN " + property + " & 32 THEN NULL WHEN s.\"SPARE1\" & 2048 THEN 'ENABLED' ELSE 'DISABLED' END",
             11),
        vcol("DROPPED", "VARCHAR2(3)", "CASE WHEN " + oflags + " & 128 THEN 'YES' ELSE 'NO' END", 12),
    };
}

/// The SQLite expression of DATA_TYPE: Oracle's type name, with the precisions of the date-time types, and
/// the type's own name for object types.
std::string dataTypeExpression(const std::string& typeName)
{
    // Form 2 marks the national character set and picks the N variant of a type. Any other form,
    // null included, falls to the plain name, so type 1 is VARCHAR2 unless the form is exactly 2.
    const std::string form = "c.\"CHARSETFORM\" = 2";
    // Concatenation with null is null in SQLite, so a date-time column needs a stored SCALE.
    // Without one its whole DATA_TYPE would be null, not a TIMESTAMP without brackets.
    const std::string scale = "'(' || c.\"SCALE\" || ')'";
    // typeName is an SQL expression, not a name, and goes into the text unquoted. That is why the
    // fallback carries its own single quotes. An empty argument is for releases that have no
    // object types to join.
    const std::string user = typeName.empty() ? "'UNDEFINED'" : typeName;
    // The result reads only alias c, plus the aliases that typeName itself uses, so a view that
    // calls this needs COL$ under the name c. Types 58, 111, 121, 122 and 123 take their name from
    // typeName, the others are fixed. Type 183 with PRECISION# 2 and SCALE 6 gives INTERVAL DAY(2)
    // TO SECOND(6), and type 180 with SCALE 6 gives TIMESTAMP(6). A type number without an arm
    // gives UNDEFINED.
    return "CASE c.\"TYPE#\" WHEN 1 THEN CASE WHEN " + form + " THEN 'NVARCHAR2' ELSE 'VARCHAR2' END" +
           " WHEN 2 THEN 'NUMBER' WHEN 8 THEN 'LONG' WHEN 9 THEN CASE WHEN " + form +
           " THEN 'NCHAR VARYING' ELSE 'VARCHAR' END WHEN 12 THEN 'DATE' WHEN 23 THEN 'RAW' WHEN 24 THEN 'LONG RAW'"
           " WHEN 58 THEN " +
           user + " WHEN 69 THEN 'ROWID' WHEN 96 THEN CASE WHEN " + form +
           " THEN 'NCHAR' ELSE 'CHAR' END WHEN 100 THEN 'BINARY_FLOAT' WHEN 101 THEN 'BINARY_DOUBLE'"
           " WHEN 105 THEN 'MLSLABEL' WHEN 106 THEN 'MLSLABEL' WHEN 111 THEN " +
           user + " WHEN 112 THEN CASE WHEN " + form +
           " THEN 'NCLOB' ELSE 'CLOB' END WHEN 113 THEN 'BLOB'"
           " WHEN 114 THEN 'BFILE' WHEN 115 THEN 'CFILE' WHEN 121 THEN " +
           user + " WHEN 122 THEN " + user + " WHEN 123 THEN " + user + " WHEN 178 THEN 'TIME' || " + scale +
           " WHEN 179 THEN 'TIME' || " + scale + " || ' WITH TIME ZONE' WHEN 180 THEN 'TIMESTAMP' || " + scale +
           " WHEN 181 THEN 'TIMESTAMP' || " + scale + " || ' WITH TIME ZONE' WHEN 231 THEN 'TIMESTAMP' || " + scale +
           " || ' WITH LOCAL TIME ZONE' WHEN 182 THEN 'INTERVAL YEAR(' || c.\"PRECISION#\" || ') TO MONTH'"
           " WHEN 183 THEN 'INTERVAL DAY(' || c.\"PRECISION#\" || ') TO SECOND' || " +
           scale + " WHEN 208 THEN 'UROWID' ELSE 'UNDEFINED' END";
}

/// The columns views: DBA_TAB_COLUMNS (visible columns) or, with every column, DBA_TAB_COLS.
DictionaryObject columnsView(bool all)
{
    // Bit 32 of this property is a hidden column, 65536 a virtual one and 8388608 a length given
    // in characters. The bits are those of COL$, which differ from the property bits of TAB$:
    // there 32 means partitioned.
    const std::string property = "c.\"PROPERTY\"";
    // The three character types, for which alone the declared length and the character semantics
    // mean something. Outside them CHAR_LENGTH is 0, while CHAR_USED and CHAR_COL_DECL_LENGTH are
    // null.
    const std::string charType = "c.\"TYPE#\" IN (1, 9, 96)";
    // Also false when the column has no COLTYPE$ row at all, since the left join then leaves ac
    // null. Such a column takes the ot branch, which is null as well, and that is harmless for
    // built-in types because their names don't use it.
    const std::string synonym = "ac.\"SYNOBJ#\" IS NOT NULL";
    // DATA_TYPE and DATA_TYPE_OWNER are listed several times under one name, with ranges that must
    // neither overlap nor leave a gap. DATA_TYPE has one entry up to 4 without a type name, one
    // from 5 to 9 that uses ot, and one from 10 that prefers the synonym. Each may use only
    // aliases joined in its range, so the entry up to 4 can't name ot. NULLABLE reads the sign of
    // NULL$: negative is D, 0 or null is Y, positive is N.
    std::vector<DictionaryColumn> columns = {
        notInUser(vcol("OWNER", "VARCHAR2(30)", "u.\"NAME\"")),
        vcol("TABLE_NAME", "VARCHAR2(30)", q("o", "NAME")),
        vcol("COLUMN_NAME", "VARCHAR2(30)", q("c", "NAME")),
        upTo(vcol("DATA_TYPE", "VARCHAR2(106)", dataTypeExpression({})), 4),
        upTo(vcol("DATA_TYPE", "VARCHAR2(106)", dataTypeExpression("ot.\"NAME\""), 5), 9),
        vcol("DATA_TYPE", "VARCHAR2(106)",
             dataTypeExpression("CASE WHEN " + synonym + " THEN so.\"NAME\" ELSE ot.\"NAME\" END"), 10),
        vcol("DATA_TYPE_MOD", "VARCHAR2(3)", "CASE c.\"TYPE#\" WHEN 111 THEN 'REF' END", 5),
        upTo(vcol("DATA_TYPE_OWNER", "VARCHAR2(30)", "otu.\"NAME\"", 5), 9),
        vcol("DATA_TYPE_OWNER", "VARCHAR2(30)", "CASE WHEN " + synonym + " THEN sou.\"NAME\" ELSE otu.\"NAME\" END",
             10),
        vcol("DATA_LENGTH", "NUMBER", q("c", "LENGTH")),
        vcol("DATA_PRECISION", "NUMBER", q("c", "PRECISION#")),
        vcol("DATA_SCALE", "NUMBER", q("c", "SCALE")),
        vcol("NULLABLE", "VARCHAR2(1)",
             "CASE WHEN c.\"NULL$\" < 0 THEN 'D' WHEN c.\"NULL$\" = 0 OR c.\"NULL$\" IS NULL THEN 'Y' ELSE 'N' END"),
        vcol("COLUMN_ID", "NUMBER", all ? "CASE c.\"COL#\" WHEN 0 THEN NULL ELSE c.\"COL#\" END" : q("c", "COL#")),
        vcol("DEFAULT_LENGTH", "NUMBER", q("c", "DEFLENGTH")),
        vcol("DATA_DEFAULT", "LONG", q("c", "DEFAULT$")),
        vcol("CHARACTER_SET_NAME", "VARCHAR2(44)",
             "CASE c.\"CHARSETFORM\" WHEN 1 THEN 'CHAR_CS' WHEN 2 THEN 'NCHAR_CS' END", 5),
        vcol("CHAR_COL_DECL_LENGTH", "NUMBER",
             "CASE WHEN " + charType +
                 " THEN CASE WHEN ifnull(c.\"CHARSETID\", 0) = 0 THEN c.\"LENGTH\""
                 " ELSE ora_nls_charset_decl_len(c.\"LENGTH\", c.\"CHARSETID\") END END",
             5),
        vcol("CHAR_LENGTH", "NUMBER", "CASE WHEN " + charType + " THEN c.\"SPARE3\" ELSE 0 END", 9),
        vcol("CHAR_USED", "VARCHAR2(1)",
             "CASE WHEN " + charType + " THEN CASE WHEN " + property + " & 8388608 THEN 'C' ELSE 'B' END END", 9),
    };
    // These columns are appended after the shared ones, so both views keep the same leading
    // columns in the same order.
    if (all) {
        columns.push_back(
            vcol("HIDDEN_COLUMN", "VARCHAR2(3)", "CASE WHEN " + property + " & 32 THEN 'YES' ELSE 'NO' END"));
        columns.push_back(
            vcol("VIRTUAL_COLUMN", "VARCHAR2(3)", "CASE WHEN " + property + " & 65536 THEN 'YES' ELSE 'NO' END", 14));
        columns.push_back(vcol("SEGMENT_COLUMN_ID", "NUMBER", q("c", "SEGCOL#")));
        columns.push_back(vcol("INTERNAL_COLUMN_ID", "NUMBER", q("c", "INTCOL#")));
        // Needs the alias at, which is joined only for this view further down. For a column
        // without an ATTRCOL$ row the plain column name is used.
        columns.push_back(vcol("QUALIFIED_COL_NAME", "VARCHAR2(4000)", "ifnull(at.\"NAME\", c.\"NAME\")"));
    }
    // The two views differ in their filter: DBA_TAB_COLUMNS leaves out columns with property bit
    // 32, DBA_TAB_COLS keeps them and starts at server type 9. Both take clusters, tables and
    // views (types 3, 2 and 4). columns is moved into the object here and must not be used
    // afterwards.
    DictionaryObject object =
        view(all ? "DBA_TAB_COLS" : "DBA_TAB_COLUMNS", DictionaryKind::CatalogView, std::move(columns),
             std::string("\"COL$\" c JOIN \"OBJ$\" o ON o.\"OBJ#\" = c.\"OBJ#\"") + kOwnerJoin,
             "o.\"TYPE#\" IN (2, 3, 4)" + (all ? std::string() : " AND " + property + " & 32 = 0"), all ? 9 : 0);
    // Joins that exist only from a given release, because their tables or columns do: COLTYPE$
    // starts at 5 and its SYNOBJ# at 10. The order matters, as the second entry uses ac, which the
    // first one introduces. They are left joins, since most columns have a built-in type and would
    // otherwise vanish from the view. The test for type 13 keeps other objects with the same OID$
    // out.
    object.joins = {
        {5, kAlways,
         " LEFT JOIN \"COLTYPE$\" ac ON ac.\"OBJ#\" = c.\"OBJ#\" AND ac.\"INTCOL#\" = c.\"INTCOL#\""
         " LEFT JOIN \"OBJ$\" ot ON ot.\"OID$\" = ac.\"TOID\" AND ot.\"TYPE#\" = 13"
         " LEFT JOIN \"USER$\" otu ON otu.\"USER#\" = ot.\"OWNER#\""},
        {10, kAlways,
         " LEFT JOIN \"OBJ$\" so ON so.\"OBJ#\" = ac.\"SYNOBJ#\" LEFT JOIN \"USER$\" sou ON sou.\"USER#\" = "
         "so.\"OWNER#\""},
    };
    // The lower bound 0 is enough although ATTRCOL$ only starts at 5, because DBA_TAB_COLS itself
    // starts at 9.
    if (all)
        object.joins.push_back(
            {0, kAlways, " LEFT JOIN \"ATTRCOL$\" at ON at.\"OBJ#\" = c.\"OBJ#\" AND at.\"INTCOL#\" = c.\"INTCOL#\""});
    return forms(std::move(object), "u.\"NAME\"", true, true, q("o", "NAME"));
}

/// The base tables of constraints.
void describeConstraintBases(std::vector<DictionaryObject>& list)
{
    // Holds only the name and the owner of a constraint. What it does is in CDEF$ and its columns
    // are in CCOL$, both tied to it by CON#.
    list.push_back(table("CON$", {col("OWNER#", "NUMBER"), col("NAME", "VARCHAR2(30)"), col("CON#", "NUMBER")}));
    // ENABLED is more than a yes or no: null means disabled, and for a primary or unique key the
    // value is the object number of the enforcing index. RCON# points to the key that a foreign
    // key refers to. The kind of constraint is in TYPE below server type 5 and in TYPE# from 5 on.
    list.push_back(
        table("CDEF$", {col("CON#", "NUMBER"), col("OBJ#", "NUMBER"), col("COLS", "NUMBER"), col("TYPE#", "NUMBER", 5),
                        col("TYPE", "NUMBER", 0, 4), col("ROBJ#", "NUMBER"), col("RCON#", "NUMBER"),
                        col("REFACT", "NUMBER"), col("ENABLED", "NUMBER"), col("CONDLENGTH", "NUMBER"),
                        col("CONDITION", "LONG"), col("MTIME", "DATE"), col("DEFER", "NUMBER", 5)}));
    // POS# orders the columns within a constraint. INTCOL# is what DBA_CONS_COLUMNS joins on, so
    // it has to be filled along with COL#.
    list.push_back(table("CCOL$", {col("CON#", "NUMBER"), col("OBJ#", "NUMBER"), col("COL#", "NUMBER"),
                                   col("POS#", "NUMBER"), col("INTCOL#", "NUMBER")}));
}

/// The catalog views of constraints. Their USER forms keep the owner column.
void describeConstraintViews(std::vector<DictionaryObject>& list)
{
    // DEFER is a set of bits, one for each of the columns built by flag below. The column exists
    // from server type 5, which is why none of those views' columns start earlier.
    const std::string defer = "cd.\"DEFER\"";
    // on and off are pieces of SQL, so text has to bring its own quotes and NULL can be passed as
    // it is. A null DEFER takes the off side. With DEFER 36, which is 32 + 4, a constraint shows
    // as NOT DEFERRABLE, IMMEDIATE, VALIDATED, USER NAME, with BAD null and RELY set.
    const auto flag = [&](int bit, const char* on, const char* off) {
        return "CASE WHEN " + defer + " & " + std::to_string(bit) + " THEN " + on + " ELSE " + off + " END";
    };
    // The owner u is joined from CON$, so it is the owner of the constraint, while o is the table
    // it stands on. The referenced key is left joined: only foreign keys have one, and an inner
    // join would drop the other constraints. DELETE_RULE tests the type first, so that a check or
    // key constraint gives null and not NO ACTION. Types 1 and 7 both show as C. STATUS only asks
    // whether ENABLED is null, since its value may be an index number.
    DictionaryObject constraints = view(
        "DBA_CONSTRAINTS", DictionaryKind::CatalogView,
        {vcol("OWNER", "VARCHAR2(30)", "u.\"NAME\""), vcol("CONSTRAINT_NAME", "VARCHAR2(30)", "c.\"NAME\""),
         vcol("CONSTRAINT_TYPE", "VARCHAR2(1)",
              "CASE cd.\"TYPE#\" WHEN 1 THEN 'C' WHEN 7 THEN 'C' WHEN 2 THEN 'P' WHEN 3 THEN 'U' WHEN 4 THEN 'R' END"),
         vcol("TABLE_NAME", "VARCHAR2(30)", q("o", "NAME")), vcol("SEARCH_CONDITION", "LONG", "cd.\"CONDITION\""),
         vcol("R_OWNER", "VARCHAR2(30)", "ru.\"NAME\""), vcol("R_CONSTRAINT_NAME", "VARCHAR2(30)", "rc.\"NAME\""),
         vcol("DELETE_RULE", "VARCHAR2(9)",
              "CASE WHEN cd.\"TYPE#\" <> 4 THEN NULL WHEN cd.\"REFACT\" = 1 THEN 'CASCADE' WHEN cd.\"REFACT\" = 2 "
              "THEN 'SET NULL' ELSE 'NO ACTION' END"),
         vcol("STATUS", "VARCHAR2(8)", "CASE WHEN cd.\"ENABLED\" IS NULL THEN 'DISABLED' ELSE 'ENABLED' END"),
         vcol("DEFERRABLE", "VARCHAR2(14)", flag(1, "'DEFERRABLE'", "'NOT DEFERRABLE'"), 5),
         vcol("DEFERRED", "VARCHAR2(9)", flag(2, "'DEFERRED'", "'IMMEDIATE'"), 5),
         vcol("VALIDATED", "VARCHAR2(13)", flag(4, "'VALIDATED'", "'NOT VALIDATED'"), 5),
         vcol("GENERATED", "VARCHAR2(14)", flag(8, "'GENERATED NAME'", "'USER NAME'"), 5),
         vcol("BAD", "VARCHAR2(3)", flag(16, "'BAD'", "NULL"), 5),
         vcol("RELY", "VARCHAR2(4)", flag(32, "'RELY'", "NULL"), 6), vcol("LAST_CHANGE", "DATE", "cd.\"MTIME\""),
         vcol("INDEX_OWNER", "VARCHAR2(30)", "iu.\"NAME\"", 9), vcol("INDEX_NAME", "VARCHAR2(30)", "io.\"NAME\"", 9)},
        "\"CON$\" c JOIN \"CDEF$\" cd ON cd.\"CON#\" = c.\"CON#\" JOIN \"OBJ$\" o ON o.\"OBJ#\" = cd.\"OBJ#\""
        " JOIN \"USER$\" u ON u.\"USER#\" = c.\"OWNER#\" LEFT JOIN \"CON$\" rc ON rc.\"CON#\" = cd.\"RCON#\""
        " LEFT JOIN \"USER$\" ru ON ru.\"USER#\" = rc.\"OWNER#\"");
    // The enforcing index of a key: cdef$.enabled holds its object number.
    constraints.joins = {{9, kAlways,
                          " LEFT JOIN \"OBJ$\" io ON io.\"OBJ#\" = cd.\"ENABLED\" AND cd.\"TYPE#\" IN (2, 3)"
                          " LEFT JOIN \"USER$\" iu ON iu.\"USER#\" = io.\"OWNER#\""}};
    list.push_back(forms(std::move(constraints), "u.\"NAME\"", true, true, q("o", "NAME")));
    // The column is found by INTCOL#, which is distinct for each column of a table, whereas a COL#
    // of 0 could match several. The inner joins mean that a CCOL$ row shows up only if its
    // constraint, table, column and owner all exist.
    list.push_back(forms(
        view("DBA_CONS_COLUMNS", DictionaryKind::CatalogView,
             {vcol("OWNER", "VARCHAR2(30)", "u.\"NAME\""), vcol("CONSTRAINT_NAME", "VARCHAR2(30)", "c.\"NAME\""),
              vcol("TABLE_NAME", "VARCHAR2(30)", q("o", "NAME")), vcol("COLUMN_NAME", "VARCHAR2(4000)", "col.\"NAME\""),
              vcol("POSITION", "NUMBER", "cc.\"POS#\"")},
             "\"CCOL$\" cc JOIN \"CON$\" c ON c.\"CON#\" = cc.\"CON#\" JOIN \"OBJ$\" o ON o.\"OBJ#\" = cc.\"OBJ#\""
             " JOIN \"COL$\" col ON col.\"OBJ#\" = cc.\"OBJ#\" AND col.\"INTCOL#\" = cc.\"INTCOL#\""
             " JOIN \"USER$\" u ON u.\"USER#\" = c.\"OWNER#\""),
        "u.\"NAME\"", true, true, q("o", "NAME")));
}

/// The base tables of indexes.
void describeIndexBases(std::vector<DictionaryObject>& list)
{
    // BO# is the object number of the indexed table or cluster. Some columns are read for
    // something their name doesn't say: SPARE2 is the number of compressed prefix columns, with 0
    // meaning no compression, TRUNCCNT feeds INCLUDE_COLUMN, and INDMETHOD# is the object number
    // of a domain index's type.
    list.push_back(
        table("IND$", {col("OBJ#", "NUMBER"),          col("DATAOBJ#", "NUMBER", 5), col("TS#", "NUMBER"),
                       col("FILE#", "NUMBER"),         col("BLOCK#", "NUMBER"),      col("BO#", "NUMBER"),
                       col("INDMETHOD#", "NUMBER", 6), col("COLS", "NUMBER"),        col("PCTFREE$", "NUMBER"),
                       col("INITRANS", "NUMBER"),      col("MAXTRANS", "NUMBER"),    col("PCTTHRES$", "NUMBER"),
                       col("TYPE#", "NUMBER"),         col("FLAGS", "NUMBER"),       col("PROPERTY", "NUMBER"),
                       col("DEGREE", "NUMBER"),        col("INSTANCES", "NUMBER"),   col("TRUNCCNT", "NUMBER"),
                       col("BLEVEL", "NUMBER"),        col("ANALYZETIME", "DATE"),   col("SPARE2", "NUMBER", 6)}));
    // One row for each column of an index, in the order of POS#. OBJ# is the index and BO# the
    // table, and INTCOL# is a column of the table, not of the index. Bit 1 of SPARE1 marks an
    // entry that is an expression and puts it into DBA_IND_EXPRESSIONS.
    list.push_back(table("ICOL$", {col("OBJ#", "NUMBER"), col("BO#", "NUMBER"), col("COL#", "NUMBER"),
                                   col("POS#", "NUMBER"), col("SEGCOL#", "NUMBER"), col("INTCOL#", "NUMBER"),
                                   col("FLAGS", "NUMBER"), col("SPARE1", "NUMBER", 6), col("SPARE2", "NUMBER", 9)}));
    // The join conditions of bitmap-join indexes: a column of the indexed (fact) table, tab1, equal to one of a
    // joined table, tab2.
    list.push_back(
        table("JIJOIN$",
              {col("OBJ#", "NUMBER"), col("TAB1OBJ#", "NUMBER"), col("TAB1COL#", "NUMBER"), col("TAB2OBJ#", "NUMBER"),
               col("TAB2COL#", "NUMBER"), col("JOINOP", "NUMBER"), col("FLAGS", "NUMBER")},
              9));
    // The emulator's own: the PARAMETERS text of domain indexes.
    list.push_back(table("ORAEMU_INDEX_PARAMETERS$", {col("OBJ#", "NUMBER"), col("PARAMETERS", "VARCHAR2(1000)")}, 6));
}

/// The catalog views of indexes, their columns and expressions. The USER forms name only the table owner.
void describeIndexViews(std::vector<DictionaryObject>& list)
{
    // The property bits of an index are a set of their own: 1 is unique, 2 partitioned, 4
    // reversed, 16 function-based and 1024 a join index. The partition bit is 2 here but 32 in
    // TAB$, so tests can't be copied from the table view unchanged.
    const std::string property = q("i", "PROPERTY");
    const std::string flags = q("i", "FLAGS");
    const std::string oflags = q("o", "FLAGS");
    const std::string typeNumber = q("i", "TYPE#");
    // Has no ELSE, so a type number outside 1 to 9 gives null. INDEX_TYPE puts a prefix in front
    // of it: type 1 with property 20, which is 16 + 4, gives FUNCTION-BASED NORMAL/REV. With an
    // unknown type the whole INDEX_TYPE is null, since concatenation with null is null.
    const std::string kind = "CASE " + typeNumber + " WHEN 1 THEN CASE WHEN " + property +
                             " & 4 THEN 'NORMAL/REV' ELSE 'NORMAL' END"
                             " WHEN 2 THEN 'BITMAP' WHEN 3 THEN 'CLUSTER' WHEN 4 THEN 'IOT - TOP' WHEN 5 THEN 'IOT - "
                             "NESTED' WHEN 6 THEN 'SECONDARY' WHEN 7 THEN 'ANSI' WHEN 8 THEN 'LOB' WHEN 9 THEN "
                             "'DOMAIN' END";
    // The arms go from the strongest state to the weakest. A partitioned index is N/A whatever its
    // flags, as its state belongs to the partitions, and flags 9, which is 8 + 1, show as UNUSABLE
    // and not as loading. The {loading} marker isn't SQL and has to be replaced before use.
    const std::string status = "CASE WHEN " + property + " & 2 THEN 'N/A' WHEN " + flags +
                               " & 1 THEN 'UNUSABLE' WHEN " + flags + " & 8 THEN '{loading}' ELSE 'VALID' END";
    // Returns a copy of status with the marker replaced, since releases differ in the word for a
    // direct load. The 9 is the length of "{loading}", and the quotes around the marker stay, so
    // text must come without its own. If the marker were gone from status, find would return npos
    // and replace would throw std::out_of_range.
    const auto loading = [&](const char* text) {
        std::string result = status;
        const std::size_t at = result.find("{loading}");
        return result.replace(at, 9, text);
    };
    // yes and no are SQL fragments, so a text value needs its single quotes. A null test gives the
    // no side.
    const auto yesNo = [](const std::string& test, const char* yes, const char* no) {
        return "CASE WHEN " + test + " THEN " + yes + " ELSE " + no + " END";
    };
    // Unlike in the table view the value isn't padded here. The cast makes both branches text, so
    // the column has one type whether it shows DEFAULT or a number.
    const auto parallel = [&](const char* column) {
        return "CASE " + q("i", column) + " WHEN 32767 THEN 'DEFAULT' ELSE CAST(ifnull(" + q("i", column) +
               ", 1) AS TEXT) END";
    };
    // Left open like its counterpart in tableColumns(): whoever uses it must add the remaining
    // arms and the END.
    const std::string noFreeLists = "CASE WHEN ts.\"FLAGS\" & 32 THEN NULL WHEN " + oflags + " & 2 THEN 1 ";
    // Also without its END, because later releases add arms. The mask 34 is 32 + 2: the plain case
    // needs both bits clear and an index type other than 9, a domain index.
    const std::string tablespace = "CASE WHEN " + property + " & 34 = 0 AND " + typeNumber + " <> 9 THEN ts.\"NAME\"";
    // UNIQUENESS can say BITMAP only up to server type 4; from 5 on INDEX_TYPE says so and the
    // column keeps to UNIQUE or NONUNIQUE. From 14 TABLESPACE_NAME has more arms. With property 33
    // the mask gives 32, so the first two arms fail and the third shows the tablespace, unless TS#
    // is 0. With the mask at 2 it is null. PCT_THRESHOLD keeps the low byte of PCTTHRES$ and only
    // for type 4: 306 % 256 is 50. Segment and tablespace are left joined, so an index without
    // either is still listed.
    DictionaryObject indexes = view(
        "DBA_INDEXES", DictionaryKind::CatalogView,
        {notInUser(vcol("OWNER", "VARCHAR2(30)", "u.\"NAME\"")),
         vcol("INDEX_NAME", "VARCHAR2(30)", q("o", "NAME")),
         vcol("INDEX_TYPE", "VARCHAR2(27)",
              "CASE WHEN " + property + " & 16 THEN 'FUNCTION-BASED ' ELSE '' END || " + kind, 5),
         vcol("TABLE_OWNER", "VARCHAR2(30)", "bu.\"NAME\""),
         vcol("TABLE_NAME", "VARCHAR2(30)", q("io", "NAME")),
         vcol("TABLE_TYPE", "VARCHAR2(11)", "CASE io.\"TYPE#\" WHEN 3 THEN 'CLUSTER' ELSE 'TABLE' END"),
         upTo(vcol("UNIQUENESS", "VARCHAR2(9)",
                   "CASE WHEN " + typeNumber + " = 2 THEN 'BITMAP' WHEN " + property +
                       " & 1 THEN 'UNIQUE' ELSE 'NONUNIQUE' END"),
              4),
         vcol("UNIQUENESS", "VARCHAR2(9)", yesNo(property + " & 1", "'UNIQUE'", "'NONUNIQUE'"), 5),
         vcol("COMPRESSION", "VARCHAR2(8)", yesNo(q("i", "SPARE2") + " > 0", "'ENABLED'", "'DISABLED'"), 6),
         vcol("PREFIX_LENGTH", "NUMBER", "CASE WHEN " + q("i", "SPARE2") + " > 0 THEN " + q("i", "SPARE2") + " END", 6),
         upTo(vcol("TABLESPACE_NAME", "VARCHAR2(30)", tablespace + " END"), 13),
         vcol("TABLESPACE_NAME", "VARCHAR2(30)",
              tablespace + " WHEN " + property + " & 34 = 2 THEN NULL WHEN " + property +
                  " & 34 <> 0 AND i.\"TS#\" <> 0 THEN ts.\"NAME\" END",
              14),
         vcol("INI_TRANS", "NUMBER", "CASE WHEN " + property + " & 2 = 0 THEN " + q("i", "INITRANS") + " END"),
         vcol("MAX_TRANS", "NUMBER", "CASE WHEN " + property + " & 2 = 0 THEN " + q("i", "MAXTRANS") + " END"),
         vcol("INITIAL_EXTENT", "NUMBER", "s.\"INIEXTS\" * ts.\"BLOCKSIZE\""),
         vcol("NEXT_EXTENT", "NUMBER",
              "CASE WHEN ts.\"FLAGS\" & 3 = 1 THEN NULL ELSE s.\"EXTSIZE\" * ts.\"BLOCKSIZE\" END"),
         vcol("MIN_EXTENTS", "NUMBER", "s.\"MINEXTS\""),
         vcol("MAX_EXTENTS", "NUMBER", "s.\"MAXEXTS\""),
         vcol("PCT_INCREASE", "NUMBER", "CASE WHEN ts.\"FLAGS\" & 3 = 1 THEN NULL ELSE s.\"EXTPCT\" END"),
         vcol("PCT_THRESHOLD", "NUMBER", "CASE WHEN " + typeNumber + " = 4 THEN i.\"PCTTHRES$\" % 256 END", 5),
         vcol("INCLUDE_COLUMN", "NUMBER", q("i", "TRUNCCNT"), 5),
         vcol("FREELISTS", "NUMBER", noFreeLists + "WHEN s.\"LISTS\" = 0 THEN 1 ELSE s.\"LISTS\" END"),
         vcol("FREELIST_GROUPS", "NUMBER", noFreeLists + "WHEN s.\"GROUPS\" = 0 THEN 1 ELSE s.\"GROUPS\" END"),
         vcol("PCT_FREE", "NUMBER", "CASE WHEN " + property + " & 2 = 0 THEN " + q("i", "PCTFREE$") + " END"),
         vcol("LOGGING", "VARCHAR2(3)",
              "CASE WHEN " + property + " & 2 THEN NULL WHEN " + flags + " & 4 THEN 'NO' ELSE 'YES' END", 5),
         vcol("BLEVEL", "NUMBER", q("i", "BLEVEL")),
         vcol("LAST_ANALYZED", "DATE", q("i", "ANALYZETIME"), 5),
         upTo(vcol("STATUS", "VARCHAR2(8)", loading("DIRECT LOAD")), 4),
         vcol("STATUS", "VARCHAR2(8)", loading("INPROGRS"), 5),
         vcol("DEGREE", "VARCHAR2(40)", parallel("DEGREE"), 5),
         vcol("INSTANCES", "VARCHAR2(40)", parallel("INSTANCES"), 5),
         vcol("PARTITIONED", "VARCHAR2(3)", yesNo(property + " & 2", "'YES'", "'NO'"), 5),
         vcol("TEMPORARY", "VARCHAR2(1)", yesNo(oflags + " & 2", "'Y'", "'N'"), 5),
         vcol("GENERATED", "VARCHAR2(1)", yesNo(oflags + " & 4", "'Y'", "'N'"), 5),
         vcol("SECONDARY", "VARCHAR2(1)", yesNo(oflags + " & 16", "'Y'", "'N'"), 6),
         vcol("BUFFER_POOL", "VARCHAR2(7)",
              "CASE WHEN " + oflags +
                  " & 2 THEN 'DEFAULT' ELSE CASE s.\"CACHEHINT\" WHEN 0 THEN 'DEFAULT' WHEN 1 "
                  "THEN 'KEEP' WHEN 2 THEN 'RECYCLE' END END",
              5),
         vcol("ITYP_OWNER", "VARCHAR2(30)", "itu.\"NAME\"", 6),
         vcol("ITYP_NAME", "VARCHAR2(30)", "ito.\"NAME\"", 6),
         vcol("FUNCIDX_STATUS", "VARCHAR2(8)",
              "CASE WHEN " + property + " & 16 THEN CASE WHEN " + flags +
                  " & 1024 THEN 'DISABLED' ELSE 'ENABLED' END END",
              6),
         vcol("PARAMETERS", "VARCHAR2(1000)", "ip.\"PARAMETERS\"", 6),
         vcol("JOIN_INDEX", "VARCHAR2(3)", yesNo(property + " & 1024", "'YES'", "'NO'"), 9),
         vcol("DROPPED", "VARCHAR2(3)", yesNo(oflags + " & 128", "'YES'", "'NO'"), 12)},
        std::string("\"IND$\" i JOIN \"OBJ$\" o ON o.\"OBJ#\" = i.\"OBJ#\"") + kOwnerJoin +
            " JOIN \"OBJ$\" io ON io.\"OBJ#\" = i.\"BO#\" JOIN \"USER$\" bu ON bu.\"USER#\" = io.\"OWNER#\""
            " LEFT JOIN \"TS$\" ts ON ts.\"TS#\" = i.\"TS#\" LEFT JOIN \"SEG$\" s ON s.\"TS#\" = i.\"TS#\" AND"
            " s.\"FILE#\" = i.\"FILE#\" AND s.\"BLOCK#\" = i.\"BLOCK#\"");
    // The three tables are needed only by PARAMETERS, ITYP_NAME and ITYP_OWNER, which start at the
    // same server type 6. ito has to come before itu, which reads its owner. Left joins keep the
    // ordinary indexes, which have no parameters and no index type.
    indexes.joins = {{6, kAlways,
                      " LEFT JOIN \"ORAEMU_INDEX_PARAMETERS$\" ip ON ip.\"OBJ#\" = i.\"OBJ#\""
                      " LEFT JOIN \"OBJ$\" ito ON ito.\"OBJ#\" = i.\"INDMETHOD#\""
                      " LEFT JOIN \"USER$\" itu ON itu.\"USER#\" = ito.\"OWNER#\""}};
    // ALL: the user's indexes, the indexes on the user's tables and on the tables granted to it.
    const std::string onReadable = "{owner} = ora_user() OR bu.\"NAME\" = ora_user() OR EXISTS (SELECT 1 FROM "
                                   "oraemu_tab_privs p WHERE p.owner = bu.\"NAME\" AND p.table_name = io.\"NAME\""
                                   " AND p.grantee IN (SELECT \"GRANTEE\" FROM \"ORAEMU_SESSION_GRANTEES\"))";
    // The condition onReadable names bu and io as well as {owner}, so a view that is given it must
    // join the owner of the table as bu and the table as io. {owner} is a marker for the view's
    // owner expression, not SQL, and must be replaced before SQLite sees the text.
    list.push_back(forms(std::move(indexes), "u.\"NAME\"", true, true, {}, onReadable));

    // Shared by DBA_IND_COLUMNS and DBA_IND_EXPRESSIONS. o and u are the index and its owner, io
    // and bu the table and its owner, which can be different users. The column is looked up in the
    // table (BO#), by INTCOL#, so that hidden columns behind expressions are found too.
    const std::string columnsFrom =
        "\"ICOL$\" ic JOIN \"IND$\" i ON i.\"OBJ#\" = ic.\"OBJ#\" JOIN \"OBJ$\" o ON o.\"OBJ#\" = ic.\"OBJ#\"" +
        std::string(kOwnerJoin) +
        " JOIN \"OBJ$\" io ON io.\"OBJ#\" = ic.\"BO#\" JOIN \"USER$\" bu ON bu.\"USER#\" = io.\"OWNER#\""
        " JOIN \"COL$\" c ON c.\"OBJ#\" = ic.\"BO#\" AND c.\"INTCOL#\" = ic.\"INTCOL#\"";
    // From server type 5 the longer attribute name is preferred and the plain name is the
    // fallback; up to 4 there is no ATTRCOL$ to ask. A descending column is recognised by bit
    // 131072 of its COL$ property, not by anything in ICOL$.
    DictionaryObject columns =
        view("DBA_IND_COLUMNS", DictionaryKind::CatalogView,
             {notInUser(vcol("INDEX_OWNER", "VARCHAR2(30)", "u.\"NAME\"")),
              vcol("INDEX_NAME", "VARCHAR2(30)", q("o", "NAME")),
              notInUser(vcol("TABLE_OWNER", "VARCHAR2(30)", "bu.\"NAME\"")),
              vcol("TABLE_NAME", "VARCHAR2(30)", q("io", "NAME")),
              upTo(vcol("COLUMN_NAME", "VARCHAR2(4000)", q("c", "NAME")), 4),
              vcol("COLUMN_NAME", "VARCHAR2(4000)", "ifnull(at.\"NAME\", c.\"NAME\")", 5),
              vcol("COLUMN_POSITION", "NUMBER", "ic.\"POS#\""), vcol("COLUMN_LENGTH", "NUMBER", q("c", "LENGTH")),
              vcol("CHAR_LENGTH", "NUMBER", "CASE WHEN c.\"TYPE#\" IN (1, 9, 96) THEN c.\"SPARE3\" ELSE 0 END", 9),
              vcol("DESCEND", "VARCHAR2(4)", yesNo("c.\"PROPERTY\" & 131072", "'DESC'", "'ASC'"), 6)},
             columnsFrom);
    // Has the same lower bound as the COLUMN_NAME entry that uses at. If the two bounds drifted
    // apart, a release would have the column without the join it reads.
    columns.joins = {
        {5, kAlways, " LEFT JOIN \"ATTRCOL$\" at ON at.\"OBJ#\" = c.\"OBJ#\" AND at.\"INTCOL#\" = c.\"INTCOL#\""}};
    list.push_back(forms(std::move(columns), "u.\"NAME\"", true, true, {}, onReadable));
    // Function-based and descending columns: hidden columns whose default is the expression.
    list.push_back(forms(
        view("DBA_IND_EXPRESSIONS", DictionaryKind::CatalogView,
             {notInUser(vcol("INDEX_OWNER", "VARCHAR2(30)", "u.\"NAME\"")),
              vcol("INDEX_NAME", "VARCHAR2(30)", q("o", "NAME")),
              notInUser(vcol("TABLE_OWNER", "VARCHAR2(30)", "bu.\"NAME\"")),
              vcol("TABLE_NAME", "VARCHAR2(30)", q("io", "NAME")),
              vcol("COLUMN_EXPRESSION", "LONG", q("c", "DEFAULT$")), vcol("COLUMN_POSITION", "NUMBER", "ic.\"POS#\"")},
             columnsFrom, "ic.\"SPARE1\" & 1", 6),
        "u.\"NAME\"", true, true, {}, onReadable));
}

/// The join conditions of bitmap-join indexes: inner the indexed table, outer the joined one.
void describeJoinIndexColumns(std::vector<DictionaryObject>& list)
{
    // The aliases differ from the other index views: ic and oc are columns here, not ICOL$ rows,
    // and iu is the owner of the indexed table, not of an index. The ALL condition therefore
    // repeats the text of describeIndexViews() with iu in place of bu and can't share it. It tests
    // rights on the inner table only. A row in the view is one equality, so an index joining on
    // two columns has two rows.
    list.push_back(forms(
        view("DBA_JOIN_IND_COLUMNS", DictionaryKind::CatalogView,
             {notInUser(vcol("INDEX_OWNER", "VARCHAR2(30)", "u.\"NAME\"")),
              vcol("INDEX_NAME", "VARCHAR2(30)", q("o", "NAME")),
              vcol("INNER_TABLE_OWNER", "VARCHAR2(30)", "iu.\"NAME\""),
              vcol("INNER_TABLE_NAME", "VARCHAR2(30)", q("io", "NAME")),
              vcol("INNER_TABLE_COLUMN", "VARCHAR2(30)", q("ic", "NAME")),
              vcol("OUTER_TABLE_OWNER", "VARCHAR2(30)", "ou.\"NAME\""),
              vcol("OUTER_TABLE_NAME", "VARCHAR2(30)", q("oo", "NAME")),
              vcol("OUTER_TABLE_COLUMN", "VARCHAR2(30)", q("oc", "NAME"))},
             std::string("\"JIJOIN$\" j JOIN \"OBJ$\" o ON o.\"OBJ#\" = j.\"OBJ#\"") + kOwnerJoin +
                 " JOIN \"OBJ$\" io ON io.\"OBJ#\" = j.\"TAB1OBJ#\" JOIN \"USER$\" iu ON iu.\"USER#\" = io.\"OWNER#\""
                 " JOIN \"COL$\" ic ON ic.\"OBJ#\" = j.\"TAB1OBJ#\" AND ic.\"INTCOL#\" = j.\"TAB1COL#\""
                 " JOIN \"OBJ$\" oo ON oo.\"OBJ#\" = j.\"TAB2OBJ#\" JOIN \"USER$\" ou ON ou.\"USER#\" = oo.\"OWNER#\""
                 " JOIN \"COL$\" oc ON oc.\"OBJ#\" = j.\"TAB2OBJ#\" AND oc.\"INTCOL#\" = j.\"TAB2COL#\"",
             {}, 9),
        "u.\"NAME\"", true, true, {},
        "{owner} = ora_user() OR iu.\"NAME\" = ora_user() OR EXISTS (SELECT 1 FROM oraemu_tab_privs p WHERE p.owner = "
        "iu.\"NAME\" AND p.table_name = io.\"NAME\" AND p.grantee IN (SELECT \"GRANTEE\" FROM "
        "\"ORAEMU_SESSION_GRANTEES\"))"));
}

/// The LOB storage of LOB columns.
void describeLobs(std::vector<DictionaryObject>& list)
{
    // LOBJ# and IND# are the object numbers of the LOB segment and its index, which have OBJ$ rows
    // and thus names of their own. CHUNK is counted in blocks. RETENTION and FREEPOOLS use special
    // values for "not set", which the view turns into null.
    list.push_back(
        table("LOB$",
              {col("OBJ#", "NUMBER"), col("COL#", "NUMBER"), col("INTCOL#", "NUMBER"), col("LOBJ#", "NUMBER"),
               col("IND#", "NUMBER"), col("TS#", "NUMBER"), col("FILE#", "NUMBER"), col("BLOCK#", "NUMBER"),
               col("CHUNK", "NUMBER"), col("PCTVERSION$", "NUMBER"), col("FLAGS", "NUMBER"), col("PROPERTY", "NUMBER"),
               col("RETENTION", "NUMBER", 10), col("FREEPOOLS", "NUMBER", 10)},
              5));
    // The flags decide caching and logging together. From server type 9, flags 1 gives CACHE NO
    // and LOGGING YES, 2 gives NO and NO, 8 gives CACHEREADS and YES, 16 gives CACHEREADS and NO,
    // and 0 gives YES and YES. The masks follow from this: 27 is 16 + 8 + 2 + 1 for caching, and
    // 18 is 16 + 2 for logging. Other bits don't disturb the result: 40 & 27 is still 8.
    const std::string flags = q("l", "FLAGS");
    const std::string property = q("l", "PROPERTY");
    const auto yesNo = [](const std::string& test) { return "CASE WHEN " + test + " THEN 'YES' ELSE 'NO' END"; };
    // CHUNK in the view is in bytes: 2 blocks of 8192 give 16384, and without a tablespace row it
    // is null. The trailing blank in 'ENDIAN NEUTRAL ' is part of the value and makes it 15
    // characters long, like 'ENDIAN SPECIFIC'. The segment object is an inner join, so a LOB whose
    // LOBJ# has no OBJ$ row isn't listed, while a missing LOB index only leaves INDEX_NAME null.
    // IN_ROW takes any non-zero property up to server type 5 and only bit 2 from 6 on.
    DictionaryObject lobs = view(
        "DBA_LOBS", DictionaryKind::CatalogView,
        {notInUser(vcol("OWNER", "VARCHAR2(30)", "u.\"NAME\"")), vcol("TABLE_NAME", "VARCHAR2(30)", q("o", "NAME")),
         vcol("COLUMN_NAME", "VARCHAR2(4000)", "CASE WHEN c.\"PROPERTY\" & 1 THEN at.\"NAME\" ELSE c.\"NAME\" END"),
         vcol("SEGMENT_NAME", "VARCHAR2(30)", q("lo", "NAME")),
         vcol("TABLESPACE_NAME", "VARCHAR2(30)", "ts.\"NAME\"", 12),
         vcol("INDEX_NAME", "VARCHAR2(30)", q("io", "NAME")), vcol("CHUNK", "NUMBER", "l.\"CHUNK\" * ts.\"BLOCKSIZE\""),
         upTo(vcol("PCTVERSION", "NUMBER", q("l", "PCTVERSION$")), 9),
         vcol("PCTVERSION", "NUMBER", "CASE WHEN l.\"PCTVERSION$\" IN (101, 102) THEN NULL ELSE l.\"PCTVERSION$\" END",
              10),
         vcol("RETENTION", "NUMBER", "CASE WHEN l.\"RETENTION\" = -1 THEN NULL ELSE l.\"RETENTION\" END", 10),
         vcol("FREEPOOLS", "NUMBER",
              "CASE WHEN l.\"FREEPOOLS\" IN (0, 65534, 65535) THEN NULL ELSE l.\"FREEPOOLS\" END", 10),
         upTo(vcol("CACHE", "VARCHAR2(10)", "CASE WHEN " + flags + " = 0 THEN 'YES' ELSE 'NO' END"), 8),
         vcol("CACHE", "VARCHAR2(10)",
              "CASE " + flags +
                  " & 27 WHEN 1 THEN 'NO' WHEN 2 THEN 'NO' WHEN 8 THEN 'CACHEREADS' WHEN 16 THEN "
                  "'CACHEREADS' ELSE 'YES' END",
              9),
         upTo(vcol("LOGGING", "VARCHAR2(7)", yesNo(flags + " & 2 = 0")), 8),
         vcol("LOGGING", "VARCHAR2(7)", yesNo(flags + " & 18 = 0"), 9),
         upTo(vcol("IN_ROW", "VARCHAR2(3)", yesNo(property + " <> 0")), 5),
         vcol("IN_ROW", "VARCHAR2(3)", yesNo(property + " & 2"), 6),
         vcol("FORMAT", "VARCHAR2(15)",
              "CASE WHEN c.\"TYPE#\" = 113 THEN 'NOT APPLICABLE' WHEN " + property +
                  " & 512 THEN 'ENDIAN SPECIFIC' ELSE 'ENDIAN NEUTRAL ' END",
              12),
         vcol("PARTITIONED", "VARCHAR2(3)", yesNo("t.\"PROPERTY\" & 32"), 12)},
        std::string("\"LOB$\" l JOIN \"OBJ$\" o ON o.\"OBJ#\" = l.\"OBJ#\"") + kOwnerJoin +
            " JOIN \"TAB$\" t ON t.\"OBJ#\" = l.\"OBJ#\""
            " JOIN \"COL$\" c ON c.\"OBJ#\" = l.\"OBJ#\" AND c.\"INTCOL#\" = l.\"INTCOL#\""
            " LEFT JOIN \"ATTRCOL$\" at ON at.\"OBJ#\" = c.\"OBJ#\" AND at.\"INTCOL#\" = c.\"INTCOL#\""
            " JOIN \"OBJ$\" lo ON lo.\"OBJ#\" = l.\"LOBJ#\" LEFT JOIN \"OBJ$\" io ON io.\"OBJ#\" = l.\"IND#\""
            " LEFT JOIN \"TS$\" ts ON ts.\"TS#\" = l.\"TS#\"",
        {}, 5);
    list.push_back(forms(std::move(lobs), "u.\"NAME\"", true, true, q("o", "NAME")));
}

/// The catalog views of tables, columns and comments.
void describeTableViews(std::vector<DictionaryObject>& list)
{
    // Supplies the aliases that tableColumns() expects: t, o, ts, s, co and cu, with u from the
    // owner join. All but t, o and u are left joined. A partitioned table, for one, has no segment
    // of its own, and most tables belong to no cluster, yet they must be listed. The segment needs
    // all three parts of its address to match, as block numbers repeat between files.
    const std::string tables =
        std::string("\"TAB$\" t JOIN \"OBJ$\" o ON o.\"OBJ#\" = t.\"OBJ#\"") + kOwnerJoin +
        " LEFT JOIN \"TS$\" ts ON ts.\"TS#\" = t.\"TS#\""
        " LEFT JOIN \"SEG$\" s ON s.\"TS#\" = t.\"TS#\" AND s.\"FILE#\" = t.\"FILE#\" AND s.\"BLOCK#\" = t.\"BLOCK#\""
        " LEFT JOIN \"OBJ$\" co ON co.\"OBJ#\" = t.\"BOBJ#\" LEFT JOIN \"USER$\" cu ON cu.\"USER#\" = co.\"OWNER#\"";
    // Property bit 1 marks an object table. This view takes the tables without it and
    // DBA_OBJECT_TABLES those with it, so a table is in one of the two and never in both.
    list.push_back(
        forms(view("DBA_TABLES", DictionaryKind::CatalogView, tableColumns(), tables, "t.\"PROPERTY\" & 1 = 0"),
              "u.\"NAME\"", true, true, q("o", "NAME")));
    {
        // Object tables: the type of the row object is the type of their column SYS_NC_ROWINFO$.
        std::vector<DictionaryColumn> columns = tableColumns();
        // Position 2 is right behind OWNER and TABLE_NAME. The type's owner and name each come in
        // two entries, up to 9 and from 10, because the synonym a table was created with is
        // recorded only from 10 on.
        columns.insert(columns.begin() + 2,
                       {vcol("OBJECT_ID_TYPE", "VARCHAR2(16)",
                             "CASE WHEN t.\"PROPERTY\" & 4096 THEN 'USER-DEFINED' ELSE 'SYSTEM GENERATED' END"),
                        upTo(vcol("TABLE_TYPE_OWNER", "VARCHAR2(30)", "tyu.\"NAME\""), 9),
                        vcol("TABLE_TYPE_OWNER", "VARCHAR2(30)",
                             "CASE WHEN ac.\"SYNOBJ#\" IS NOT NULL THEN sou.\"NAME\" ELSE tyu.\"NAME\" END", 10),
                        upTo(vcol("TABLE_TYPE", "VARCHAR2(30)", "ty.\"NAME\""), 9),
                        vcol("TABLE_TYPE", "VARCHAR2(30)",
                             "CASE WHEN ac.\"SYNOBJ#\" IS NOT NULL THEN so.\"NAME\" ELSE ty.\"NAME\" END", 10)});
        // These joins are inner ones: a table without the SYS_NC_ROWINFO$ column, or whose type
        // can't be found by its OID$, isn't listed. Objects of type 10, the number for
        // non-existent objects, are skipped, so a placeholder with the same OID$ doesn't give a
        // second row. In this view alias ac is part of the from clause, which lets the later join
        // use it.
        DictionaryObject object =
            view("DBA_OBJECT_TABLES", DictionaryKind::CatalogView, std::move(columns),
                 tables + " JOIN \"COL$\" tc ON tc.\"OBJ#\" = t.\"OBJ#\" AND tc.\"NAME\" = 'SYS_NC_ROWINFO$'"
                          " JOIN \"COLTYPE$\" ac ON ac.\"OBJ#\" = tc.\"OBJ#\" AND ac.\"INTCOL#\" = tc.\"INTCOL#\""
                          " JOIN \"OBJ$\" ty ON ty.\"OID$\" = ac.\"TOID\" AND ty.\"TYPE#\" <> 10"
                          " JOIN \"USER$\" tyu ON tyu.\"USER#\" = ty.\"OWNER#\"",
                 "t.\"PROPERTY\" & 1 = 1", 5);
        // Starts at 10, like SYNOBJ# and the two columns that read so and sou.
        object.joins = {{10, kAlways,
                         " LEFT JOIN \"OBJ$\" so ON so.\"OBJ#\" = ac.\"SYNOBJ#\""
                         " LEFT JOIN \"USER$\" sou ON sou.\"USER#\" = so.\"OWNER#\""}};
        list.push_back(forms(std::move(object), "u.\"NAME\"", true, true, q("o", "NAME")));
    }
    // Both views come from one function and differ by its flag: first the visible columns, then
    // the view that adds the hidden ones.
    list.push_back(columnsView(false));
    list.push_back(columnsView(true));
    // The test that COL# is null sits in the join condition, not in the filter. Objects without a
    // comment therefore stay in the view with null COMMENTS, and comments on single columns don't
    // multiply the rows. Only types 2 and 4 pass the filter, so the ELSE of TABLE_TYPE means a
    // view.
    list.push_back(
        forms(view("DBA_TAB_COMMENTS", DictionaryKind::CatalogView,
                   {notInUser(vcol("OWNER", "VARCHAR2(30)", "u.\"NAME\"")),
                    vcol("TABLE_NAME", "VARCHAR2(30)", q("o", "NAME")),
                    vcol("TABLE_TYPE", "VARCHAR2(11)", "CASE o.\"TYPE#\" WHEN 2 THEN 'TABLE' ELSE 'VIEW' END"),
                    vcol("COMMENTS", "VARCHAR2(4000)", "cm.\"COMMENT$\"")},
                   std::string("\"OBJ$\" o") + kOwnerJoin +
                       " LEFT JOIN \"COM$\" cm ON cm.\"OBJ#\" = o.\"OBJ#\" AND cm.\"COL#\" IS NULL",
                   "o.\"TYPE#\" IN (2, 4)"),
              "u.\"NAME\"", true, true, q("o", "NAME")));
    {
        // Column comments are keyed by col# before 8.1 and by intcol# from then on.
        DictionaryObject object = view(
            "DBA_COL_COMMENTS", DictionaryKind::CatalogView,
            {notInUser(vcol("OWNER", "VARCHAR2(30)", "u.\"NAME\"")), vcol("TABLE_NAME", "VARCHAR2(30)", q("o", "NAME")),
             vcol("COLUMN_NAME", "VARCHAR2(30)", q("c", "NAME")),
             vcol("COMMENTS", "VARCHAR2(4000)", "cm.\"COMMENT$\"")},
            std::string("\"COL$\" c JOIN \"OBJ$\" o ON o.\"OBJ#\" = c.\"OBJ#\"") + kOwnerJoin,
            "o.\"TYPE#\" IN (2, 4) AND c.\"PROPERTY\" & 32 = 0");
        // Two joins define the same alias cm, so their ranges must not overlap: a release that got
        // both would have an ambiguous name. Between them they cover every release, as the
        // COMMENTS column needs cm in all of them. For a table whose first internal column is
        // hidden, the second column may have COL# 1 and INTCOL# 2, and only the right key finds
        // its comment.
        object.joins = {
            {0, 5, " LEFT JOIN \"COM$\" cm ON cm.\"OBJ#\" = c.\"OBJ#\" AND cm.\"COL#\" = c.\"COL#\""},
            {6, kAlways, " LEFT JOIN \"COM$\" cm ON cm.\"OBJ#\" = c.\"OBJ#\" AND cm.\"COL#\" = c.\"INTCOL#\""}};
        list.push_back(forms(std::move(object), "u.\"NAME\"", true, true, q("o", "NAME")));
    }
}

/// The catalog views of clusters, their hash expressions and the key columns of their tables.
void describeClusterViews(std::vector<DictionaryObject>& list)
{
    // This column exists from server type 5 only, so the expressions that use it start at 5 or
    // later. Older releases read SPARE5 and SPARE6, which in turn end at 4.
    const std::string flags = q("c", "FLAGS");
    // Has no arm for temporary objects, unlike the one for tables and indexes, and is completed by
    // its users in the same way.
    const std::string noFreeLists = "CASE WHEN ts.\"FLAGS\" & 32 THEN NULL ";
    const auto padded = [](int width, const std::string& text) {
        return "printf('%" + std::to_string(width) + "s', " + text + ")";
    };
    // From 8.0 32767 is DEFAULT; in Oracle 7's spare columns 1 is, and 0 is a degree of 1.
    const auto parallel = [&](const std::string& value, bool old) {
        // value is pasted in several places, so it must be an expression that stands on its own,
        // in brackets if it has operators. In the old form 0 and null both become 1, a stored 1
        // has already been taken by the DEFAULT arm, and 4 stays 4. In the new form only null
        // becomes 1.
        const std::string fallback =
            old ? "CASE WHEN ifnull(" + value + ", 0) = 0 THEN 1 ELSE " + value + " END" : "ifnull(" + value + ", 1)";
        return padded(10,
                      "CASE " + value + " WHEN " + (old ? "1" : "32767") + " THEN 'DEFAULT' ELSE " + fallback + " END");
    };
    // SPARE6 packs two things: the instances in the part below 65536 and the cache flag above it.
    // The value 65540 means 4 instances with the cache on, since 65540 % 65536 is 4 and 65540 >=
    // 65536.
    const std::string oldInstances = "(c.\"SPARE6\" % 65536)";
    const auto cached = [](const std::string& test) { return "CASE WHEN " + test + " THEN 'Y' ELSE 'N' END"; };
    // DEGREE, INSTANCES and CACHE each have an entry up to 4 and one from 5, matching the move
    // from the spare columns to named ones. CACHE is padded to 5 characters only in the newer
    // entry. HASHKEYS decides the type: 0 is an index cluster, for which FUNCTION is null whatever
    // FUNC holds, so that test must stay first. Tablespace and segment are left joined, and a
    // missing segment gives null extents.
    DictionaryObject clusters =
        view("DBA_CLUSTERS", DictionaryKind::CatalogView,
             {notInUser(vcol("OWNER", "VARCHAR2(30)", "u.\"NAME\"")),
              vcol("CLUSTER_NAME", "VARCHAR2(30)", q("o", "NAME")),
              vcol("TABLESPACE_NAME", "VARCHAR2(30)", "ts.\"NAME\""),
              vcol("PCT_FREE", "NUMBER", q("c", "PCTFREE$") + " % 100"),
              vcol("PCT_USED", "NUMBER", "CASE WHEN ts.\"FLAGS\" & 32 THEN NULL ELSE c.\"PCTUSED$\" END"),
              vcol("KEY_SIZE", "NUMBER", q("c", "SIZE$"), 4),
              vcol("INI_TRANS", "NUMBER", q("c", "INITRANS")),
              vcol("MAX_TRANS", "NUMBER", q("c", "MAXTRANS")),
              vcol("INITIAL_EXTENT", "NUMBER", "s.\"INIEXTS\" * ts.\"BLOCKSIZE\""),
              vcol("NEXT_EXTENT", "NUMBER",
                   "CASE WHEN ts.\"FLAGS\" & 3 = 1 THEN NULL ELSE s.\"EXTSIZE\" * ts.\"BLOCKSIZE\" END"),
              vcol("MIN_EXTENTS", "NUMBER", "s.\"MINEXTS\""),
              vcol("MAX_EXTENTS", "NUMBER", "s.\"MAXEXTS\""),
              vcol("PCT_INCREASE", "NUMBER", "CASE WHEN ts.\"FLAGS\" & 3 = 1 THEN NULL ELSE s.\"EXTPCT\" END"),
              vcol("FREELISTS", "NUMBER", noFreeLists + "WHEN s.\"LISTS\" = 0 THEN 1 ELSE s.\"LISTS\" END"),
              vcol("FREELIST_GROUPS", "NUMBER", noFreeLists + "WHEN s.\"GROUPS\" = 0 THEN 1 ELSE s.\"GROUPS\" END"),
              vcol("AVG_BLOCKS_PER_KEY", "NUMBER", q("c", "AVGCHN")),
              vcol("CLUSTER_TYPE", "VARCHAR2(5)", "CASE c.\"HASHKEYS\" WHEN 0 THEN 'INDEX' ELSE 'HASH' END"),
              vcol("FUNCTION", "VARCHAR2(15)",
                   "CASE WHEN c.\"HASHKEYS\" = 0 THEN NULL WHEN c.\"FUNC\" = 0 THEN 'COLUMN' WHEN c.\"FUNC\" = 1 THEN "
                   "'DEFAULT' WHEN c.\"FUNC\" = 2 THEN 'HASH EXPRESSION' WHEN c.\"FUNC\" = 3 THEN 'DEFAULT2' END"),
              vcol("HASHKEYS", "NUMBER", q("c", "HASHKEYS")),
              upTo(vcol("DEGREE", "VARCHAR2(10)", parallel(q("c", "SPARE5"), true)), 4),
              vcol("DEGREE", "VARCHAR2(10)", parallel(q("c", "DEGREE"), false), 5),
              upTo(vcol("INSTANCES", "VARCHAR2(10)", parallel(oldInstances, true)), 4),
              vcol("INSTANCES", "VARCHAR2(10)", parallel(q("c", "INSTANCES"), false), 5),
              upTo(vcol("CACHE", "VARCHAR2(5)", cached("c.\"SPARE6\" >= 65536")), 4),
              vcol("CACHE", "VARCHAR2(5)", padded(5, cached(flags + " & 8")), 5),
              vcol("BUFFER_POOL", "VARCHAR2(7)",
                   "CASE s.\"CACHEHINT\" WHEN 1 THEN 'KEEP' WHEN 2 THEN 'RECYCLE' ELSE 'DEFAULT' END", 5),
              vcol("SINGLE_TABLE", "VARCHAR2(5)", padded(5, cached(flags + " & 65536")), 6)},
             std::string("\"CLU$\" c JOIN \"OBJ$\" o ON o.\"OBJ#\" = c.\"OBJ#\"") + kOwnerJoin +
                 " LEFT JOIN \"TS$\" ts ON ts.\"TS#\" = c.\"TS#\""
                 " LEFT JOIN \"SEG$\" s ON s.\"TS#\" = c.\"TS#\" AND s.\"FILE#\" = c.\"FILE#\" AND s.\"BLOCK#\" = "
                 "c.\"BLOCK#\"");
    list.push_back(forms(std::move(clusters), "u.\"NAME\"", true, true, q("o", "NAME")));

    // The expression of a hash cluster's HASH IS clause: a cdef$ row of type 8 on the cluster.
    DictionaryObject expressions = view("DBA_CLUSTER_HASH_EXPRESSIONS", DictionaryKind::CatalogView,
                                        {notInUser(vcol("OWNER", "VARCHAR2(30)", "u.\"NAME\"")),
                                         vcol("CLUSTER_NAME", "VARCHAR2(30)", q("o", "NAME")),
                                         vcol("HASH_EXPRESSION", "LONG", "cd.\"CONDITION\"")},
                                        std::string("\"OBJ$\" o") + kOwnerJoin, {}, 4);
    // The two entries are the same join for the two names of the type column in CDEF$, so exactly
    // one of them applies in any release. They are inner joins and do the filtering: the from
    // clause alone lists every object, and only those with a row of type 8 remain.
    expressions.joins = {{0, 4, " JOIN \"CDEF$\" cd ON cd.\"OBJ#\" = o.\"OBJ#\" AND cd.\"TYPE\" = 8"},
                         {5, kAlways, " JOIN \"CDEF$\" cd ON cd.\"OBJ#\" = o.\"OBJ#\" AND cd.\"TYPE#\" = 8"}};
    list.push_back(forms(std::move(expressions), "u.\"NAME\"", true, true, q("o", "NAME")));

    // The key columns of the clustered tables, matched to the cluster's by segment column number.
    DictionaryObject columns = view(
        "DBA_CLU_COLUMNS", DictionaryKind::CatalogView,
        {notInUser(vcol("OWNER", "VARCHAR2(30)", "u.\"NAME\"")), vcol("CLUSTER_NAME", "VARCHAR2(30)", q("o", "NAME")),
         vcol("CLU_COLUMN_NAME", "VARCHAR2(30)", q("cc", "NAME")), vcol("TABLE_NAME", "VARCHAR2(30)", q("ot", "NAME")),
         upTo(vcol("TAB_COLUMN_NAME", "VARCHAR2(4000)", q("tc", "NAME")), 4),
         vcol("TAB_COLUMN_NAME", "VARCHAR2(4000)",
              "CASE WHEN tc.\"PROPERTY\" & 1 THEN ac.\"NAME\" ELSE tc.\"NAME\" END", 5)},
        std::string("\"OBJ$\" o") + kOwnerJoin + " JOIN \"COL$\" cc ON cc.\"OBJ#\" = o.\"OBJ#\"");
    // The order is essential: one of the first two entries brings in t, the third uses it for ot
    // and tc, and the last uses tc. From server type 5 BOBJ# also links index-organised tables to
    // their parts, so property bit 1024 is needed to keep to clustered tables. Before that CLU#
    // has no other use and needs no such test. SEGCOL# pairs the columns, so the key may have
    // different names in the cluster and in the table.
    columns.joins = {
        {0, 4, " JOIN \"TAB$\" t ON t.\"CLU#\" = o.\"OBJ#\""},
        {5, kAlways, " JOIN \"TAB$\" t ON t.\"BOBJ#\" = o.\"OBJ#\" AND t.\"PROPERTY\" & 1024"},
        {0, kAlways,
         " JOIN \"OBJ$\" ot ON ot.\"OBJ#\" = t.\"OBJ#\" JOIN \"COL$\" tc ON tc.\"OBJ#\" = t.\"OBJ#\" AND "
         "tc.\"SEGCOL#\" = "
         "cc.\"SEGCOL#\""},
        {5, kAlways, " LEFT JOIN \"ATTRCOL$\" ac ON ac.\"OBJ#\" = tc.\"OBJ#\" AND ac.\"INTCOL#\" = tc.\"INTCOL#\""}};
    list.push_back(forms(std::move(columns), "u.\"NAME\"", true, false));
}

/// The catalog views of external tables, their locations and XMLType tables.
void describeExternalViews(std::vector<DictionaryObject>& list)
{
    const std::string tables =
        std::string("\"EXTERNAL_TAB$\" xt JOIN \"OBJ$\" o ON o.\"OBJ#\" = xt.\"OBJ#\"") + kOwnerJoin;
    // Gives null for PAR_TYPE 1, where the parameters are a BLOB and have no text to show;
    // ACCESS_TYPE still says BLOB.
    const std::string parameters = "CASE xt.\"PAR_TYPE\" WHEN 2 THEN xt.\"PARAM_CLOB\" END";
    // ACCESS_PARAMETERS has the same expression in two entries because only its declared type
    // changes, from VARCHAR2(4000) to CLOB at 10. REJECT_LIMIT uses 2147483647, the largest signed
    // 32-bit number, for no limit, and the cast makes the other values text like UNLIMITED. The
    // owners of type and directory are fixed to SYS and aren't looked up.
    list.push_back(
        forms(view("DBA_EXTERNAL_TABLES", DictionaryKind::CatalogView,
                   {notInUser(vcol("OWNER", "VARCHAR2(30)", "u.\"NAME\"")),
                    vcol("TABLE_NAME", "VARCHAR2(30)", q("o", "NAME")), vcol("TYPE_OWNER", "VARCHAR2(3)", "'SYS'"),
                    vcol("TYPE_NAME", "VARCHAR2(30)", q("xt", "TYPE$")),
                    vcol("DEFAULT_DIRECTORY_OWNER", "VARCHAR2(3)", "'SYS'"),
                    vcol("DEFAULT_DIRECTORY_NAME", "VARCHAR2(30)", q("xt", "DEFAULT_DIR")),
                    vcol("REJECT_LIMIT", "VARCHAR2(40)",
                         "CASE xt.\"REJECT_LIMIT\" WHEN 2147483647 THEN 'UNLIMITED' ELSE CAST(xt.\"REJECT_LIMIT\" AS "
                         "TEXT) END"),
                    vcol("ACCESS_TYPE", "VARCHAR2(7)",
                         "CASE xt.\"PAR_TYPE\" WHEN 1 THEN 'BLOB' WHEN 2 THEN 'CLOB' ELSE 'UNKNOWN' END"),
                    upTo(vcol("ACCESS_PARAMETERS", "VARCHAR2(4000)", parameters), 9),
                    vcol("ACCESS_PARAMETERS", "CLOB", parameters, 10)},
                   tables, {}, 9),
              "u.\"NAME\"", true, true, q("o", "NAME")));
    // A location without a directory of its own is in the default directory.
    list.push_back(forms(
        view("DBA_EXTERNAL_LOCATIONS", DictionaryKind::CatalogView,
             {notInUser(vcol("OWNER", "VARCHAR2(30)", "u.\"NAME\"")),
              vcol("TABLE_NAME", "VARCHAR2(30)", q("o", "NAME")), vcol("LOCATION", "VARCHAR2(4000)", q("xl", "NAME")),
              vcol("DIRECTORY_OWNER", "VARCHAR2(3)", "'SYS'"),
              vcol("DIRECTORY_NAME", "VARCHAR2(30)", "ifnull(xl.\"DIR\", xt.\"DEFAULT_DIR\")")},
             std::string("\"EXTERNAL_LOCATION$\" xl JOIN \"EXTERNAL_TAB$\" xt ON xt.\"OBJ#\" = xl.\"OBJ#\""
                         " JOIN \"OBJ$\" o ON o.\"OBJ#\" = xl.\"OBJ#\"") +
                 kOwnerJoin,
             {}, 9),
        "u.\"NAME\"", true, true, q("o", "NAME")));
    // A null OBJECT_RELATIONAL isn't equal to 1 and so shows as CLOB. Tables without a row in
    // ORAEMU_XML_TABLES$ aren't listed, since the from clause starts there.
    list.push_back(forms(
        view("DBA_XML_TABLES", DictionaryKind::CatalogView,
             {notInUser(vcol("OWNER", "VARCHAR2(30)", "u.\"NAME\"")),
              vcol("TABLE_NAME", "VARCHAR2(30)", q("o", "NAME")),
              vcol("XMLSCHEMA", "VARCHAR2(700)", q("x", "SCHEMA_URL")),
              vcol("SCHEMA_OWNER", "VARCHAR2(30)", q("x", "SCHEMA_OWNER")),
              vcol("ELEMENT_NAME", "VARCHAR2(2000)", q("x", "ELEMENT_NAME")),
              vcol("STORAGE_TYPE", "VARCHAR2(17)",
                   "CASE WHEN x.\"OBJECT_RELATIONAL\" = 1 THEN 'OBJECT-RELATIONAL' ELSE 'CLOB' END")},
             std::string("\"ORAEMU_XML_TABLES$\" x JOIN \"OBJ$\" o ON o.\"OBJ#\" = x.\"OBJ#\"") + kOwnerJoin, {}, 10),
        "u.\"NAME\"", true, true, q("o", "NAME")));
}

/// The views of the session: its roles, grantees and privileges, the global name and the database's NLS parameters.
void describeSessionViews(std::vector<DictionaryObject>& list)
{
    // Starts with the roles that are granted to the user and on by default, then follows the roles
    // granted to those, at any depth. default_role is tested only for the first step, so a role
    // reached through another one is enabled regardless. UNION, not UNION ALL, drops roles already
    // found, which also ends the recursion if two roles were granted to each other.
    list.push_back(publicObject(view("SESSION_ROLES", DictionaryKind::View, {col("ROLE", "VARCHAR2(30)")},
                                     "WITH RECURSIVE enabled(role) AS ("
                                     " SELECT granted_role FROM oraemu_role_grants"
                                     " WHERE grantee = ora_user() AND default_role = 1"
                                     " UNION SELECT g.granted_role FROM oraemu_role_grants g"
                                     " JOIN enabled e ON g.grantee = e.role)"
                                     " SELECT role FROM enabled")));
    // Everyone whose grants count for the session: the user, PUBLIC and the enabled roles. The ALL
    // conditions and SESSION_PRIVS test grantees against this one list, so a change here shifts
    // what all of them show.
    list.push_back(view("ORAEMU_SESSION_GRANTEES", DictionaryKind::View, {col("GRANTEE", "VARCHAR2(30)")},
                        "SELECT ora_user() UNION SELECT 'PUBLIC' UNION SELECT \"ROLE\" FROM \"SESSION_ROLES\""));
    // DISTINCT is needed because the same privilege may come from the user and from several roles.
    list.push_back(publicObject(view("SESSION_PRIVS", DictionaryKind::View, {col("PRIVILEGE", "VARCHAR2(40)")},
                                     "SELECT DISTINCT privilege FROM oraemu_sys_privs"
                                     " WHERE grantee IN (SELECT grantee FROM \"ORAEMU_SESSION_GRANTEES\")")));
    // Views come in two shapes. Here the column has an expression and the last arguments are a
    // from clause and a filter. SESSION_ROLES and its like have plain columns and a complete query
    // instead, whose select list must follow the order of the columns.
    list.push_back(
        publicObject(view("GLOBAL_NAME", DictionaryKind::View, {vcol("GLOBAL_NAME", "VARCHAR2(4000)", "c.value")},
                          "oraemu_config c", "c.name = 'global_name'")));
    // A parameter missing from oraemu_config gives no row, not a row with a null value.
    list.push_back(publicObject(view("NLS_DATABASE_PARAMETERS", DictionaryKind::View,
                                     {col("PARAMETER", "VARCHAR2(30)"), col("VALUE", "VARCHAR2(40)")},
                                     "SELECT 'NLS_CHARACTERSET', value FROM oraemu_config WHERE name = 'charset'"
                                     " UNION ALL SELECT 'NLS_NCHAR_CHARACTERSET', value FROM oraemu_config"
                                     " WHERE name = 'ncharset'")));
}

// Only the first part has a fixed order: USER$, TS$ and OBJ$ must be pushed first, in this order,
// because the edition view below takes list[2]. After that an entry's place affects just the order
// of the list.
std::vector<DictionaryObject> describe()
{
    std::vector<DictionaryObject> list;
    // Quotes a column of alias o. In the loop below it gets a name that came from the list, so the
    // quotes are also what keeps names with # or $ valid in SQLite.
    const auto o = [](const char* column) { return std::string("o.\"") + column + "\""; };

    // Base tables. Below 8.0 obj$ has TYPE and seq$ CYCLE in place of TYPE# and CYCLE#.
    list.push_back(table("USER$", {col("USER#", "NUMBER"), col("NAME", "VARCHAR2(30)"), col("TYPE#", "NUMBER"),
                                   col("PASSWORD", "VARCHAR2(200)"), col("DATATS#", "NUMBER"), col("TEMPTS#", "NUMBER"),
                                   col("CTIME", "DATE")}));
    // The flags are read by many views: bit 32 is automatic segment space management, which hides
    // free lists, and 2 is uniform extents. Where bit 1 is set without bit 2, the views show no
    // NEXT_EXTENT and PCT_INCREASE. BLOCKSIZE turns block counts into bytes, so a null there makes
    // all the sizes null.
    list.push_back(table("TS$", {col("TS#", "NUMBER"), col("NAME", "VARCHAR2(30)"), col("ONLINE$", "NUMBER"),
                                 col("CONTENTS$", "NUMBER"), col("BITMAPPED", "NUMBER"), col("FLAGS", "NUMBER"),
                                 col("BLOCKSIZE", "NUMBER")}));
    // Must remain the third entry of list. A new table goes after it, or the edition view would
    // silently be given another table's columns. OID$ identifies a type and is what TOID in
    // COLTYPE$ refers to, and LINKNAME is set for remote objects, which DBA_OBJECTS leaves out.
    list.push_back(table(
        "OBJ$", {col("OBJ#", "NUMBER"), col("DATAOBJ#", "NUMBER"), col("OWNER#", "NUMBER"), col("NAME", "VARCHAR2(30)"),
                 col("NAMESPACE", "NUMBER"), col("SUBNAME", "VARCHAR2(30)", 5), col("TYPE#", "NUMBER", 5),
                 col("TYPE", "NUMBER", 0, 4), col("CTIME", "DATE"), col("MTIME", "DATE"), col("STIME", "DATE"),
                 col("STATUS", "NUMBER"), col("FLAGS", "NUMBER"), col("REMOTEOWNER", "VARCHAR2(30)"),
                 col("LINKNAME", "VARCHAR2(128)"), col("OID$", "RAW(16)", 5)}));
    // The target of a synonym is stored as text, not as an object number. It may therefore be
    // missing or lie behind a link (NODE), and DBA_SYNONYMS shows it without looking it up.
    list.push_back(table("SYN$", {col("OBJ#", "NUMBER"), col("NODE", "VARCHAR2(128)"), col("OWNER", "VARCHAR2(30)"),
                                  col("NAME", "VARCHAR2(30)")}));
    list.push_back(table("LINK$", {col("OWNER#", "NUMBER"), col("NAME", "VARCHAR2(128)"), col("CTIME", "DATE"),
                                   col("HOST", "VARCHAR2(2000)"), col("USERID", "VARCHAR2(30)"),
                                   col("PASSWORD", "VARCHAR2(30)"), col("FLAG", "NUMBER", 6),
                                   col("AUTHUSR", "VARCHAR2(30)", 6), col("AUTHPWD", "VARCHAR2(30)", 6)}));
    list.push_back(
        table("DIR$", {col("OBJ#", "NUMBER"), col("AUDIT$", "VARCHAR2(38)"), col("OS_PATH", "VARCHAR2(4000)")}, 5));
    list.push_back(table("LIBRARY$",
                         {col("OBJ#", "NUMBER"), col("FILESPEC", "VARCHAR2(2000)"), col("PROPERTY", "NUMBER"),
                          col("AUDIT$", "VARCHAR2(38)")},
                         5));
    // Oracle sequence numbers can have up to 28 digits, more than a 64-bit integer or a double can
    // hold exactly. The four columns that carry such numbers go through exact(), and a new column
    // for a sequence value should too.
    list.push_back(
        table("SEQ$", {col("OBJ#", "NUMBER"), exact(col("INCREMENT$", "NUMBER")), exact(col("MINVALUE", "NUMBER")),
                       exact(col("MAXVALUE", "NUMBER")), col("CYCLE#", "NUMBER", 5), col("CYCLE", "NUMBER", 0, 4),
                       col("ORDER$", "NUMBER"), col("CACHE", "NUMBER"), exact(col("HIGHWATER", "NUMBER")),
                       col("AUDIT$", "VARCHAR2(38)")}));
    list.push_back(table("VIEW$", {col("OBJ#", "NUMBER"), col("AUDIT$", "VARCHAR2(38)"), col("COLS", "NUMBER"),
                                   col("TEXTLENGTH", "NUMBER"), col("TEXT", "LONG")}));
    list.push_back(table("SOURCE$", {col("OBJ#", "NUMBER"), col("LINE", "NUMBER"), col("SOURCE", "VARCHAR2(4000)")}));
    // Only read to tell a rewrite equivalence from a materialized view in DBA_OBJECTS, which is
    // why XPFLAGS starts at 12 like the column that tests it.
    list.push_back(table("SUM$", {col("OBJ#", "NUMBER"), col("XPFLAGS", "NUMBER", 12)}, 6));
    describeTableBases(list);
    describeConstraintBases(list);
    describeIndexBases(list);
    list.push_back(publicObject(table("DUAL", {col("DUMMY", "VARCHAR2(1)")})));
    list.push_back(
        publicObject(table("PRODUCT_COMPONENT_VERSION", {col("PRODUCT", "VARCHAR2(80)"), col("VERSION", "VARCHAR2(80)"),
                                                         col("STATUS", "VARCHAR2(80)")})));
    list.push_back(publicObject(table("V$VERSION", {col("BANNER", "VARCHAR2(80)")})));
    list.push_back(
        publicObject(table("TABLE_PRIVILEGE_MAP", {col("PRIVILEGE", "NUMBER"), col("NAME", "VARCHAR2(40)")})));

    // The objects of the current edition: all of them, as no edition is ever created.
    {
        std::vector<DictionaryColumn> columns;
        // Copies each column whole, with its release range, so the view has TYPE below 5 and TYPE#
        // from 5 just as the table does. Only the expression is set, to the column of the same
        // name. The copies are collected first and pushed afterwards, because a push into list may
        // move its elements and leave column dangling.
        for (const DictionaryColumn& column : list[2].columns) {
            DictionaryColumn copy = column;
            copy.expression = o(column.name.c_str());
            columns.push_back(copy);
        }
        list.push_back(view("_CURRENT_EDITION_OBJ", DictionaryKind::View, columns, "\"OBJ$\" o", {}, 14));
    }

    describeSessionViews(list);
    // Catalog views.
    list.push_back(forms(view("DBA_USERS", DictionaryKind::CatalogView,
                              {vcol("USERNAME", "VARCHAR2(30)", "u.\"NAME\""), vcol("USER_ID", "NUMBER", "u.\"USER#\""),
                               notInAll(vcol("DEFAULT_TABLESPACE", "VARCHAR2(30)", "d.\"NAME\"")),
                               notInAll(vcol("TEMPORARY_TABLESPACE", "VARCHAR2(30)", "t.\"NAME\"")),
                               vcol("CREATED", "DATE", "u.\"CTIME\"")},
                              "\"USER$\" u LEFT JOIN \"TS$\" d ON d.\"TS#\" = u.\"DATATS#\""
                              " LEFT JOIN \"TS$\" t ON t.\"TS#\" = u.\"TEMPTS#\"",
                              "u.\"TYPE#\" = 1"),
                         "u.\"NAME\"", true, true, {}, "1"));
    // Roles are the USER$ rows of type 0, except the one with number 1. PASSWORD_REQUIRED tells
    // only whether a password is stored, not what it is. This view isn't passed through forms(),
    // so it is added in its DBA form alone.
    list.push_back(
        view("DBA_ROLES", DictionaryKind::CatalogView,
             {vcol("ROLE", "VARCHAR2(30)", "u.\"NAME\""),
              vcol("PASSWORD_REQUIRED", "VARCHAR2(8)", "CASE WHEN u.\"PASSWORD\" IS NULL THEN 'NO' ELSE 'YES' END")},
             "\"USER$\" u", "u.\"TYPE#\" = 0 AND u.\"USER#\" <> 1"));
    // {object_type} is a marker that has to be replaced by SQL for the type name of alias o.
    // OBJECT_TYPE is split at 12 because the newer expression reads SUM$.XPFLAGS, which doesn't
    // exist earlier. There a type 42 object with bit 8388608 set shows as REWRITE EQUIVALENCE,
    // which at 19 characters just fills the declared size.
    list.push_back(forms(
        view("DBA_OBJECTS", DictionaryKind::CatalogView,
             {notInUser(vcol("OWNER", "VARCHAR2(30)", "u.\"NAME\"")), vcol("OBJECT_NAME", "VARCHAR2(128)", o("NAME")),
              vcol("SUBOBJECT_NAME", "VARCHAR2(30)", o("SUBNAME"), 5), vcol("OBJECT_ID", "NUMBER", o("OBJ#")),
              vcol("DATA_OBJECT_ID", "NUMBER", o("DATAOBJ#"), 5),
              upTo(vcol("OBJECT_TYPE", "VARCHAR2(19)", "{object_type}"), 11),
              // From 10.1 a summary flagged as a rewrite equivalence is one.
              vcol("OBJECT_TYPE", "VARCHAR2(19)",
                   "CASE WHEN o.\"TYPE#\" = 42 AND EXISTS (SELECT 1 FROM \"SUM$\" s WHERE s.\"OBJ#\" = o.\"OBJ#\""
                   " AND s.\"XPFLAGS\" & 8388608) THEN 'REWRITE EQUIVALENCE' ELSE {object_type} END",
                   12),
              vcol("CREATED", "DATE", o("CTIME")), vcol("LAST_DDL_TIME", "DATE", o("MTIME")),
              vcol("STATUS", "VARCHAR2(7)", kStatus)},
             // Remote objects (of dependencies over links) are not listed.
             std::string("\"OBJ$\" o") + kOwnerJoin, "o.\"TYPE#\" <> 10 AND o.\"LINKNAME\" IS NULL"),
        "u.\"NAME\"", true, true, o("NAME")));
    // ALLOCATION_TYPE tests BITMAPPED first, since the uniform flag means nothing for a
    // dictionary-managed tablespace. With BITMAPPED 1 and FLAGS 34, which is 32 + 2, the row shows
    // LOCAL, UNIFORM and AUTO. CONTENTS treats any value other than 0 and 1 as UNDO, null
    // included.
    list.push_back(forms(
        view(
            "DBA_TABLESPACES", DictionaryKind::CatalogView,
            {vcol("TABLESPACE_NAME", "VARCHAR2(30)", "t.\"NAME\""), vcol("BLOCK_SIZE", "NUMBER", "t.\"BLOCKSIZE\"", 9),
             vcol("STATUS", "VARCHAR2(9)",
                  "CASE t.\"ONLINE$\" WHEN 1 THEN 'ONLINE' WHEN 2 THEN 'OFFLINE' WHEN 4 THEN 'READ ONLY'"
                  " ELSE 'INVALID' END"),
             vcol("CONTENTS", "VARCHAR2(9)",
                  "CASE t.\"CONTENTS$\" WHEN 0 THEN 'PERMANENT' WHEN 1 THEN 'TEMPORARY' ELSE 'UNDO' END"),
             vcol("EXTENT_MANAGEMENT", "VARCHAR2(10)", "CASE t.\"BITMAPPED\" WHEN 0 THEN 'DICTIONARY' ELSE 'LOCAL' END",
                  6),
             vcol("ALLOCATION_TYPE", "VARCHAR2(9)",
                  "CASE WHEN t.\"BITMAPPED\" = 0 THEN 'USER' WHEN t.\"FLAGS\" & 2 THEN 'UNIFORM' ELSE 'SYSTEM' END", 6),
             vcol("SEGMENT_SPACE_MANAGEMENT", "VARCHAR2(6)", "CASE WHEN t.\"FLAGS\" & 32 THEN 'AUTO' ELSE 'MANUAL' END",
                  9)},
            "\"TS$\" t"),
        {}, true, false));
    // Directories have no owner to join: SYS is a constant in the column and is also passed to
    // forms() as the owner expression.
    list.push_back(
        forms(view("DBA_DIRECTORIES", DictionaryKind::CatalogView,
                   {vcol("OWNER", "VARCHAR2(30)", "'SYS'"), vcol("DIRECTORY_NAME", "VARCHAR2(30)", o("NAME")),
                    vcol("DIRECTORY_PATH", "VARCHAR2(4000)", "d.\"OS_PATH\"")},
                   "\"OBJ$\" o JOIN \"DIR$\" d ON d.\"OBJ#\" = o.\"OBJ#\"", {}, 5),
              "'SYS'", false, true, o("NAME")));
    // DYNAMIC is the reverse of its flag: property bit 1 set gives N.
    list.push_back(forms(
        view("DBA_LIBRARIES", DictionaryKind::CatalogView,
             {notInUser(vcol("OWNER", "VARCHAR2(30)", "u.\"NAME\"")), vcol("LIBRARY_NAME", "VARCHAR2(30)", o("NAME")),
              vcol("FILE_SPEC", "VARCHAR2(2000)", "l.\"FILESPEC\""),
              vcol("DYNAMIC", "VARCHAR2(1)", "CASE WHEN l.\"PROPERTY\" & 1 THEN 'N' ELSE 'Y' END"),
              vcol("STATUS", "VARCHAR2(7)", kStatus)},
             std::string("\"OBJ$\" o JOIN \"LIBRARY$\" l ON l.\"OBJ#\" = o.\"OBJ#\"") + kOwnerJoin, {}, 5),
        "u.\"NAME\"", true, true, o("NAME")));
    // PASSWORD is marked as belonging to the USER form only, so shownIn() leaves it out of the DBA
    // and ALL forms. Links have no OBJ$ row, so the owner is joined directly from LINK$. The ALL
    // condition adds the public links to the user's own.
    list.push_back(
        forms(view("DBA_DB_LINKS", DictionaryKind::CatalogView,
                   {notInUser(vcol("OWNER", "VARCHAR2(30)", "u.\"NAME\"")),
                    vcol("DB_LINK", "VARCHAR2(128)", "l.\"NAME\""), vcol("USERNAME", "VARCHAR2(30)", "l.\"USERID\""),
                    userOnly(vcol("PASSWORD", "VARCHAR2(30)", "l.\"PASSWORD\"")),
                    vcol("HOST", "VARCHAR2(2000)", "l.\"HOST\""), vcol("CREATED", "DATE", "l.\"CTIME\"")},
                   "\"LINK$\" l JOIN \"USER$\" u ON u.\"USER#\" = l.\"OWNER#\""),
              "u.\"NAME\"", true, true, {}, "{owner} = ora_user() OR {owner} = 'PUBLIC'"));
    // In the ALL form a synonym is visible if it is the user's own, if it is public, or if one of
    // the session's grantees has a privilege on its target. The last test compares the stored
    // owner and name, so for a target that is itself a synonym it looks for grants on that name
    // and goes no further.
    list.push_back(
        forms(view("DBA_SYNONYMS", DictionaryKind::CatalogView,
                   {notInUser(vcol("OWNER", "VARCHAR2(30)", "u.\"NAME\"")),
                    vcol("SYNONYM_NAME", "VARCHAR2(30)", o("NAME")), vcol("TABLE_OWNER", "VARCHAR2(30)", "s.\"OWNER\""),
                    vcol("TABLE_NAME", "VARCHAR2(30)", "s.\"NAME\""), vcol("DB_LINK", "VARCHAR2(128)", "s.\"NODE\"")},
                   std::string("\"OBJ$\" o JOIN \"SYN$\" s ON s.\"OBJ#\" = o.\"OBJ#\"") + kOwnerJoin),
              "u.\"NAME\"", true, true, {},
              "{owner} = ora_user() OR {owner} = 'PUBLIC' OR EXISTS (SELECT 1 FROM oraemu_tab_privs p"
              " WHERE p.owner = s.\"OWNER\" AND p.table_name = s.\"NAME\""
              " AND p.grantee IN (SELECT \"GRANTEE\" FROM \"ORAEMU_SESSION_GRANTEES\"))"));
    // LAST_NUMBER comes from HIGHWATER, the stored mark. With a cache this can lie beyond the last
    // number actually handed out.
    list.push_back(
        forms(view("DBA_SEQUENCES", DictionaryKind::CatalogView,
                   {notInUser(vcol("SEQUENCE_OWNER", "VARCHAR2(30)", "u.\"NAME\"")),
                    vcol("SEQUENCE_NAME", "VARCHAR2(30)", o("NAME")), vcol("MIN_VALUE", "NUMBER", "s.\"MINVALUE\""),
                    vcol("MAX_VALUE", "NUMBER", "s.\"MAXVALUE\""), vcol("INCREMENT_BY", "NUMBER", "s.\"INCREMENT$\""),
                    vcol("CYCLE_FLAG", "VARCHAR2(1)", "CASE s.\"CYCLE#\" WHEN 0 THEN 'N' ELSE 'Y' END"),
                    vcol("ORDER_FLAG", "VARCHAR2(1)", "CASE s.\"ORDER$\" WHEN 0 THEN 'N' ELSE 'Y' END"),
                    vcol("CACHE_SIZE", "NUMBER", "s.\"CACHE\""), vcol("LAST_NUMBER", "NUMBER", "s.\"HIGHWATER\"")},
                   std::string("\"OBJ$\" o JOIN \"SEQ$\" s ON s.\"OBJ#\" = o.\"OBJ#\"") + kOwnerJoin),
              "u.\"NAME\"", true, true, o("NAME")));
    list.push_back(forms(
        view("DBA_VIEWS", DictionaryKind::CatalogView,
             {notInUser(vcol("OWNER", "VARCHAR2(30)", "u.\"NAME\"")), vcol("VIEW_NAME", "VARCHAR2(30)", o("NAME")),
              vcol("TEXT_LENGTH", "NUMBER", "v.\"TEXTLENGTH\""), vcol("TEXT", "LONG", "v.\"TEXT\"")},
             std::string("\"OBJ$\" o JOIN \"VIEW$\" v ON v.\"OBJ#\" = o.\"OBJ#\"") + kOwnerJoin),
        "u.\"NAME\"", true, true, o("NAME")));
    // One row for each line of source. {object_type} is filled in as in DBA_OBJECTS, and the
    // longest type name that has source in this way, PACKAGE BODY, just fits the 12 characters of
    // TYPE.
    list.push_back(forms(view("DBA_SOURCE", DictionaryKind::CatalogView,
                              {notInUser(vcol("OWNER", "VARCHAR2(30)", "u.\"NAME\"")),
                               vcol("NAME", "VARCHAR2(30)", o("NAME")), vcol("TYPE", "VARCHAR2(12)", "{object_type}"),
                               vcol("LINE", "NUMBER", "s.\"LINE\""), vcol("TEXT", "VARCHAR2(4000)", "s.\"SOURCE\"")},
                              std::string("\"OBJ$\" o JOIN \"SOURCE$\" s ON s.\"OBJ#\" = o.\"OBJ#\"") + kOwnerJoin),
                         "u.\"NAME\"", true, true, o("NAME")));
    // The helpers from here to describeExternalViews() only append to list and read nothing from
    // it, so they can be reordered without changing any definition.
    describeTableViews(list);
    describeConstraintViews(list);
    describeIndexViews(list);
    describeJoinIndexColumns(list);
    describeLobs(list);
    describeClusterViews(list);
    describeExternalViews(list);
    describeTriggers(list);
    describeMaterializedViews(list);
    describeDependencies(list);
    describeObjectGrants(list);
    describeTablePartitioning(list);
    describeIndexPartitioning(list);
    describeLobPartitioning(list);
    return list;
}

} // namespace

// Decides whether a column appears in one form of a view; the marks are set by wrappers such as
// notInUser() and userOnly(). A column without marks is in all three forms. An owner column marked
// notInUser is in DBA and ALL, and the password of DBA_DB_LINKS, marked userOnly, is in USER
// alone. The DBA form ignores notInUser and notInAll, so such columns always remain there. The
// last return is reached only by a value that is none of the three forms.
bool shownIn(const DictionaryColumn& column, DictionaryForm form)
{
    switch (form) {
    case DictionaryForm::Dba:
        return !column.userOnly && !column.allOnly;
    case DictionaryForm::User:
        return !column.notInUser && !column.allOnly;
    case DictionaryForm::All:
        return !column.userOnly && !column.notInAll;
    }
    return false;
}

// The list is built on the first call. Initialisation of a local static happens once even if
// several threads call at the same time, and if describe() throws, the next call tries again. The
// reference stays valid until the program ends, and callers can't change the list through it.
const std::vector<DictionaryObject>& dictionaryObjects()
{
    static const std::vector<DictionaryObject> objects = describe();
    return objects;
}

// Returns Oracle's name for an object type number, or UNDEFINED for a number the table doesn't
// have. serverType is on the same scale as the column ranges. The exceptions must come before the
// lookup, which knows nothing of releases: for server type 9 the number 40 gives LOB SUBPARTITION
// and 41 UNDEFINED, while for 10 they give LOB PARTITION and LOB SUBPARTITION.
std::string objectTypeName(int typeNumber, int serverType)
{
    // Between 8.1 and 9.0 the objects view spells LOB partitions as later releases spell subpartitions.
    if (serverType >= 6 && serverType <= 9) {
        if (typeNumber == 40)
            return "LOB SUBPARTITION";
        if (typeNumber == 41)
            return "UNDEFINED";
    }
    static const std::map<int, const char*> kNames = {
        {0, "NEXT OBJECT"},
        {1, "INDEX"},
        {2, "TABLE"},
        {3, "CLUSTER"},
        {4, "VIEW"},
        {5, "SYNONYM"},
        {6, "SEQUENCE"},
        {7, "PROCEDURE"},
        {8, "FUNCTION"},
        {9, "PACKAGE"},
        {10, "NON-EXISTENT"},
        {11, "PACKAGE BODY"},
        {12, "TRIGGER"},
        {13, "TYPE"},
        {14, "TYPE BODY"},
        {19, "TABLE PARTITION"},
        {20, "INDEX PARTITION"},
        {21, "LOB"},
        {22, "LIBRARY"},
        {23, "DIRECTORY"},
        {24, "QUEUE"},
        {28, "JAVA SOURCE"},
        {29, "JAVA CLASS"},
        {30, "JAVA RESOURCE"},
        {32, "INDEXTYPE"},
        {33, "OPERATOR"},
        {34, "TABLE SUBPARTITION"},
        {35, "INDEX SUBPARTITION"},
        {40, "LOB PARTITION"},
        {41, "LOB SUBPARTITION"},
        {42, "MATERIALIZED VIEW"},
        {43, "DIMENSION"},
        {44, "CONTEXT"},
        {46, "RULE SET"},
        {47, "RESOURCE PLAN"},
        {48, "CONSUMER GROUP"},
        {51, "SUBSCRIPTION"},
        {52, "LOCATION"},
        {55, "XML SCHEMA"},
        {56, "JAVA DATA"},
        {57, "EDITION"},
        {59, "RULE"},
        {60, "CAPTURE"},
        {61, "APPLY"},
        {62, "EVALUATION CONTEXT"},
        {66, "JOB"},
        {67, "PROGRAM"},
        {68, "JOB CLASS"},
        {69, "WINDOW"},
        {72, "WINDOW GROUP"},
        {74, "SCHEDULE"},
        {79, "CHAIN"},
        {81, "FILE GROUP"},
        {82, "MINING MODEL"},
        {87, "ASSEMBLY"},
        {90, "CREDENTIAL"},
        {92, "CUBE DIMENSION"},
        {93, "CUBE"},
        {94, "MEASURE FOLDER"},
        {95, "CUBE BUILD PROCESS"},
    };
    // Looked up with find, not with the index operator, which would not compile on a const map and
    // would otherwise add an entry for each unknown number.
    const auto found = kNames.find(typeNumber);
    return found != kNames.end() ? found->second : "UNDEFINED";
}

} // namespace oraemu
