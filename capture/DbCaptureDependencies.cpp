// The dependencies step: what each captured object depends on, recorded by the referenced object's name.
#include "capture/DbCapture.h"

#include "dbi/ColumnType.h"
#include "dbi/ResultSet.h"
#include "foundation/sql/IdentifierText.h"
#include "schema/Database.h"
#include "schema/PackageBody.h"
#include "schema/PackageDecl.h"
#include "schema/SchemaDependency.h"
#include "schema/SchemaObject.h"
#include "schema/StoredPackage.h"
#include "schema/Trigger.h"
#include "schema/UDT.h"
#include "schema/UDTBody.h"
#include "schema/UDTDecl.h"

#include <memory>
#include <ostream>

namespace orvo::schema {

namespace {

// Progress counting and the closing weight correction must both use this step number.
constexpr std::size_t kDependenciesStep = 29;
constexpr int kDependencyTypeNos[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 22, 23,
                                      28, 29, 32, 33, 42, 43, 46, 55, 56, 59, 62, 92, 93, 94, 95, -1};

} // namespace

// Covers the whole type list whatever the object mask says, because a captured object may refer to
// an object of a type that is not being captured.
std::wstring DbCapture::makeFullTypeNameDecode()
{
    return makeTypeNameDecode(makeIntList(kDependencyTypeNos), typeNames());
}

// Chooses between the dictionary's base tables and a dependencies view. Each form uses the same
// column aliases, which fetchDependencies looks up by name; only the base-table forms add
// ref_remote_owner, and they give owners as numbers rather than names.
std::wstring DbCapture::buildDependencyQuery() const
{
    const std::vector<int> typeNos = typeNosForMask(objectTypeMask_, kDependencyTypeNos);
    util::paramMap params = sharedParams(L"owner");
    // Set to empty so that the marker in the base-table templates expands to nothing.
    params[L"AdditionalObjectsSubquery"] = L"";
    if (useBaseTables(CaptureQuery::Dependencies) && serverType_ >= 4) {
        params[L"IncludeObjTypes"] = makeIdList(typeNos);
        // The expression yields 1 for a REF dependency and 0 otherwise. Above server type 11 only
        // the two low bits of property are compared: a property of 6 gives 6 & 3 = 2 and so 1,
        // where the plain comparison would give 0.
        if (serverType_ < 5)
            params[L"DependencyTypeExpr"] = L"0";
        else if (serverType_ <= 11)
            params[L"DependencyTypeExpr"] = L"decode(d.property, 2,1, 0)";
        else
            params[L"DependencyTypeExpr"] = L"decode(bitand(d.property,3), 2,1, 0)";
        if (serverType_ <= 8)
            return util::expandTemplate(
                L"SELECT /*+ALL_ROWS */ o.owner# AS owner, o.name AS name, o.%NameOfObjTypeColumn% AS type, "
                L"decode(po.linkname, NULL,po.owner#, to_number(NULL)) AS ref_owner, po.remoteowner AS "
                L"ref_remote_owner, po.name AS ref_name, po.%NameOfObjTypeColumn% AS ref_type, po.linkname AS "
                L"ref_link_name, %DependencyTypeExpr% AS dep_type FROM sys.obj$ o, sys.disk_and_fixed_objects po, "
                L"sys.dependency$ d WHERE o.obj# = d.d_obj# AND po.obj# = d.p_obj# AND ( o.owner# "
                L"%OwnerIdPred%%AdditionalObjectsSubquery% ) AND o.%NameOfObjTypeColumn% IN (%IncludeObjTypes%)",
                params);
        // The owner and type filters sit in an inner select on the dependent object, so the
        // referenced side stays unrestricted.
        return util::expandTemplate(
            L"SELECT /*+ALL_ROWS */ o.owner# AS owner, o.name AS name, o.type# AS type, decode(po.linkname, "
            L"NULL,po.owner#, to_number(NULL)) AS ref_owner, po.remoteowner AS ref_remote_owner, po.name AS "
            L"ref_name, po.type# AS ref_type, po.linkname AS ref_link_name, %DependencyTypeExpr% AS dep_type FROM ( "
            L"SELECT obj#, owner#, name, type# FROM sys.%SYSObjects% WHERE owner# %OwnerIdPred% AND type# IN "
            L"(%IncludeObjTypes%)%AdditionalObjectsSubquery% ) o , sys.disk_and_fixed_objects po , sys.dependency$ d "
            L"WHERE o.obj# = d.d_obj# AND po.obj# = d.p_obj#",
            params);
    }
    // The include and decode lists follow the object mask, since they describe the dependent
    // object; the reference decode does not.
    std::wstring include = makeTypeNameList(typeNos, typeNames());
    std::wstring decode = makeTypeNameDecode(typeNos, typeNames());
    std::wstring refDecode = makeFullTypeNameDecode();
    // Types are matched as text here, so all three lists must carry the shortened spelling on
    // these servers. Otherwise such rows would miss the IN list or decode to -1.
    if (serverType_ >= 9 && serverType_ <= 14)
        for (std::wstring* list : {&include, &decode, &refDecode})
            *list = replaceFirst(*list, L"EVALUATION CONTEXT", L"EVALUATION CONTXT");
    params[L"IncludeObjTypes"] = include;
    params[L"ObjTypeNameDecode"] = decode;
    params[L"ObjRefTypeNameDecode"] = refDecode;
    params[L"DependencyTypeExpr"] = serverType_ < 5 ? L"0" : L"decode(dependency_type, 'REF',1, 0)";
    const bool dbaView = catalogMode_ == CatalogMode::DbaViews || (catalogViewFlags_ & kCatalogDependencies) != 0;
    params[L"CatType"] = dbaView ? catalogPrefixDba_ : catalogPrefixAll_;
    return util::expandTemplate(
        L"SELECT /*+ALL_ROWS */ owner, name, decode(type,%ObjTypeNameDecode%,-1) AS type, referenced_owner AS "
        L"ref_owner, referenced_name AS ref_name, decode(referenced_type,%ObjRefTypeNameDecode%,-1) AS ref_type, "
        L"referenced_link_name AS ref_link_name, %DependencyTypeExpr% AS dep_type FROM %CatType%_dependencies WHERE "
        L"owner %OwnerPred% AND type IN (%IncludeObjTypes%)",
        params);
}

// Attaches each dependency to an object already present in the database, so the objects themselves
// must have been captured before. Rows that cannot be attached are skipped and do not fail the
// step; false is returned on cancellation.
bool DbCapture::fetchDependencies()
{
    const std::uint32_t start = tickCount();
    dbi::ResultSet* rs = runStepQuery(L"Dependencies...", buildDependencyQuery(), 100);
    const int owner = rs->findColumn(L"OWNER");
    const int name = rs->findColumn(L"NAME");
    const int type = rs->findColumn(L"TYPE");
    const int refOwner = rs->findColumn(L"REF_OWNER");
    const int refRemoteOwner = rs->findColumn(L"REF_REMOTE_OWNER");
    const int refName = rs->findColumn(L"REF_NAME");
    const int refType = rs->findColumn(L"REF_TYPE");
    const int refLink = rs->findColumn(L"REF_LINK_NAME");
    const int depType = rs->findColumn(L"DEP_TYPE");
    // The column type tells which query form ran: base tables give owner numbers, views give
    // names. It is settled once, before the loop, for readOwner.
    const bool ownerByNumber = rs->getColumnType(owner) == dbi::column_type::kNumber;
    const bool refOwnerByNumber = rs->getColumnType(refOwner) == dbi::column_type::kNumber;
    unsigned rows = 0;
    unsigned unknown = 0;
    unsigned notFound = 0;
    while (!cancelled_ && rs->next()) {
        // Counted before any of the checks, so that skipped rows advance the progress too.
        countEstimatedRow(rows, kDependenciesStep, 100);
        const sql::Identifier ownerName = readOwner(rs, owner, ownerByNumber);
        const sql::Identifier objectName(rs->getString(name));
        const int typeNo = rs->getLong(type);
        // The base-table queries return a null ref_owner when the reference goes through a
        // database link, and the remote owner is then used if that column exists.
        sql::Identifier referencedOwner;
        if (!rs->isNull(refOwner))
            referencedOwner = readOwner(rs, refOwner, refOwnerByNumber);
        else if (refRemoteOwner > 0)
            // The views have no remote-owner column: their remote references keep an empty owner.
            referencedOwner = sql::Identifier(rs->getString(refRemoteOwner));
        const sql::Identifier referencedName(rs->getString(refName));
        const int refTypeNo = rs->getLong(refType);
        const sql::Identifier link(rs->getString(refLink));
        const int dependencyType = rs->getLong(depType);
        // An object of such a name is left out with its warning; so is a dependency on it.
        if (!sql::isValidIdentifierText(objectName) || !sql::isValidIdentifierText(referencedOwner) ||
            !sql::isValidIdentifierText(referencedName) || !sql::isValidIdentifierText(link))
            continue;
        // Captures the row's values by reference, so it may be used only within the same pass of
        // the loop.
        const auto describe = [&] {
            return quoteQualifiedName(ownerName, objectName) + L" (type #" + std::to_wstring(typeNo) + L") --> " +
                   quoteQualifiedName(referencedOwner, referencedName);
        };
        // The views' decode falls back to -1 for a type name outside the full list. The row is
        // counted for the summary even when the single warnings are not logged.
        if (refTypeNo == -1) {
            ++unknown;
            if (logQueryTimings_ && log_ != nullptr)
                *log_ << L"WARNING: Unknown dependency reference type for " << describe() << L".\n";
            continue;
        }
        SchemaObject* object = nullptr;
        // A package's declaration and body share one name, as do those of an object type, so the
        // type number must pick the part that owns the dependency. The cast gives both arms of the
        // conditional a common pointer type.
        switch (typeNo) {
        case 9:
        case 11:
            if (StoredPackage* package = database_->findPackage(ownerName, objectName))
                object = typeNo == 9 ? static_cast<SchemaObject*>(package->getDecl()) : package->getBody();
            break;
        case 12:
            object = database_->findTrigger(ownerName, objectName);
            break;
        case 13:
        case 14:
            if (UDT* udt = database_->findUDT(ownerName, objectName))
                object = typeNo == 13 ? static_cast<SchemaObject*>(udt->getDecl()) : udt->getBody();
            break;
        default:
            object = database_->findObject(ownerName, objectName);
            break;
        }
        // Also reached when the package or object type exists but the wanted part is null.
        if (object == nullptr) {
            ++notFound;
            if (logQueryTimings_ && log_ != nullptr)
                *log_ << L"WARNING: Object not found for dependency for " << describe() << L" (type #" << refTypeNo
                      << L").\n";
            continue;
        }
        // The reference is kept as a name, link and type and not as a pointer, so the referenced
        // object need not be in the database.
        auto dependency = std::make_unique<SchemaDependency>();
        dependency->setName(sql::QualifiedName(referencedOwner, referencedName));
        dependency->setDatabaseLink(link);
        dependency->setType(objectTypeOfTypeNo(refTypeNo));
        // Value 0 means a hard dependency; the 1 produced for REF makes it a soft one.
        dependency->setHard(dependencyType == 0);
        // Ownership passes to the object here, so the dependency must be filled in before this
        // call.
        object->addDependency(dependency.release());
    }
    // Dependencies attached before the cancellation stay in place; only the closing progress and
    // log work is left out.
    if (cancelled_)
        return false;
    addMissingWeight(kDependenciesStep, rows);
    if (logQueryTimings_) {
        logStep(start, L"Dependencies", rows);
        if (log_ != nullptr && unknown != 0)
            *log_ << L"WARNING: " << unknown << L" unknown dependency reference types found.\n";
        if (log_ != nullptr && notFound != 0)
            *log_ << L"WARNING: " << notFound << L"  dependencies without corresponding objects.\n";
    }
    return true;
}

} // namespace orvo::schema
