// The factories of what the main window's pages and comparison commands are made of.
#pragma once

#include <functional>
#include <memory>

class QWidget;

namespace orvo {

class CompareWizard;
class DeltaPresentation;
class DeltaView;
class SchemaBrowser;
class SyncWizard;
class TMainForm;

/// The main window needs every one; the program wires them from workspace/ and compare_ui/.
struct MainFormParts {
    /// A schema browser for page 0 (working) or 1 (reference), its widget a child of the page.
    std::function<std::unique_ptr<SchemaBrowser>(TMainForm& window, QWidget* page, int index)> schemaBrowser;
    std::function<std::unique_ptr<DeltaView>(TMainForm& window, QWidget* page)> deltaView;
    std::function<std::unique_ptr<CompareWizard>(TMainForm& window)> compareWizard;
    std::function<std::unique_ptr<SyncWizard>(TMainForm& window)> syncWizard;
    std::function<std::unique_ptr<DeltaPresentation>(TMainForm& window)> deltaPresentation;
};

} // namespace orvo
