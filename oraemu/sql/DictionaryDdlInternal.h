// Dictionary look-ups shared by the files that read DDL statements (DictionaryDdl*.cpp).
#pragma once

#include "oraemu/dictionary/DictionaryBuilder.h"

#include <initializer_list>
#include <optional>
#include <string>

namespace oraemu {

/// Raises ORA-00942 at the offset when the table is not in the dictionary.
int tableNumber(DictionaryBuilder& builder, const std::string& owner, const std::string& name, int offset);

/// Whether SQLite holds the table's rows (a table of the demo's dictionary has none).
bool hasStoredTable(DictionaryBuilder& builder, const std::string& owner, const std::string& table);

/// The obj$ type of a named object of the owner among the kinds given, 0 when there is none.
int typeOf(DictionaryBuilder& builder, const std::string& owner, const std::string& name,
           std::initializer_list<int> types);

/// The Oracle type of a column SQLite made from a query: its declared type when that is Oracle's, else one of
/// its affinity.
std::string oracleTypeText(std::string declared);

/// Whether a declared type is CLOB, BLOB or NCLOB.
bool isLobType(const std::string& type);

/// A column's type as col$ keeps it.
struct ColumnType {
    int type = 0;
    long long length = 0;
    std::optional<long long> precision;
    std::optional<long long> scale;
    std::optional<long long> chars; ///< character semantics: the length in characters
};

ColumnType columnType(DictionaryBuilder& builder, int table, const std::string& column);

} // namespace oraemu
