// The element, child and attribute tables of the renames document type.
#pragma once

namespace XmlSaxParser {
class EltTable;
}

namespace orvo::delta {

/// Element ids of the renames table; "object" has one id under each parent.
enum ObjRenamesEltId : int {
    kObjRenamesDocumentId = 0,
    kRenamesId,
    kRenameObjectId,
    kRenameObjectToId,
    kRenameObjectFromId,
    kRenameColumnsId,
    kRenameColumnsObjectId,
    kRenameColumnId,
};

/// The process-wide element table of renames files, built once on first use.
const XmlSaxParser::EltTable& getObjRenamesEltTable();

} // namespace orvo::delta
