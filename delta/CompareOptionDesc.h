// Run-time descriptors of the plain compare settings, generated from ORVO_COMPARE_OPTIONS.
#pragma once

#include <span>

namespace orvo::delta {

class CompareOptions;

enum class CompareOptionKind {
    Flag,
    Grants,
    Mode,
    Spaces,
    Level,
    TableIndexes,
    Storage,
    BlockAttributes,
};

/// The place of a setting in the compare-options file: the element that holds its attribute.
enum class CompareOptionGroup {
    None,
    Root,
    Directories,
    Libraries,
    DatabaseLinks,
    Synonyms,
    Sequences,
    Clusters,
    Tables,
    TableColumns,
    LobStorage,
    ExternalTables,
    NotNull,
    Check,
    UniqueKey,
    ForeignKey,
    Indexes,
    Triggers,
    Views,
    ViewColumns,
    MatViews,
    Procedures,
    Packages,
    PackageDecl,
    PackageBody,
    Udts,
    UdtDecl,
    UdtBody,
    Common,
    Physical,
    InExact,
    SqlSyntax,
};

struct CompareOptionDesc {
    /// The accessor stem ("DirectoryGrants" for the directory grants setting).
    const wchar_t* stem;
    CompareOptionKind kind;
    CompareOptionGroup group;
    /// Null for the code comparison mode, "grants" for a grants setting.
    const wchar_t* attribute;
    bool inverted;
    /// The value read when the attribute is absent; null leaves the setting unchanged.
    const wchar_t* absent;
    /// The setting as an integer: 0/1 for a flag, -1/0/1 for grants, else the stored value.
    int (*get)(const CompareOptions&);
    /// Stores through the public setter (clamps and masks apply); grants -1, 0 or 1.
    void (*set)(CompareOptions&, int);
};

/// Every setting, in file write order.
std::span<const CompareOptionDesc> getCompareOptionDescs() noexcept;

/// The grants setting of the group, null when the group has none.
const CompareOptionDesc* findGrantsDesc(CompareOptionGroup group) noexcept;

} // namespace orvo::delta
