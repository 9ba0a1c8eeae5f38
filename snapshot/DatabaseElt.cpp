/*
 * Reads the root element and links objects that refer to each other by name. The start tag checks
 * the format version and creates the database. While the children are read, their handlers
 * register keys and queue references whose targets may come later in the document. The end tag
 * resolves the queues against the filled database and then passes it to the document handler. The
 * raw pointers in the key map and the queues are not owned here.
 */
#include "snapshot/DatabaseElt.h"

#include "dbi/XmlDbiReader.h"
#include "foundation/util/SegmentedVersion.h"
#include "foundation/xml/Parser.h"
#include "foundation/xml/SAXParseException.h"
#include "schema/Cluster.h"
#include "schema/ColumnList.h"
#include "schema/ColumnObject.h"
#include "schema/Database.h"
#include "schema/ForeignKey.h"
#include "schema/Index.h"
#include "schema/Schema.h"
#include "schema/Table.h"
#include "schema/Trigger.h"
#include "schema/UniqueConstraint.h"
#include "schema/UniqueKey.h"
#include "schema/View.h"
#include "snapshot/DocumentElt.h"
#include "snapshot/EltAttributes.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <iterator>
#include <new>
#include <string>

namespace orvo::schema {
namespace {

// Numbers the keys generated for references to tables outside the document, across loads; only tests reset it.
std::atomic<unsigned> generatedKeyCounter{0};

std::wstring quoted(const sql::QualifiedName& name)
{
    return name.toString();
}

// The exception carries no position: unresolved references come to light at the root's end tag,
// far from the element that made them, so the message has to name both sides.
[[noreturn]] void fail(const std::wstring& message)
{
    throw XmlSaxParser::SAXException(XmlSaxParser::SaxErrorCode::DocumentKind, 0, message);
}

} // namespace

XmlSaxParser::EltHandler* DatabaseElt::create(void* memory)
{
    return new (memory) DatabaseElt();
}

// end() stands for "no key recorded yet". keys_ is declared before lastKey_, so it is already
// constructed when its end() is taken.
DatabaseElt::DatabaseElt() : lastKey_(keys_.end()) {}

DatabaseElt::~DatabaseElt() = default;

DocumentElt* DatabaseElt::getDocumentElt() const
{
    return static_cast<DocumentElt*>(getParent());
}

void DatabaseElt::beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                               XmlSaxParser::AttributeList& attributes)
{
    // A version attribute takes precedence over the separate major and minor numbers, each of
    // which falls back to the current one when absent.
    if (const wchar_t* version = attributes.getValue(L"version")) {
        const util::SegmentedVersion parsed(version);
        majorVersion_ = static_cast<unsigned>(parsed.getMajor());
        minorVersion_ = static_cast<unsigned>(parsed.getMinor());
    } else {
        majorVersion_ = attributes.getUnsigned(L"major-version", kMajorVersion);
        minorVersion_ = attributes.getUnsigned(L"minor-version", kMinorVersion);
    }
    // The major number must match and the minor may be older. With 3.13 as the current version,
    // 3.5 is read, 2.13 is refused with the advice to translate the document, and 3.14 and 4.0 are
    // refused with the advice to install a later version.
    if (majorVersion_ != kMajorVersion || minorVersion_ > kMinorVersion) {
        const bool older = majorVersion_ < kMajorVersion;
        throw XmlSaxParser::SAXParseException(
            XmlSaxParser::SaxErrorCode::DocumentKind, XmlSaxParser::versionSubCode(older),
            L"This document was written using a DTD version (" + versionText(majorVersion_, minorVersion_) +
                L") which is incompatible with the current version (" + versionText(kMajorVersion, kMinorVersion) +
                L").  You will need to " + (older ? L"translate this document." : L"install a later version of ORVO."),
            parser.getLocator());
    }

    // Created only once the version is accepted, so a refused document leaves getDatabase() null.
    database_ = Database::create();
    database_->setServerType(attributes.getValue(L"server-type"));
    // An absent time stamp reads as null rather than refusing the file.
    database_->setArchiveTimestamp(getTimestampAttr(attributes, tag, L"archive-timestamp"));
    if (const wchar_t* value = attributes.getValue(L"server-version"))
        database_->setServerVersion(value);
    if (const wchar_t* value = attributes.getValue(L"database-name"))
        database_->setDatabaseName(value);
    if (const wchar_t* value = attributes.getValue(L"database-service-name"))
        database_->setServiceName(value);
    if (const sql::Identifier user = getIdentifierAttr(attributes, tag, L"user-name"); !user.empty())
        database_->setUserName(user.toString());
    if (const wchar_t* value = attributes.getValue(L"archive-name"))
        database_->setArchiveName(value);
    if (const wchar_t* value = attributes.getValue(L"database-charset"))
        database_->setDatabaseCharset(value);
    if (const wchar_t* value = attributes.getValue(L"national-charset"))
        database_->setNationalCharset(value);
}

void DatabaseElt::resetGeneratedKeyCounter() noexcept
{
    generatedKeyCounter = 0;
}

// Keys come nearly in name order (a snapshot is written in table order, and a key is named after its table mostly):
// a name that goes right after the key recorded last is placed, or found absent, with two comparisons.
bool DatabaseElt::followsLastKey(const sql::QualifiedName& name) const
{
    // While no key is recorded the map is empty, and any name may go first.
    if (lastKey_ == keys_.end())
        return keys_.empty();
    if (!(lastKey_->first < name))
        return false;
    // The name must also sort before the next entry. With keys A.K1 and A.K5 and A.K1 recorded
    // last, A.K3 gives true, while A.K5 gives false because it equals the next entry.
    const auto next = std::next(lastKey_);
    return next == keys_.end() || name < next->first;
}

DatabaseElt::KeyMap::const_iterator DatabaseElt::findKey(const sql::QualifiedName& name) const
{
    // A name that falls in the gap right after the last key cannot be in the map, so the tree
    // search is skipped.
    return followsLastKey(name) ? keys_.end() : keys_.find(name);
}

bool DatabaseElt::notePackageElement(const sql::QualifiedName& name)
{
    return packageElements_.insert(name).second;
}

bool DatabaseElt::hasKey(const sql::QualifiedName& name) const
{
    return findKey(name) != keys_.end();
}

void DatabaseElt::registerKey(UniqueConstraint* key)
{
    registerKey(key->getQualifiedName(nullptr), key);
}

void DatabaseElt::registerKey(const sql::QualifiedName& name, UniqueConstraint* key)
{
    if (followsLastKey(name)) {
        // The hint is the entry that the new one goes in front of, which makes the insertion
        // amortized constant time. The name is known to be absent here, so an entry is really
        // added.
        lastKey_ = keys_.emplace_hint(lastKey_ == keys_.end() ? keys_.end() : std::next(lastKey_), name, key);
        return;
    }
    const auto [entry, added] = keys_.try_emplace(name, key);
    // try_emplace() leaves an existing entry untouched, so the later key has to be written over
    // it.
    if (!added)
        entry->second = key;
    lastKey_ = entry;
}

void DatabaseElt::addForeignKeyRef(ForeignKey* foreignKey, const sql::QualifiedName& referenced,
                                   std::unique_ptr<ColumnList> columns)
{
    // A reference by columns is not tried here, since the keys of the table it names may not have
    // been read yet.
    if (!columns) {
        const auto found = findKey(referenced);
        if (found != keys_.end()) {
            found->second->addReferencingKey(foreignKey);
            return;
        }
    }
    foreignKeys_.push_back(FkAtt{foreignKey, referenced, std::move(columns)});
}

void DatabaseElt::addTriggerTarget(Trigger* trigger, const sql::QualifiedName& target)
{
    // The trigger is queued by name and looked up again at the end tag, unlike a foreign key,
    // which is queued by pointer.
    triggers_.emplace(target, trigger->getQualifiedName(nullptr));
}

void DatabaseElt::addTableCluster(Table* table, const sql::QualifiedName& cluster)
{
    // Assignment, not insertion: a second call for the same table replaces the cluster recorded
    // before.
    tableClusters_[table->getQualifiedName(nullptr)] = cluster;
}

void DatabaseElt::addBitmapJoinIndexColumn(Index* index, unsigned columnId, const sql::QualifiedName& table)
{
    bitmapJoinColumns_.push_back(BitmapJoinIndexColumn{index, columnId, table});
}

void DatabaseElt::addBitmapJoinIndexCond(Index* index, const sql::Identifier& factColumn,
                                         const sql::QualifiedName& joinTable, const sql::Identifier& joinColumn)
{
    bitmapJoinConds_.push_back(BitmapJoinIndexCond{index, factColumn, joinTable, joinColumn});
}

Table* DatabaseElt::findOrCreateTable(const sql::QualifiedName& name)
{
    if (Table* table = database_->findTable(name))
        return table;
    // The new table becomes part of the database, so a reference to a table outside the document
    // adds one to the result.
    return database_->createTable(name.getSchema(), name.getName());
}

void DatabaseElt::resolveForeignKeys()
{
    for (FkAtt& pending : foreignKeys_) {
        const std::wstring fkName = quoted(pending.foreignKey->getQualifiedName(nullptr));
        const std::wstring refName = quoted(pending.referenced);
        if (!pending.columns) {
            const auto found = findKey(pending.referenced);
            // No further keys will be registered at this point, so a name that is still absent is
            // an error.
            if (found == keys_.end())
                fail(L"Could not find unique constraint " + refName + L" for foreign key " + fkName);
            found->second->addReferencingKey(pending.foreignKey);
            continue;
        }
        // The referenced schema decides what a missing target means. In a core schema a missing
        // table or key is an error, and a role cannot hold a referenced table at all. For any
        // other schema, or one the database does not have, the table and key are supplied.
        const Schema* schema = database_->getSchema(pending.referenced.getSchema());
        UniqueConstraint* key = nullptr;
        if (schema && schema->getType() == Schema::kCore) {
            Table* table = database_->findTable(pending.referenced);
            if (!table)
                fail(L"Could not find referenced table " + refName + L" for referencing foreign key " + fkName);
            key = table->findUniqueKeyByColumns(*pending.columns, true);
            if (!key)
                fail(L"Could not find referenced unique/primary key in table " + refName +
                     L" for referencing foreign key " + fkName + L" [ columns \"" +
                     pending.columns->getText(L"\",\"", nullptr) + L"\" ]");
        } else if (schema && schema->getType() == Schema::kRole) {
            fail(L"Referenced table " + refName + L" for referencing foreign key " + fkName +
                 L" cannot exist in a role.");
        } else {
            // A table outside the document: stand in an empty one with a generated key.
            Table* table = findOrCreateTable(pending.referenced);
            // Looking first lets a second foreign key to the same columns use the key generated
            // for the first.
            key = table->findUniqueKeyByColumns(*pending.columns, true);
            if (!key) {
                std::array<wchar_t, 32> buffer{};
                // The counter is raised before use and padded to six digits, so the first name
                // after a reset is ORVO_C000001. Beyond 999999 the number just grows longer, and
                // the buffer still has room for it.
                std::swprintf(buffer.data(), buffer.size(), L"ORVO_C%06u", ++generatedKeyCounter);
                auto generated =
                    std::make_unique<UniqueKey>(table, sql::Identifier(buffer.data()), true, 0, true, false, false);
                // Column ids count from 1, and the key takes its columns in the order of the
                // reference.
                for (unsigned columnId = 1; columnId <= pending.columns->getColumnCount(); ++columnId)
                    generated->insertColumn(columnId, pending.columns->getColumn(columnId)->getSqlText());
                // The plain pointer outlives the release below and is needed for the link after
                // the branches.
                key = generated.get();
                table->addUniqueKey(generated.release());
            }
        }
        key->addReferencingKey(pending.foreignKey);
    }
}

void DatabaseElt::resolveTriggers()
{
    // Triggers are attached in order of target name; those of one target keep the order in which
    // they were queued, as std::multimap guarantees for equal keys.
    for (const auto& [target, triggerName] : triggers_) {
        Trigger* trigger = database_->findTrigger(triggerName);
        if (!trigger)
            fail(L"Could not find trigger " + quoted(triggerName) + L" for table/view " + quoted(target));
        // A table is tried before a view, and only a view changes the trigger's base object type.
        if (Table* table = database_->findTable(target)) {
            table->addTrigger(trigger);
        } else if (View* view = database_->findView(target)) {
            trigger->setBaseObjectType(1);
            view->addTrigger(trigger);
        } else {
            fail(L"Could not find table/view " + quoted(target) + L" for trigger " + quoted(triggerName));
        }
    }
}

void DatabaseElt::resolveClusters()
{
    // Both ends must exist in the database; unlike for foreign keys, nothing is created for a
    // missing one.
    for (const auto& [tableName, clusterName] : tableClusters_) {
        Table* table = database_->findTable(tableName);
        if (!table)
            fail(L"Could not find table " + quoted(tableName) + L" to associate cluster " + quoted(clusterName));
        Cluster* cluster = database_->findCluster(clusterName);
        if (!cluster)
            fail(L"Could not find cluster " + quoted(clusterName) + L" for associate table " + quoted(tableName));
        cluster->addTable(table);
    }
}

void DatabaseElt::resolveBitmapJoinIndexes()
{
    // The index receives the table's qualified name, not a pointer, and the lookup makes sure that
    // a table of that name exists.
    for (const BitmapJoinIndexColumn& pending : bitmapJoinColumns_)
        pending.index->setBitmapJoinTable(pending.columnId,
                                          findOrCreateTable(pending.table)->getQualifiedName(nullptr));
    for (const BitmapJoinIndexCond& pending : bitmapJoinConds_)
        pending.index->addJoinCondition(pending.factColumn, pending.joinColumn,
                                        findOrCreateTable(pending.joinTable)->getQualifiedName(nullptr));
}

void DatabaseElt::endElement(XmlSaxParser::Parser&, const wchar_t*)
{
    resolveForeignKeys();
    resolveTriggers();
    resolveClusters();
    resolveBitmapJoinIndexes();
    // The resolvers work on database_, so the move has to come last; from here on getDatabase()
    // returns null.
    getDocumentElt()->setDatabase(std::move(database_));
}

} // namespace orvo::schema
