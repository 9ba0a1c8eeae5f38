// Partitioned tables, their partitions, subpartitions, templates and key columns.
#include "oraemu/dictionary/DictionaryDescribe.h"

namespace oraemu::dictionary {

namespace {

/// partobj$, partcol$ and subpartcol$: the partitioning of tables and indexes alike.
///
/// partobj$.SPARE2 packs: bits 0-7 the subpartitioning method (0 none, 1 range, 2 hash, 3 system, 4 list),
/// bits 8-15 the subpartitioning key count, bits 16-31 the default subpartition count and bits 32-39 the default
/// compression (0 none given, 1 enabled, 2 disabled, 5 enabled for all operations). PARTTYPE is the partitioning
/// method (1 range, 2 hash, 3 system, 4 list, 5 reference); FLAGS of an index: 1 local, 2 prefixed.
/// DEFLOGGING: 0 none given, 1 logging, 2 nologging. Extents and MAXSIZE in blocks; SPARE1 the buffer pool.
void describePartitioningBases(std::vector<DictionaryObject>& list)
{
    // A worked SPARE2: hash subpartitioning (2) on one key with a default count of 4 is 2 + 1 *
    // 256 + 4 * 65536 = 262402. With compression enabled, 1 shifted left by 32 is added, giving
    // 4295229698. The value can thus pass 32 bits, which SQLite's 64-bit integers hold.
    // DBA_PART_TABLES takes it apart again with shifts and masks, so a change to the packing must
    // be made there as well.
    list.push_back(table("PARTOBJ$", {col("OBJ#", "NUMBER"),           col("PARTTYPE", "NUMBER"),
                                      col("PARTCNT", "NUMBER"),        col("PARTKEYCOLS", "NUMBER"),
                                      col("FLAGS", "NUMBER"),          col("DEFTS#", "NUMBER"),
                                      col("DEFPCTFREE", "NUMBER"),     col("DEFPCTUSED", "NUMBER"),
                                      col("DEFINITRANS", "NUMBER"),    col("DEFMAXTRANS", "NUMBER"),
                                      col("DEFTINIEXTS", "NUMBER"),    col("DEFEXTSIZE", "NUMBER"),
                                      col("DEFMINEXTS", "NUMBER"),     col("DEFMAXEXTS", "NUMBER"),
                                      col("DEFEXTPCT", "NUMBER"),      col("DEFLISTS", "NUMBER"),
                                      col("DEFGROUPS", "NUMBER"),      col("DEFLOGGING", "NUMBER"),
                                      col("SPARE1", "NUMBER"),         col("SPARE2", "NUMBER"),
                                      col("SPARE3", "NUMBER"),         col("PARAMETERS", "VARCHAR2(1000)", 9),
                                      col("DEFMAXSIZE", "NUMBER", 14), col("INTERVAL_STR", "VARCHAR2(1000)", 14)},
                         5));
    // Key columns by position: INTCOL# and COL# of the table (of an index: of its base table).
    const std::vector<DictionaryColumn> keyColumns = {col("OBJ#", "NUMBER"), col("INTCOL#", "NUMBER"),
                                                      col("COL#", "NUMBER"), col("POS#", "NUMBER"),
                                                      col("SPARE1", "NUMBER")};
    // Both tables share one layout, which lets keyColumnsView() read either of them with the same
    // expressions.
    list.push_back(table("PARTCOL$", keyColumns, 5));
    list.push_back(table("SUBPARTCOL$", keyColumns, 6));
}

/// Subpartition templates, and the emulator's own tables of table partitions and subpartitions.
///
/// ORAEMU_TAB_PARTITIONS$: one row per partition (obj$ type 19) of the table BO#, PART# its position from 1;
/// TS#, FILE#, BLOCK# its segment (a composite partition has none: TS# its default tablespace). LOGGING 1 or 0,
/// NULL for none given; COMPRESSION as partobj$ packs the default (0 none, 1 enabled, 2 disabled, 5 for all
/// operations); MAXSIZE in blocks, NULL for UNLIMITED. ORAEMU_TAB_SUBPARTITIONS$ alike for subpartitions (type 34)
/// of the partition POBJ#, SUBPART# the position within it from 1.
void describePartitionBases(std::vector<DictionaryObject>& list)
{
    // The columns common to partitions and subpartitions. The views read both tables under the
    // alias p through partitionSegmentColumns() and kSegmentJoin, so a column renamed or dropped
    // here must change there too.
    const std::vector<DictionaryColumn> segment = {
        col("HIBOUNDLEN", "NUMBER"), col("HIBOUNDVAL", "LONG"), col("TS#", "NUMBER"),         col("FILE#", "NUMBER"),
        col("BLOCK#", "NUMBER"),     col("PCTFREE$", "NUMBER"), col("PCTUSED$", "NUMBER"),    col("INITRANS", "NUMBER"),
        col("MAXTRANS", "NUMBER"),   col("LOGGING", "NUMBER"),  col("COMPRESSION", "NUMBER"), col("MAXSIZE", "NUMBER")};
    std::vector<DictionaryColumn> partitions = {col("OBJ#", "NUMBER"), col("BO#", "NUMBER"), col("PART#", "NUMBER"),
                                                col("SUBPARTCNT", "NUMBER")};
    // The segment columns are copied, not moved, because the subpartition table below needs them
    // again.
    partitions.insert(partitions.end(), segment.begin(), segment.end());
    list.push_back(table("ORAEMU_TAB_PARTITIONS$", partitions, 5));
    std::vector<DictionaryColumn> subpartitions = {col("OBJ#", "NUMBER"), col("POBJ#", "NUMBER"), col("BO#", "NUMBER"),
                                                   col("SUBPART#", "NUMBER")};
    subpartitions.insert(subpartitions.end(), segment.begin(), segment.end());
    list.push_back(table("ORAEMU_TAB_SUBPARTITIONS$", subpartitions, 6));
    // Template subpartitions of the table BO#, SPART_POSITION counting from 0; and their LOB segments.
    list.push_back(
        table("DEFSUBPART$",
              {col("BO#", "NUMBER"), col("SPART_POSITION", "NUMBER"), col("SPART_NAME", "VARCHAR2(34)"),
               col("TS#", "NUMBER"), col("FLAGS", "NUMBER"), col("HIBOUNDLEN", "NUMBER"), col("HIBOUNDVAL", "LONG")},
              10));
    list.push_back(
        table("DEFSUBPARTLOB$",
              {col("BO#", "NUMBER"), col("INTCOL#", "NUMBER"), col("SPART_POSITION", "NUMBER"),
               col("LOB_SPART_NAME", "VARCHAR2(34)"), col("LOB_SPART_TS#", "NUMBER"), col("FLAGS", "NUMBER")},
              10));
}

// Returns a SQL expression, not a name. The code is spliced in as given, so a caller that masks it
// passes it in brackets. The same codes serve partitioning and subpartitioning; a code outside 0
// to 5 gives NULL, as there is no ELSE.
std::string methodName(const std::string& code)
{
    return "CASE " + code +
           " WHEN 0 THEN 'NONE' WHEN 1 THEN 'RANGE' WHEN 2 THEN 'HASH' WHEN 3 THEN 'SYSTEM' WHEN 4 THEN 'LIST'"
           " WHEN 5 THEN 'REFERENCE' END";
}

/// A storage default as the partitioned tables view shows it: the number, or DEFAULT when none was given.
std::string orDefault(const char* column)
{
    // The number is cast so that both branches yield text, as the column's VARCHAR2 type demands:
    // 128 becomes '128' and NULL becomes 'DEFAULT'. The surrounding query must give PARTOBJ$ the
    // alias po.
    return "CASE WHEN " + q("po", column) + " IS NULL THEN 'DEFAULT' ELSE CAST(" + q("po", column) + " AS TEXT) END";
}

void describePartTables(std::vector<DictionaryObject>& list)
{
    // Takes the three lowest bits of the compression byte, enough for the codes 0, 1, 2 and 5. For
    // example, 5 shifted left by 32 is 21474836480, which comes back as 5. A NULL SPARE2 stays
    // NULL and ends in the ELSE branch, 'NONE'.
    const std::string compression = "((" + q("po", "SPARE2") + " >> 32) & 7)";
    // An unfinished CASE: each user appends the value and " END". A table without a default
    // tablespace has NULL flags here, which do not count as true, so its value is still shown.
    const std::string noFreeLists = "CASE WHEN ts.\"FLAGS\" & 32 THEN NULL ELSE ";
    // PARTOBJ$ holds indexes as well, so the condition on type 2 keeps only tables. The tablespace
    // is joined with LEFT JOIN because DEFTS# may be empty; TAB$ is an inner join, so a table
    // without its TAB$ row does not appear. DEF_COMPRESS_FOR has no ELSE and is NULL where
    // DEF_COMPRESSION says DISABLED or NONE. The constraint name comes from a scalar subquery,
    // which yields NULL when no constraint of type 4 has bit 512 set in DEFER.
    DictionaryObject object =
        view("DBA_PART_TABLES", DictionaryKind::CatalogView,
             {notInUser(vcol("OWNER", "VARCHAR2(30)", "u.\"NAME\"")),
              vcol("TABLE_NAME", "VARCHAR2(30)", q("o", "NAME")),
              vcol("PARTITIONING_TYPE", "VARCHAR2(9)", methodName(q("po", "PARTTYPE"))),
              vcol("SUBPARTITIONING_TYPE", "VARCHAR2(9)", methodName("(" + q("po", "SPARE2") + " & 255)"), 6),
              vcol("PARTITION_COUNT", "NUMBER", q("po", "PARTCNT")),
              vcol("DEF_SUBPARTITION_COUNT", "NUMBER", "((" + q("po", "SPARE2") + " >> 16) & 65535)", 6),
              vcol("PARTITIONING_KEY_COUNT", "NUMBER", q("po", "PARTKEYCOLS")),
              vcol("SUBPARTITIONING_KEY_COUNT", "NUMBER", "((" + q("po", "SPARE2") + " >> 8) & 255)", 6),
              vcol("STATUS", "VARCHAR2(8)",
                   "CASE WHEN ifnull(" + q("t", "TRIGFLAG") + ", 0) & 1073741824 THEN 'UNUSABLE' ELSE 'VALID' END", 13),
              vcol("DEF_TABLESPACE_NAME", "VARCHAR2(30)", "ts.\"NAME\""),
              vcol("DEF_PCT_FREE", "NUMBER", q("po", "DEFPCTFREE")),
              vcol("DEF_PCT_USED", "NUMBER", noFreeLists + q("po", "DEFPCTUSED") + " END"),
              vcol("DEF_INI_TRANS", "NUMBER", q("po", "DEFINITRANS")),
              vcol("DEF_MAX_TRANS", "NUMBER", q("po", "DEFMAXTRANS")),
              vcol("DEF_INITIAL_EXTENT", "VARCHAR2(40)", orDefault("DEFTINIEXTS")),
              vcol("DEF_NEXT_EXTENT", "VARCHAR2(40)", orDefault("DEFEXTSIZE")),
              vcol("DEF_MIN_EXTENTS", "VARCHAR2(40)", orDefault("DEFMINEXTS")),
              vcol("DEF_MAX_EXTENTS", "VARCHAR2(40)", orDefault("DEFMAXEXTS")),
              vcol("DEF_MAX_SIZE", "VARCHAR2(40)", orDefault("DEFMAXSIZE"), 14),
              vcol("DEF_PCT_INCREASE", "VARCHAR2(40)", orDefault("DEFEXTPCT")),
              vcol("DEF_FREELISTS", "NUMBER", noFreeLists + q("po", "DEFLISTS") + " END"),
              vcol("DEF_FREELIST_GROUPS", "NUMBER", noFreeLists + q("po", "DEFGROUPS") + " END"),
              vcol("DEF_LOGGING", "VARCHAR2(7)",
                   "CASE " + q("po", "DEFLOGGING") + " WHEN 1 THEN 'YES' WHEN 2 THEN 'NO' ELSE 'NONE' END"),
              vcol("DEF_COMPRESSION", "VARCHAR2(8)",
                   "CASE " + compression +
                       " WHEN 1 THEN 'ENABLED' WHEN 5 THEN 'ENABLED' WHEN 2 THEN 'DISABLED'"
                       " ELSE 'NONE' END",
                   10),
              vcol("DEF_COMPRESS_FOR", "VARCHAR2(18)",
                   "CASE " + compression + " WHEN 1 THEN 'DIRECT LOAD ONLY' WHEN 5 THEN 'FOR ALL OPERATIONS' END", 14),
              vcol("DEF_BUFFER_POOL", "VARCHAR2(7)",
                   "CASE " + q("po", "SPARE1") + " WHEN 0 THEN 'DEFAULT' WHEN 1 THEN 'KEEP' WHEN 2 THEN 'RECYCLE' END"),
              vcol("REF_PTN_CONSTRAINT_NAME", "VARCHAR2(30)",
                   "(SELECT c.\"NAME\" FROM \"CON$\" c JOIN \"CDEF$\" cd ON cd.\"CON#\" = c.\"CON#\""
                   " WHERE cd.\"OBJ#\" = o.\"OBJ#\" AND cd.\"TYPE#\" = 4 AND cd.\"DEFER\" & 512)",
                   14),
              vcol("INTERVAL", "VARCHAR2(1000)", q("po", "INTERVAL_STR"), 14)},
             std::string("\"PARTOBJ$\" po JOIN \"OBJ$\" o ON o.\"OBJ#\" = po.\"OBJ#\"") + kOwnerJoin +
                 " JOIN \"TAB$\" t ON t.\"OBJ#\" = o.\"OBJ#\" LEFT JOIN \"TS$\" ts ON ts.\"TS#\" = po.\"DEFTS#\"",
             "o.\"TYPE#\" = 2", 5);
    list.push_back(forms(std::move(object), "u.\"NAME\"", true, true, q("o", "NAME")));
}

/// The segment columns shared by the partitions and subpartitions views; p is the emulator's row, s its segment.
std::vector<DictionaryColumn> partitionSegmentColumns()
{
    // Another unfinished CASE, which its two users continue with a further WHEN: a stored 0 is
    // shown as 1, and other counts as they are. Partitions with no segment row give NULL.
    const std::string noFreeLists = "CASE WHEN ts.\"FLAGS\" & 32 THEN NULL WHEN s.\"FILE#\" IS NULL THEN NULL ";
    // Extent sizes are stored in blocks and shown in bytes: 8 blocks of 8192 bytes give 65536. In
    // SQLite & binds tighter than =, unlike in C, so FLAGS & 3 = 1 tests the two low bits without
    // brackets. An empty MAXSIZE, meaning unlimited, is shown as 2147483645. LOGGING is coded 1, 0
    // or NULL here, whereas DEFLOGGING of PARTOBJ$ uses 1, 2 and 0, so the two expressions are not
    // interchangeable. Without a segment row BUFFER_POOL falls to 'DEFAULT' while the extent
    // columns are NULL.
    return {
        vcol("TABLESPACE_NAME", "VARCHAR2(30)", "ts.\"NAME\""),
        vcol("PCT_FREE", "NUMBER", q("p", "PCTFREE$")),
        vcol("PCT_USED", "NUMBER", "CASE WHEN ts.\"FLAGS\" & 32 THEN NULL ELSE " + q("p", "PCTUSED$") + " END"),
        vcol("INI_TRANS", "NUMBER", q("p", "INITRANS")),
        vcol("MAX_TRANS", "NUMBER", q("p", "MAXTRANS")),
        vcol("INITIAL_EXTENT", "NUMBER", "s.\"INIEXTS\" * ts.\"BLOCKSIZE\""),
        vcol("NEXT_EXTENT", "NUMBER",
             "CASE WHEN ts.\"FLAGS\" & 3 = 1 THEN NULL ELSE s.\"EXTSIZE\" * ts.\"BLOCKSIZE\" END"),
        vcol("MIN_EXTENT", "NUMBER", "s.\"MINEXTS\""),
        vcol("MAX_EXTENT", "NUMBER", "s.\"MAXEXTS\""),
        vcol("MAX_SIZE", "NUMBER", "ifnull(" + q("p", "MAXSIZE") + ", 2147483645)", 14),
        vcol("PCT_INCREASE", "NUMBER", "CASE WHEN ts.\"FLAGS\" & 3 = 1 THEN NULL ELSE s.\"EXTPCT\" END"),
        vcol("FREELISTS", "NUMBER", noFreeLists + "WHEN s.\"LISTS\" = 0 THEN 1 ELSE s.\"LISTS\" END"),
        vcol("FREELIST_GROUPS", "NUMBER", noFreeLists + "WHEN s.\"GROUPS\" = 0 THEN 1 ELSE s.\"GROUPS\" END"),
        vcol("LOGGING", "VARCHAR2(7)",
             "CASE " + q("p", "LOGGING") + " WHEN 1 THEN 'YES' WHEN 0 THEN 'NO' ELSE 'NONE' END"),
        vcol("COMPRESSION", "VARCHAR2(8)",
             "CASE " + q("p", "COMPRESSION") +
                 " WHEN 1 THEN 'ENABLED' WHEN 5 THEN 'ENABLED' WHEN 2 THEN 'DISABLED'"
                 " ELSE 'NONE' END",
             10),
        vcol("COMPRESS_FOR", "VARCHAR2(18)",
             "CASE " + q("p", "COMPRESSION") + " WHEN 1 THEN 'DIRECT LOAD ONLY' WHEN 5 THEN 'FOR ALL OPERATIONS' END",
             14),
        vcol("BUFFER_POOL", "VARCHAR2(7)",
             "CASE s.\"CACHEHINT\" WHEN 1 THEN 'KEEP' WHEN 2 THEN 'RECYCLE' ELSE 'DEFAULT' END"),
    };
}

// Both joins are outer ones, so a composite partition, which has no segment, keeps its row and
// still shows the name of its default tablespace. A segment is found only by all three of TS#,
// FILE# and BLOCK#. The text begins with a space because it is appended straight to another join.
const char* const kSegmentJoin =
    " LEFT JOIN \"TS$\" ts ON ts.\"TS#\" = p.\"TS#\" LEFT JOIN \"SEG$\" s"
    " ON s.\"TS#\" = p.\"TS#\" AND s.\"FILE#\" = p.\"FILE#\" AND s.\"BLOCK#\" = p.\"BLOCK#\"";

void describePartitionViews(std::vector<DictionaryObject>& list)
{
    // Here po is the PARTOBJ$ row of the partitioned table. COMPOSITE tests the low byte of
    // SPARE2, the subpartitioning method: for 262402 that byte is 2, so the answer is 'YES'.
    std::vector<DictionaryColumn> partitions = {
        notInUser(vcol("TABLE_OWNER", "VARCHAR2(30)", "u.\"NAME\"")),
        vcol("TABLE_NAME", "VARCHAR2(30)", q("o", "NAME")),
        vcol("COMPOSITE", "VARCHAR2(3)", "CASE WHEN " + q("po", "SPARE2") + " & 255 THEN 'YES' ELSE 'NO' END", 6),
        vcol("PARTITION_NAME", "VARCHAR2(30)", q("o", "SUBNAME")),
        vcol("SUBPARTITION_COUNT", "NUMBER", q("p", "SUBPARTCNT"), 6),
        vcol("HIGH_VALUE", "LONG", q("p", "HIBOUNDVAL")),
        vcol("HIGH_VALUE_LENGTH", "NUMBER", q("p", "HIBOUNDLEN")),
        vcol("PARTITION_POSITION", "NUMBER", q("p", "PART#")),
    };
    // The function returns a fresh vector on each call, so its elements can be moved out. The
    // segment columns land after the identifying ones, and that is the column order of the
    // finished view.
    for (DictionaryColumn& column : partitionSegmentColumns())
        partitions.push_back(std::move(column));
    // The OBJ$ row o is the partition's own: NAME holds the table's name and SUBNAME the
    // partition's. Since NAME is the expression handed on for the privilege check, it is a grant
    // on the table that makes its partitions visible.
    list.push_back(forms(view("DBA_TAB_PARTITIONS", DictionaryKind::CatalogView, std::move(partitions),
                              std::string("\"ORAEMU_TAB_PARTITIONS$\" p JOIN \"OBJ$\" o ON o.\"OBJ#\" = p.\"OBJ#\"") +
                                  kOwnerJoin + " JOIN \"PARTOBJ$\" po ON po.\"OBJ#\" = p.\"BO#\"" + kSegmentJoin,
                              {}, 5),
                         "u.\"NAME\"", true, true, q("o", "NAME")));

    // In this view po is a different thing from the one above: the OBJ$ row of the parent
    // partition, not a PARTOBJ$ row. Its SUBNAME is the partition's name, while o.SUBNAME is the
    // subpartition's.
    std::vector<DictionaryColumn> subpartitions = {
        notInUser(vcol("TABLE_OWNER", "VARCHAR2(30)", "u.\"NAME\"")),
        vcol("TABLE_NAME", "VARCHAR2(30)", q("o", "NAME")),
        vcol("PARTITION_NAME", "VARCHAR2(30)", q("po", "SUBNAME")),
        vcol("SUBPARTITION_NAME", "VARCHAR2(30)", q("o", "SUBNAME")),
        vcol("HIGH_VALUE", "LONG", q("p", "HIBOUNDVAL"), 10),
        vcol("HIGH_VALUE_LENGTH", "NUMBER", q("p", "HIBOUNDLEN"), 10),
        vcol("SUBPARTITION_POSITION", "NUMBER", q("p", "SUBPART#")),
    };
    for (DictionaryColumn& column : partitionSegmentColumns())
        subpartitions.push_back(std::move(column));
    // The parent is reached through POBJ#, and as an inner join it drops a subpartition whose
    // partition has no OBJ$ row. The segment joins work unchanged because the subpartition table
    // also carries the alias p.
    list.push_back(
        forms(view("DBA_TAB_SUBPARTITIONS", DictionaryKind::CatalogView, std::move(subpartitions),
                   std::string("\"ORAEMU_TAB_SUBPARTITIONS$\" p JOIN \"OBJ$\" o ON o.\"OBJ#\" = p.\"OBJ#\"") +
                       kOwnerJoin + " JOIN \"OBJ$\" po ON po.\"OBJ#\" = p.\"POBJ#\"" + kSegmentJoin,
                   {}, 6),
              "u.\"NAME\"", true, true, q("o", "NAME")));

    // Template rows hang directly on the table through BO#, so o is the table itself and no
    // partition is involved. Positions are stored from 0 and shown from 1: a stored 0 appears as
    // 1. The outer join keeps templates that name no tablespace, with NULL in that column.
    list.push_back(forms(view("DBA_SUBPARTITION_TEMPLATES", DictionaryKind::CatalogView,
                              {notInUser(vcol("USER_NAME", "VARCHAR2(30)", "u.\"NAME\"")),
                               vcol("TABLE_NAME", "VARCHAR2(30)", q("o", "NAME")),
                               vcol("SUBPARTITION_NAME", "VARCHAR2(132)", q("st", "SPART_NAME")),
                               vcol("SUBPARTITION_POSITION", "NUMBER", q("st", "SPART_POSITION") + " + 1"),
                               vcol("TABLESPACE_NAME", "VARCHAR2(30)", "ts.\"NAME\""),
                               vcol("HIGH_BOUND", "LONG", q("st", "HIBOUNDVAL"))},
                              std::string("\"DEFSUBPART$\" st JOIN \"OBJ$\" o ON o.\"OBJ#\" = st.\"BO#\"") +
                                  kOwnerJoin + " LEFT JOIN \"TS$\" ts ON ts.\"TS#\" = st.\"TS#\"",
                              {}, 10),
                         "u.\"NAME\"", true, true, q("o", "NAME")));
}

/// The key columns views of tables and indexes; an attribute of an object column is named by its attrcol$ name.
DictionaryObject keyColumnsView(const char* name, const char* base, int since)
{
    // Type 1 is an index, and everything else counts as a table; the view's condition admits only
    // types 1 and 2, so nothing else is mislabelled. The expression is used by both OBJECT_TYPE
    // columns below.
    const std::string objectType = "CASE o.\"TYPE#\" WHEN 1 THEN 'INDEX' ELSE 'TABLE' END";
    // OBJECT_TYPE is listed twice with ranges that meet but do not overlap, up to 9 and from 10,
    // so a profile gets one of them. The older CHAR(11) is padded with blanks, 'TABLE' by six; the
    // CHAR(5) needs none, as both words have five letters. An index's key columns are numbered in
    // its base table, so COL$ is joined through IND$.BO# for type 1 and through the object's own
    // number otherwise. IND$ and ATTRCOL$ are outer joins because tables have no IND$ row and
    // ordinary columns need no ATTRCOL$ row.
    DictionaryObject object =
        view(name, DictionaryKind::CatalogView,
             {notInUser(vcol("OWNER", "VARCHAR2(30)", "u.\"NAME\"")), vcol("NAME", "VARCHAR2(30)", q("o", "NAME")),
              upTo(vcol("OBJECT_TYPE", "CHAR(11)", "printf('%-11s', " + objectType + ")"), 9),
              vcol("OBJECT_TYPE", "CHAR(5)", objectType, 10),
              vcol("COLUMN_NAME", "VARCHAR2(4000)", "CASE WHEN c.\"PROPERTY\" & 1 THEN a.\"NAME\" ELSE c.\"NAME\" END"),
              vcol("COLUMN_POSITION", "NUMBER", q("k", "POS#"))},
             std::string("\"") + base + "\" k JOIN \"OBJ$\" o ON o.\"OBJ#\" = k.\"OBJ#\"" + kOwnerJoin +
                 " LEFT JOIN \"IND$\" i ON i.\"OBJ#\" = o.\"OBJ#\""
                 " JOIN \"COL$\" c ON c.\"OBJ#\" = CASE o.\"TYPE#\" WHEN 1 THEN i.\"BO#\" ELSE o.\"OBJ#\" END"
                 " AND c.\"INTCOL#\" = k.\"INTCOL#\""
                 " LEFT JOIN \"ATTRCOL$\" a ON a.\"OBJ#\" = c.\"OBJ#\" AND a.\"INTCOL#\" = c.\"INTCOL#\"",
             "o.\"TYPE#\" IN (1, 2)", since);
    return forms(std::move(object), "u.\"NAME\"", true, true, q("o", "NAME"));
}

} // namespace

// Appends to the list in creation order, with the partitioning base tables ahead of the views that
// read them. Entries already in the list are kept.
void describeTablePartitioning(std::vector<DictionaryObject>& list)
{
    describePartitioningBases(list);
    describePartitionBases(list);
    describePartTables(list);
    describePartitionViews(list);
    // The two views differ only in name, base table and first server type: subpartition keys start
    // at 6, one later than partition keys, in line with SUBPARTCOL$ itself.
    list.push_back(keyColumnsView("DBA_PART_KEY_COLUMNS", "PARTCOL$", 5));
    list.push_back(keyColumnsView("DBA_SUBPART_KEY_COLUMNS", "SUBPARTCOL$", 6));
}

} // namespace oraemu::dictionary
