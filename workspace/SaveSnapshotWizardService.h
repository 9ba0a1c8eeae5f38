// The frames' save wizard: one TSaveSnapshotWizard, created on first use and kept.
#pragma once

#include <memory>

namespace orvo {

class AppContext;
class SaveSnapshotWizard;

/// The wizard has no parent widget, so that it never outlives the service nor dies before it.
std::shared_ptr<SaveSnapshotWizard> saveSnapshotWizardService(AppContext& context);

} // namespace orvo
