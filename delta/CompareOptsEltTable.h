// The element, child and attribute tables of the compare-options document type.
#pragma once

namespace XmlSaxParser {
class EltTable;
}

namespace orvo::delta {

/// Element ids of the compare-options table; "columns" has one id under tables and one under
/// views, while "decl", "body" and "grants" act by their parent.
enum CmpOptEltId : int {
    kCmpOptDocumentId = 0,
    kCompareOptionsId,
    kCodeCompareExactId,
    kCodeCompareInexactId,
    kCodeCompareSqlSyntaxId,
    kDirectoriesId,
    kLibrariesId,
    kDatabaseLinksId,
    kSynonymsId,
    kSequencesId,
    kClustersId,
    kTablesId,
    kTableColumnsId,
    kLobStorageId,
    kExternalTablesId,
    kConstraintsId,
    kNotNullConstraintsId,
    kCheckConstraintsId,
    kUniqueKeysId,
    kForeignKeysId,
    kIndexesId,
    kTriggersId,
    kViewsId,
    kViewColumnsId,
    kMaterializedViewsId,
    kProceduresId,
    kPackagesId,
    kUdtsId,
    kDeclId,
    kBodyId,
    kCommonId,
    kPhysicalId,
    kGrantsId,
};

/// The process-wide element table of compare-options files, built once on first use.
const XmlSaxParser::EltTable& getCompareOptsEltTable();

} // namespace orvo::delta
