// CREATE and DROP of tables, views and indexes, and the renaming of tables, in SQLite's terms.
#pragma once

#include "oraemu/sql/SqlRewriter.h"

#include <initializer_list>

namespace oraemu {

class DdlRewriter : public SqlRewriter {
public:
    using SqlRewriter::SqlRewriter;

    /// CREATE [OR REPLACE] VIEW, CREATE TABLE (columns, constraints, AS query), CREATE [UNIQUE] INDEX.
    void create(NodeList& nodes);
    /// DROP TABLE, VIEW or INDEX.
    void drop(NodeList& nodes);
    /// ALTER TABLE: RENAME TO, ADD, DROP and RENAME COLUMN change the stored table; the other forms change only
    /// the dictionary (the list is left empty).
    void alterTable(NodeList& nodes);
    /// RENAME old TO new: with a dictionary, the dictionary renames the stored object of the kind it finds; without
    /// one, the old name is a stored table.
    void rename(NodeList& nodes);
    /// ALTER INDEX changes only the dictionary.
    void alterIndex(NodeList& nodes) { nodes.clear(); }
    /// CREATE MATERIALIZED VIEW: its container table, made from the query.
    void createMaterializedView(NodeList& nodes);
    /// DROP MATERIALIZED VIEW: its container table.
    void dropMaterializedView(NodeList& nodes);

private:
    /// [owner.]object as written, with the position of its first node.
    struct Name {
        std::string owner;
        std::string object;
        std::size_t at = 0;
    };

    Name readName(const NodeList& nodes, std::size_t& at) const;
    /// ALTER TABLE ... ADD: a stored column for each column added (constraints go to the dictionary).
    void addColumns(NodeList& nodes, const Name& name, std::size_t at);
    ResolvedObject resolve(const NodeList& nodes, const Name& name, ObjectAccess access) const;
    void createView(NodeList& nodes, std::size_t at, NodeList& out);
    void createTable(NodeList& nodes, std::size_t at, NodeList& out, const Name& table);
    /// A column definition or table constraint, with what SQLite cannot take left out; under row checks a column's
    /// name, type and default only, and nothing of a table constraint.
    NodeList tableElement(NodeList element, const Name& table);
    /// The type of a virtual column declared without one, from its expression.
    std::string virtualColumnType(const NodeList& expression) const;
    SqlNode declaredType(const NodeList& element, std::size_t& at) const;
    bool isAnyOf(const SqlNode& node, std::initializer_list<const char*> words) const;
    bool isColumnAttribute(const SqlNode& node) const;
};

} // namespace oraemu
