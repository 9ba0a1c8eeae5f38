// The program units step and the source text step.
#include "capture/DbCapture.h"

#include "dbi/ColumnType.h"
#include "dbi/ResultSet.h"
#include "dbi/SQLDataCorruption.h"
#include "dbi/Statement.h"
#include "foundation/util/StringBuffer.h"
#include "schema/Database.h"
#include "schema/PackageBody.h"
#include "schema/PackageDecl.h"
#include "schema/ProgramUnit.h"
#include "schema/Schema.h"
#include "schema/StoredFunction.h"
#include "schema/StoredPackage.h"
#include "schema/StoredProcedure.h"
#include "schema/UDT.h"
#include "schema/UDTBody.h"
#include "schema/UDTDecl.h"

#include <algorithm>

namespace orvo::schema {

namespace {

// Dictionary type numbers for procedure, function, package, package body, type and type body, in
// that order, as the switch in captureProgramUnits reads them. The -1 closes the list and is not a
// type.
constexpr int kUnitTypeNos[] = {7, 8, 9, 11, 13, 14, -1};
constexpr std::uint32_t kSourceIncrement = 1048576;

/// The dictionary type name and source weight of a unit's object-type code; null for another code.
const wchar_t* sourceTypeName(int code, std::uint32_t& weight)
{
    // These codes are the ones ProgramUnit::create takes, not the dictionary numbers: a package
    // body is 11 in the query but 25 here. The weights repeat the per-row costs of the source
    // steps in captureStepWeights, so both must change together or the progress total no longer
    // adds up.
    switch (code) {
    case 21:
        weight = 300;
        return L"PROCEDURE";
    case 22:
        weight = 300;
        return L"FUNCTION";
    case 24:
        weight = 150;
        return L"PACKAGE";
    case 25:
        weight = 1800;
        return L"PACKAGE BODY";
    case 27:
        weight = 150;
        return L"TYPE";
    case 28:
        weight = 600;
        return L"TYPE BODY";
    // The weight is left untouched here, so a caller has to test the returned name before using
    // it.
    default:
        return nullptr;
    }
}

} // namespace

// Both texts return the same five column aliases, with the type as a number, which lets
// captureProgramUnits read either one without knowing which was built.
std::wstring DbCapture::buildProgramUnitQuery() const
{
    const std::vector<int> types = typeNosForMask(objectTypeMask_, kUnitTypeNos);
    util::paramMap params = sharedParams(L"owner");
    if (useBaseTables(CaptureQuery::ProgramUnits)) {
        params[L"ObjTypes"] = makeIdList(types);
        // Below level 5 the predicate is left out altogether; from there on, rows that name a
        // subobject are filtered away.
        params[L"SubObjectPred"] = serverType_ < 5 ? L"" : L" AND o.subname IS NULL";
        params[L"ExtraPreds"] = serverType_ < 14 ? L"" : L" AND bitand(o.flags, 128) = 0";
        // The stub of a remote unit that a local one depends on has a link name; the catalog views skip it too.
        return util::expandTemplate(
            L"SELECT /*+CHOOSE*/ o.%NameOfObjTypeColumn% AS object_type, o.owner# AS owner, o.name AS object_name, "
            L"o.obj# AS object_id, decode(o.status, 0,to_number(NULL), 1,1, 0) AS valid FROM sys.%SYSObjects% o "
            L"WHERE o.owner# %OwnerIdPred% AND o.%NameOfObjTypeColumn% IN (%ObjTypes%)%SubObjectPred%%ExtraPreds% "
            L"AND o.linkname IS NULL",
            params);
    }
    // The catalog views give the type as a name, so a decode built from the same list turns it
    // back into the number that the reading loop expects.
    params[L"ObjTypeNameDecode"] = makeTypeNameDecode(types, typeNames());
    params[L"ObjTypes"] = makeTypeNameList(types, typeNames());
    params[L"SubObjectPred"] = serverType_ < 5 ? L"" : L" AND subobject_name IS NULL";
    // The user views have no owner column, so the owner predicate may be added for the other views
    // only.
    params[L"ExtraPreds"] = catalogMode_ == CatalogMode::UserViews ? std::wstring() : L" AND owner " + ownerNamePred_;
    return util::expandTemplate(
        L"SELECT /*+CHOOSE*/ decode(object_type,%ObjTypeNameDecode%) AS object_type, %OwnerExpr% AS owner, "
        L"object_name, object_id, decode(status, 'VALID',1, 'INVALID',0) AS valid FROM %CatType%_objects WHERE "
        L"object_type IN (%ObjTypes%)%SubObjectPred%%ExtraPreds%",
        params);
}

// Compares addresses without following them. It still has to run before setDecl or setBody
// replaces a unit, because sourceUnits_ holds plain pointers that would otherwise dangle. A null
// unit, meaning nothing was there before, changes nothing.
void DbCapture::forgetSourceUnit(const ProgramUnit* unit)
{
    if (unit == nullptr)
        return;
    sourceUnits_.erase(std::remove_if(sourceUnits_.begin(), sourceUnits_.end(),
                                      [unit](const SourceUnit& entry) { return entry.unit == unit; }),
                       sourceUnits_.end());
}

// Creates a unit in the model for each row that is kept and queues it in sourceUnits_, which
// captureSourceText works through later. unitCount is just a reservation hint; a wrong value costs
// a reallocation, not a unit.
bool DbCapture::captureProgramUnits(unsigned unitCount)
{
    const std::uint32_t start = tickCount();
    sourceUnits_.clear();
    sourceUnits_.reserve(unitCount);
    dbi::ResultSet* rs = runStepQuery(L"Program Units...", buildProgramUnitQuery(), 500);
    const int owner = rs->findColumn(L"OWNER");
    const int name = rs->findColumn(L"OBJECT_NAME");
    const int type = rs->findColumn(L"OBJECT_TYPE");
    const int id = rs->findColumn(L"OBJECT_ID");
    const int valid = rs->findColumn(L"VALID");
    // The base tables give the owner as a number and the catalog views as a name, so the column's
    // own type decides how readOwner treats it.
    const bool byNumber = rs->getColumnType(owner) == dbi::column_type::kNumber;
    unsigned rows = 0;
    while (!cancelled_ && rs->next()) {
        countRow(rows, 5, 500);
        const sql::Identifier ownerName = readOwner(rs, owner, byNumber);
        const sql::Identifier unitName(rs->getString(name));
        const int typeNo = rs->getInt(type);
        const dbi::Number objectNumber = rs->getNumber(id);
        const bool isValid = rs->getBoolean(valid);
        // Both halves of a package or type share one kind, so a single exclusion matches
        // specification and body alike. An unknown number gives null, skips this test and is
        // dropped by the switch.
        const wchar_t* kind = typeNo == 7                    ? L"Procedure"
                              : typeNo == 8                  ? L"Function"
                              : typeNo == 9 || typeNo == 11  ? L"Package"
                              : typeNo == 13 || typeNo == 14 ? L"Type"
                                                             : nullptr;
        // A package or type left out for its specification also leaves its body out.
        if (kind != nullptr && (isLeftOut(ownerName, unitName) || leavesOut(kind, ownerName, unitName)))
            continue;
        ProgramUnit* unit = nullptr;
        switch (typeNo) {
        case 7:
            unit = database_->createProcedure(ownerName, unitName);
            break;
        case 8:
            unit = database_->createFunction(ownerName, unitName);
            break;
        case 9:
        case 11: {
            // The query has no ORDER BY, so a body may arrive before its specification. Whichever
            // half comes first creates the package that holds both.
            StoredPackage* package = database_->findPackage(ownerName, unitName);
            if (package == nullptr)
                package = database_->createPackage(ownerName, unitName);
            // The raw pointer is kept because release() below hands ownership to the package. The
            // casts rely on the code passed here: 24 must yield a PackageDecl and 25 a
            // PackageBody.
            auto created = ProgramUnit::create(typeNo == 9 ? 24 : 25);
            unit = created.get();
            // The unit replaced is deleted: its entry must not reach the source step.
            if (typeNo == 9) {
                forgetSourceUnit(package->getDecl());
                package->setDecl(static_cast<PackageDecl*>(created.release()));
            } else {
                forgetSourceUnit(package->getBody());
                package->setBody(static_cast<PackageBody*>(created.release()));
            }
            break;
        }
        case 13:
        case 14: {
            UDT* udt = database_->findUDT(ownerName, unitName);
            if (udt == nullptr)
                udt = database_->createUDT(ownerName, unitName);
            // Same scheme as for packages: 27 has to give a UDTDecl and 28 a UDTBody for the casts
            // below to hold.
            auto created = ProgramUnit::create(typeNo == 13 ? 27 : 28);
            unit = created.get();
            if (typeNo == 13) {
                forgetSourceUnit(udt->getDecl());
                udt->setDecl(static_cast<UDTDecl*>(created.release()));
            } else {
                forgetSourceUnit(udt->getBody());
                udt->setBody(static_cast<UDTBody*>(created.release()));
            }
            break;
        }
        // Leaves the loop body before the queueing below, where unit would still be null.
        default:
            continue;
        }
        // The object number is stored beside the unit because the base-table source query selects
        // by it.
        sourceUnits_.push_back({objectNumber, unit});
        unit->setValid(isValid);
    }
    return endStep(start, L"Program Units", rows);
}

// The text and bindMode belong together: 0 binds the object number, 1 binds type, owner and name,
// 2 binds type and name. captureSourceText must set exactly the variables its mode implies.
std::wstring DbCapture::buildSourceQuery(int& bindMode) const
{
    if (useBaseTables(CaptureQuery::SourceText)) {
        bindMode = 0;
        return L"SELECT /*+CHOOSE*/ s.source FROM sys.source$ s WHERE s.obj# = :ObjectId ORDER BY s.obj#, s.line";
    }
    const bool userViews = catalogMode_ == CatalogMode::UserViews;
    bindMode = userViews ? 2 : 1;
    return util::expandTemplate(
        L"SELECT /*+CHOOSE*/ text FROM %CatType%_source WHERE type = :ObjectType%OwnerPred% AND name = :ObjectName "
        L"ORDER BY line",
        {{L"CatType", userViews ? catalogPrefixUser_ : catalogPrefixDba_},
         {L"OwnerPred", userViews ? L"" : L" AND owner = :ObjectOwner"}});
}

// Joins the rows of one unit into buffer. A corrupt row becomes a marker line, and reading goes on
// unless reportDataCorruption returns false, which ends the whole step.
bool DbCapture::readSourceLines(ProgramUnit* unit, const wchar_t* typeName, dbi::ResultSet* rs,
                                util::StringBuffer& buffer, bool& ignoreAll)
{
    buffer.assign(L"", 0);
    unsigned long line = 0;
    for (;;) {
        // Counted before the fetch, so a corrupt row has its own number too: if the third row
        // fails, the message says LINE = 3.
        ++line;
        // The try sits inside the loop so that one bad row does not lose the rest of the unit.
        // Other exceptions pass through to the caller.
        try {
            if (!rs->next())
                break;
            buffer.append(rs->getString(1));
        } catch (const dbi::SQLDataCorruption& error) {
            buffer.append(L"<<< corrupt line >>>\n");
            const std::wstring objectType =
                std::wstring(typeName) + L" [ TEXT ( LINE = " + std::to_wstring(line) + L" ) ]";
            if (!reportDataCorruption(error, &ignoreAll, L"Retrieve program unit source", objectType.c_str(),
                                      unit->getSchemaName(), unit->getName(), sql::Identifier()))
                return false;
        }
    }
    return true;
}

// Prepares one statement and executes it again for each queued unit with new bind values, then
// stores the joined text in the unit.
bool DbCapture::captureSourceText()
{
    static const std::wstring kObjectId = L"ObjectId";
    static const std::wstring kObjectOwner = L"ObjectOwner";
    static const std::wstring kObjectName = L"ObjectName";
    static const std::wstring kObjectType = L"ObjectType";
    const std::uint32_t start = tickCount();
    reportProgress(L"Source text...");
    int bindMode = 0;
    const std::wstring text = buildSourceQuery(bindMode);
    if (logSqlText_)
        logSql(text);
    dbi::Statement* statement = getRunStatement();
    statement->prepare(text, false);
    statement->setFetchRows(500);
    const std::size_t total = sourceUnits_.size();
    // Limits the number of progress messages: 80 units report each time, 5000 report at every
    // tenth, about 500 messages, and 20000 at every hundredth, about 200.
    const std::size_t every = total <= 100 ? 1 : total <= 10000 ? 10 : 100;
    util::StringBuffer buffer(kSourceIncrement);
    // Declared outside the loop so that an answer to ignore further corruption lasts for the
    // remaining units.
    bool ignoreAll = false;
    unsigned rows = 0;
    std::size_t count = 0;
    for (const SourceUnit& entry : sourceUnits_) {
        ++count;
        std::uint32_t weight = 0;
        const wchar_t* typeName = sourceTypeName(entry.unit->getObjectType(), weight);
        if (typeName == nullptr)
            continue;
        // Counted before the read, so a unit with no source rows still moves the progress on by
        // its share.
        doneWeight_ += weight;
        if (bindMode == 0) {
            statement->setNumber(kObjectId, entry.objectNumber);
        } else {
            if (bindMode == 1)
                statement->setString(kObjectOwner, entry.unit->getSchemaName().toString(), 30);
            statement->setString(kObjectName, entry.unit->getName().toString(), 30);
            statement->setString(kObjectType, typeName, 30);
        }
        dbi::ResultSet* rs = statement->executeQuery();
        // On a stop or cancel the current unit gets no source, while units already handled keep
        // theirs.
        if (!readSourceLines(entry.unit, typeName, rs, buffer, ignoreAll) || cancelled_)
            return false;
        // Copies the text out, since the buffer is emptied for the next unit. The null test covers
        // a buffer that has no storage yet.
        std::wstring source(buffer.data() != nullptr ? buffer.data() : L"", buffer.length());
        // Ends the last line with a newline if the dictionary text lacks one; an empty source
        // stays empty.
        if (!source.empty() && source.back() != L'\n')
            source += L'\n';
        const bool wrapped = !source.empty() && isWrappedSource(source.c_str(), source.size(), typeName);
        entry.unit->setSource(source, wrapped);
        // A negative row number is raised to 0 first, as the cast would turn it into a huge count.
        rows += static_cast<unsigned>(std::max(rs->getRowNumber(), 0));
        if (count % every == 0) {
            const std::wstring progress =
                L"Source text (" + std::to_wstring(count) + L" of " + std::to_wstring(total) + L" objects)";
            reportProgress(progress.c_str());
        }
    }
    return endStep(start, L"Program unit source", rows);
}

} // namespace orvo::schema
