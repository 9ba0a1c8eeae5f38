// The compare wizard's "MapSchema" page: the schemas and roles of the reference model mapped onto
// those of the working model.
#pragma once

#include <QWidget>

#include <ostream>

namespace orvo::schema {
class Database;
}
namespace orvo::delta {
class DeltaOptions;
}

namespace orvo {

/// A plain page: always finishable, it maps nothing.
class SchemaMappingPage : public QWidget {
    Q_OBJECT
public:
    explicit SchemaMappingPage(QWidget* parent = nullptr);
    ~SchemaMappingPage() override;

    /// Every schema and role of the reference model is mapped.
    bool IsFinishable() const { return true; }
    /// The left, right and mapped lists are all empty.
    bool ListsEmpty() const { return true; }
    /// Fills the lists from the two models.
    void BuildLists(const schema::Database* working, const schema::Database* reference);
    /// Empties the three lists.
    void ResetSchemaMappings();
    /// Stores the mapped pairs as the options' schema mapping and writes them to the log.
    void BuildSchemaMapping(delta::DeltaOptions& options, std::wostream& log) const;

signals:
    /// A pair was added or removed: the wizard applies its page rules again.
    void mappingChanged();
};

} // namespace orvo
