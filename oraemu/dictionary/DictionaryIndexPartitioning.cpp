// Partitioned indexes, their partitions and subpartitions.
#include "oraemu/dictionary/DictionaryDescribe.h"

namespace oraemu::dictionary {

namespace {

/// indpart$, indcompart$, indpart_param$ and indsubpart$, with the v-suffixed forms of 10.1 on.
///
/// FLAGS of a partition or subpartition: 1 unusable, 4 nologging, 1024 key compression, 4096 a domain index
/// partition in progress. A domain index partition has no segment; its PARAMETERS are in indpart_param$.
/// The DEF columns of a composite partition are the defaults of its subpartitions: extents in blocks,
/// DEFLOGGING 0 none given, 1 logging, 2 nologging, DEFBUFPOOL the buffer pool.
void describeIndexPartitionBases(std::vector<DictionaryObject>& list)
{
    // Held in a local because the INDPARTV$ view further down takes its column list from it, so a
    // column added here shows up in both.
    DictionaryObject parts = table("INDPART$",
                                   {col("OBJ#", "NUMBER"), col("DATAOBJ#", "NUMBER"), col("BO#", "NUMBER"),
                                    col("PART#", "NUMBER"), col("HIBOUNDLEN", "NUMBER"), col("HIBOUNDVAL", "LONG"),
                                    col("TS#", "NUMBER"), col("FILE#", "NUMBER"), col("BLOCK#", "NUMBER"),
                                    col("PCTFREE$", "NUMBER"), col("PCTTHRES$", "NUMBER"), col("INITRANS", "NUMBER"),
                                    col("MAXTRANS", "NUMBER"), col("FLAGS", "NUMBER"), col("ANALYZETIME", "DATE")},
                                   6);
    // A composite partition owns no segment, so this table has no FILE# or BLOCK#. DEFTS# stands
    // where INDPART$ has TS#, and the DEF columns stand where a partition's own storage would be.
    // describeIndPartitions lines the two tables up again.
    DictionaryObject composites =
        table("INDCOMPART$", {col("OBJ#", "NUMBER"),       col("DATAOBJ#", "NUMBER"),    col("BO#", "NUMBER"),
                              col("PART#", "NUMBER"),      col("HIBOUNDLEN", "NUMBER"),  col("HIBOUNDVAL", "LONG"),
                              col("SUBPARTCNT", "NUMBER"), col("FLAGS", "NUMBER"),       col("DEFTS#", "NUMBER"),
                              col("DEFPCTFREE", "NUMBER"), col("DEFINITRANS", "NUMBER"), col("DEFMAXTRANS", "NUMBER"),
                              col("DEFINIEXTS", "NUMBER"), col("DEFEXTSIZE", "NUMBER"),  col("DEFMINEXTS", "NUMBER"),
                              col("DEFMAXEXTS", "NUMBER"), col("DEFEXTPCT", "NUMBER"),   col("DEFLISTS", "NUMBER"),
                              col("DEFGROUPS", "NUMBER"),  col("DEFLOGGING", "NUMBER"),  col("DEFBUFPOOL", "NUMBER"),
                              col("ANALYZETIME", "DATE")},
              6);
    // Pushed as copies, not moved: parts and composites are read again below by sameColumns, and a
    // moved-from object could have lost its columns by then.
    list.push_back(parts);
    list.push_back(composites);
    list.push_back(table("INDPART_PARAM$", {col("OBJ#", "NUMBER"), col("PARAMETERS", "VARCHAR2(1000)")}, 9));
    // POBJ# is the object number of the subpartition's composite partition (its indcompart$ row and its obj$ row,
    // which names the index and the partition): join on it to go from a subpartition to its partition.
    list.push_back(
        table("INDSUBPART$",
              {col("OBJ#", "NUMBER"), col("DATAOBJ#", "NUMBER"), col("POBJ#", "NUMBER"), col("SUBPART#", "NUMBER"),
               col("FLAGS", "NUMBER"), col("TS#", "NUMBER"), col("FILE#", "NUMBER"), col("BLOCK#", "NUMBER"),
               col("PCTFREE$", "NUMBER"), col("INITRANS", "NUMBER"), col("MAXTRANS", "NUMBER"),
               col("HIBOUNDLEN", "NUMBER", 10), col("HIBOUNDVAL", "LONG", 10), col("ANALYZETIME", "DATE")},
              6));
    // The columns come from the table object itself, so the view cannot drift from INDPART$ when a
    // column is added, renamed or retyped.
    list.push_back(view("INDPARTV$", DictionaryKind::View, sameColumns(parts), "\"INDPART$\" t", {}, 12));
    list.push_back(view("INDCOMPARTV$", DictionaryKind::View, sameColumns(composites), "\"INDCOMPART$\" t", {}, 12));
}

// Wraps an SQL expression, not a value, in a CASE that decodes a DEFLOGGING number: 1 gives YES, 2
// gives NO. Both 0 and NULL fall through to NONE, since NULL matches no WHEN. It suits the
// defaults of an index or a composite partition; partitions with their own segment and
// subpartitions keep logging in bit 4 of FLAGS and are decoded separately.
std::string logging(const std::string& value)
{
    return "CASE " + value + " WHEN 1 THEN 'YES' WHEN 2 THEN 'NO' ELSE 'NONE' END";
}

/// The ALL form of the index views: the user's indexes, the indexes on the user's tables and on the tables
/// granted to it (bo the base table, bu its owner).
const char* const kReadableIndex = "{owner} = ora_user() OR bu.\"NAME\" = ora_user() OR EXISTS (SELECT 1 FROM "
                                   "oraemu_tab_privs g WHERE g.owner = bu.\"NAME\" AND g.table_name = bo.\"NAME\""
                                   " AND g.grantee IN (SELECT \"GRANTEE\" FROM \"ORAEMU_SESSION_GRANTEES\"))";

// Adds the view with one row per partitioned index. It starts from PARTOBJ$, which describes
// partitioned tables as well, and the inner join to IND$ keeps only the indexes. TS$ is joined
// with LEFT JOIN so that an index without a default tablespace still gets its row, with a NULL
// name.
void describePartIndexes(std::vector<DictionaryObject>& list)
{
    // SPARE2 packs three numbers: the subpartitioning method in the low byte, the subpartition key
    // count in the next byte and the default subpartition count above them. Hash with one key and
    // 4 subpartitions is 4 * 65536 + 1 * 256 + 2 = 262402: % 256 gives 2, / 256 % 256 gives 1 and
    // / 65536 gives 4. The divisions must stay integer divisions. A NULL counts as 0 and so shows
    // NONE; without ifnull it would reach the ELSE and show UNKNOWN.
    const std::string spare2 = "ifnull(po.\"SPARE2\", 0)";
    // ALIGNMENT tests the key count before the prefixed bit, so an index without partitioning keys
    // shows NONE whatever its flags say. With FLAGS 3 and at least one key the index is LOCAL and
    // PREFIXED; with FLAGS 1 it is LOCAL and NON_PREFIXED. A method number outside 1 to 4 shows as
    // UNKNOWN.
    DictionaryObject object =
        view("DBA_PART_INDEXES", DictionaryKind::CatalogView,
             {notInUser(vcol("OWNER", "VARCHAR2(30)", "u.\"NAME\"")),
              vcol("INDEX_NAME", "VARCHAR2(30)", q("o", "NAME")),
              vcol("TABLE_NAME", "VARCHAR2(30)", q("bo", "NAME")),
              vcol("PARTITIONING_TYPE", "VARCHAR2(7)",
                   "CASE po.\"PARTTYPE\" WHEN 1 THEN 'RANGE' WHEN 2 THEN 'HASH' WHEN 3 THEN 'SYSTEM' WHEN 4 THEN 'LIST'"
                   " ELSE 'UNKNOWN' END"),
              vcol("SUBPARTITIONING_TYPE", "VARCHAR2(7)",
                   "CASE " + spare2 +
                       " % 256 WHEN 0 THEN 'NONE' WHEN 2 THEN 'HASH' WHEN 3 THEN 'SYSTEM' WHEN 4 THEN 'LIST'"
                       " ELSE 'UNKNOWN' END"),
              vcol("PARTITION_COUNT", "NUMBER", q("po", "PARTCNT")),
              vcol("DEF_SUBPARTITION_COUNT", "NUMBER", "(" + spare2 + " / 65536) % 65536"),
              vcol("PARTITIONING_KEY_COUNT", "NUMBER", q("po", "PARTKEYCOLS")),
              vcol("SUBPARTITIONING_KEY_COUNT", "NUMBER", "(" + spare2 + " / 256) % 256"),
              vcol("LOCALITY", "VARCHAR2(6)", "CASE WHEN po.\"FLAGS\" & 1 THEN 'LOCAL' ELSE 'GLOBAL' END"),
              vcol("ALIGNMENT", "VARCHAR2(12)",
                   "CASE WHEN po.\"PARTKEYCOLS\" = 0 THEN 'NONE' WHEN po.\"FLAGS\" & 2 THEN 'PREFIXED'"
                   " ELSE 'NON_PREFIXED' END"),
              vcol("DEF_TABLESPACE_NAME", "VARCHAR2(30)", "ts.\"NAME\""),
              vcol("DEF_PCT_FREE", "NUMBER", q("po", "DEFPCTFREE")),
              vcol("DEF_INI_TRANS", "NUMBER", q("po", "DEFINITRANS")),
              vcol("DEF_MAX_TRANS", "NUMBER", q("po", "DEFMAXTRANS")),
              vcol("DEF_INITIAL_EXTENT", "VARCHAR2(40)", defaultText(q("po", "DEFTINIEXTS"))),
              vcol("DEF_NEXT_EXTENT", "VARCHAR2(40)", defaultText(q("po", "DEFEXTSIZE"))),
              vcol("DEF_MIN_EXTENTS", "VARCHAR2(40)", defaultText(q("po", "DEFMINEXTS"))),
              vcol("DEF_MAX_EXTENTS", "VARCHAR2(40)", defaultText(q("po", "DEFMAXEXTS"))),
              vcol("DEF_PCT_INCREASE", "VARCHAR2(40)", defaultText(q("po", "DEFEXTPCT"))),
              vcol("DEF_FREELISTS", "NUMBER", q("po", "DEFLISTS")),
              vcol("DEF_FREELIST_GROUPS", "NUMBER", q("po", "DEFGROUPS")),
              vcol("DEF_LOGGING", "VARCHAR2(7)", logging(q("po", "DEFLOGGING"))),
              vcol("DEF_BUFFER_POOL", "VARCHAR2(7)", bufferPoolName(q("po", "SPARE1"))),
              vcol("DEF_PARAMETERS", "VARCHAR2(1000)", q("po", "PARAMETERS"), 9)},
             std::string("\"PARTOBJ$\" po JOIN \"IND$\" i ON i.\"OBJ#\" = po.\"OBJ#\" JOIN \"OBJ$\" o ON o.\"OBJ#\" = "
                         "po.\"OBJ#\"") +
                 kOwnerJoin +
                 " JOIN \"OBJ$\" bo ON bo.\"OBJ#\" = i.\"BO#\" JOIN \"USER$\" bu ON bu.\"USER#\" = bo.\"OWNER#\""
                 " LEFT JOIN \"TS$\" ts ON ts.\"TS#\" = po.\"DEFTS#\"",
             "o.\"TYPE#\" = 1", 6);
    // kReadableIndex names the aliases bo and bu, so the FROM text of each view passed here with
    // it must join the base table as bo and its owner as bu, even where no column shows them.
    // Renaming either alias breaks the condition.
    list.push_back(forms(std::move(object), "u.\"NAME\"", true, true, {}, kReadableIndex));
}

/// Partitions with a segment, domain index partitions (no segment) and composite partitions (their defaults).
void describeIndPartitions(std::vector<DictionaryObject>& list)
{
    // COMPOSITE is a literal set by the two halves of the union below, 0 for INDPART$ rows and 1
    // for INDCOMPART$ rows.
    const std::string composite = "p.\"COMPOSITE\" = 1";
    // True when the LEFT JOIN to SEG$ found no segment. Composite partitions have none either, so
    // every expression that uses this test must check composite first, or their defaults would be
    // replaced by 0.
    const std::string domain = "s.\"FILE#\" IS NULL";
    // Storage of a partition's segment; a composite partition shows its defaults, a domain index partition 0.
    const auto storage = [&](const std::string& own, const char* defaults) {
        // For MIN_EXTENT this builds CASE WHEN p."COMPOSITE" = 1 THEN p."DEFMINEXTS" WHEN
        // s."FILE#" IS NULL THEN 0 ELSE s."MINEXTS" END. The first argument is a whole SQL
        // expression and may be a CASE of its own; the second is a bare column name of p, quoted
        // here.
        return "CASE WHEN " + composite + " THEN p.\"" + defaults + "\" WHEN " + domain + " THEN 0 ELSE " + own +
               " END";
    };
    // The low two bits of the tablespace flags equal 1. Such a partition shows NULL for
    // NEXT_EXTENT and PCT_INCREASE instead of the values stored in SEG$. Flags of 33 pass this
    // test and also the bit 32 test below, since 33 is 32 + 1.
    const std::string local = "ts.\"FLAGS\" & 3 = 1";
    // With this bit set, the free list columns of a partition's own segment are NULL. Without it,
    // a stored 0 is shown as 1. Composite partitions skip both rules, because storage returns
    // their DEF value first.
    const std::string noFreeLists = "ts.\"FLAGS\" & 32";
    const std::string flags = q("p", "FLAGS");
    // FLAGS is a bit sum, so each property is tested by its own mask: 1029 = 1024 + 4 + 1 is a
    // compressed, nologging, unusable partition.
    const std::string compression = "CASE WHEN " + flags + " & 1024 THEN 'ENABLED' ELSE 'DISABLED' END";
    // UNION ALL pairs columns by position and takes the names from the first SELECT, so a column
    // added to one half needs a counterpart at the same place in the other. INDPART$ rows fill the
    // DEF columns with NULL. INDCOMPART$ rows supply DEFTS# as TS#, which lets the tablespace join
    // serve both kinds, and NULL for FILE# and BLOCK#, which can never match a segment.
    const std::string partitions =
        "(SELECT \"OBJ#\", \"BO#\", \"PART#\", \"HIBOUNDLEN\", \"HIBOUNDVAL\", 0 AS \"COMPOSITE\", 0 AS "
        "\"SUBPARTCNT\", \"FLAGS\", \"TS#\", \"FILE#\", \"BLOCK#\", \"PCTFREE$\", \"INITRANS\", \"MAXTRANS\","
        " NULL AS \"DEFLOGGING\", NULL AS \"DEFINIEXTS\", NULL AS \"DEFEXTSIZE\", NULL AS \"DEFMINEXTS\","
        " NULL AS \"DEFMAXEXTS\", NULL AS \"DEFEXTPCT\", NULL AS \"DEFLISTS\", NULL AS \"DEFGROUPS\","
        " NULL AS \"DEFBUFPOOL\" FROM \"INDPART$\""
        " UNION ALL SELECT \"OBJ#\", \"BO#\", \"PART#\", \"HIBOUNDLEN\", \"HIBOUNDVAL\", 1, \"SUBPARTCNT\","
        " \"FLAGS\", \"DEFTS#\", NULL, NULL, \"DEFPCTFREE\", \"DEFINITRANS\", \"DEFMAXTRANS\", \"DEFLOGGING\","
        " \"DEFINIEXTS\", \"DEFEXTSIZE\", \"DEFMINEXTS\", \"DEFMAXEXTS\", \"DEFEXTPCT\", \"DEFLISTS\","
        " \"DEFGROUPS\", \"DEFBUFPOOL\" FROM \"INDCOMPART$\") p";
    // STATUS takes the first case that holds: a composite partition is N/A whatever its flags, and
    // flags of 4097 (4096 + 1) show UNUSABLE, not INPROGRS. COMPRESSION is listed twice with
    // adjoining ranges: up to 9 it is NULL for a composite partition, from 10 the flag is decoded
    // for composite partitions too. Keep the ranges from overlapping, or the view would have two
    // columns of one name.
    DictionaryObject object = view(
        "DBA_IND_PARTITIONS", DictionaryKind::CatalogView,
        {notInUser(vcol("INDEX_OWNER", "VARCHAR2(30)", "u.\"NAME\"")),
         vcol("INDEX_NAME", "VARCHAR2(30)", q("o", "NAME")),
         vcol("COMPOSITE", "VARCHAR2(3)", "CASE WHEN " + composite + " THEN 'YES' ELSE 'NO' END"),
         vcol("PARTITION_NAME", "VARCHAR2(30)", q("o", "SUBNAME")),
         vcol("SUBPARTITION_COUNT", "NUMBER", q("p", "SUBPARTCNT")),
         vcol("HIGH_VALUE", "LONG", q("p", "HIBOUNDVAL")),
         vcol("HIGH_VALUE_LENGTH", "NUMBER", q("p", "HIBOUNDLEN")),
         vcol("PARTITION_POSITION", "NUMBER", q("p", "PART#")),
         vcol("STATUS", "VARCHAR2(8)",
              "CASE WHEN " + composite + " THEN 'N/A' WHEN " + flags + " & 1 THEN 'UNUSABLE' WHEN " + flags +
                  " & 4096 THEN 'INPROGRS' ELSE 'USABLE' END"),
         vcol("TABLESPACE_NAME", "VARCHAR2(30)", "ts.\"NAME\""),
         vcol("PCT_FREE", "NUMBER", q("p", "PCTFREE$")),
         vcol("INI_TRANS", "NUMBER", q("p", "INITRANS")),
         vcol("MAX_TRANS", "NUMBER", q("p", "MAXTRANS")),
         vcol("INITIAL_EXTENT", "NUMBER", storage("s.\"INIEXTS\" * ts.\"BLOCKSIZE\"", "DEFINIEXTS")),
         vcol("NEXT_EXTENT", "NUMBER",
              storage("CASE WHEN " + local + " THEN NULL ELSE s.\"EXTSIZE\" * ts.\"BLOCKSIZE\" END", "DEFEXTSIZE")),
         vcol("MIN_EXTENT", "NUMBER", storage("s.\"MINEXTS\"", "DEFMINEXTS")),
         vcol("MAX_EXTENT", "NUMBER", storage("s.\"MAXEXTS\"", "DEFMAXEXTS")),
         vcol("PCT_INCREASE", "NUMBER",
              storage("CASE WHEN " + local + " THEN NULL ELSE s.\"EXTPCT\" END", "DEFEXTPCT")),
         vcol("FREELISTS", "NUMBER",
              storage("CASE WHEN " + noFreeLists + " THEN NULL WHEN s.\"LISTS\" = 0 THEN 1 ELSE s.\"LISTS\" END",
                      "DEFLISTS")),
         vcol("FREELIST_GROUPS", "NUMBER",
              storage("CASE WHEN " + noFreeLists + " THEN NULL WHEN s.\"GROUPS\" = 0 THEN 1 ELSE s.\"GROUPS\" END",
                      "DEFGROUPS")),
         vcol("LOGGING", "VARCHAR2(7)",
              "CASE WHEN " + composite + " THEN " + logging(q("p", "DEFLOGGING")) + " WHEN " + flags +
                  " & 4 THEN 'NO' ELSE 'YES' END"),
         upTo(vcol("COMPRESSION", "VARCHAR2(8)", "CASE WHEN " + composite + " THEN NULL ELSE " + compression + " END",
                   6),
              9),
         vcol("COMPRESSION", "VARCHAR2(8)", compression, 10),
         vcol("BUFFER_POOL", "VARCHAR2(7)",
              bufferPoolName("CASE WHEN " + composite + " THEN p.\"DEFBUFPOOL\" WHEN " + domain +
                             " THEN 0 ELSE s.\"CACHEHINT\" END")),
         vcol("PARAMETERS", "VARCHAR2(1000)", "ipp.\"PARAMETERS\"", 9)},
        partitions + " JOIN \"OBJ$\" o ON o.\"OBJ#\" = p.\"OBJ#\"" + kOwnerJoin +
            " JOIN \"IND$\" i ON i.\"OBJ#\" = p.\"BO#\" JOIN \"OBJ$\" bo ON bo.\"OBJ#\" = i.\"BO#\""
            " JOIN \"USER$\" bu ON bu.\"USER#\" = bo.\"OWNER#\" LEFT JOIN \"TS$\" ts ON ts.\"TS#\" = p.\"TS#\""
            " LEFT JOIN \"SEG$\" s ON s.\"TS#\" = p.\"TS#\" AND s.\"FILE#\" = p.\"FILE#\" AND s.\"BLOCK#\" = "
            "p.\"BLOCK#\"",
        {}, 6);
    // This join carries the same 9 as the INDPART_PARAM$ table and the PARAMETERS column that
    // reads ipp; change the three together, or the view would name a table or an alias that is not
    // there. It is a LEFT JOIN because only partitions with PARAMETERS have a row to match.
    object.joins = {{9, kAlways, " LEFT JOIN \"INDPART_PARAM$\" ipp ON ipp.\"OBJ#\" = p.\"OBJ#\""}};
    list.push_back(forms(std::move(object), "u.\"NAME\"", true, true, {}, kReadableIndex));
}

// Adds the view of index subpartitions. Each row climbs from INDSUBPART$ through POBJ# to its
// INDCOMPART$ row, from there through BO# to the index, and through the index's own BO# to the
// base table, which the ALL form needs for its access check.
void describeIndSubpartitions(std::vector<DictionaryObject>& list)
{
    const std::string flags = q("isp", "FLAGS");
    // The tablespace tests repeat those of describeIndPartitions; change them in both places so
    // that partitions and subpartitions in one tablespace are shown alike.
    const std::string local = "ts.\"FLAGS\" & 3 = 1";
    const std::string noFreeLists = "ts.\"FLAGS\" & 32";
    // Two OBJ$ rows are joined: o is the subpartition's and po its partition's, so SUBNAME gives
    // the subpartition name from o and the partition name from po. There are no composite or
    // domain cases here, so storage is read straight from the segment. If no SEG$ row matches, the
    // extent columns are NULL, where DBA_IND_PARTITIONS would show 0.
    DictionaryObject object = view(
        "DBA_IND_SUBPARTITIONS", DictionaryKind::CatalogView,
        {notInUser(vcol("INDEX_OWNER", "VARCHAR2(30)", "u.\"NAME\"")),
         vcol("INDEX_NAME", "VARCHAR2(30)", q("o", "NAME")),
         vcol("PARTITION_NAME", "VARCHAR2(30)", q("po", "SUBNAME")),
         vcol("SUBPARTITION_NAME", "VARCHAR2(30)", q("o", "SUBNAME")),
         vcol("HIGH_VALUE", "LONG", q("isp", "HIBOUNDVAL"), 10),
         vcol("HIGH_VALUE_LENGTH", "NUMBER", q("isp", "HIBOUNDLEN"), 10),
         vcol("SUBPARTITION_POSITION", "NUMBER", q("isp", "SUBPART#")),
         vcol("STATUS", "VARCHAR2(8)", "CASE WHEN " + flags + " & 1 THEN 'UNUSABLE' ELSE 'USABLE' END"),
         vcol("TABLESPACE_NAME", "VARCHAR2(30)", "ts.\"NAME\""),
         vcol("PCT_FREE", "NUMBER", q("isp", "PCTFREE$")),
         vcol("INI_TRANS", "NUMBER", q("isp", "INITRANS")),
         vcol("MAX_TRANS", "NUMBER", q("isp", "MAXTRANS")),
         vcol("INITIAL_EXTENT", "NUMBER", "s.\"INIEXTS\" * ts.\"BLOCKSIZE\""),
         vcol("NEXT_EXTENT", "NUMBER", "CASE WHEN " + local + " THEN NULL ELSE s.\"EXTSIZE\" * ts.\"BLOCKSIZE\" END"),
         vcol("MIN_EXTENT", "NUMBER", "s.\"MINEXTS\""),
         vcol("MAX_EXTENT", "NUMBER", "s.\"MAXEXTS\""),
         vcol("PCT_INCREASE", "NUMBER", "CASE WHEN " + local + " THEN NULL ELSE s.\"EXTPCT\" END"),
         vcol("FREELISTS", "NUMBER",
              "CASE WHEN " + noFreeLists + " THEN NULL WHEN s.\"LISTS\" = 0 THEN 1 ELSE s.\"LISTS\" END"),
         vcol("FREELIST_GROUPS", "NUMBER",
              "CASE WHEN " + noFreeLists + " THEN NULL WHEN s.\"GROUPS\" = 0 THEN 1 ELSE s.\"GROUPS\" END"),
         vcol("LOGGING", "VARCHAR2(3)", "CASE WHEN " + flags + " & 4 THEN 'NO' ELSE 'YES' END"),
         vcol("COMPRESSION", "VARCHAR2(8)", "CASE WHEN " + flags + " & 1024 THEN 'ENABLED' ELSE 'DISABLED' END", 10),
         vcol("BUFFER_POOL", "VARCHAR2(7)", bufferPoolName("s.\"CACHEHINT\""))},
        std::string("\"INDSUBPART$\" isp JOIN \"OBJ$\" o ON o.\"OBJ#\" = isp.\"OBJ#\"") + kOwnerJoin +
            " JOIN \"OBJ$\" po ON po.\"OBJ#\" = isp.\"POBJ#\" JOIN \"INDCOMPART$\" icp ON icp.\"OBJ#\" = isp.\"POBJ#\""
            " JOIN \"IND$\" i ON i.\"OBJ#\" = icp.\"BO#\" JOIN \"OBJ$\" bo ON bo.\"OBJ#\" = i.\"BO#\""
            " JOIN \"USER$\" bu ON bu.\"USER#\" = bo.\"OWNER#\" LEFT JOIN \"TS$\" ts ON ts.\"TS#\" = isp.\"TS#\""
            " LEFT JOIN \"SEG$\" s ON s.\"TS#\" = isp.\"TS#\" AND s.\"FILE#\" = isp.\"FILE#\" AND s.\"BLOCK#\" = "
            "isp.\"BLOCK#\"",
        {}, 6);
    list.push_back(forms(std::move(object), "u.\"NAME\"", true, true, {}, kReadableIndex));
}

} // namespace

// Appends the index partitioning objects to the caller's list and leaves the entries already in it
// alone.
void describeIndexPartitioning(std::vector<DictionaryObject>& list)
{
    // The base tables go in first, so they stand in the list ahead of the catalog views that
    // select from them.
    describeIndexPartitionBases(list);
    describePartIndexes(list);
    describeIndPartitions(list);
    describeIndSubpartitions(list);
}

} // namespace oraemu::dictionary
