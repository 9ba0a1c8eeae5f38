// A read-only two-column "Property" / "Value" list showing its rows.
#pragma once

#include "workspace/PropertyRows.h"

#include <QTableWidget>

#include <string>

class QPlainTextEdit;

namespace orvo {

class PropertyListWidget : public QTableWidget {
    Q_OBJECT
public:
    PropertyListWidget(const QString& name, int labelWidth, int valueWidth, QWidget* parent = nullptr);

    PropertyRows& rows() { return rows_; }
    const PropertyRows& rows() const { return rows_; }
    /// Shows the rows as they now stand.
    void refresh();

private:
    PropertyRows rows_;
};

/// Replaces the memo's lines with the text; CR LF and LF end lines.
void SetStringsText(QPlainTextEdit* memo, const std::wstring& text);
void SetStringsText(QPlainTextEdit* memo, const QString& text);

} // namespace orvo
