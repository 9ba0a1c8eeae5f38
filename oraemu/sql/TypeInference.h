// The Oracle type of a select-list expression, read from its Oracle text.
#pragma once

#include "oraemu/sql/SqlTree.h"
#include "oraemu/values/OracleType.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace oraemu {

class TypeInference {
public:
    /// Finds the type of a column named in the expression, optionally qualified by a table alias.
    using ColumnLookup = std::function<std::optional<OracleType>(const std::optional<std::string>& qualifier,
                                                                 const std::string& column)>;

    TypeInference(ColumnLookup lookup, int maxBytesPerChar);

    /// The type, or nullopt when the expression gives no clue. A bare NULL is VARCHAR2 of size 0.
    std::optional<OracleType> infer(const NodeList& nodes, const std::vector<SqlToken>& tokens) const;

private:
    /// Parts of the tree are views into it, never copies: a copy per level grows with the square of the depth.
    using Nodes = std::span<const SqlNode>;

    std::optional<OracleType> inferNodes(Nodes nodes) const;
    std::optional<OracleType> inferCall(const std::string& name, Nodes args) const;
    std::vector<Nodes> arguments(Nodes args) const;
    const SqlToken* token(const SqlNode& node) const;
    bool isSymbol(const SqlNode& node, const char* symbol) const;
    bool isWord(const SqlNode& node, const char* word) const;

    ColumnLookup lookup_;
    int maxBytesPerChar_;
    mutable const std::vector<SqlToken>* tokens_ = nullptr;
};

} // namespace oraemu
