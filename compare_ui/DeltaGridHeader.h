// The header row of the differences view's grids: a horizontal header whose sections its grid's drawing paints.
#pragma once

#include <QHeaderView>

#include <functional>

namespace orvo {

/// Height of the header row of the summary, the property grid and the objects list.
inline constexpr int kDeltaGridHeaderHeight = 22;

class DeltaGridHeader : public QHeaderView {
    Q_OBJECT
public:
    /// Paints one section's content over the filled cell: the section, its rectangle and its header text.
    using PaintFn = std::function<void(QPainter* painter, const QRect& rect, int section, const QString& text)>;

    DeltaGridHeader(PaintFn paint, QWidget* parent);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    QSize sizeHint() const override;

private:
    PaintFn paint_;
};

} // namespace orvo
