// A fixture database of LOB storage and indexes of every kind the capture reads.
#pragma once

#include <filesystem>

namespace oraemu {
class DictionaryBuilder;
class ServerProfile;
} // namespace oraemu

namespace orvo::testsupport {

/// Tablespaces, the logins DICT (dictionary access) and HR, SALES and TXT with CREATE SESSION.
void addIndexFixtureBase(oraemu::DictionaryBuilder& builder);

/// HR.DOCS with a CLOB of a generated segment name (CACHE READS, RETENTION and FREEPOOLS from 9.2), a BLOB
/// PIC_SEG (NOCACHE NOLOGGING) and a LOB attribute ADDR.PHOTO; HR.EMP with a normal, a unique, a reverse, a
/// bitmap (unique in the dictionary) and a function-based index (an expression and a descending column), an
/// unusable index and a domain index of TXT.TXTIDX; from 9.0 the bitmap-join index EMP_BJ_IX on the dimension
/// table SALES.DIM_T; the cluster HR.EMP_CLU with its index and table; the index-organised HR.IOT_T (PCTTHRESHOLD
/// 30, INCLUDING its third column); the temporary table HR.TMP_T with its index; SALES.EMP_SAL_IX on HR.EMP; from
/// 10.1 an index of HR.EMP in the recycle bin.
void buildIndexFixture(const std::filesystem::path& file, const oraemu::ServerProfile& profile);

} // namespace orvo::testsupport
