/*
 * Writes one database of partitioned indexes and LOBs for a server profile, with an optional
 * variation chosen by the caller. Each partitioned table is added first, then its partitioning,
 * then the indexes and LOBs on it, each followed by its own partitioning under the same owner and
 * name. Partitioning records are reused by copying: the local settings made for SALES_LX also feed
 * SALES_LNX and SALES_TX, and the table partitioning of ORDERS feeds its composite indexes. The
 * variations either add an index or overwrite dictionary rows with direct SQL before the commit.
 */
#include "testsupport/FixtureDatabasesIndexPartitions.h"

#include "oraemu/dictionary/DictionaryBuilder.h"
#include "oraemu/dictionary/ServerProfile.h"
#include "testsupport/FixtureDatabasesIndexes.h"

#include <string>

namespace orvo::testsupport {

namespace {

using Builder = oraemu::DictionaryBuilder;

// A range bound is exclusive: the partition holds dates before 2010-01-01, so all of 2009 and
// whatever is older. Table and index partitions share this text, which keeps the bounds of local
// indexes equal to those of their table.
constexpr const char* kEndOf2009 = "TO_DATE(' 2010-01-01 00:00:00', 'SYYYY-MM-DD HH24:MI:SS')";

Builder::Column column(const char* name, const char* type)
{
    return {name, type, true, {}, false};
}

Builder::TablePartition tablePartition(const char* name, const char* bound)
{
    Builder::TablePartition partition;
    partition.name = name;
    partition.highValue = bound;
    return partition;
}

// The table owner is fixed to HR whatever the index owner is, which lets SALES own an index on
// HR.ORDERS. The flag only declares the index partitioned; the partitions themselves come from the
// addIndexPartitioning call that follows each use.
Builder::Index partitionedIndex(const char* owner, const char* name, const char* table,
                                std::vector<Builder::IndexColumn> columns)
{
    Builder::Index index;
    index.owner = owner;
    index.name = name;
    index.tableOwner = "HR";
    index.table = table;
    index.columns = std::move(columns);
    index.partitioned = true;
    return index;
}

// An empty name asks for a generated one, as in SALES_GX. Attributes not set on the returned
// record keep the defaults of the builder's type.
Builder::IndexPartition indexPartition(const char* name, const char* bound)
{
    Builder::IndexPartition partition;
    partition.name = name;
    partition.highValue = bound;
    return partition;
}

} // namespace

void buildIndexPartitionFixture(const std::filesystem::path& file, const oraemu::ServerProfile& profile,
                                IndexPartitionVariant variant)
{
    const int code = profile.serverType();
    Builder builder(file, profile);
    addIndexFixtureBase(builder);

    Builder::Table sales;
    sales.owner = "HR";
    sales.name = "SALES";
    sales.columns = {column("ID", "NUMBER"), column("SALE_DATE", "DATE"), column("REGION", "NUMBER(2)"),
                     column("NOTE", "CLOB")};
    sales.partitioned = true;
    builder.addTable(sales);
    Builder::TablePartitioning salesParts;
    salesParts.object.keyColumns = {"SALE_DATE"};
    salesParts.object.defaults.tablespace = "SYSTEM";
    salesParts.partitions = {tablePartition("P2009", kEndOf2009), tablePartition("P2010", "MAXVALUE")};
    builder.addTablePartitioning("HR", "SALES", salesParts);

    // The key repeats the partitioning key of the SALES table, as a local index needs. Two later
    // records are copied from this one, so a changed default here also reaches SALES_LNX and
    // SALES_TX.
    Builder::PartitioningObject localObject;
    localObject.keyColumns = {"SALE_DATE"};
    localObject.local = true;
    localObject.prefixed = true;
    localObject.defaults.tablespace = "IDX_TS";
    localObject.defaults.initial = 16384;
    localObject.defaults.logging = false;
    // P2009 sets its own value for nearly every attribute, for example an initial extent of 40960
    // against the index default of 16384, while P2010 sets none. One index thus shows both
    // explicit and defaulted partitions.
    Builder::IndexPartition p2009 = indexPartition("P2009", kEndOf2009);
    p2009.segment.tablespace = "IDX_TS";
    p2009.segment.pctFree = 5;
    p2009.segment.initial = 40960;
    p2009.segment.freeLists = 2;
    p2009.segment.bufferPool = Builder::BufferPool::Keep;
    p2009.status = Builder::IndexPartitionStatus::Unusable;
    p2009.logging = false;
    p2009.compressed = true;
    const Builder::IndexPartition p2010 = indexPartition("P2010", "MAXVALUE");
    builder.addIndex(partitionedIndex("HR", "SALES_LX", "SALES", {{"SALE_DATE", {}, false, {}}}));
    builder.addIndexPartitioning("HR", "SALES_LX", localObject, {p2009, p2010});

    // The partitions still follow SALE_DATE, but the index is on REGION. Its leading column is not
    // the partitioning key, which is what makes it non-prefixed.
    Builder::PartitioningObject nonPrefixed = localObject;
    nonPrefixed.prefixed = false;
    builder.addIndex(partitionedIndex("HR", "SALES_LNX", "SALES", {{"REGION", {}, false, {}}}));
    builder.addIndexPartitioning("HR", "SALES_LNX", nonPrefixed,
                                 {indexPartition("P2009", kEndOf2009), indexPartition("P2010", "MAXVALUE")});

    // A global index has its own key and bounds, independent of the table's partitions. REGION 9
    // falls into R_LOW, while REGION 10 already belongs to the second partition, because the bound
    // is exclusive.
    Builder::PartitioningObject globalObject;
    globalObject.keyColumns = {"REGION"};
    globalObject.prefixed = true;
    builder.addIndex(partitionedIndex("HR", "SALES_GX", "SALES", {{"REGION", {}, false, {}}}));
    builder.addIndexPartitioning("HR", "SALES_GX", globalObject,
                                 {indexPartition("R_LOW", "10"), indexPartition("", "MAXVALUE")});

    Builder::Lob note;
    note.owner = "HR";
    note.table = "SALES";
    note.column = "NOTE";
    note.segmentName = "SALES_NOTE_LOB";
    builder.addLob(note);
    Builder::LobPartitioning notes;
    notes.owner = "HR";
    notes.table = "SALES";
    notes.column = "NOTE";
    notes.chunk = 16384;
    notes.cache = Builder::LobCache::Cache;
    notes.defaults.tablespace = "IDX_TS";
    // LOB partitions belong to table partitions by position, so NOTE_B goes with P2009 and NOTE_A
    // with P2010. Sorting them by name would swap the pairs.
    Builder::LobFragment first;
    first.name = "NOTE_B";
    first.segment.tablespace = "IDX_TS";
    first.pctVersion = 20;
    first.logging = false;
    first.inRow = false;
    Builder::LobFragment second;
    second.name = "NOTE_A";
    notes.partitions = {first, second};
    builder.addLobPartitioning(notes);

    Builder::Table orders;
    orders.owner = "HR";
    orders.name = "ORDERS";
    orders.columns = {column("ID", "NUMBER"), column("ORDER_DATE", "DATE"), column("DOC", "CLOB")};
    orders.partitioned = true;
    builder.addTable(orders);
    Builder::TablePartitioning orderParts;
    orderParts.object.keyColumns = {"ORDER_DATE"};
    orderParts.object.defaults.tablespace = "SYSTEM";
    orderParts.object.subpartitionMethod = Builder::PartitionMethod::Hash;
    orderParts.object.subpartitionKeyColumns = {"ID"};
    orderParts.object.defaultSubpartitionCount = 2;
    orderParts.partitions = {tablePartition("O2009", kEndOf2009), tablePartition("O2010", "MAXVALUE")};
    builder.addTablePartitioning("HR", "ORDERS", orderParts);

    // The copy brings along the range key ORDER_DATE, hash subpartitioning on ID and the default
    // count of 2; only the local flag is new. A change to the table's partitioning record
    // therefore changes both composite indexes.
    Builder::PartitioningObject compositeObject = orderParts.object;
    compositeObject.local = true;
    Builder::IndexPartition o2009 = indexPartition("O2009", kEndOf2009);
    o2009.segment.tablespace = "IDX_TS";
    o2009.segment.initial = 8192;
    o2009.logging = false;
    Builder::IndexSubpartition named;
    named.name = "O2009_S1";
    named.segment.tablespace = "IDX_TS";
    named.unusable = true;
    // Each index partition lists two subpartitions, in step with the table's default count of 2. A
    // default-constructed entry has no name and gets a generated one.
    o2009.subpartitions = {named, Builder::IndexSubpartition{}};
    Builder::IndexPartition o2010 = indexPartition("O2010", "MAXVALUE");
    o2010.subpartitions = {Builder::IndexSubpartition{}, Builder::IndexSubpartition{}};
    builder.addIndex(partitionedIndex("HR", "ORDERS_LX", "ORDERS", {{"ID", {}, false, {}}}));
    builder.addIndexPartitioning("HR", "ORDERS_LX", compositeObject, {o2009, o2010});

    // The partitions are built afresh, so the tablespace, initial extent and NOLOGGING of o2009 do
    // not carry over. The subpartition O2009_S1 is reused under the same name, which the different
    // index owner keeps distinct.
    if (variant == IndexPartitionVariant::ForeignIndex) {
        Builder::IndexPartition s2009 = indexPartition("O2009", kEndOf2009);
        s2009.subpartitions = {named, Builder::IndexSubpartition{}};
        Builder::IndexPartition s2010 = indexPartition("O2010", "MAXVALUE");
        s2010.subpartitions = {Builder::IndexSubpartition{}, Builder::IndexSubpartition{}};
        builder.addIndex(partitionedIndex("SALES", "ORDERS_SX", "ORDERS", {{"ORDER_DATE", {}, false, {}}}));
        builder.addIndexPartitioning("SALES", "ORDERS_SX", compositeObject, {s2009, s2010});
    }

    Builder::Lob doc;
    doc.owner = "HR";
    doc.table = "ORDERS";
    doc.column = "DOC";
    // The returned number is kept because the LostLob update below needs it to find this LOB's
    // row.
    const int docNumber = builder.addLob(doc);
    Builder::LobPartitioning docs;
    docs.owner = "HR";
    docs.table = "ORDERS";
    docs.column = "DOC";
    Builder::LobFragment docFirst;
    docFirst.name = "DOC_O2009";
    docFirst.chunk = 16384;
    Builder::LobFragment docSecond;
    docSecond.name = "DOC_O2010";
    docs.partitions = {docFirst, docSecond};
    builder.addLobPartitioning(docs);
    // Setting IND# to 0 cuts the link from the LOB to its index. The condition on LOBJ# limits
    // this to ORDERS.DOC and leaves the LOB of SALES as it was.
    if (variant == IndexPartitionVariant::LostLob)
        builder.execute("UPDATE \"LOB$\" SET \"IND#\" = 0 WHERE \"LOBJ#\" = " + std::to_string(docNumber));

    builder.addObjectType("HR", "ADDR_T");
    builder.addTypeAttributes("HR", "ADDR_T", {"CITY", "ZIP"});
    Builder::Table addresses;
    addresses.owner = "HR";
    addresses.name = "ADDR_TAB";
    addresses.columns = {column("ID", "NUMBER"), column("ADDR", "ADDR_T")};
    builder.addTable(addresses);
    Builder::PartitioningObject attributeObject;
    // The key names attributes as column.attribute, with ZIP before CITY although the type
    // declares CITY first, so key order and attribute order differ. The bound below needs one
    // MAXVALUE for each of the two keys.
    attributeObject.keyColumns = {"ADDR.ZIP", "ADDR.CITY"};
    builder.addIndex(partitionedIndex("HR", "ADDR_GX", "ADDR_TAB", {{"ID", {}, false, {}}}));
    builder.addIndexPartitioning("HR", "ADDR_GX", attributeObject, {indexPartition("A_ALL", "MAXVALUE, MAXVALUE")});

    if (code >= 9) {
        Builder::Index text = partitionedIndex("HR", "SALES_TX", "SALES", {{"NOTE", {}, false, {}}});
        text.kind = Builder::IndexKind::Domain;
        text.indextypeOwner = "TXT";
        text.indextype = "TXTIDX";
        builder.addObject("TXT", "TXTIDX", 32);
        builder.addIndex(text);
        // Parameters exist on two levels: one text for the whole index here and a separate one on
        // each partition below. The rest is taken from the local settings of SALES_LX.
        Builder::PartitioningObject textObject = localObject;
        textObject.parameters = "LEXER sales_lexer";
        Builder::IndexPartition t2009 = indexPartition("T2009", kEndOf2009);
        t2009.parameters = "MEMORY 10M";
        t2009.status = Builder::IndexPartitionStatus::InProgress;
        Builder::IndexPartition t2010 = indexPartition("T2010", "MAXVALUE");
        t2010.parameters = "MEMORY 20M";
        builder.addIndexPartitioning("HR", "SALES_TX", textObject, {t2009, t2010});
        // The byte FF cannot occur in UTF-8. Without a WHERE clause the update reaches the rows of
        // both partitions, so it must follow addIndexPartitioning. Below server type 9 this branch
        // is not entered, and the variant gives the same database as Plain.
        if (variant == IndexPartitionVariant::CorruptParameters)
            builder.execute("UPDATE \"INDPART_PARAM$\" SET \"PARAMETERS\" = CAST(X'4D454D4F5259FF' AS TEXT)");
    }
    builder.commit();
}

} // namespace orvo::testsupport
