// A small model holding every object kind, shared by the tests of the layers above the model.
#pragma once

#include <memory>

namespace orvo::schema {
class Database;
}

namespace orvo::testsupport {

/// Core schemas SCOTT, HR, SYS and PUBLIC, the role APP_ROLE and the referenced schema OTHER:
/// - SCOTT: table DEPT (DEPT_PK, DEPT_LOC_FK to HR.LOC); table EMP (EMP_PK, EMP_DEPT_FK, EMP_SAL_CK,
///   EMP_ENAME_NN, indexes EMP_PK and EMP_DEPT_IX, bitmap join index EMP_DNAME_BJI joined to DEPT, trigger
///   EMP_BIU); cluster EMP_CLUSTER with its index EMP_CLUSTER_IX and the clustered table EMP_HIST; view EMP_V
///   with trigger EMP_V_IOI; materialized view EMP_MV with its container table; sequence EMP_SEQ, synonym
///   EMPLOYEES, database link REMOTE, library EXTLIB, function GET_SAL, procedure RAISE_SAL, package EMP_PKG
///   and type ADDRESS_T (each with specification and body) and the schema trigger SCOTT_LOGON.
/// - HR: table LOC (LOC_PK) and sequence LOC_SEQ.
/// - SYS: directory DATA_DIR, table AUD and the database trigger DB_STARTUP.
/// - PUBLIC: synonyms EMP (to SCOTT.EMP) and LOC (to HR.LOC) and the database link PUBLIC_LINK.
/// - OTHER: table REF_T.
std::unique_ptr<schema::Database> buildSampleModel();

} // namespace orvo::testsupport
