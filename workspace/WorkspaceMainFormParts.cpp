/*
 * Returns the given main form parts with a schemaBrowser factory that builds a TDbViewFrame on
 * each call.
 */
#include "workspace/WorkspaceMainFormParts.h"

#include "app/SchemaBrowser.h"
#include "workspace/MainFormHost.h"
#include "workspace/TDbViewFrame.h"

namespace orvo {

MainFormParts workspaceMainFormParts(AppContext& context, MainFormParts parts, DbViewServices services)
{
    // The context is held by reference and must outlive the factory; services moves into the
    // lambda.
    parts.schemaBrowser = [&context, services = std::move(services)](TMainForm& window, QWidget* page,
                                                                     int) -> std::unique_ptr<SchemaBrowser> {
        return std::make_unique<TDbViewFrame>(context, std::make_unique<MainFormHost>(window), services, page);
    };
    return parts;
}

} // namespace orvo
