// Everything one comparison run needs besides the two models: options, mappings, renames, text engine.
#pragma once

#include "delta/CompareOptions.h"
#include "delta/diff/TextCompare.h"
#include "foundation/sql/Identifier.h"
#include "foundation/sql/QualifiedName.h"

#include <memory>
#include <ostream>
#include <string>
#include <utility>

namespace orvo::delta {

class LeftOutNames;
class SchemaObjectRenames;

class DeltaOptions {
public:
    /// Default compare options, no schema mapping, empty renames, text-comparison mask 0.
    DeltaOptions();
    virtual ~DeltaOptions();

    /// Copies the settings, the mapping and the renames: a comparison keeps the copy it was made with.
    DeltaOptions(const DeltaOptions& other);
    DeltaOptions& operator=(const DeltaOptions&) = delete;

    /// Copies the options (normalised by the caller) and sets the text-comparison mask from the
    /// code-comparison settings.
    void setCompareOptions(const CompareOptions& options);

    void clearSchemaMappings() noexcept;
    /// Maps the reference schema to the working one, overwriting an earlier entry. A name
    /// holding a double quote or a control character is refused with std::invalid_argument.
    void addSchemaMapping(const sql::Identifier& working, const sql::Identifier& reference);
    /// Reference schema to working schema; null when no mapping was added.
    const IdentMap* getSchemaMappings() const noexcept { return schemaMappings_.get(); }

    /// Replaces the renames; null stands for an empty object.
    void setRenames(std::unique_ptr<SchemaObjectRenames> renames);
    SchemaObjectRenames* getRenames() noexcept { return renames_.get(); }
    const SchemaObjectRenames* getRenames() const noexcept { return renames_.get(); }

    sql::QualifiedName getRenamedSequence(const sql::QualifiedName& name, const IdentMap* mapping) const;
    sql::QualifiedName getRenamedTable(const sql::QualifiedName& name, const IdentMap* mapping) const;
    const IdentMap* getRenamedColumns(const sql::QualifiedName& table) const;

    /// The names the two captures left out, which the comparison pairs nothing with; null when none.
    void setLeftOutNames(std::shared_ptr<const LeftOutNames> names) noexcept { leftOut_ = std::move(names); }
    const LeftOutNames* getLeftOutNames() const noexcept { return leftOut_.get(); }

    /// The engine set up from the code-comparison options.
    diff::TextCompare& getTextCompare() noexcept { return textCompare_; }
    const diff::TextCompare& getTextCompare() const noexcept { return textCompare_; }

#define ORVO_DO_FORWARD_Flag(Stem)                                                                                     \
    bool get##Stem() const noexcept                                                                                    \
    {                                                                                                                  \
        return compareOptions_.get##Stem();                                                                            \
    }
#define ORVO_DO_FORWARD_Grants(Stem)                                                                                   \
    bool get##Stem##Grants() const noexcept                                                                            \
    {                                                                                                                  \
        return compareOptions_.get##Stem##Grants();                                                                    \
    }                                                                                                                  \
    bool get##Stem##GrantOption() const noexcept                                                                       \
    {                                                                                                                  \
        return compareOptions_.get##Stem##GrantOption();                                                               \
    }
#define ORVO_DO_FORWARD_Int(Stem)                                                                                      \
    int get##Stem() const noexcept                                                                                     \
    {                                                                                                                  \
        return compareOptions_.get##Stem();                                                                            \
    }
#define ORVO_DO_FORWARD_Mode(Stem) ORVO_DO_FORWARD_Int(Stem)
#define ORVO_DO_FORWARD_Spaces(Stem) ORVO_DO_FORWARD_Int(Stem)
#define ORVO_DO_FORWARD_Level(Stem) ORVO_DO_FORWARD_Int(Stem)
#define ORVO_DO_FORWARD_TableIndexes(Stem) ORVO_DO_FORWARD_Int(Stem)
#define ORVO_DO_FORWARD_Storage(Stem) ORVO_DO_FORWARD_Int(Stem)
#define ORVO_DO_FORWARD_BlockAttributes(Stem) ORVO_DO_FORWARD_Int(Stem)
#define ORVO_DO_FORWARD(kind, Stem, field, group, attribute, inverted, absent) ORVO_DO_FORWARD_##kind(Stem)
    // One const getter per compare option, named as in CompareOptions.
    ORVO_COMPARE_OPTIONS(ORVO_DO_FORWARD)
#undef ORVO_DO_FORWARD
#undef ORVO_DO_FORWARD_BlockAttributes
#undef ORVO_DO_FORWARD_Storage
#undef ORVO_DO_FORWARD_TableIndexes
#undef ORVO_DO_FORWARD_Level
#undef ORVO_DO_FORWARD_Spaces
#undef ORVO_DO_FORWARD_Mode
#undef ORVO_DO_FORWARD_Int
#undef ORVO_DO_FORWARD_Grants
#undef ORVO_DO_FORWARD_Flag

    /// The "delta-options" element of the differences document.
    void writeXml(std::wostream& out, unsigned level, unsigned indent, bool includeTextDetails) const;

private:
    CompareOptions compareOptions_;
    std::unique_ptr<IdentMap> schemaMappings_;
    std::unique_ptr<SchemaObjectRenames> renames_;
    diff::TextCompare textCompare_;
    std::shared_ptr<const LeftOutNames> leftOut_;
};

/// Whether two source texts differ: equal apart from white space and NUL at both ends never;
/// else in exact mode and for a wrapped old text always, in the other modes as the run's engine says.
bool sourceTextDiffers(const std::wstring& oldText, const std::wstring& newText, const DeltaOptions& options,
                       bool wrapped);

} // namespace orvo::delta
