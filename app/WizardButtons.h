// Which of a wizard's Back, Next and Finish buttons are enabled on a page.
#pragma once

namespace orvo {

struct WizardButtons {
    bool back = false;
    bool next = false;
    bool finish = false;
};

} // namespace orvo
