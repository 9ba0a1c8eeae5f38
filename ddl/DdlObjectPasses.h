// The per-object DDL passes: every statement of one object, in a fixed order, as the content mask selects.
#pragma once

#include "ddl/DdlContentMask.h"
#include "foundation/sql/Identifier.h"

#include <iosfwd>
#include <utility>

namespace dbi {
class Number;
}

namespace orvo::schema {

class Cluster;
class DatabaseLink;
class DdlGenerator;
class DdlPrivColl;
class Directory;
class Index;
class Library;
class MatView;
class ProgramUnit;
class Sequence;
class StoredProgram;
class Synonym;
class Table;
class Trigger;
class View;

/// Called before the first statement for another schema (the schema as mapped); may write a CONNECT block.
using SchemaSwitchCallback = void (*)(std::wostream& out, const sql::Identifier& schema, void* context);

// Every pass writes only through the generator and changes no state but the generator's current schema,
// and that only with DdlContentSwitchSchema. The callback may be null.

/// With DdlContentSwitchSchema: makes `schema` the generator's current schema and, when that changed it,
/// calls the callback. Without the bit nothing happens.
void switchDdlSchema(std::wostream& out, DdlGenerator& generator, const sql::Identifier& schema, DdlContentMask mask,
                     SchemaSwitchCallback callback, void* context);

/// A non-owning reference to a callable, for a callback made on every object: no allocation and no copy of
/// the callable. It must not outlive the callable it refers to (pass lambdas directly as arguments).
template <typename Signature> class DdlCallRef;

template <typename Result, typename... Args> class DdlCallRef<Result(Args...)> {
public:
    DdlCallRef() = default;
    template <typename Callable>
    DdlCallRef(const Callable& callable) // NOLINT(google-explicit-constructor): stands for the callable
        : object_(&callable), call_([](const void* object, Args... args) -> Result {
              return (*static_cast<const Callable*>(object))(std::forward<Args>(args)...);
          })
    {
    }

    explicit operator bool() const { return call_ != nullptr; }
    Result operator()(Args... args) const { return call_(object_, std::forward<Args>(args)...); }

private:
    const void* object_ = nullptr;
    Result (*call_)(const void*, Args...) = nullptr;
};

/// Writes one statement of an object through a generator.
using DdlStatementWriter = DdlCallRef<void(std::wostream& out, DdlGenerator& generator)>;

/// Answers, without writing, whether the generator would leave an object's CREATE out as unsafe.
using DdlLeaveOutQuery = DdlCallRef<bool(const DdlGenerator& generator)>;

/// Writes the DROP (when `drop`) and then the CREATE of one object, unless the generator leaves the CREATE
/// out as unsafe: then only its warning is written, and no DROP. False when the object was left out. With a
/// query the DROP is decided by it and everything goes straight to `out`; without one the CREATE is written
/// to a copy first.
bool writeDropAndCreate(std::wostream& out, DdlGenerator& generator, bool drop, const DdlStatementWriter& writeDrop,
                        const DdlStatementWriter& writeCreate, const DdlLeaveOutQuery& leavesOut = {});
/// For a pass that writes an object's dependent statements without its CREATE: true when the generator
/// would leave that CREATE out, asked of a copy that logs nothing; the warning is then written to `out`.
/// With a query only an object it finds left out is written to the copy.
bool leavesOutObject(std::wostream& out, const DdlGenerator& generator, const DdlStatementWriter& writeCreate,
                     const DdlLeaveOutQuery& leavesOut = {});

void writeTriggerDdl(std::wostream& out, DdlGenerator& generator, const Trigger& trigger, DdlContentMask mask,
                     SchemaSwitchCallback callback, void* context);
/// A public link never switches the schema.
void writeDatabaseLinkDdl(std::wostream& out, DdlGenerator& generator, const DatabaseLink& link, DdlContentMask mask,
                          SchemaSwitchCallback callback, void* context);
/// A public synonym never switches the schema.
void writeSynonymDdl(std::wostream& out, DdlGenerator& generator, const Synonym& synonym, DdlContentMask mask,
                     SchemaSwitchCallback callback, void* context);
void writeDirectoryDdl(std::wostream& out, DdlGenerator& generator, const Directory& directory, DdlContentMask mask,
                       SchemaSwitchCallback callback, void* context);
/// A library without a file name gets only its grants.
void writeLibraryDdl(std::wostream& out, DdlGenerator& generator, const Library& library, DdlContentMask mask,
                     SchemaSwitchCallback callback, void* context);
/// With a start value (may be null) the sequence starts there, whatever DdlContentStartWithLastNumber says.
void writeSequenceDdl(std::wostream& out, DdlGenerator& generator, const Sequence& sequence, DdlContentMask mask,
                      SchemaSwitchCallback callback, void* context, const dbi::Number* startValue);
/// The cluster and, independently, its index; the index is never dropped here.
void writeClusterDdl(std::wostream& out, DdlGenerator& generator, const Cluster& cluster, DdlContentMask mask,
                     SchemaSwitchCallback callback, void* context);
/// A system-named index is skipped whatever the mask.
void writeIndexDdl(std::wostream& out, DdlGenerator& generator, const Index& index, DdlContentMask mask,
                   SchemaSwitchCallback callback, void* context);
/// The view, its comments, its and its columns' grants, and its triggers (which are never dropped).
void writeViewDdl(std::wostream& out, DdlGenerator& generator, const View& view, DdlContentMask mask,
                  SchemaSwitchCallback callback, void* context);
/// The materialized view, then the comments and grants of its container table unless that is prebuilt.
void writeMatViewDdl(std::wostream& out, DdlGenerator& generator, const MatView& matView, DdlContentMask mask,
                     SchemaSwitchCallback callback, void* context);
/// A function, procedure, package or type specification with its grants; any one of the program bits
/// admits every kind.
void writeStoredProgramDdl(std::wostream& out, DdlGenerator& generator, const StoredProgram& program,
                           DdlContentMask mask, SchemaSwitchCallback callback, void* context);
/// A package or type body; either body bit admits both kinds.
void writeProgramBodyDdl(std::wostream& out, DdlGenerator& generator, const ProgramUnit& body, DdlContentMask mask,
                         SchemaSwitchCallback callback, void* context);
/// One GRANT per entry, switching to each grantor (as mapped) first.
void writeGrantsDdl(std::wostream& out, DdlGenerator& generator, const DdlPrivColl& grants, DdlContentMask mask,
                    SchemaSwitchCallback callback, void* context);
/// Everything of one table: CREATE, comments, grants, constraints, keys with their indexes, other indexes,
/// triggers.
void writeTableDdl(std::wostream& out, DdlGenerator& generator, const Table& table, DdlContentMask mask,
                   SchemaSwitchCallback callback, void* context);

} // namespace orvo::schema
