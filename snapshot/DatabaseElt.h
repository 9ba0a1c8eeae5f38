// Handler of the root element: checks the format version and builds the database.
#pragma once

#include "foundation/sql/QualifiedName.h"
#include "foundation/xml/EltHandler.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace orvo::schema {

class ColumnList;
class Database;
class DocumentElt;
class ForeignKey;
class Index;
class Table;
class Trigger;
class UniqueConstraint;

class DatabaseElt : public XmlSaxParser::EltHandler {
public:
    /// The format version written, and the newest one read.
    static constexpr unsigned kMajorVersion = 3;
    static constexpr unsigned kMinorVersion = 13;

    static XmlSaxParser::EltHandler* create(void* memory);
    /// Restarts the process-wide numbering of generated key names; for tests only.
    static void resetGeneratedKeyCounter() noexcept;

    DatabaseElt();
    ~DatabaseElt() override;

    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
    /// Hands the database to the document handler.
    void endElement(XmlSaxParser::Parser& parser, const wchar_t* tag) override;

    /// The database being built; null before the start tag.
    Database* getDatabase() const noexcept { return database_.get(); }
    unsigned getMajorVersion() const noexcept { return majorVersion_; }
    unsigned getMinorVersion() const noexcept { return minorVersion_; }
    DocumentElt* getDocumentElt() const;

    /// Enters a primary or unique key under its (schema, constraint name); a later key of the
    /// same name replaces the entry.
    void registerKey(UniqueConstraint* key);
    /// As above, under the name given, which must be the key's (schema, constraint name).
    void registerKey(const sql::QualifiedName& name, UniqueConstraint* key);
    /// Whether a key of that qualified name has been recorded.
    bool hasKey(const sql::QualifiedName& name) const;
    /// Records a package element of the name; false when one was recorded before.
    bool notePackageElement(const sql::QualifiedName& name);
    /// Without columns the name is the referenced key's, linked at once when already registered;
    /// with columns it is the referenced table's. Unresolved references wait for the end tag.
    void addForeignKeyRef(ForeignKey* foreignKey, const sql::QualifiedName& referenced,
                          std::unique_ptr<ColumnList> columns);
    /// Every pending trigger is kept, also several for one table or view.
    void addTriggerTarget(Trigger* trigger, const sql::QualifiedName& target);
    void addTableCluster(Table* table, const sql::QualifiedName& cluster);
    void addBitmapJoinIndexColumn(Index* index, unsigned columnId, const sql::QualifiedName& table);
    void addBitmapJoinIndexCond(Index* index, const sql::Identifier& factColumn, const sql::QualifiedName& joinTable,
                                const sql::Identifier& joinColumn);

    struct FkAtt {
        ForeignKey* foreignKey;
        sql::QualifiedName referenced;
        std::unique_ptr<ColumnList> columns; ///< null when the reference is by key name
    };
    struct BitmapJoinIndexColumn {
        Index* index;
        unsigned columnId;
        sql::QualifiedName table;
    };
    struct BitmapJoinIndexCond {
        Index* index;
        sql::Identifier factColumn;
        sql::QualifiedName joinTable;
        sql::Identifier joinColumn;
    };

private:
    using KeyMap = std::map<sql::QualifiedName, UniqueConstraint*>;

    /// True when the name would go right after the key recorded last (and so is not recorded).
    bool followsLastKey(const sql::QualifiedName& name) const;
    KeyMap::const_iterator findKey(const sql::QualifiedName& name) const;
    void resolveForeignKeys();
    void resolveTriggers();
    void resolveClusters();
    void resolveBitmapJoinIndexes();
    Table* findOrCreateTable(const sql::QualifiedName& name);

    unsigned majorVersion_ = kMajorVersion;
    unsigned minorVersion_ = kMinorVersion;
    std::unique_ptr<Database> database_;
    KeyMap keys_;
    std::set<sql::QualifiedName> packageElements_;
    KeyMap::iterator lastKey_; ///< the entry recorded last, end() while none
    std::vector<FkAtt> foreignKeys_;
    std::multimap<sql::QualifiedName, sql::QualifiedName> triggers_; ///< target, trigger
    std::map<sql::QualifiedName, sql::QualifiedName> tableClusters_;
    std::vector<BitmapJoinIndexColumn> bitmapJoinColumns_;
    std::vector<BitmapJoinIndexCond> bitmapJoinConds_;
};

} // namespace orvo::schema
