// The queries of the partitions and subpartitions of captured index partitionings.
#include "capture/DbCapture.h"

#include "schema/Storage.h"

namespace orvo::schema {

namespace {

/// Base-table variants of the partitions and subpartitions: mode 0 from 8.1 up to their limit.
bool partitionBaseTables(const DbCapture& capture, CaptureQuery query)
{
    // The limit is asked for the query at hand, so partitions and subpartitions may end up on
    // different variants in the same capture.
    return capture.getCatalogMode() == CatalogMode::SysTables && capture.getServerType() >= 6 &&
           capture.useBaseTables(query);
}

/// The common parameters of the view variants, and the owner clause through the indexes of the captured tables.
util::paramMap viewParams(const DbCapture& capture)
{
    const int t = capture.getServerType();
    util::paramMap params = capture.sharedParams(L"owner");
    params[L"Hint"] = L"CHOOSE";
    // The "all" prefix stands in for user-views mode because the clause below needs i.owner and
    // i.table_owner, which USER_INDEXES lacks or cannot be joined on.
    params[L"CatType"] = capture.getCatalogMode() == CatalogMode::UserViews ? capture.getCatalogPrefixAll()
                                                                            : capture.getCatalogPrefixDba();
    params[L"MaxTransExpr"] = t < 12 ? L", p.max_trans" : L"";
    params[L"BufferPoolExpr"] =
        L"decode(p.buffer_pool," + DbCapture::makeIndexDecode(Storage::bufferPoolNames()) + L",-1)";
    params[L"DroppedFilterPred"] = t < 12 ? L"" : L" AND i.dropped = 'NO'";
    // Must follow CatType and DroppedFilterPred, whose values are written into the text here. A
    // later change to either parameter does not reach this clause. Callers copy it into
    // OwnerClause when they select by table owner.
    params[L"TableOwnerClause"] =
        util::expandTemplate(L", %CatType%_indexes i WHERE i.table_owner %OwnerPred% AND i.table_type IN "
                             L"('TABLE','CLUSTER')%DroppedFilterPred% AND p.index_owner = i.owner AND p.index_name = "
                             L"i.index_name",
                             params);
    return params;
}

/// The base-table parameters shared by the partitions and subpartitions.
void addBaseParams(const DbCapture& capture, util::paramMap& params)
{
    const int t = capture.getServerType();
    params[L"Hint"] = L"CHOOSE";
    params[L"DroppedFilterPred"] = t < 12 ? L"" : L" AND ( bo.type# != 2 OR bitand(bo.flags,128) != 128 )";
    // From server type 12 the partition text reads sys.indpartv$ and sys.indcompartv$ instead of
    // sys.indpart$ and sys.indcompart$. The subpartition text does not use this parameter.
    params[L"ViewSuffix"] = t < 12 ? L"" : L"v";
    // Expanded last, since it takes in DroppedFilterPred and the owner predicate from
    // sharedParams. The result expects the aliases bo and i in whichever FROM list it is put.
    params[L"BasePred"] = util::expandTemplate(
        L"bo.owner# %OwnerIdPred% AND bo.type# IN (2,3)%DroppedFilterPred% AND i.bo# = bo.obj#", params);
}

} // namespace

// The base-table variant joins separate SELECTs with UNION ALL: partitions that have a segment,
// composite partitions with their default attributes and, from server type 9, partitions with a
// parameters string. The column names come from the first SELECT, so a column added to one must be
// added to the others at the same place.
std::wstring DbCapture::buildIndexPartitionQuery() const
{
    const int t = serverType_;
    if (partitionBaseTables(*this, CaptureQuery::IndexPartitions)) {
        util::paramMap params = sharedParams(L"owner");
        addBaseParams(*this, params);
        params[L"CompressionExpr"] = L"decode(bitand(ip.flags,1024), 0,0, 1024,1)";
        // to_number(NULL) keeps this column numeric, in line with the compression expression of
        // the first SELECT.
        params[L"CompressionForCompositeExpr"] =
            t < 10 ? L"to_number(NULL)" : L"decode(bitand(ip.flags,1024), 0,0, 1024,1)";
        // Both expressions appear or vanish at the same server type. If just one did, the SELECTs
        // would differ in column count and the UNION ALL would be rejected.
        params[L"MaxTransExpr1"] = t < 12 ? L", ip.maxtrans AS max_trans" : L"";
        params[L"MaxTransExpr2"] = t < 12 ? L", ip.defmaxtrans" : L"";
        // Flags are unpacked arithmetically. With ip.flags 5, bit 1 gives status 3, the view
        // variant's code for 'UNUSABLE', and trunc(5/4) is odd, so logging is 0. Segment sizes are
        // stored in blocks and multiplied by the block size: 8 blocks of 8192 give 65536. A
        // composite partition has no segment of its own, hence the constant status 0 and the def*
        // columns in the second SELECT.
        std::wstring text = util::expandTemplate(
            L"SELECT /*+%Hint%*/ io.owner# AS index_owner, io.name AS index_name, ip.part# AS partition_position, "
            L"io.subname AS partition_name, decode(bitand(io.flags,4), 4,1, 0) AS generated, 0 AS composite, 0 AS "
            L"subpartition_count, ip.hiboundval AS high_value, decode(bitand(ip.flags,1), 1,3, 1) AS status, "
            L"decode(mod(trunc(ip.flags/4),2), 0,1, 0) AS logging, %CompressionExpr% AS compression, NULL AS "
            L"parameters, ts.name AS tablespace_name, ip.pctfree$ AS pct_free, ip.initrans AS "
            L"ini_trans%MaxTransExpr1%, s.iniexts*ts.blocksize AS initial_extent, decode(bitand(ts.flags,3), "
            L"1,to_number(NULL), s.extsize*ts.blocksize) AS next_extent, s.minexts AS min_extents, s.maxexts AS "
            L"max_extents, decode(bitand(ts.flags,3), 1,to_number(NULL), s.extpct) AS pct_increase, "
            L"decode(bitand(ts.flags,32), 32,to_number(NULL), decode(s.lists, 0,1, s.lists)) AS freelists, "
            L"decode(bitand(ts.flags,32), 32,to_number(NULL), decode(s.groups, 0,1, s.groups)) AS freelist_groups, "
            L"decode(s.cachehint, 0,0, 1,1, 2,2) AS buffer_pool FROM sys.obj$ bo, sys.ind$ i, sys.obj$ io, "
            L"sys.indpart%ViewSuffix%$ ip, sys.ts$ ts, sys.seg$ s WHERE %BasePred% AND ip.bo# = i.obj# AND io.obj# = "
            L"ip.obj# AND ts.ts# = ip.ts# AND ip.file# = s.file# AND ip.block# = s.block# AND ip.ts# = s.ts# "
            L"UNION ALL "
            L"SELECT io.owner#, io.name, ip.part#, io.subname, decode(bitand(io.flags,4), 4,1, 0), 1, ip.subpartcnt, "
            L"ip.hiboundval, 0, decode(ip.deflogging, 1,1, 2,0), %CompressionForCompositeExpr%, NULL, ts.name, "
            L"ip.defpctfree, ip.definitrans%MaxTransExpr2%, ip.definiexts, ip.defextsize, ip.defminexts, "
            L"ip.defmaxexts, ip.defextpct, ip.deflists, ip.defgroups, decode(ip.defbufpool, 0,0, 1,1, 2,2) FROM "
            L"sys.obj$ bo, sys.ind$ i, sys.obj$ io, sys.indcompart%ViewSuffix%$ ip, sys.ts$ ts WHERE %BasePred% AND "
            L"ip.bo# = i.obj# AND io.obj# = ip.obj# AND ip.defts# = ts.ts#(+)",
            params);
        // The first SELECT needs a matching seg$ row, so a partition without a segment is picked
        // up here through indpart_param$. The eight zeros fill the columns from initial_extent to
        // buffer_pool. Bit 1 is tested before bit 4096, so flags 4097 give status 3 and flags 4096
        // give 2.
        if (t >= 9)
            text += util::expandTemplate(
                L" UNION ALL SELECT io.owner#, io.name, ip.part#, io.subname, decode(bitand(io.flags,4), 4,1, 0), 0, "
                L"0, ip.hiboundval, decode(bitand(ip.flags,1), 1,3, decode(bitand(ip.flags,4096), 4096,2, 1)), "
                L"decode(mod(trunc(ip.flags/4),2), 0,1, 0), %CompressionExpr%, ipp.parameters, NULL, ip.pctfree$, "
                L"ip.initrans%MaxTransExpr1%, 0, 0, 0, 0, 0, 0, 0, 0 FROM sys.obj$ bo, sys.ind$ i, sys.obj$ io, "
                L"sys.indpart%ViewSuffix%$ ip, sys.indpart_param$ ipp WHERE %BasePred% AND ip.bo# = i.obj# AND "
                L"io.obj# = ip.obj# AND ip.obj# = ipp.obj#",
                params);
        // A compound query takes one ORDER BY at its very end, so it is appended after the
        // optional SELECT. The numbers stand for index owner, index name and partition position.
        return text + L" ORDER BY 1, 2, 3";
    }
    util::paramMap params = viewParams(*this);
    // Stripping trailing digits leaves the prefix of a system-made name, and the length test
    // requires at least one digit after it. SYS_P123 becomes SYS_P and 8-5 is positive, giving 1;
    // a partition named just SYS_P gives 0, as does any other prefix.
    params[L"GeneratedExpr"] = L"decode(rtrim(p.partition_name,'0123456789'), "
                               L"'SYS_IL_P',decode(sign(length(p.partition_name)-8), 1,1, 0), "
                               L"'SYS_P',decode(sign(length(p.partition_name)-5), 1,1, 0), 0)";
    params[L"CompositeExpr"] = L"p.composite";
    params[L"SubpartitionCountExpr"] = L"subpartition_count";
    params[L"CompressionExpr"] = L"decode(p.compression, 'ENABLED',1, 'DISABLED',0)";
    params[L"ParametersExpr"] = t < 9 ? L"NULL" : L"p.parameters";
    // Without foreign indexes the partition view is filtered directly by index owner, which saves
    // the join.
    params[L"OwnerClause"] =
        foreignIndexCount_ != 0 ? params[L"TableOwnerClause"] : L" WHERE p.index_owner " + ownerNamePred_;
    // partition_position is used for sorting but is not selected, unlike in the base-table
    // variant, so a reader must rely on row order for the position. A status text other than the
    // three listed becomes 0, the value the base-table variant gives composite partitions.
    return util::expandTemplate(
        L"SELECT /*+%Hint%*/ p.index_owner, p.index_name, p.partition_name, %GeneratedExpr% AS generated, "
        L"%CompositeExpr% AS composite, %SubpartitionCountExpr% AS subpartition_count, p.high_value, "
        L"decode(p.status, 'USABLE',1, 'INPROGRS',2, 'UNUSABLE',3, 0) AS status, decode(p.logging, 'YES',1, "
        L"'NO',0) AS logging, %CompressionExpr% AS compression, %ParametersExpr% AS parameters, p.tablespace_name, "
        L"p.pct_free, p.ini_trans%MaxTransExpr%, p.initial_extent, p.next_extent, p.min_extent AS min_extents, "
        L"p.max_extent AS max_extents, p.pct_increase, p.freelists, p.freelist_groups, %BufferPoolExpr% AS "
        L"buffer_pool FROM %CatType%_ind_partitions p%OwnerClause% ORDER BY p.index_owner, p.index_name, "
        L"p.partition_position",
        params);
}

// Reports a usable flag of 1 or 0 instead of the status codes of the partition query. Rows are
// grouped by partition name, and within a partition they follow the subpartition position.
std::wstring DbCapture::buildIndexSubpartitionQuery() const
{
    const int t = serverType_;
    // This variant starts from the table, reaches its index as io, and accepts a partition object
    // po only if owner, name and namespace agree with io. That match ties each subpartition to an
    // index of a selected table.
    if (partitionBaseTables(*this, CaptureQuery::IndexSubpartitions)) {
        util::paramMap params = sharedParams(L"owner");
        addBaseParams(*this, params);
        // Below server type 10 the high value and compression are selected as NULL, so the columns
        // still exist under their names.
        params[L"HighValueExpr"] = t < 10 ? L"NULL" : L"isp.hiboundval";
        params[L"CompressionExpr"] = t < 10 ? L"to_number(NULL)" : L"decode(bitand(isp.flags,1024), 0,0, 1024,1)";
        params[L"MaxTransExpr"] = t < 12 ? L", isp.maxtrans AS max_trans" : L"";
        // A subpartition's POBJ# is its composite partition's object, which names the index and the partition.
        return util::expandTemplate(
            L"SELECT /*+%Hint%*/ po.owner# AS index_owner, po.name AS index_name, po.subname AS partition_name, "
            L"so.subname AS subpartition_name, decode(bitand(so.flags,4), 4,1, 0) AS generated, %HighValueExpr% AS "
            L"high_value, decode(bitand(isp.flags,1), 1,0, 1) AS usable, decode(mod(trunc(isp.flags/4),2), 0,1, 0) "
            L"AS logging, %CompressionExpr% AS compression, ts.name AS tablespace_name, isp.pctfree$ AS pct_free, "
            L"isp.initrans AS ini_trans%MaxTransExpr%, s.iniexts*ts.blocksize AS initial_extent, "
            L"decode(bitand(ts.flags,3), 1,to_number(NULL), s.extsize*ts.blocksize) AS next_extent, s.minexts AS "
            L"min_extents, s.maxexts AS max_extents, decode(bitand(ts.flags,3), 1,to_number(NULL),  s.extpct) AS "
            L"pct_increase, decode(bitand(ts.flags,32), 32,to_number(NULL), decode(s.lists, 0,1, s.lists)) AS "
            L"freelists, decode(bitand(ts.flags,32), 32,to_number(NULL), decode(s.groups, 0,1, s.groups)) AS "
            L"freelist_groups, decode(s.cachehint, 0,0, 1,1, 2,2, -1) AS buffer_pool FROM sys.obj$ bo, sys.ind$ i, "
            L"sys.obj$ io, sys.obj$ po, sys.obj$ so, sys.indsubpart$ isp, sys.ts$ ts, sys.seg$ s WHERE %BasePred% "
            L"AND io.obj# = i.obj# AND isp.obj# = so.obj# AND isp.pobj# = po.obj# AND po.owner# = io.owner# AND "
            L"po.name = io.name AND po.namespace = io.namespace AND isp.ts# = ts.ts# AND isp.file# = s.file# AND "
            L"isp.block# = s.block# AND isp.ts# = s.ts# ORDER BY po.owner#, po.name, po.subname, isp.subpart#",
            params);
    }
    util::paramMap params = viewParams(*this);
    // Works like the test for partition names, with longer prefixes: SYS_SUBP41 has 10 characters,
    // two more than SYS_SUBP, and counts as generated.
    params[L"GeneratedExpr"] = L"decode(rtrim(p.subpartition_name,'0123456789'), "
                               L"'SYS_IL_SUBP',decode(sign(length(p.subpartition_name)-11), 1,1, 0), "
                               L"'SYS_SUBP',decode(sign(length(subpartition_name)-8), 1,1, 0), 0)";
    params[L"HighValueExpr"] = t < 10 ? L"NULL" : L"p.high_value";
    params[L"CompressionExpr"] = t < 10 ? L"to_number(NULL)" : L"decode(p.compression, 'ENABLED',1, 'DISABLED',0)";
    params[L"IndexOwnerExpr"] = L"p.index_owner";
    if (catalogMode_ != CatalogMode::UserViews || foreignIndexCount_ != 0) {
        // Selected by the owner of the table, as the partitions are: the subpartitions of another user's index
        // on the user's table are kept.
        params[L"OwnerClause"] = params[L"TableOwnerClause"];
    } else {
        // The USER_ view has no index_owner column, so the SQL function user supplies the name and
        // no owner filter is needed. Replacing CatType after viewParams is harmless here because
        // the clause already expanded with the old prefix is not used in this branch.
        params[L"CatType"] = catalogPrefixUser_;
        params[L"IndexOwnerExpr"] = L"user";
        params[L"OwnerClause"] = L"";
    }
    // IndexOwnerExpr appears in both the select list and the ORDER BY, so one parameter keeps them
    // in step. In the USER_ case it is the same for every row and the order is decided by the
    // names and the position.
    return util::expandTemplate(
        L"SELECT /*+%Hint%*/ %IndexOwnerExpr% AS index_owner, p.index_name, p.partition_name, p.subpartition_name, "
        L"%GeneratedExpr% AS generated, %HighValueExpr% AS high_value, decode(p.status, 'USABLE',1, 0) AS usable, "
        L"decode(p.logging, 'YES',1, 'NO',0) AS logging, %CompressionExpr% AS compression, p.tablespace_name, "
        L"p.pct_free, p.ini_trans%MaxTransExpr%, p.initial_extent, p.next_extent, p.min_extent AS min_extents, "
        L"p.max_extent AS max_extents, p.pct_increase, p.freelists, p.freelist_groups, %BufferPoolExpr% AS "
        L"buffer_pool FROM %CatType%_ind_subpartitions p%OwnerClause% ORDER BY %IndexOwnerExpr%, p.index_name, "
        L"p.partition_name, p.subpartition_position",
        params);
}

} // namespace orvo::schema
