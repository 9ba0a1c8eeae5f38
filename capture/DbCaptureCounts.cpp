/*
 * Builds the SQL text that counts the objects of the captured schemas by type number, without
 * running it. Both forms give rows of object_type and object_count: one groups the dictionary's
 * base tables by type#, the other groups a catalog view by type name and decodes the names back to
 * numbers. The object type mask decides which types, extra filters and pseudo-types go in, and the
 * parameter map must be complete before the template is expanded.
 */
#include "capture/DbCapture.h"

namespace orvo::schema {

namespace {

constexpr int kCountedTypes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 19, 20, 21, 22, 23, 34, 35, 40, 41, 42, -1};

} // namespace

std::wstring DbCapture::queryObjectCounts() const
{
    const std::uint32_t mask = objectTypeMask_;
    std::vector<int> types = typeNosForMask(mask, kCountedTypes);
    const bool baseTables =
        catalogMode_ == CatalogMode::SysTables && serverType_ >= 5 &&
        serverType_ <= baseTableMaxServerType_[static_cast<std::size_t>(CaptureQuery::ObjectCounts)];
    util::paramMap params = sharedParams(nullptr);
    if (baseTables) {
        // An empty list would leave IN () behind, which is not valid SQL, so -1 stands in.
        params[L"ObjTypes"] = types.empty() ? std::wstring(L"-1") : makeIdList(types);
        params[L"SubObjectFilterPred"] =
            (mask & capture_mask::kTypes) != 0 ? L" AND ( o.type# != 13 OR o.subname IS NULL )" : L"";
        params[L"ExtraTableFilterPred"] = (mask & capture_mask::kTables) != 0
                                              ? L" AND ( o.type# != 2 OR o.name != '_default_auditing_options_' )"
                                              : L"";
        // The number 128 is a pseudo-type: from server type 12 on, a type 42 object whose sum$ row
        // has the xpflags bit 8388608 is counted under 128 instead of 42. Because that number is
        // computed, the query groups over an inner select.
        params[L"RewriteEquivObjID"] = L"128";
        std::wstring text =
            serverType_ >= 12 && (mask & capture_mask::kTables) != 0
                ? L"SELECT /*+CHOOSE*/ s.object_type, count(*) AS object_count FROM ( SELECT /*+CHOOSE*/ "
                  L"decode(o.type#, 42, nvl((SELECT DISTINCT %RewriteEquivObjID% FROM sys.sum$ s WHERE s.obj# = "
                  L"o.obj# AND bitand(s.xpflags, 8388608) = 8388608),42), o.type#) AS object_type FROM "
                  L"sys.%SYSObjects% o WHERE o.type# IN (%ObjTypes%)%SubObjectFilterPred%%ExtraTableFilterPred% AND "
                  L"o.owner# %OwnerIdPred% ) s GROUP BY s.object_type"
                : L"SELECT /*+CHOOSE*/ o.type# AS object_type, count(*) AS object_count FROM sys.%SYSObjects% o "
                  L"WHERE o.type# IN (%ObjTypes%)%SubObjectFilterPred%%ExtraTableFilterPred% AND o.owner# "
                  L"%OwnerIdPred% GROUP BY o.type#";
        // Links are counted from a source of their own and added as pseudo-type 129. Without a
        // GROUP BY this branch gives one row even when the count is 0.
        if ((mask & capture_mask::kPrivateDbLinks) != 0) {
            params[L"DatabaseLinkObjId"] = L"129";
            if (serverType_ > 9 && !hasSysdba_) {
                params[L"CatType"] = catalogPrefixDba_;
                params[L"OwnershipPred"] = ownerNamePred_;
                text += L" UNION ALL SELECT /*+CHOOSE*/ %DatabaseLinkObjId%, count(*) FROM %CatType%_db_links l "
                        L"WHERE l.owner %OwnershipPred%";
            } else {
                text += L" UNION ALL SELECT /*+CHOOSE*/ %DatabaseLinkObjId%, count(*) FROM sys.link$ l WHERE "
                        L"l.owner# %OwnerIdPred%";
            }
        }
        return util::expandTemplate(text, params);
    }

    std::wstring decode;
    std::wstring names;
    if ((mask & capture_mask::kTables) != 0 && (mask & capture_mask::kPartitioning) != 0 && serverType_ >= 6 &&
        serverType_ <= 9) {
        decode = L"'LOB SUBPARTITION',40,'UNDEFINED',41,";
        names = L"'UNDEFINED',";
    }
    if (serverType_ >= 12 && (mask & capture_mask::kTables) != 0)
        types.push_back(128);
    if ((mask & capture_mask::kPrivateDbLinks) != 0)
        types.push_back(129);
    decode += makeTypeNameDecode(types, typeNames());
    names += makeTypeNameList(types, typeNames());
    // With nothing to count, the placeholder name keeps both the decode and the IN list valid SQL.
    if (decode.empty()) {
        decode = L"'?',-1";
        names = L"'?'";
    }
    params[L"ObjTypeNameDecode"] = decode;
    params[L"ObjTypeNameList"] = names;
    params[L"SubObjectFilterPred"] = serverType_ >= 5 && (mask & capture_mask::kTypes) != 0
                                         ? L" AND ( object_type != 'TYPE' OR subobject_name IS NULL )"
                                         : L"";
    params[L"CatType"] = catType();
    // The user views have no owner column, so the predicate must vanish there.
    params[L"OwnershipPred"] =
        catalogMode_ == CatalogMode::UserViews ? std::wstring() : L" AND owner " + ownerNamePred_;
    return util::expandTemplate(
        L"SELECT /*+CHOOSE*/ decode(object_type,%ObjTypeNameDecode%,-1) AS object_type, count(*) AS object_count "
        L"FROM %CatType%_objects WHERE object_type IN (%ObjTypeNameList%)%OwnershipPred%%SubObjectFilterPred% "
        L"GROUP BY object_type",
        params);
}

} // namespace orvo::schema
