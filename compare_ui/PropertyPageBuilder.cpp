/*
 * Chooses the method that fills the property grid for a navigation node's detail page and reports
 * the outcome to the caller. The constructor hands the context's presentation flags to the grid,
 * which needs them before rows are added because it filters equal properties at that moment.
 */
#include "compare_ui/PropertyPageBuilder.h"

#include "compare_ui/NavNode.h"
#include "compare_ui/PropertyGridModel.h"
#include "delta/DeltaOptions.h"

#include <utility>

namespace orvo {

// Null when there are no options, so a caller has to be ready for a missing map.
const IdentMap* PropertyPageContext::schemaMappings() const noexcept
{
    return options != nullptr ? options->getSchemaMappings() : nullptr;
}

PropertyPageBuilder::PropertyPageBuilder(PropertyGridModel& grid, PropertyPageContext context)
    : grid_(grid), context_(std::move(context))
{
    // Reads the member, not the parameter, which has already been moved from.
    grid_.setPresentationFlags(context_.presentationFlags);
}

// Tells three outcomes apart: a page was filled, its method reported false (Unchanged), or the
// operation has no page here (NotBuilt). In the last case no Show method runs, so the grid keeps
// what it held.
PageFill PropertyPageBuilder::BuildPage(DetailPageOp op, const NavNode& node)
{
    const auto filled = [](bool done) { return done ? PageFill::Filled : PageFill::Unchanged; };
    switch (op) {
    case DetailPageOp::Grants:
        return filled(ShowGrants(node));
    case DetailPageOp::ColumnProperties:
        return filled(ShowColumnProperties(node));
    case DetailPageOp::DirectoryProperties:
        return filled(ShowDirectoryProperties(node));
    case DetailPageOp::LibraryProperties:
        return filled(ShowLibraryProperties(node));
    case DetailPageOp::DbLinkProperties:
        return filled(ShowDbLinkProperties(node));
    case DetailPageOp::SynonymProperties:
        return filled(ShowSynonymProperties(node));
    case DetailPageOp::SequenceProperties:
        return filled(ShowSequenceProperties(node));
    case DetailPageOp::ViewProperties:
        return filled(ShowViewProperties(node));
    case DetailPageOp::ClusterProperties:
        return filled(ShowClusterProperties(node));
    case DetailPageOp::TableProperties:
        return filled(ShowTableProperties(node));
    case DetailPageOp::MatViewProperties:
        return filled(ShowMatViewProperties(node));
    case DetailPageOp::TriggerProperties:
        return filled(ShowTriggerProperties(node));
    case DetailPageOp::IndexProperties:
        // Passed on as it is, because this method returns a PageFill itself, not a bool.
        return ShowIndexProperties(node);
    case DetailPageOp::LobStorageProperties:
        return filled(ShowLobStorageProperties(node));
    case DetailPageOp::ProcedureProperties:
        return filled(ShowProcedureProperties(node));
    case DetailPageOp::EqualProcedureProperties:
        return filled(ShowEqualProcedureProperties(node));
    case DetailPageOp::PackageProperties:
        return filled(ShowPackageProperties(node));
    case DetailPageOp::TypeProperties:
        return filled(ShowTypeProperties(node));
    case DetailPageOp::NotNullProperties:
        return filled(ShowNotNullProperties(node));
    case DetailPageOp::CheckProperties:
        return filled(ShowCheckProperties(node));
    case DetailPageOp::UniqueKeyProperties:
        return filled(ShowUniqueKeyProperties(node));
    case DetailPageOp::ForeignKeyProperties:
        return filled(ShowForeignKeyProperties(node));
    // A new operation without a case of its own also lands here, and the compiler will usually not
    // warn about it because of the default.
    default:
        return PageFill::NotBuilt;
    }
}

// Returns a separate copy, so the text stays valid after the node changes or is gone.
std::wstring nodeText(const NavNode& node)
{
    return node.text().toStdWString();
}

} // namespace orvo
