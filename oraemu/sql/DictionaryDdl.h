// What a DDL statement changes in the data dictionary, read from the statement's tree and carried out on the
// dictionary when the statement runs.
#pragma once

#include "oraemu/dictionary/DictionaryBuilder.h"
#include "oraemu/sql/SqlRewriter.h"

#include <initializer_list>
#include <optional>
#include <string>

namespace oraemu {

class DictionaryDdl : public SqlRewriter {
public:
    using SqlRewriter::SqlRewriter;

    /// Reads the statement (an untouched copy of its tree) and adds its dictionary changes to the translation.
    /// Returns false for a statement whose kind it does not know (the caller then fails with ORA-00900).
    bool read(const NodeList& nodes);

private:
    using B = DictionaryBuilder;
    /// [owner.]object as written, with the node offset of its first part.
    struct Name {
        std::string owner;
        std::string object;
        int offset = 0;
        bool qualified = false;
    };
    /// Segment attributes and the table and index flags written beside them.
    struct Physical {
        B::Segment segment;
        std::optional<bool> logging;
        bool compressed = false;
        int prefixLength = 0;
        bool cache = false;
        std::optional<int> degree = 1;
        bool rowMovement = false;
        bool monitoring = false;
        bool rowDependencies = false;
        bool reverse = false;
    };
    /// A constraint as written, before its owner and table are known.
    struct ConstraintText {
        B::Constraint constraint;
        std::string refTable; ///< foreign keys
        std::string refOwner;
        std::vector<std::string> refColumns;
        std::string indexName; ///< USING INDEX name
        /// A check added to a table that exists: its condition in SQLite, which the row checks test.
        std::string sqliteCondition;
        std::optional<Physical> indexPhysical;
        int offset = 0;
    };

    bool isAny(const SqlNode& node, std::initializer_list<const char*> words) const;
    bool wordAt(const NodeList& list, std::size_t at, const char* word) const
    {
        return at < list.size() && isWord(list[at], word);
    }
    Name readName(const NodeList& list, std::size_t& at) const;
    std::string readSimpleName(const NodeList& list, std::size_t& at) const;
    /// The Oracle text of nodes [begin, end), as written.
    std::string textOf(const NodeList& list, std::size_t begin, std::size_t end) const;
    std::string textOf(const SqlNode& node) const;
    std::size_t endOffset(const SqlNode& node) const;
    std::int64_t readInteger(const NodeList& list, std::size_t& at) const;
    /// A size with its K, M, G or T unit, in bytes.
    std::int64_t readSize(const NodeList& list, std::size_t& at) const;
    std::vector<std::string> nameList(const SqlNode& group) const;
    /// Reads physical attributes from the position on; stops at the first word that is none.
    void readPhysical(const NodeList& list, std::size_t& at, Physical& physical) const;
    void readStorage(const SqlNode& group, B::Segment& segment) const;
    /// Constraint states: ENABLE, DISABLE, VALIDATE, NOVALIDATE, DEFERRABLE, RELY, USING INDEX, EXCEPTIONS.
    void readConstraintState(const NodeList& list, std::size_t& at, ConstraintText& text) const;
    /// An out-of-line constraint at the position (after CONSTRAINT name).
    ConstraintText readConstraint(const NodeList& list, std::size_t& at, const std::string& name) const;
    /// The condition of the first CHECK (condition) of the list, translated to SQLite.
    std::string sqliteCheckCondition(const NodeList& list);
    /// Adds the constraint of a table in the dictionary, with its index when it is an enabled key.
    static void addConstraint(B& builder, const std::string& owner, const std::string& table, ConstraintText text);

    void createTable(const NodeList& nodes, std::size_t at, bool temporary);
    /// The columns and constraints in CREATE TABLE's parentheses.
    void readTableElements(const NodeList& elements, B::Table& table, std::vector<ConstraintText>& constraints);
    /// LOB (columns) STORE AS ..., from after the word LOB; one entry per column.
    void readLobStorage(const NodeList& nodes, std::size_t& at, std::vector<B::Lob>& lobs) const;
    void createIndex(const NodeList& nodes, std::size_t at, bool unique, bool bitmap);
    void createView(const NodeList& nodes, std::size_t at, bool replace, bool force);
    void createSequence(const NodeList& nodes, std::size_t at);
    void createSynonym(const NodeList& nodes, std::size_t at, bool isPublic, bool replace);
    void createLink(const NodeList& nodes, std::size_t at, bool isPublic, bool shared);
    void createDirectory(const NodeList& nodes, std::size_t at, bool replace);
    void createLibrary(const NodeList& nodes, std::size_t at, bool replace);
    void createCluster(const NodeList& nodes, std::size_t at);
    void createMaterializedView(const NodeList& nodes, std::size_t at);
    void createUnit(const NodeList& nodes, std::size_t at, B::UnitKind kind, bool replace);
    void createTrigger(const NodeList& nodes, std::size_t at, bool replace);
    void alterTable(const NodeList& nodes);
    /// The constraint of the table a CONSTRAINT name, PRIMARY KEY or UNIQUE (cols) clause names.
    struct KeyRef {
        std::string name;
        bool primary = false;
        std::vector<std::string> columns;
    };
    KeyRef readKeyRef(const NodeList& nodes, std::size_t& at) const;
    /// The owner's constraint of that name, else ORA-02443.
    static int constraintNumber(B& builder, const std::string& owner, const std::string& constraint, int offset);
    /// The table's constraint the clause names, else ORA-02441, ORA-02442 or ORA-02443.
    static int resolveKey(B& builder, const std::string& owner, const std::string& table, int offset,
                          const KeyRef& ref);
    // The clauses of ALTER TABLE, each from its first word on.
    /// ADD a column, a constraint, or a parenthesised list of them.
    void alterTableAdd(const NodeList& nodes, std::size_t at, const std::string& owner, const std::string& table,
                       int offset);
    /// One column of ADD, from its name on.
    void alterTableAddColumn(const NodeList& slice, std::size_t at, const std::string& owner, const std::string& table,
                             int offset);
    /// MODIFY columns (type, default, NULL and NOT NULL), or a key's state.
    void alterTableModify(const NodeList& nodes, std::size_t at, const std::string& owner, const std::string& table,
                          int offset);
    /// MODIFY CONSTRAINT, PRIMARY KEY or UNIQUE (cols) with a new state, from after MODIFY.
    void alterTableModifyKey(const NodeList& nodes, std::size_t at, const std::string& owner, const std::string& table,
                             int offset);
    /// DROP COLUMN, DROP (columns), SET UNUSED, or DROP of a constraint.
    void alterTableDrop(const NodeList& nodes, std::size_t at, bool setUnused, const std::string& owner,
                        const std::string& table, int offset);
    /// RENAME TO, RENAME COLUMN and RENAME CONSTRAINT.
    void alterTableRename(const NodeList& nodes, std::size_t at, const std::string& owner, const std::string& table,
                          int offset);
    /// ENABLE or DISABLE of a constraint, of row movement, triggers or table locks.
    void alterTableState(const NodeList& nodes, std::size_t at, const std::string& owner, const std::string& table,
                         int offset);
    /// Physical attributes: LOGGING, PCTFREE and the like.
    void alterTablePhysical(const NodeList& nodes, std::size_t at, const std::string& owner, const std::string& table,
                            int offset);
    /// TRUNCATE PARTITION, MOVE PARTITION and MODIFY PARTITION ... [REBUILD] UNUSABLE LOCAL INDEXES.
    void maintainPartition(const NodeList& nodes, std::size_t at, const std::string& owner, const std::string& table,
                           int offset);
    /// ALTER TABLE ... SPLIT PARTITION and DROP PARTITION, from the action's word on.
    void alterPartitions(const NodeList& nodes, std::size_t at, const std::string& owner, const std::string& table,
                         int offset);
    void alterIndex(const NodeList& nodes);
    void alterSequence(const NodeList& nodes);
    void alterCluster(const NodeList& nodes);
    /// ALTER VIEW name COMPILE: the view's query compiled again from its text.
    void alterView(const NodeList& nodes);
    /// Refuses the clauses that came after the profile's release (ORA-00933, ORA-00902, ORA-14155).
    void refuseLaterClauses(const NodeList& nodes) const;
    /// ALTER MATERIALIZED VIEW (or SNAPSHOT) ... COMPILE, from the name on.
    void alterMaterializedView(const NodeList& nodes, std::size_t at);
    /// ALTER TRIGGER name ENABLE, DISABLE or COMPILE.
    void alterTrigger(const NodeList& nodes);
    /// RENAME old TO new: a table, view, sequence or private synonym of the session's schema.
    void rename(const NodeList& nodes);
    void drop(const NodeList& nodes);
    void comment(const NodeList& nodes);
    void grant(const NodeList& nodes, bool revoke);
    /// Records the dependencies of a new object as the server derives them from its text (a query or PL/SQL):
    /// the leading ones first, then the objects the text names, each once.
    static void addDependencies(B& builder, const std::string& owner, const std::string& name, int type,
                                const std::string& text, const std::vector<B::Dependency>& leading);
    /// The partitioning clause of a table at PARTITION BY.
    B::TablePartitioning readTablePartitioning(const NodeList& list, std::size_t& at) const;
    /// The owner of objects the statement makes or changes: the schema written, else the session's. Another
    /// schema takes SYS or one of the system privileges (CREATE ANY TABLE ...), else ORA-01031.
    std::string ownerFor(const Name& name, std::initializer_list<const char*> privileges) const;
};

} // namespace oraemu
