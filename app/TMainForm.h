// The main window.
#pragma once

#include <QMainWindow>

namespace orvo {

class AppContext;

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    /// Caption: the internal name, a blank and the file version; client area 758 by 506, centred.
    explicit TMainForm(AppContext& context);
    ~TMainForm() override;

private:
    AppContext& context_;
};

} // namespace orvo
