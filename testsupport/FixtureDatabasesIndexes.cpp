/*
 * Writes a database that shows many kinds of index and LOB storage for one server profile, and
 * supplies the tablespaces, role and users that other fixtures also start from. The build adds
 * each table or cluster before the indexes and LOBs on it, and commits at the end. Features tied
 * to newer servers are added only from a given server type on. Where the builder's records do not
 * express a state, the build edits the dictionary rows with SQL, using the object number returned
 * when the index was added.
 */
#include "testsupport/FixtureDatabasesIndexes.h"

#include "oraemu/dictionary/DictionaryBuilder.h"
#include "oraemu/dictionary/ServerProfile.h"

#include <string>

namespace orvo::testsupport {

namespace {

using Builder = oraemu::DictionaryBuilder;

Builder::Column column(const char* name, const char* type, bool nullable = true)
{
    return {name, type, nullable, {}, false};
}

// The table owner is always HR, whoever owns the index, so EMP_SAL_IX of SALES lies on HR.EMP.
Builder::Index index(const char* owner, const char* name, const char* table, std::vector<Builder::IndexColumn> columns)
{
    Builder::Index entry;
    entry.owner = owner;
    entry.name = name;
    entry.tableOwner = "HR";
    entry.table = table;
    entry.columns = std::move(columns);
    return entry;
}

Builder::IndexColumn key(const char* name, bool descending = false)
{
    return {name, {}, descending, {}};
}

} // namespace

// The caller keeps the builder and must commit it. The constraint and partition fixtures call this
// too, so a change to these users or tablespaces alters their databases as well.
void addIndexFixtureBase(Builder& builder)
{
    builder.addTablespace({"SYSTEM", true, Builder::Allocation::System});
    builder.addTablespace({"IDX_TS", true, Builder::Allocation::System});
    builder.addRole("CONNECT", {"CREATE SESSION"});
    // The privilege for reading the dictionary depends on the server type: 9 gets SELECT ANY
    // TABLE, 10 gets SELECT ANY DICTIONARY.
    const bool old = builder.profile().serverType() < 10;
    builder.addUser({"DICT",
                     "dict",
                     "SYSTEM",
                     "SYSTEM",
                     {old ? "SELECT ANY TABLE" : "SELECT ANY DICTIONARY", "ALTER SESSION"},
                     {"CONNECT"}});
    for (const char* user : {"HR", "SALES", "TXT"})
        builder.addUser({user, "pw", "SYSTEM", "SYSTEM", {}, {"CONNECT"}});
}

void buildIndexFixture(const std::filesystem::path& file, const oraemu::ServerProfile& profile)
{
    const int code = profile.serverType();
    Builder builder(file, profile);
    addIndexFixtureBase(builder);

    builder.addObjectType("HR", "ADDR_T");
    builder.addTypeAttributes("HR", "ADDR_T", {"CITY", "PHOTO"});
    Builder::Table docs;
    docs.owner = "HR";
    docs.name = "DOCS";
    docs.columns = {column("ID", "NUMBER"), column("BODY", "CLOB"), column("PIC", "BLOB"), column("ADDR", "ADDR_T")};
    builder.addTable(docs);
    // BODY gives no segment or index name, in contrast to PIC, which names both.
    Builder::Lob body;
    body.owner = "HR";
    body.table = "DOCS";
    body.column = "BODY";
    body.chunk = 16384;
    body.cache = Builder::LobCache::CacheReads;
    // Retention and free pools are set from server type 10 on; below that, BODY keeps only its
    // chunk size and cache mode.
    if (code >= 10) {
        body.retention = 900;
        body.freePools = 4;
    }
    builder.addLob(body);
    Builder::Lob pic;
    pic.owner = "HR";
    pic.table = "DOCS";
    pic.column = "PIC";
    pic.segmentName = "PIC_SEG";
    pic.indexName = "PIC_IX";
    pic.pctVersion = 20;
    pic.logging = false;
    pic.inRow = false;
    builder.addLob(pic);
    // This LOB lies inside an object column, so it is located by the column ADDR together with the
    // attribute PHOTO, which ADDR_T declares above.
    Builder::Lob photo;
    photo.owner = "HR";
    photo.table = "DOCS";
    photo.column = "ADDR";
    photo.attribute = "PHOTO";
    builder.addLob(photo);

    Builder::Table emp;
    emp.owner = "HR";
    emp.name = "EMP";
    emp.columns = {column("ID", "NUMBER", false), column("NAME", "VARCHAR2(30)"), column("DEPT_ID", "NUMBER"),
                   column("SAL", "NUMBER"), column("CODE", "VARCHAR2(10)")};
    builder.addTable(emp);
    builder.addIndex(index("HR", "EMP_NAME_IX", "EMP", {key("NAME")}));
    Builder::Index unique = index("HR", "EMP_ID_UK", "EMP", {key("ID")});
    unique.unique = true;
    unique.segment.tablespace = "IDX_TS";
    unique.segment.pctFree = 5;
    builder.addIndex(unique);
    // A prefix length of 1 on two columns covers CODE alone and leaves NAME outside the prefix.
    Builder::Index reverse = index("HR", "EMP_CODE_REV", "EMP", {key("CODE"), key("NAME")});
    reverse.reverse = true;
    reverse.prefixLength = 1;
    builder.addIndex(reverse);
    Builder::Index bitmap = index("HR", "EMP_DEPT_BIX", "EMP", {key("DEPT_ID")});
    bitmap.kind = Builder::IndexKind::Bitmap;
    bitmap.unique = true;
    builder.addIndex(bitmap);
    // The first column is an expression and so has no name; the second is a plain column in
    // descending order. One index therefore mixes both forms.
    builder.addIndex(index("HR", "EMP_FN_IX", "EMP", {{{}, "UPPER(\"NAME\")", false, {}}, key("SAL", true)}));
    // The degree is given no value at all, while instances is an explicit 2, so a reader has to
    // treat the two separately.
    Builder::Index unusable = index("HR", "EMP_BAD_IX", "EMP", {key("SAL")});
    unusable.unusable = true;
    unusable.degree = std::nullopt;
    unusable.instances = 2;
    builder.addIndex(unusable);
    builder.addObject("TXT", "TXTIDX", 32);
    Builder::Index domain = index("HR", "EMP_TXT_IX", "EMP", {key("CODE")});
    domain.kind = Builder::IndexKind::Domain;
    domain.indextypeOwner = "TXT";
    domain.indextype = "TXTIDX";
    builder.addIndex(domain);
    builder.addIndex(index("SALES", "EMP_SAL_IX", "EMP", {key("DEPT_ID"), key("SAL")}));

    if (code >= 9) {
        Builder::Table dim;
        dim.owner = "SALES";
        dim.name = "DIM_T";
        dim.columns = {column("ID", "NUMBER", false), column("REGION", "VARCHAR2(10)")};
        builder.addTable(dim);
        // The index is on HR.EMP and joins EMP.DEPT_ID to DIM_T.ID. DEPT_ID is only a provisional
        // key column, which the update below replaces with the column of the dimension table.
        Builder::Index join = index("HR", "EMP_BJ_IX", "EMP", {key("DEPT_ID")});
        join.kind = Builder::IndexKind::Bitmap;
        join.joins = {{"DEPT_ID", "SALES", "DIM_T", "ID"}};
        // The number restricts the update to the rows of this index; without it the columns of all
        // other indexes would be redirected too.
        const int number = builder.addIndex(join);
        // The key column is the dimension table's REGION (its second column), matched through spare2.
        builder.execute("UPDATE \"ICOL$\" SET \"BO#\" = " + std::to_string(builder.objectNumber("SALES", "DIM_T", 2)) +
                        ", \"COL#\" = 2, \"SEGCOL#\" = 2, \"INTCOL#\" = 2, \"SPARE2\" = 2 WHERE \"OBJ#\" = " +
                        std::to_string(number));
    }

    Builder::Cluster cluster;
    cluster.owner = "HR";
    cluster.name = "EMP_CLU";
    cluster.columns = {column("DEPTNO", "NUMBER")};
    builder.addCluster(cluster);
    // A cluster index names the cluster where other indexes name a table, so EMP_CLU goes into the
    // table field. It follows the cluster, and the clustered table comes after both.
    Builder::Index clusterIndex;
    clusterIndex.owner = "HR";
    clusterIndex.name = "EMP_CLU_IX";
    clusterIndex.tableOwner = "HR";
    clusterIndex.table = "EMP_CLU";
    clusterIndex.kind = Builder::IndexKind::Cluster;
    clusterIndex.unique = true;
    clusterIndex.columns = {key("DEPTNO")};
    builder.addIndex(clusterIndex);
    Builder::Table clustered;
    clustered.owner = "HR";
    clustered.name = "CLU_T";
    clustered.columns = {column("DEPTNO", "NUMBER"), column("NOTE", "VARCHAR2(20)")};
    clustered.cluster = "EMP_CLU";
    clustered.clusterColumns = {"DEPTNO"};
    builder.addTable(clustered);

    Builder::Table iot;
    iot.owner = "HR";
    iot.name = "IOT_T";
    iot.kind = Builder::TableKind::IndexOrganized;
    iot.columns = {column("K", "NUMBER", false), column("V", "VARCHAR2(10)"), column("W", "VARCHAR2(10)")};
    iot.overflow = Builder::Segment{};
    builder.addTable(iot);
    // The overflow segment is declared on the table, but the threshold and the include column
    // belong to this top index, so the storage of IOT_T is described in two records.
    Builder::Index top = index("HR", "IOT_T_PK", "IOT_T", {key("K")});
    top.kind = Builder::IndexKind::IotTop;
    top.unique = true;
    top.pctThreshold = 30;
    top.includeColumn = 3;
    builder.addIndex(top);

    Builder::Table temporary;
    temporary.owner = "HR";
    temporary.name = "TMP_T";
    temporary.kind = Builder::TableKind::Temporary;
    temporary.columns = {column("X", "NUMBER")};
    builder.addTable(temporary);
    // The index carries its own temporary flag, set here in addition to the kind of its table.
    Builder::Index temporaryIndex = index("HR", "TMP_IX", "TMP_T", {key("X")});
    temporaryIndex.temporary = true;
    builder.addIndex(temporaryIndex);

    if (code >= 12) {
        const int dropped = builder.addIndex(index("HR", "BIN$IX==$0", "EMP", {key("CODE")}));
        // The OR adds bit 128 and keeps the flags already stored: 2 would become 130. Only the
        // index changes; its table EMP stays unmarked.
        builder.execute("UPDATE \"OBJ$\" SET \"FLAGS\" = \"FLAGS\" | 128 WHERE \"OBJ#\" = " + std::to_string(dropped));
    }
    builder.commit();
}

} // namespace orvo::testsupport
