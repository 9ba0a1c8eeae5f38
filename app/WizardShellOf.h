// The wizard shell of a wizard whose pages are the values of its own page type.
#pragma once

#include "app/WizardShell.h"

#include <QStackedWidget>

#include <algorithm>
#include <vector>

namespace orvo {

/// The stack keeps the pages in the order they are added, each page once; the wizard names them by Page only.
template <typename Page> class WizardShellOf : public WizardShell {
public:
    /// The current page; the first when none is current.
    Page currentPage() const
    {
        const int index = pages->currentIndex();
        return index >= 0 && static_cast<std::size_t>(index) < order_.size() ? order_[index] : order_.front();
    }

protected:
    using WizardShell::WizardShell;

    /// Adds the page's widget to the stack; Help on it shows the context.
    void addPage(Page page, QWidget* widget, HelpContext helpContext)
    {
        order_.push_back(page);
        WizardShell::addPage(widget, helpContext);
    }
    void showPage(Page page)
    {
        const auto found = std::find(order_.begin(), order_.end(), page);
        if (found != order_.end())
            pages->setCurrentIndex(static_cast<int>(found - order_.begin()));
    }

private:
    std::vector<Page> order_;
};

} // namespace orvo
