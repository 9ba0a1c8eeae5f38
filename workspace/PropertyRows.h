// The rows of a label/value list: a label set again keeps its place and takes the new value.
#pragma once

#include <QString>

#include <utility>
#include <vector>

namespace orvo {

class PropertyRows {
public:
    using Row = std::pair<QString, QString>;

    PropertyRows() = default;
    PropertyRows(std::initializer_list<Row> rows) : rows_(rows) {}

    /// Replaces the value of the row with that label in place, else appends a row.
    void set(const QString& label, const QString& value);
    /// Removes every row.
    void clear() { rows_.clear(); }

    const std::vector<Row>& rows() const { return rows_; }
    std::size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    /// The value under the label; empty when there is no such row.
    QString value(const QString& label) const;
    bool contains(const QString& label) const;

private:
    std::vector<Row> rows_;
};

} // namespace orvo
