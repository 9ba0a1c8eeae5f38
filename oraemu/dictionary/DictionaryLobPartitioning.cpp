// LOB partitioning defaults, LOB partitions and subpartitions.
#include "oraemu/dictionary/DictionaryDescribe.h"

namespace oraemu::dictionary {

namespace {

/// The storage columns of partlob$ and lobcomppart$: defaults, sizes in blocks, NULL for none given.
std::vector<DictionaryColumn> defaultColumns()
{
    // Built anew on each call, so PARTLOB$ and LOBCOMPPART$ get the same thirteen columns behind
    // their own key columns. The names appear again inside SQL strings further down, such as the
    // second arm of the partitions subquery and the lcp expressions. The compiler can't check
    // those, so a rename here has to be carried over by hand.
    return {col("DEFTS#", "NUMBER"),     col("DEFCHUNK", "NUMBER"),   col("DEFPCTVER$", "NUMBER"),
            col("DEFFLAGS", "NUMBER"),   col("DEFPRO", "NUMBER"),     col("DEFINIEXTS", "NUMBER"),
            col("DEFEXTSIZE", "NUMBER"), col("DEFMINEXTS", "NUMBER"), col("DEFMAXEXTS", "NUMBER"),
            col("DEFEXTPCT", "NUMBER"),  col("DEFLISTS", "NUMBER"),   col("DEFGROUPS", "NUMBER"),
            col("DEFBUFPOOL", "NUMBER")};
}

/// partlob$ (the defaults of a partitioned LOB), lobfrag$ (LOB partitions of non-composite tables and LOB
/// subpartitions) and lobcomppart$ (LOB partitions of composite tables), with the v-suffixed forms of 10.1 on.
///
/// DEFFLAGS: the cache mode as lob$.flags keeps it (0 cache, 1 or 2 nocache, 8 or 16 cache reads, the second
/// of each pair nologging) plus 4 for LOGGING given. FRAGFLAGS as lob$.flags. DEFPRO and FRAGPRO 0 for DISABLE
/// STORAGE IN ROW. A fragment's PARENTOBJ# is the LOB (lob$.lobj#) for a partition and the composite LOB partition
/// (lobcomppart$.partobj#) for a subpartition; TABFRAGOBJ# and INDFRAGOBJ# the table's and the LOB index's
/// partition or subpartition.
void describeLobPartitionBases(std::vector<DictionaryObject>& list)
{
    // Three key columns and the thirteen defaults make sixteen. LOBJ# is the one DBA_PART_LOBS
    // joins to LOB$ on; table and column are then reached through the LOB$ row.
    std::vector<DictionaryColumn> lobs = {col("LOBJ#", "NUMBER"), col("TABOBJ#", "NUMBER"), col("INTCOL#", "NUMBER")};
    const std::vector<DictionaryColumn> defaults = defaultColumns();
    lobs.insert(lobs.end(), defaults.begin(), defaults.end());
    list.push_back(table("PARTLOB$", lobs, 6));
    // Held in a local, like the composites below, because the v-suffixed view takes its columns
    // from it after the table has been pushed. A reference into the list instead could dangle as
    // soon as another push_back makes the vector grow.
    DictionaryObject fragments =
        table("LOBFRAG$",
              {col("FRAGOBJ#", "NUMBER"), col("PARENTOBJ#", "NUMBER"), col("TABFRAGOBJ#", "NUMBER"),
               col("INDFRAGOBJ#", "NUMBER"), col("FRAG#", "NUMBER"), col("FRAGTYPE$", "VARCHAR2(1)"),
               col("TS#", "NUMBER"), col("FILE#", "NUMBER"), col("BLOCK#", "NUMBER"), col("CHUNK", "NUMBER"),
               col("PCTVERSION$", "NUMBER"), col("FRAGFLAGS", "NUMBER"), col("FRAGPRO", "NUMBER")},
              6);
    // Unlike LOBFRAG$ this has no FILE# or BLOCK#, so a row here can't lead to a segment; it
    // carries defaults, and the storage is recorded in the LOBFRAG$ rows of the subpartitions.
    // With the thirteen defaults appended the table has eighteen columns.
    std::vector<DictionaryColumn> compositeColumns = {col("PARTOBJ#", "NUMBER"), col("LOBJ#", "NUMBER"),
                                                      col("TABPARTOBJ#", "NUMBER"), col("INDPARTOBJ#", "NUMBER"),
                                                      col("PART#", "NUMBER")};
    compositeColumns.insert(compositeColumns.end(), defaults.begin(), defaults.end());
    DictionaryObject composites = table("LOBCOMPPART$", compositeColumns, 6);
    list.push_back(fragments);
    list.push_back(composites);
    // The column lists come from the tables themselves, so a column added to LOBFRAG$ or
    // LOBCOMPPART$ shows up in its view without a second edit. Level 12 is the 10.1 named above.
    list.push_back(view("LOBFRAGV$", DictionaryKind::View, sameColumns(fragments), "\"LOBFRAG$\" t", {}, 12));
    list.push_back(view("LOBCOMPPARTV$", DictionaryKind::View, sameColumns(composites), "\"LOBCOMPPART$\" t", {}, 12));
}

/// The cache mode of lob$-style flags: before 8.1.6 only CACHE (0) and NOCACHE.
std::string cacheOf(const std::string& flags, bool old)
{
    // Relies on & binding tighter than =, so the test is (flags & 3) = 0. Flags 4 give 0 and YES,
    // flags 6 give 2 and NO; null flags fall to ELSE and give NO.
    if (old)
        return "CASE WHEN " + flags + " & 3 = 0 THEN 'YES' ELSE 'NO' END";
    // The mask 27 is 1 + 2 + 8 + 16, which drops the logging bit 4 before the comparison. Default
    // flags 20 become 16 and read CACHEREADS, 5 becomes 1 and reads NO, 4 becomes 0 and falls to
    // YES. Two cache bits together, such as 9, match no arm and also end at YES, as null flags do.
    return "CASE " + flags +
           " & 27 WHEN 1 THEN 'NO' WHEN 2 THEN 'NO' WHEN 8 THEN 'CACHEREADS' WHEN 16 THEN 'CACHEREADS' ELSE 'YES' END";
}

/// LOGGING of the default flags: 4 given, nologging in the cache bits, or NONE.
std::string defaultLogging(const std::string& flags, bool old)
{
    // The mask keeps bit 4 and the nologging bits: 6 is 4 + 2, and 22 adds 16 for nologging cache
    // reads. Bits 1 and 8 are masked out, since they say nothing about logging. So 12 (8 + 4)
    // becomes 4 and gives YES, 16 gives NO, and 8 becomes 0 and gives NONE, meaning that neither
    // was asked for.
    return "CASE " + flags + (old ? " & 6" : " & 22") + " WHEN 4 THEN 'YES' WHEN 2 THEN 'NO'" +
           (old ? "" : " WHEN 16 THEN 'NO'") + " ELSE 'NONE' END";
}

// Takes an SQL expression, not a value, and wraps it. Only 0 means the LOB is kept out of the row;
// another number or a null gives YES.
std::string inRow(const std::string& pro)
{
    return "CASE WHEN " + pro + " = 0 THEN 'NO' ELSE 'YES' END";
}

/// The LOB column of a table: l its lob$ row, o the table, c the column, at its attribute name, lo the LOB.
const char* const kLobJoins =
    " JOIN \"OBJ$\" o ON o.\"OBJ#\" = l.\"OBJ#\" JOIN \"USER$\" u ON u.\"USER#\" = o.\"OWNER#\""
    " JOIN \"COL$\" c ON c.\"OBJ#\" = l.\"OBJ#\" AND c.\"INTCOL#\" = l.\"INTCOL#\""
    " LEFT JOIN \"ATTRCOL$\" at ON at.\"OBJ#\" = c.\"OBJ#\" AND at.\"INTCOL#\" = c.\"INTCOL#\""
    " JOIN \"OBJ$\" lo ON lo.\"OBJ#\" = l.\"LOBJ#\"";
// Needs the aliases c and at in the surrounding FROM. Property bit 1 marks a column whose visible
// name is the attribute name in ATTRCOL$; other columns go by their COL$ name. The ATTRCOL$ join
// is an outer one, as ordinary columns need no row there.
const char* const kColumnName = "CASE WHEN c.\"PROPERTY\" & 1 THEN at.\"NAME\" ELSE c.\"NAME\" END";
// Used as the WHERE condition of the views built on kLobJoins, so a LOB whose column has property
// bit 32768 set isn't listed. Here too & has to bind tighter than =.
const char* const kUsedColumn = "c.\"PROPERTY\" & 32768 = 0";

// One row per PARTLOB$ entry. PARTLOB$ knows the LOB by number, so LOB$ is joined first as l, the
// alias kLobJoins starts from to reach table, owner, column and LOB segment name. The index and
// tablespace joins are outer: a LOB without a default tablespace still gets its row, with a null
// DEF_TABLESPACE_NAME.
void describePartLobs(std::vector<DictionaryObject>& list)
{
    // Passed to both forms of DEF_CACHE and DEF_LOGGING. The pairs are split at levels 6 and 7,
    // the 8.1.6 border of cacheOf, and the ranges must meet without overlapping, or a level would
    // have the column twice or not at all.
    const std::string flags = q("pl", "DEFFLAGS");
    list.push_back(
        forms(view("DBA_PART_LOBS", DictionaryKind::CatalogView,
                   {notInUser(vcol("TABLE_OWNER", "VARCHAR2(30)", "u.\"NAME\"")),
                    vcol("TABLE_NAME", "VARCHAR2(30)", q("o", "NAME")),
                    vcol("COLUMN_NAME", "VARCHAR2(4000)", kColumnName),
                    vcol("LOB_NAME", "VARCHAR2(30)", q("lo", "NAME")),
                    vcol("LOB_INDEX_NAME", "VARCHAR2(30)", q("io", "NAME")),
                    vcol("DEF_CHUNK", "NUMBER", q("pl", "DEFCHUNK")),
                    vcol("DEF_PCTVERSION", "NUMBER", q("pl", "DEFPCTVER$")),
                    upTo(vcol("DEF_CACHE", "VARCHAR2(10)", cacheOf(flags, true)), 6),
                    vcol("DEF_CACHE", "VARCHAR2(10)", cacheOf(flags, false), 7),
                    vcol("DEF_IN_ROW", "VARCHAR2(3)", inRow(q("pl", "DEFPRO"))),
                    upTo(vcol("DEF_LOGGING", "VARCHAR2(7)", defaultLogging(flags, true)), 6),
                    vcol("DEF_LOGGING", "VARCHAR2(7)", defaultLogging(flags, false), 7),
                    vcol("DEF_TABLESPACE_NAME", "VARCHAR2(30)", "ts.\"NAME\""),
                    vcol("DEF_INITIAL_EXTENT", "VARCHAR2(40)", defaultText(q("pl", "DEFINIEXTS"))),
                    vcol("DEF_NEXT_EXTENT", "VARCHAR2(40)", defaultText(q("pl", "DEFEXTSIZE"))),
                    vcol("DEF_MIN_EXTENTS", "VARCHAR2(40)", defaultText(q("pl", "DEFMINEXTS"))),
                    vcol("DEF_MAX_EXTENTS", "VARCHAR2(40)", defaultText(q("pl", "DEFMAXEXTS"))),
                    vcol("DEF_PCT_INCREASE", "VARCHAR2(40)", defaultText(q("pl", "DEFEXTPCT"))),
                    vcol("DEF_FREELISTS", "VARCHAR2(40)", defaultText(q("pl", "DEFLISTS"))),
                    vcol("DEF_FREELIST_GROUPS", "VARCHAR2(40)", defaultText(q("pl", "DEFGROUPS"))),
                    vcol("DEF_BUFFER_POOL", "VARCHAR2(7)", bufferPoolName(q("pl", "DEFBUFPOOL")))},
                   std::string("\"PARTLOB$\" pl JOIN \"LOB$\" l ON l.\"LOBJ#\" = pl.\"LOBJ#\"") + kLobJoins +
                       " LEFT JOIN \"OBJ$\" io ON io.\"OBJ#\" = l.\"IND#\" LEFT JOIN \"TS$\" ts ON ts.\"TS#\" = "
                       "pl.\"DEFTS#\"",
                   kUsedColumn, 6),
              "u.\"NAME\"", true, true, q("o", "NAME")));
}

// The subquery p gives partitions of both kinds one row shape. The columns of UNION ALL are
// matched by position and named by the first arm, so both arms must keep the same sixteen in the
// same order. The first arm's join to LOB$ on PARENTOBJ# leaves out subpartition fragments, whose
// parent is a composite LOB partition. The fragment arm gives null for INIEXTS, EXTSIZE and
// BUFPOOL, because those values come from its segment.
void describeLobPartitions(std::vector<DictionaryObject>& list)
{
    // A partition's own fragment, or a composite partition's defaults.
    const std::string partitions =
        "(SELECT x.\"LOBJ#\", f.\"FRAGOBJ#\" AS \"PARTOBJ#\", f.\"TABFRAGOBJ#\" AS \"TABPARTOBJ#\","
        " f.\"INDFRAGOBJ#\" AS \"INDPARTOBJ#\", f.\"FRAG#\" AS \"PART#\", 0 AS \"COMPOSITE\", f.\"TS#\","
        " f.\"FILE#\", f.\"BLOCK#\", f.\"CHUNK\", f.\"PCTVERSION$\" AS \"PCTVER\", f.\"FRAGFLAGS\" AS \"FLAGS\","
        " f.\"FRAGPRO\" AS \"PRO\", NULL AS \"INIEXTS\", NULL AS \"EXTSIZE\", NULL AS \"BUFPOOL\""
        " FROM \"LOBFRAG$\" f JOIN \"LOB$\" x ON x.\"LOBJ#\" = f.\"PARENTOBJ#\""
        " UNION ALL SELECT \"LOBJ#\", \"PARTOBJ#\", \"TABPARTOBJ#\", \"INDPARTOBJ#\", \"PART#\", 1, \"DEFTS#\","
        " NULL, NULL, \"DEFCHUNK\", \"DEFPCTVER$\", \"DEFFLAGS\", \"DEFPRO\", \"DEFINIEXTS\", \"DEFEXTSIZE\","
        " \"DEFBUFPOOL\" FROM \"LOBCOMPPART$\") p";
    // The marker the two arms of p set, 0 for a fragment and 1 for composite defaults; it decides
    // which source the storage columns read.
    const std::string composite = "p.\"COMPOSITE\" = 1";
    // True when the two low bits of the tablespace flags are exactly 1, so flags 5 pass while 0
    // and 3 don't. NEXT_EXTENT and PCT_INCREASE are null for the segments of such tablespaces.
    const std::string local = "ts.\"FLAGS\" & 3 = 1";
    // For a fragment these are FRAGFLAGS, for a composite partition DEFFLAGS. The cache bits
    // agree, but bit 4 has a meaning only in the second, hence the two LOGGING expressions below.
    const std::string flags = q("p", "FLAGS");
    // Builds a CASE that reads the defaults for a composite partition and the partition's own
    // value otherwise. Both arguments are SQL text and must yield the same type, which is why the
    // segment numbers are cast to TEXT beside defaultText in the VARCHAR2(40) columns.
    const auto storage = [&](const std::string& own, const std::string& defaults) {
        return "CASE WHEN " + composite + " THEN " + defaults + " ELSE " + own + " END";
    };
    // CHUNK is in bytes for a fragment and in blocks for composite defaults: 2 blocks of 8192 give
    // 16384 in the first case and 2 in the second. Composite rows have null FILE# and BLOCK#, so
    // the outer join to SEG$ finds nothing and must stay outer to keep them. LOBCOMPPART$ is
    // joined again as lcp for the defaults p doesn't carry, such as DEFMINEXTS; for fragments it
    // is null, but then the CASE doesn't read it.
    list.push_back(forms(
        view("DBA_LOB_PARTITIONS", DictionaryKind::CatalogView,
             {notInUser(vcol("TABLE_OWNER", "VARCHAR2(30)", "u.\"NAME\"")),
              vcol("TABLE_NAME", "VARCHAR2(30)", q("o", "NAME")),
              vcol("COLUMN_NAME", "VARCHAR2(4000)", kColumnName),
              vcol("LOB_NAME", "VARCHAR2(30)", q("lo", "NAME")),
              vcol("PARTITION_NAME", "VARCHAR2(30)", q("tpo", "SUBNAME")),
              vcol("LOB_PARTITION_NAME", "VARCHAR2(30)", q("lpo", "SUBNAME")),
              vcol("LOB_INDPART_NAME", "VARCHAR2(30)", q("ipo", "SUBNAME")),
              vcol("PARTITION_POSITION", "NUMBER", q("p", "PART#")),
              upTo(vcol("COMPOSITE", "VARCHAR2(3)", "CASE WHEN " + composite + " THEN 'YES' ELSE 'N0 ' END"), 8),
              vcol("COMPOSITE", "VARCHAR2(3)", "CASE WHEN " + composite + " THEN 'YES' ELSE 'NO' END", 9),
              vcol("CHUNK", "NUMBER", storage("p.\"CHUNK\" * ts.\"BLOCKSIZE\"", q("p", "CHUNK"))),
              vcol("PCTVERSION", "NUMBER", q("p", "PCTVER")),
              vcol("CACHE", "VARCHAR2(10)", cacheOf(flags, false)),
              vcol("IN_ROW", "VARCHAR2(3)", inRow(q("p", "PRO"))),
              vcol("TABLESPACE_NAME", "VARCHAR2(30)", "ts.\"NAME\""),
              vcol("INITIAL_EXTENT", "VARCHAR2(40)",
                   storage("CAST(s.\"INIEXTS\" * ts.\"BLOCKSIZE\" AS TEXT)", defaultText(q("p", "INIEXTS")))),
              vcol("NEXT_EXTENT", "VARCHAR2(40)",
                   storage("CASE WHEN " + local + " THEN NULL ELSE CAST(s.\"EXTSIZE\" * ts.\"BLOCKSIZE\" AS TEXT) END",
                           defaultText(q("p", "EXTSIZE")))),
              vcol("MIN_EXTENTS", "VARCHAR2(40)",
                   storage("CAST(s.\"MINEXTS\" AS TEXT)", defaultText("lcp.\"DEFMINEXTS\""))),
              vcol("MAX_EXTENTS", "VARCHAR2(40)",
                   storage("CAST(s.\"MAXEXTS\" AS TEXT)", defaultText("lcp.\"DEFMAXEXTS\""))),
              vcol("PCT_INCREASE", "VARCHAR2(40)",
                   storage("CASE WHEN " + local + " THEN NULL ELSE CAST(s.\"EXTPCT\" AS TEXT) END",
                           defaultText("lcp.\"DEFEXTPCT\""))),
              vcol("FREELISTS", "VARCHAR2(40)",
                   storage("CAST(CASE WHEN s.\"LISTS\" = 0 THEN 1 ELSE s.\"LISTS\" END AS TEXT)",
                           defaultText("lcp.\"DEFLISTS\""))),
              vcol("FREELIST_GROUPS", "VARCHAR2(40)",
                   storage("CAST(CASE WHEN s.\"GROUPS\" = 0 THEN 1 ELSE s.\"GROUPS\" END AS TEXT)",
                           defaultText("lcp.\"DEFGROUPS\""))),
              vcol("LOGGING", "VARCHAR2(7)",
                   storage("CASE WHEN " + flags + " & 18 THEN 'NO' ELSE 'YES' END", defaultLogging(flags, false))),
              vcol("BUFFER_POOL", "VARCHAR2(7)", bufferPoolName(storage("s.\"CACHEHINT\"", q("p", "BUFPOOL"))))},
             partitions + " JOIN \"LOB$\" l ON l.\"LOBJ#\" = p.\"LOBJ#\"" + kLobJoins +
                 " JOIN \"OBJ$\" lpo ON lpo.\"OBJ#\" = p.\"PARTOBJ#\" LEFT JOIN \"OBJ$\" tpo ON tpo.\"OBJ#\" = "
                 "p.\"TABPARTOBJ#\" LEFT JOIN \"OBJ$\" ipo ON ipo.\"OBJ#\" = p.\"INDPARTOBJ#\""
                 " LEFT JOIN \"LOBCOMPPART$\" lcp ON lcp.\"PARTOBJ#\" = p.\"PARTOBJ#\""
                 " LEFT JOIN \"TS$\" ts ON ts.\"TS#\" = p.\"TS#\" LEFT JOIN \"SEG$\" s ON s.\"TS#\" = p.\"TS#\" AND "
                 "s.\"FILE#\" = p.\"FILE#\" AND s.\"BLOCK#\" = p.\"BLOCK#\"",
             kUsedColumn, 6),
        "u.\"NAME\"", true, true, q("o", "NAME")));
}

// The counterpart of the first arm in describeLobPartitions: the inner join of LOBFRAG$ to
// LOBCOMPPART$ on PARENTOBJ# keeps just the fragments below a composite partition. The LOB is then
// found through lcp, not through the fragment itself.
void describeLobSubpartitions(std::vector<DictionaryObject>& list)
{
    // Bit 2 alone means nologging up to level 6; from 7 on the mask is 18, so that 16, nologging
    // cache reads, also gives NO. There is no NONE as with the defaults, since a fragment is
    // either logged or not.
    const std::string flags = q("lf", "FRAGFLAGS");
    // The same tablespace test as in describeLobPartitions, again blanking NEXT_EXTENT and
    // PCT_INCREASE.
    const std::string local = "ts.\"FLAGS\" & 3 = 1";
    // A subpartition has a segment of its own, so there are no defaults to fall back on and the
    // extent columns are plain numbers. A SEG$ row is identified by TS#, FILE# and BLOCK#
    // together. LISTS and GROUPS of 0 are shown as 1. The tablespace, segment and index and table
    // subpartition joins are outer, so a missing row there gives nulls and doesn't hide the
    // subpartition.
    list.push_back(forms(
        view("DBA_LOB_SUBPARTITIONS", DictionaryKind::CatalogView,
             {notInUser(vcol("TABLE_OWNER", "VARCHAR2(30)", "u.\"NAME\"")),
              vcol("TABLE_NAME", "VARCHAR2(30)", q("o", "NAME")),
              vcol("COLUMN_NAME", "VARCHAR2(4000)", kColumnName),
              vcol("LOB_NAME", "VARCHAR2(30)", q("lo", "NAME")),
              vcol("LOB_PARTITION_NAME", "VARCHAR2(30)", q("lpo", "SUBNAME")),
              vcol("SUBPARTITION_NAME", "VARCHAR2(30)", q("spo", "SUBNAME")),
              vcol("LOB_SUBPARTITION_NAME", "VARCHAR2(30)", q("lspo", "SUBNAME")),
              vcol("LOB_INDSUBPART_NAME", "VARCHAR2(30)", q("lispo", "SUBNAME")),
              vcol("SUBPARTITION_POSITION", "NUMBER", q("lf", "FRAG#")),
              vcol("CHUNK", "NUMBER", "lf.\"CHUNK\" * ts.\"BLOCKSIZE\""),
              vcol("PCTVERSION", "NUMBER", q("lf", "PCTVERSION$")),
              upTo(vcol("CACHE", "VARCHAR2(10)", "CASE WHEN " + flags + " = 0 THEN 'YES' ELSE 'NO' END"), 6),
              vcol("CACHE", "VARCHAR2(10)", cacheOf(flags, false), 7),
              vcol("IN_ROW", "VARCHAR2(3)", inRow(q("lf", "FRAGPRO"))),
              vcol("TABLESPACE_NAME", "VARCHAR2(30)", "ts.\"NAME\""),
              vcol("INITIAL_EXTENT", "NUMBER", "s.\"INIEXTS\" * ts.\"BLOCKSIZE\""),
              vcol("NEXT_EXTENT", "NUMBER",
                   "CASE WHEN " + local + " THEN NULL ELSE s.\"EXTSIZE\" * ts.\"BLOCKSIZE\" END"),
              vcol("MIN_EXTENTS", "NUMBER", "s.\"MINEXTS\""),
              vcol("MAX_EXTENTS", "NUMBER", "s.\"MAXEXTS\""),
              vcol("PCT_INCREASE", "NUMBER", "CASE WHEN " + local + " THEN NULL ELSE s.\"EXTPCT\" END"),
              vcol("FREELISTS", "NUMBER", "CASE WHEN s.\"LISTS\" = 0 THEN 1 ELSE s.\"LISTS\" END"),
              vcol("FREELIST_GROUPS", "NUMBER", "CASE WHEN s.\"GROUPS\" = 0 THEN 1 ELSE s.\"GROUPS\" END"),
              upTo(vcol("LOGGING", "VARCHAR2(7)", "CASE WHEN " + flags + " & 2 THEN 'NO' ELSE 'YES' END"), 6),
              vcol("LOGGING", "VARCHAR2(7)", "CASE WHEN " + flags + " & 18 THEN 'NO' ELSE 'YES' END", 7),
              vcol("BUFFER_POOL", "VARCHAR2(7)", bufferPoolName("s.\"CACHEHINT\""))},
             "\"LOBFRAG$\" lf JOIN \"LOBCOMPPART$\" lcp ON lcp.\"PARTOBJ#\" = lf.\"PARENTOBJ#\""
             " JOIN \"LOB$\" l ON l.\"LOBJ#\" = lcp.\"LOBJ#\"" +
                 std::string(kLobJoins) +
                 " JOIN \"OBJ$\" lpo ON lpo.\"OBJ#\" = lcp.\"PARTOBJ#\" JOIN \"OBJ$\" lspo ON lspo.\"OBJ#\" = "
                 "lf.\"FRAGOBJ#\" LEFT JOIN \"OBJ$\" spo ON spo.\"OBJ#\" = lf.\"TABFRAGOBJ#\""
                 " LEFT JOIN \"OBJ$\" lispo ON lispo.\"OBJ#\" = lf.\"INDFRAGOBJ#\""
                 " LEFT JOIN \"TS$\" ts ON ts.\"TS#\" = lf.\"TS#\" LEFT JOIN \"SEG$\" s ON s.\"TS#\" = lf.\"TS#\" AND "
                 "s.\"FILE#\" = lf.\"FILE#\" AND s.\"BLOCK#\" = lf.\"BLOCK#\"",
             kUsedColumn, 6),
        "u.\"NAME\"", true, true, q("o", "NAME")));
}

// Starts from the template rows by table number and has no LOB$ row at hand, so it can't use
// kLobJoins. It repeats the COL$ and ATTRCOL$ joins under the same aliases c and at, which
// kColumnName needs.
void describeLobTemplates(std::vector<DictionaryObject>& list)
{
    // A template subpartition is found by table and position together; joining on BO# alone would
    // pair each LOB entry with every template subpartition of the table. The tablespace is
    // optional and joined as an outer row.
    list.push_back(forms(
        view("DBA_LOB_TEMPLATES", DictionaryKind::CatalogView,
             {notInUser(vcol("USER_NAME", "VARCHAR2(30)", "u.\"NAME\"")),
              vcol("TABLE_NAME", "VARCHAR2(30)", q("o", "NAME")), vcol("LOB_COL_NAME", "VARCHAR2(4000)", kColumnName),
              vcol("SUBPARTITION_NAME", "VARCHAR2(34)", q("st", "SPART_NAME")),
              vcol("LOB_SEGMENT_NAME", "VARCHAR2(34)", q("lst", "LOB_SPART_NAME")),
              vcol("TABLESPACE_NAME", "VARCHAR2(30)", "ts.\"NAME\"")},
             "\"DEFSUBPARTLOB$\" lst JOIN \"DEFSUBPART$\" st ON st.\"BO#\" = lst.\"BO#\" AND st.\"SPART_POSITION\" = "
             "lst.\"SPART_POSITION\" JOIN \"OBJ$\" o ON o.\"OBJ#\" = lst.\"BO#\" JOIN \"USER$\" u ON u.\"USER#\" = "
             "o.\"OWNER#\" JOIN \"COL$\" c ON c.\"OBJ#\" = lst.\"BO#\" AND c.\"INTCOL#\" = lst.\"INTCOL#\""
             " LEFT JOIN \"ATTRCOL$\" at ON at.\"OBJ#\" = c.\"OBJ#\" AND at.\"INTCOL#\" = c.\"INTCOL#\""
             " LEFT JOIN \"TS$\" ts ON ts.\"TS#\" = lst.\"LOB_SPART_TS#\"",
             {}, 10),
        "u.\"NAME\"", true, true, q("o", "NAME")));
}

} // namespace

// The one function here visible outside the file. The base tables are added first, ahead of the
// catalog views that select from them, and the list keeps the order of the calls.
void describeLobPartitioning(std::vector<DictionaryObject>& list)
{
    describeLobPartitionBases(list);
    describePartLobs(list);
    describeLobPartitions(list);
    describeLobTemplates(list);
    describeLobSubpartitions(list);
}

} // namespace oraemu::dictionary
