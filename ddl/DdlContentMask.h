// The flags that select the object kinds and statement parts of generated DDL.
#pragma once

#include "schema/DdlPhysicalFlags.h"

#include <cstdint>

namespace orvo::schema {

/// Bits 0 to 47 are defined; the rest are never set and never read.
using DdlContentMask = std::uint64_t;

namespace detail {
constexpr DdlContentMask ddlContentBits(std::uint32_t high, std::uint32_t low)
{
    return (static_cast<DdlContentMask>(high) << 32) | low;
}
} // namespace detail

/// Whether the mask holds any of the bits.
constexpr bool has(DdlContentMask mask, DdlContentMask bits)
{
    return (mask & bits) != 0;
}

// Bits 0 to 31.
inline constexpr DdlContentMask DdlContentPublicDbLinks = 0x1;
inline constexpr DdlContentMask DdlContentPrivateDbLinks = 0x2;
inline constexpr DdlContentMask DdlContentPublicSynonyms = 0x4;
inline constexpr DdlContentMask DdlContentPrivateSynonyms = 0x8;
/// The event triggers held by SYS.
inline constexpr DdlContentMask DdlContentDatabaseTriggers = 0x10;
/// The event triggers held by every other schema.
inline constexpr DdlContentMask DdlContentSchemaTriggers = 0x20;
/// Triggers on tables and views.
inline constexpr DdlContentMask DdlContentObjectTriggers = 0x40;
inline constexpr DdlContentMask DdlContentSequences = 0x80;
inline constexpr DdlContentMask DdlContentClusters = 0x100;
/// The CREATE TABLE statement.
inline constexpr DdlContentMask DdlContentTables = 0x200;
inline constexpr DdlContentMask DdlContentViews = 0x400;
inline constexpr DdlContentMask DdlContentMatViews = 0x800;
/// Set by the dialog, read by no writer.
inline constexpr DdlContentMask DdlContentMatViewLogs = 0x1000;
/// Functions and procedures.
inline constexpr DdlContentMask DdlContentProcedures = 0x2000;
inline constexpr DdlContentMask DdlContentPackages = 0x4000;
inline constexpr DdlContentMask DdlContentPackageBodies = 0x8000;
inline constexpr DdlContentMask DdlContentTypes = 0x10000;
inline constexpr DdlContentMask DdlContentTypeBodies = 0x20000;
/// Ordinary table indexes (not bitmap-join, not function-based).
inline constexpr DdlContentMask DdlContentTableIndexes = 0x40000;
inline constexpr DdlContentMask DdlContentNotNulls = 0x80000;
inline constexpr DdlContentMask DdlContentChecks = 0x100000;
/// Primary and unique keys.
inline constexpr DdlContentMask DdlContentUniqueKeys = 0x200000;
inline constexpr DdlContentMask DdlContentForeignKeys = 0x400000;
/// Object and column grants.
inline constexpr DdlContentMask DdlContentGrants = 0x800000;
/// NOT NULL constraints inside the column list of CREATE TABLE.
inline constexpr DdlContentMask DdlContentNotNullsInline = 0x1000000;
/// NOT NULL constraints keep their recorded enabled state.
inline constexpr DdlContentMask DdlContentEnableNotNulls = 0x2000000;
inline constexpr DdlContentMask DdlContentEnableChecks = 0x4000000;
/// Carried in the table post-load part, read by no writer.
inline constexpr DdlContentMask DdlContentEnableUniqueKeys = 0x8000000;
inline constexpr DdlContentMask DdlContentEnableForeignKeys = 0x10000000;
/// Enabled constraints are validated when the model records them validated.
inline constexpr DdlContentMask DdlContentValidateAsDefined = 0x20000000;
/// Only together with DdlContentValidateAsDefined: enabled constraints are always validated.
inline constexpr DdlContentMask DdlContentValidateAlways = 0x40000000;
inline constexpr DdlContentMask DdlContentBitmapJoinIndexes = 0x80000000;

// Bits 32 to 47.
inline constexpr DdlContentMask DdlContentFunctionIndexes = detail::ddlContentBits(0x1, 0);
inline constexpr DdlContentMask DdlContentClusterIndexes = detail::ddlContentBits(0x2, 0);
/// Sequences start with their recorded last number instead of their defined start.
inline constexpr DdlContentMask DdlContentStartWithLastNumber = detail::ddlContentBits(0x4, 0);
inline constexpr DdlContentMask DdlContentDirectories = detail::ddlContentBits(0x8, 0);
inline constexpr DdlContentMask DdlContentLibraries = detail::ddlContentBits(0x10, 0);
/// PCTFREE and the like.
inline constexpr DdlContentMask DdlContentBlockAttributes = detail::ddlContentBits(0x20, 0);
/// STORAGE clauses.
inline constexpr DdlContentMask DdlContentSegmentStorage = detail::ddlContentBits(0x40, 0);
/// TABLESPACE clauses.
inline constexpr DdlContentMask DdlContentPlacement = detail::ddlContentBits(0x80, 0);
inline constexpr DdlContentMask DdlContentPartitioning = detail::ddlContentBits(0x100, 0);
/// LOB storage clauses of CREATE TABLE.
inline constexpr DdlContentMask DdlContentLobStorage = detail::ddlContentBits(0x200, 0);
/// A DROP statement before each CREATE.
inline constexpr DdlContentMask DdlContentDrop = detail::ddlContentBits(0x400, 0);
inline constexpr DdlContentMask DdlContentOrReplace = detail::ddlContentBits(0x800, 0);
inline constexpr DdlContentMask DdlContentOmitLinkPasswords = detail::ddlContentBits(0x1000, 0);
/// COMMENT statements of tables, views and their columns.
inline constexpr DdlContentMask DdlContentComments = detail::ddlContentBits(0x2000, 0);
/// The writers call the schema-switch callback when the owner of the next statement changes.
inline constexpr DdlContentMask DdlContentSwitchSchema = detail::ddlContentBits(0x4000, 0);
/// CREATE FORCE VIEW.
inline constexpr DdlContentMask DdlContentForceViews = detail::ddlContentBits(0x8000, 0);

// The groups the whole-script writer narrows the mask to for one pass.
/// Tables, NOT NULLs with their in-line and enabled flags, grants, validation, segment clauses, LOB
/// storage, comments, schema switching.
inline constexpr DdlContentMask DdlContentTableCreationPart =
    DdlContentTables | DdlContentNotNulls | DdlContentGrants | DdlContentNotNullsInline | DdlContentEnableNotNulls |
    DdlContentValidateAsDefined | DdlContentValidateAlways | DdlContentBlockAttributes | DdlContentSegmentStorage |
    DdlContentPlacement | DdlContentPartitioning | DdlContentLobStorage | DdlContentComments | DdlContentSwitchSchema;
static_assert(DdlContentTableCreationPart == detail::ddlContentBits(0x63E0, 0x63880200));
/// Ordinary indexes, checks, keys and their enabled flags, validation, segment clauses, schema switching.
inline constexpr DdlContentMask DdlContentTablePostLoadPart =
    DdlContentTableIndexes | DdlContentChecks | DdlContentUniqueKeys | DdlContentEnableChecks |
    DdlContentEnableUniqueKeys | DdlContentValidateAsDefined | DdlContentValidateAlways | DdlContentBlockAttributes |
    DdlContentSegmentStorage | DdlContentPlacement | DdlContentPartitioning | DdlContentSwitchSchema;
static_assert(DdlContentTablePostLoadPart == detail::ddlContentBits(0x41E0, 0x6C340000));
inline constexpr DdlContentMask DdlContentViewCreation = DdlContentViews | DdlContentGrants | DdlContentOrReplace |
                                                         DdlContentComments | DdlContentSwitchSchema |
                                                         DdlContentForceViews;
static_assert(DdlContentViewCreation == detail::ddlContentBits(0xE800, 0x800400));
inline constexpr DdlContentMask DdlContentMatViewCreation =
    DdlContentMatViews | DdlContentGrants | DdlContentComments | DdlContentSwitchSchema;
static_assert(DdlContentMatViewCreation == detail::ddlContentBits(0x6000, 0x800800));
inline constexpr DdlContentMask DdlContentForeignKeyPart = DdlContentForeignKeys | DdlContentEnableForeignKeys |
                                                           DdlContentValidateAsDefined | DdlContentValidateAlways |
                                                           DdlContentSwitchSchema;
static_assert(DdlContentForeignKeyPart == detail::ddlContentBits(0x4000, 0x70400000));
/// Joined with the one trigger bit of the pass.
inline constexpr DdlContentMask DdlContentTriggerPart = DdlContentOrReplace | DdlContentSwitchSchema;
static_assert(DdlContentTriggerPart == detail::ddlContentBits(0x4800, 0));
inline constexpr DdlContentMask DdlContentBitmapJoinIndexPart =
    DdlContentBitmapJoinIndexes | DdlContentBlockAttributes | DdlContentSegmentStorage | DdlContentPlacement |
    DdlContentPartitioning | DdlContentSwitchSchema;
static_assert(DdlContentBitmapJoinIndexPart == detail::ddlContentBits(0x41E0, 0x80000000));
inline constexpr DdlContentMask DdlContentFunctionIndexPart = DdlContentFunctionIndexes | DdlContentBlockAttributes |
                                                              DdlContentSegmentStorage | DdlContentPlacement |
                                                              DdlContentPartitioning | DdlContentSwitchSchema;
static_assert(DdlContentFunctionIndexPart == detail::ddlContentBits(0x41E1, 0));

/// The physical-attribute flags that the clusters, indexes and keys of the passes are written with.
constexpr unsigned ddlPhysicalAttributeFlags(DdlContentMask mask)
{
    unsigned flags = 0;
    if ((mask & DdlContentBlockAttributes) != 0)
        flags |= physflag::kBlockAttributes;
    if ((mask & DdlContentSegmentStorage) != 0)
        flags |= physflag::kStorage;
    if ((mask & DdlContentPlacement) != 0)
        flags |= physflag::kTablespace;
    if ((mask & DdlContentPartitioning) != 0)
        flags |= physflag::kPartitioning;
    return flags;
}

} // namespace orvo::schema
