// Fixture databases of table constraints: NOT NULL and check constraints, keys and foreign keys.
#pragma once

#include <filesystem>

namespace oraemu {
class DictionaryBuilder;
class ServerProfile;
} // namespace oraemu

namespace orvo::testsupport {

/// The index fixture's base and the uncaptured schema REF.
void addConstraintFixtureBase(oraemu::DictionaryBuilder& builder);

/// HR.EMP (ID, NAME, DEPT_ID, CODE, A, B, MGR_ID, EMAIL) with a system-named NOT NULL on ID, EMP_NAME_NN on NAME,
/// the check EMP_AB_CK "A < B" listed on B, A, the primary key EMP_PK, the unique key EMP_EMAIL_UK, the
/// deferrable unique key EMP_CODE_UK (its own non-unique index), EMP_MGR_FK (cascade) to EMP_PK, EMP_DEPT_FK (set
/// null) to DEPT_PK and EMP_REF_FK (no action) to REF.CODES_UK; HR.DEPT with DEPT_PK; HR.OLD_T with the disabled
/// OLD_PK; REF.CODES with CODES_UK and REF.CODES_PK (read by nobody); SALES.ORDERS with ORD_EMP_FK to EMP_PK.
void buildConstraintFixture(const std::filesystem::path& file, const oraemu::ServerProfile& profile);

/// HR.NN_T (C1, C2, C3) with the checks NN_UNQ "C1 IS NOT NULL", NN_QUO on C2 quoted and the deferrable NN_DEF on C3
/// quoted; SYS.NN_S (S1, S2) with SYS_UNQ unquoted and SYS_QUO quoted.
void buildNotNullInferenceFixture(const std::filesystem::path& file, const oraemu::ServerProfile& profile);

/// Keys without index names in the views before 9.0: HR.K with a unique index K_BAC_UX (B, A, C) and the key K_AB_UK
/// (A, B); HR.KD the same with the deferrable KD_AB_UK; HR.KX with KX_DESC_IX (A, B DESC) and KX_UK (A); HR.KF with
/// KF_FN_IX (A, UPPER(B)) and KF_UK (A); HR.KN with KN_UX (A) and the disabled KN_UK (A).
void buildKeySearchFixture(const std::filesystem::path& file, const oraemu::ServerProfile& profile);

} // namespace orvo::testsupport
