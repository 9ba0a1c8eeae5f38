// A fixture database of partitioned indexes and partitioned LOBs.
#pragma once

#include <filesystem>

namespace oraemu {
class ServerProfile;
} // namespace oraemu

namespace orvo::testsupport {

/// The logins of the index fixture base, and HR's range-partitioned SALES (a CLOB NOTE in segment SALES_NOTE_LOB
/// with one LOB partition per table partition, named against their order) with a local prefixed index SALES_LX
/// (P2009 unusable, NOLOGGING, compressed), a local non-prefixed SALES_LNX and a global range index SALES_GX (a
/// generated partition name); HR's range-hash ORDERS with a CLOB DOC and its composite local index ORDERS_LX
/// (O2009 with the subpartitions O2009_S1, unusable, and one generated; O2010 with two generated); HR.ADDR_T
/// with a global index ADDR_GX partitioned on two of its attributes; from 9.0 the domain index SALES_TX with
/// partition parameters (T2009 in progress). The variant adds its one fault or object.
enum class IndexPartitionVariant {
    Plain,
    ForeignIndex,      ///< SALES owns the composite local index ORDERS_SX on HR.ORDERS
    LostLob,           ///< the LOB storage of ORDERS.DOC is not found by its LOB index
    CorruptParameters, ///< the PARAMETERS of the domain index partitions are not valid UTF-8
};
void buildIndexPartitionFixture(const std::filesystem::path& file, const oraemu::ServerProfile& profile,
                                IndexPartitionVariant variant);

} // namespace orvo::testsupport
