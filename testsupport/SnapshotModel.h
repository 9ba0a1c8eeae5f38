// A model that holds every element of the snapshot document at least once, for the snapshot writer's tests.
#pragma once

#include <memory>

namespace orvo::schema {
class Database;
}

namespace orvo::testsupport {

/// Roles APP_ROLE (granted on objects of APP) and IDLE_ROLE (granted nothing); core schemas APP, HR, SYS and
/// PUBLIC:
/// - SYS: directory DATA_DIR (granted to APP_ROLE) and the database trigger DB_STARTUP.
/// - PUBLIC: synonyms EMP (to APP.EMP) and LOC (to HR.LOC), database link PUBLIC_LINK.
/// - APP: library EXTLIB; database links REMOTE (with password) and SHARED_LINK (shared, with authentication);
///   type ADDRESS_T; synonyms EMPLOYEES and REMOTE_LOC; sequence EMP_SEQ; clusters EMP_CLUSTER (index, with
///   EMP_CLUSTER_IX and the clustered table EMP_HIST) and HASH_CLU (hash); tables ADDR_TAB (object table),
///   DEPT, EMP (partitioned heap table with LOB storage, seven indexes, every constraint kind and two
///   triggers), EMP_HIST, EXT_T (external), IOT_T (index-organized), LOCAL_TMP and TMP_SESSION (temporary),
///   MV_TAB (container of EMP_MV), NESTED_STORE (nested) and XML_TAB (XMLType); view EMP_V with trigger
///   EMP_V_IOI; materialized view EMP_MV; schema trigger APP_LOGON; function GET_SAL, procedure RAISE_SAL,
///   package EMP_PKG.
/// - HR: table LOC (LOC_PK), sequence LOC_SEQ, the index EMP_SAL_IX and the trigger EMP_AUDIT on APP.EMP.
std::unique_ptr<schema::Database> buildSnapshotModel();

} // namespace orvo::testsupport
