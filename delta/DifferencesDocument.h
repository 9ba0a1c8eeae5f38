// The differences document: the frame around the database element of one comparison result.
#pragma once

#include "delta/Delta.h"

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace dbi {
class Timestamp;
}

namespace orvo::schema {
class Database;
}

namespace orvo::delta {

class DatabaseDelta;
class DeltaOptions;

/// The whole document, stamped with the current local time. The caller opens the stream (UTF-8,
/// throwing on failure); a non-empty `stylesheetHref` adds the xml-stylesheet instruction.
void writeDifferencesDocument(std::wostream& out, unsigned indent, const DatabaseDelta& delta, bool includeTextDetails,
                              const std::wstring& stylesheetHref);
/// The same with a given report timestamp.
void writeDifferencesDocument(std::wostream& out, unsigned indent, const DatabaseDelta& delta, bool includeTextDetails,
                              const std::wstring& stylesheetHref, const dbi::Timestamp& reportTimestamp);

/// One empty "database-archive" element describing the model.
void writeArchiveContext(std::wostream& out, unsigned level, unsigned indent, const wchar_t* archiveType,
                         const schema::Database* db);
/// The user name, with "@" and the service name when the model records one.
std::wstring getArchiveUserName(const schema::Database* db);

/// One empty object element per pair: the working object's owner and name.
template <class Obj>
void writeEquivalentObjects(std::wostream& out, unsigned level, unsigned indent, const wchar_t* objectTag,
                            const EquivalentPairs<Obj>& objects);
/// One empty object element per object with the state; the owner through `mapping` when not null.
template <class Obj>
void writeOneSidedObjects(std::wostream& out, unsigned level, unsigned indent, const wchar_t* objectTag,
                          const wchar_t* state, const std::vector<const Obj*>& objects, const IdentMap* mapping);
/// One kind section: nothing, an empty element with its counts, or the objects and the deltas'
/// elements. `D` is the kind's delta class.
template <class Obj, class D>
void writeKindSection(std::wostream& out, unsigned level, unsigned indent, const wchar_t* sectionTag,
                      const wchar_t* objectTag, const EquivalentPairs<Obj>& equivalent,
                      const std::vector<const Obj*>& absent, const std::vector<const Obj*>& extra,
                      const std::vector<std::unique_ptr<Delta>>& notEqual, const DeltaOptions* options,
                      bool includeTextDetails);

} // namespace orvo::delta
