// The factories of what the main window's pages and comparison commands are made of.
#pragma once

#include <functional>
#include <memory>

class QWidget;

namespace orvo {

class AppContext;
class CompareWizard;
class DeltaPresentation;
class DeltaView;
class SchemaBrowser;
class SyncWizard;
class TMainForm;

struct MainFormParts {
    /// A schema browser for page 0 (working) or 1 (reference), its widget a child of the page.
    std::function<std::unique_ptr<SchemaBrowser>(TMainForm& window, QWidget* page, int index)> schemaBrowser;
    std::function<std::unique_ptr<DeltaView>(TMainForm& window, QWidget* page)> deltaView;
    std::function<std::unique_ptr<CompareWizard>(TMainForm& window)> compareWizard;
    std::function<std::unique_ptr<SyncWizard>(TMainForm& window)> syncWizard;
    std::function<std::unique_ptr<DeltaPresentation>(TMainForm& window)> deltaPresentation;
};

/// The parts for a layer above that supplies none: browsers and a view that hold nothing, a compare
/// wizard that checks the two models, and synchronisation and presentation commands that only put a note
/// in the status bar. The program replaces every one (workspace/ and compare_ui/).
MainFormParts defaultMainFormParts(AppContext& context);

} // namespace orvo
