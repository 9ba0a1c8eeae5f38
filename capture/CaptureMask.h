// The object-type mask of a capture: which object kinds the capture steps fetch.
#pragma once

#include <cstdint>

namespace orvo::schema::capture_mask {

inline constexpr std::uint32_t kDirectories = 0x1;
inline constexpr std::uint32_t kLibraries = 0x2;
/// The captured schemas' database links.
inline constexpr std::uint32_t kPrivateDbLinks = 0x4;
/// The public database links; the link step runs even when no link was counted.
inline constexpr std::uint32_t kPublicDbLinks = 0x8;
/// The captured schemas' synonyms.
inline constexpr std::uint32_t kPrivateSynonyms = 0x10;
/// The public synonyms into the captured schemas; the synonym step runs even when none was counted.
inline constexpr std::uint32_t kPublicSynonyms = 0x20;
inline constexpr std::uint32_t kSequences = 0x40;
/// Tables with their indexes, clusters, LOBs, constraints and materialized views; tablespaces.
inline constexpr std::uint32_t kTables = 0x80;
inline constexpr std::uint32_t kViews = 0x100;
/// Procedures, functions, packages and package bodies.
inline constexpr std::uint32_t kProgramUnits = 0x200;
/// Types and type bodies.
inline constexpr std::uint32_t kTypes = 0x400;
/// Triggers on the captured tables and views.
inline constexpr std::uint32_t kObjectTriggers = 0x800;
inline constexpr std::uint32_t kSchemaTriggers = 0x1000;
inline constexpr std::uint32_t kDatabaseTriggers = 0x2000;
/// Object and column privileges.
inline constexpr std::uint32_t kGrants = 0x4000;
/// Three bits every capture from the wizard carries; no capture step reads them.
inline constexpr std::uint32_t kReserved15 = 0x8000;
inline constexpr std::uint32_t kReserved16 = 0x10000;
inline constexpr std::uint32_t kReserved17 = 0x20000;
/// Source text of program units and types.
inline constexpr std::uint32_t kProgramUnitSource = 0x40000;
/// Table, index and LOB partitions and subpartitions.
inline constexpr std::uint32_t kPartitioning = 0x80000;
/// Read by the trigger step.
inline constexpr std::uint32_t kTriggerColumns = 0x100000;

/// Every kind: the capture's default.
inline constexpr std::uint32_t kAll = kDirectories | kLibraries | kPrivateDbLinks | kPublicDbLinks | kPrivateSynonyms |
                                      kPublicSynonyms | kSequences | kTables | kViews | kProgramUnits | kTypes |
                                      kObjectTriggers | kSchemaTriggers | kDatabaseTriggers | kGrants | kReserved15 |
                                      kReserved16 | kReserved17 | kProgramUnitSource | kPartitioning | kTriggerColumns;
static_assert(kAll == 0x1fffff);

/// What the capture wizard starts with: the schemas' own objects, without the public ones, database triggers,
/// directories, partitioning and trigger columns.
inline constexpr std::uint32_t kWizardDefault =
    kAll & ~(kDirectories | kPublicDbLinks | kPublicSynonyms | kDatabaseTriggers | kPartitioning | kTriggerColumns);
static_assert(kWizardDefault == 0x7dfd6);

/// The kinds that carry object privileges.
inline constexpr std::uint32_t kGrantedKinds =
    kDirectories | kLibraries | kSequences | kTables | kViews | kProgramUnits | kTypes;
static_assert(kGrantedKinds == 0x7c3);

} // namespace orvo::schema::capture_mask
