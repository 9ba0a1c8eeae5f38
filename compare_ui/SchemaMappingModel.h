// The lists of the compare wizard's mapping page without widgets: the schemas and roles of the working
// and the reference model, the pairs mapped so far, their selections and the rules that change them.
#pragma once

#include "foundation/sql/Identifier.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace orvo::schema {
class Database;
class Schema;
} // namespace orvo::schema
namespace orvo::delta {
class DeltaOptions;
}

namespace orvo {

class MessageService;

/// One mapped pair. At least one side is present.
struct MappedPair {
    /// Not owned; null when the reference schema gets an assigned name.
    const schema::Schema* working = nullptr;
    /// Not owned; null when the working schema has no reference counterpart.
    const schema::Schema* reference = nullptr;
    /// The name of the missing side; the fixed name of the PUBLIC and SYS pairs.
    sql::Identifier name;
    /// The PUBLIC and SYS pairs: never removed nor renamed.
    bool fixed = false;
};

enum class MappingList { Left, Right, Mapped };
enum class MappingMouseButton { Left, Right, Middle };

/// The enabled items of the mapped list's menu.
struct MappedItemsMenu {
    bool selectAll = false;
    bool remove = false;
    bool rename = false;
};

class SchemaMappingModel {
public:
    struct SchemaItem {
        std::wstring text;
        /// Not owned.
        const schema::Schema* schema = nullptr;
        bool selected = false;
    };
    struct PairItem {
        std::wstring text;
        std::unique_ptr<MappedPair> pair;
        bool selected = false;
    };

    /// Errors and the confirmation of a mapping between schema types are asked here.
    explicit SchemaMappingModel(MessageService& messages);
    ~SchemaMappingModel();
    SchemaMappingModel(const SchemaMappingModel&) = delete;
    SchemaMappingModel& operator=(const SchemaMappingModel&) = delete;

    /// lbLeft, lbRight (both sorted by text) and lbMapped (in the order added).
    const std::vector<SchemaItem>& left() const { return left_; }
    const std::vector<SchemaItem>& right() const { return right_; }
    const std::vector<PairItem>& mapped() const { return mapped_; }

    /// All three lists are empty: the next show fills them.
    bool ListsEmpty() const { return left_.empty() && right_.empty() && mapped_.empty(); }
    /// Every schema and role of the reference model is mapped.
    bool IsFinishable() const { return right_.empty(); }

    /// Selects or deselects one item; lbLeft holds at most one selected item.
    void Select(MappingList list, int index, bool selected);
    void ClearSelection(MappingList list);
    int SelectedCount(MappingList list) const;

    /// Builds the three lists from the two models (either may be null), mapping what it can.
    void FillSchemaLists(const schema::Database* working, const schema::Database* reference);
    /// Appends a pair unless both sides are absent.
    void AddMappedPair(const schema::Schema* working, const schema::Schema* reference, bool fixed,
                       const sql::Identifier& name);
    /// Maps the selection: the selected reference items alone to assigned names, or the selected working
    /// item to the first selected reference item (asking first, when confirm is set, if their types differ).
    void MapSelection(bool confirm);
    /// The name is the working side of a pair or a schema in lbLeft.
    bool IsWorkingNameInUse(const sql::Identifier& name) const;

    /// "Add" and "Remove"; true when the page rules are to be applied again.
    bool btnAddSchemaMappingClick();
    bool btnRemoveSchemaMappingClick();

    /// A mouse press in a list, on the item `hit` (-1 for none). True when the rule set the list's
    /// selection itself, so the list is not to handle the press.
    bool MouseDown(MappingList list, MappingMouseButton button, int hit);
    MappedItemsMenu menuMappedItemsPopup() const;
    void miSelectAll1Click();
    /// The one selected pair that "Rename" may rename; null otherwise (with a message when one
    /// unrenamable pair is selected).
    MappedPair* RenameTarget();
    /// Gives the pair its new assigned name and rebuilds its text.
    void RenamePair(const MappedPair& pair, const sql::Identifier& name);

    /// Stores the pairs as the schema mapping of the options and logs each pair; clears the mapping
    /// again when no pair maps a name to another.
    void BuildSchemaMapping(delta::DeltaOptions& options, std::wostream& log) const;
    /// Empties the three lists.
    void ResetSchemaMappings();

    /// "SCOTT (core schema)"; PUBLIC and SYS alone.
    static std::wstring SchemaItemText(const schema::Schema& schema);
    /// "PUBLIC  <==>  PUBLIC" for a fixed pair; else both sides, an absent one as "X (assigned name)".
    static std::wstring PairItemText(const MappedPair& pair);

private:
    std::vector<SchemaItem>& schemaList(MappingList list) { return list == MappingList::Left ? left_ : right_; }
    void addSchemaItem(std::vector<SchemaItem>& list, const schema::Schema& schema);
    void sortLists();

    MessageService& messages_;
    std::vector<SchemaItem> left_;
    std::vector<SchemaItem> right_;
    std::vector<PairItem> mapped_;
    /// Off while the lists are filled, so that the automatic mapping sees the models' order.
    bool sorted_ = true;
};

} // namespace orvo
