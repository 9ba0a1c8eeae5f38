// The property pages of the differences view, written into a PropertyGridModel from the selected navigator node.
// Each page family has its own source file (PropertyPageBuilder_<family>.cpp).
#pragma once

#include "compare_ui/DetailDispatcher.h"
#include "foundation/sql/Identifier.h"

#include <functional>
#include <string>

namespace orvo::schema {
class ObjGrants;
class Priv;
class ProgramUnit;
} // namespace orvo::schema

namespace orvo::delta {
enum class DeltaState : int;
class ConstraintDelta;
class DeltaOptions;
class ObjGrantsDelta;
class TableDelta;
class PUDelta;
} // namespace orvo::delta

namespace orvo {

class NavNode;
class PropertyGridModel;

/// What the pages read besides the node: the comparison's options, the view's flags and two settings.
struct PropertyPageContext {
    /// The options of the comparison shown (DatabaseDelta::getOptions()); null reads as every option off.
    const delta::DeltaOptions* options = nullptr;
    /// The view's presentation flags; pfShowEquivalentProperties shows the equal properties.
    int presentationFlags = 0;
    /// DatabaseBrowser/CloakDbLinkPasswords, asked for every non-empty password; unset means on.
    std::function<bool()> cloakDbLinkPasswords;
    /// DeltaView/ShowMappingsForGrants, asked once per grants page; unset means off.
    std::function<bool()> showMappingsForGrants;

    bool showsEquivalentProperties() const noexcept { return (presentationFlags & pfShowEquivalentProperties) != 0; }
    bool cloaksDbLinkPasswords() const { return !cloakDbLinkPasswords || cloakDbLinkPasswords(); }
    bool showsMappingsForGrants() const { return showMappingsForGrants && showMappingsForGrants(); }
    /// The comparison's schema mapping table; null when there is none.
    const IdentMap* schemaMappings() const noexcept;
};

/// What a page operation did with the grid.
enum class PageFill {
    /// The operation is not one of the property pages built here.
    NotBuilt,
    /// The grid holds the page; the frame shows the properties panel.
    Filled,
    /// The node's data was missing or of another class: the grid and the page stay as they were.
    Unchanged,
    /// The node has no page: every detail panel is hidden.
    Hidden,
};

/// Widget-free: every page fills the grid from the node and the context, and the caller shows it.
/// A page returns false, touching nothing, when the node's data is not what the page reads.
class PropertyPageBuilder {
public:
    /// The grid takes the context's presentation flags.
    PropertyPageBuilder(PropertyGridModel& grid, PropertyPageContext context);

    /// The page of a dispatch operation.
    PageFill BuildPage(DetailPageOp op, const NavNode& node);

    // Grants (PropertyPageBuilder_Grants.cpp).
    bool ShowGrants(const NavNode& node);
    void ShowGrantsDelta(const std::wstring& schemaName, const std::wstring& objectName, bool grantOptionCompared,
                         const delta::ObjGrantsDelta& grantsDelta, const std::wstring& caption);
    void ShowObjectGrants(const std::wstring& schemaName, const std::wstring& objectName, bool grantOptionCompared,
                          const schema::ObjGrants& grants, const std::wstring& caption);
    void InitGrantsGrid(const std::wstring& schemaName, const std::wstring& objectName, int rowCount,
                        const std::wstring& caption);

    // Columns (PropertyPageBuilder_Columns.cpp).
    bool ShowColumnProperties(const NavNode& node);

    // Directories, libraries, database links, synonyms, sequences and views (PropertyPageBuilder_Simple.cpp).
    bool ShowDirectoryProperties(const NavNode& node);
    bool ShowLibraryProperties(const NavNode& node);
    bool ShowDbLinkProperties(const NavNode& node);
    bool ShowSynonymProperties(const NavNode& node);
    bool ShowSequenceProperties(const NavNode& node);
    bool ShowViewProperties(const NavNode& node);

    // Clusters (PropertyPageBuilder_Cluster.cpp).
    bool ShowClusterProperties(const NavNode& node);

    // Tables (PropertyPageBuilder_Table.cpp) with their organisations (PropertyPageBuilder_Organisation.cpp).
    bool ShowTableProperties(const NavNode& node);

    // Materialized views and triggers (PropertyPageBuilder_MatViewTrigger.cpp).
    bool ShowMatViewProperties(const NavNode& node);
    bool ShowTriggerProperties(const NavNode& node);
    // Indexes, LOB segments, program units and constraints (PropertyPageBuilder_IndexLob.cpp,
    // _ProgramUnit.cpp and _Constraint.cpp).
    /// Hidden for a node without data or in a state other than different.
    PageFill ShowIndexProperties(const NavNode& node);
    bool ShowLobStorageProperties(const NavNode& node);
    bool ShowProcedureProperties(const NavNode& node);
    bool ShowEqualProcedureProperties(const NavNode& node);
    bool ShowPackageProperties(const NavNode& node);
    bool ShowTypeProperties(const NavNode& node);
    /// The " Valid?" and " Wrapped?" rows of a unit's delta; none for an equivalent delta.
    void AddProgramUnitDeltaRows(const delta::PUDelta& puDelta, const std::wstring& prefix);
    /// The rows of two units, either of which may be null: " Exists?" when one is missing, else the chosen ones.
    void AddProgramUnitRows(const schema::ProgramUnit* oldUnit, const schema::ProgramUnit* newUnit,
                            const std::wstring& prefix, bool showValid, bool showWrapped);
    bool ShowNotNullProperties(const NavNode& node);
    bool ShowCheckProperties(const NavNode& node);
    bool ShowUniqueKeyProperties(const NavNode& node);
    bool ShowForeignKeyProperties(const NavNode& node);
    /// The rows every constraint kind shares.
    void AddConstraintRows(const delta::ConstraintDelta& constraintDelta);

    PropertyGridModel& grid() const noexcept { return grid_; }
    const PropertyPageContext& context() const noexcept { return context_; }

private:
    /// One row of the grant layout; a row without either grant is skipped.
    void AddGrantRow(int& counter, delta::DeltaState state, bool showMappings, bool grantOptionCompared,
                     const schema::Priv* working, const schema::Priv* reference);
    /// The password cell: empty, "########" while cloaking is on, else the text.
    std::string passwordCell(const std::wstring& password) const;
    /// The rows of one program unit part by its state: the delta's rows, none, or the units' rows.
    void AddProgramUnitPartRows(delta::DeltaState state, const delta::PUDelta* puDelta,
                                const schema::ProgramUnit* oldUnit, const schema::ProgramUnit* newUnit,
                                const std::wstring& prefix, bool validOption, bool sourceOption);

    /// The table page's type rows, chosen by the working table's type code.
    void ShowTableTypeRows(const delta::TableDelta& table);
    /// The table page's organisation rows, chosen by the working table's organisation code.
    void ShowOrganizationRows(const delta::TableDelta& table);

    PropertyGridModel& grid_;
    PropertyPageContext context_;
};

/// The heading texts of a node's page: the parent's text (the schema) and the node's own text.
std::wstring nodeText(const NavNode& node);

} // namespace orvo
