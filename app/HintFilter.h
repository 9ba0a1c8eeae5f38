// The hint switch: an application-wide event filter that drops tooltips while hints are off.
#pragma once

#include <QObject>

namespace orvo {

class HintFilter : public QObject {
    Q_OBJECT
public:
    HintFilter() = default;
    ~HintFilter() override;

    /// Installs the filter on the application once.
    void install();
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool enabled_ = true;
    bool installed_ = false;
};

} // namespace orvo
