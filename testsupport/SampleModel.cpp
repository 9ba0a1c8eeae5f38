/*
 * Builds a small, fixed Oracle model out of related schemas, a role and a schema that is only
 * referenced. One ModelBuilder holds the database throughout: tables, views, clusters and triggers
 * go through its helpers, while sequences, synonyms, links and stored units are created on the
 * database itself. Each key is built before the foreign key that points at it, so the order runs
 * from HR.LOC to DEPT to EMP. The finished database passes to the caller at the end.
 */
#include "testsupport/SampleModel.h"

#include "dbi/Number.h"
#include "schema/Database.h"
#include "schema/DatabaseLink.h"
#include "schema/Directory.h"
#include "schema/Library.h"
#include "schema/ObjGrants.h"
#include "schema/PackageBody.h"
#include "schema/PackageDecl.h"
#include "schema/PrimaryKey.h"
#include "schema/Priv.h"
#include "schema/Sequence.h"
#include "schema/StoredFunction.h"
#include "schema/StoredPackage.h"
#include "schema/StoredProcedure.h"
#include "schema/Synonym.h"
#include "schema/Table.h"
#include "schema/UDT.h"
#include "schema/UDTBody.h"
#include "schema/UDTDecl.h"
#include "testsupport/ModelBuilder.h"

namespace orvo::testsupport {

using sql::Identifier;
using sql::QualifiedName;

std::unique_ptr<schema::Database> buildSampleModel()
{
    ModelBuilder builder;
    // A reference to the builder's own database, so that what is created through either of them
    // lands in the same model.
    schema::Database& db = builder.database();
    db.setServerType(L"ORACLE");
    db.setServerVersion(L"10.2.0.4.0");
    db.setDatabaseName(L"ORCL");
    db.setDatabaseCharset(L"AL32UTF8");
    db.setNationalCharset(L"AL16UTF16");
    db.setServiceName(L"orcl");
    db.setUserName(L"SYSTEM");
    db.setArchiveName(L"sample");

    const Identifier scott(L"SCOTT");
    const Identifier hr(L"HR");
    builder.schema(scott);
    builder.schema(hr);
    builder.schema(sql::SYS());
    builder.schema(sql::PUBLIC());
    builder.schema(L"APP_ROLE", schema::Schema::kRole);
    builder.schema(L"OTHER", schema::Schema::kReferenced);

    schema::Table& loc = builder.table(hr, L"LOC", {L"LOC_ID", L"CITY"});
    // Kept by reference because DEPT_LOC_FK, in another schema, takes the key's address below;
    // deptKey serves EMP_DEPT_FK in the same way.
    schema::PrimaryKey& locKey = builder.primaryKey(loc, L"LOC_PK", {L"LOC_ID"});
    // The index repeats the key's name and column, as Oracle does for the index it creates with a
    // named primary key.
    builder.index(loc, L"LOC_PK", {L"LOC_ID"}, schema::Index::kNormal, true);
    db.createSequence(hr, L"LOC_SEQ")->setCacheSize(20);

    schema::Table& dept = builder.table(scott, L"DEPT", {L"DEPTNO", L"DNAME", L"LOC_ID"});
    schema::PrimaryKey& deptKey = builder.primaryKey(dept, L"DEPT_PK", {L"DEPTNO"});
    builder.index(dept, L"DEPT_PK", {L"DEPTNO"}, schema::Index::kNormal, true);
    builder.foreignKey(dept, L"DEPT_LOC_FK", {L"LOC_ID"}, &locKey);

    schema::Table& emp = builder.table(scott, L"EMP", {L"EMPNO", L"ENAME", L"DEPTNO", L"SAL"});
    emp.getGrants().addGrant(scott, hr, false, schema::Priv::getPrivTypeCode(L"SELECT"));
    builder.primaryKey(emp, L"EMP_PK", {L"EMPNO"});
    builder.index(emp, L"EMP_PK", {L"EMPNO"}, schema::Index::kNormal, true);
    builder.foreignKey(emp, L"EMP_DEPT_FK", {L"DEPTNO"}, &deptKey);
    builder.check(emp, L"EMP_SAL_CK", L"SAL > 0");
    builder.notNull(emp, L"EMP_ENAME_NN", L"ENAME");
    builder.index(emp, L"EMP_DEPT_IX", {L"DEPTNO"});
    // In spite of DNAME in the index's name, DEPTNO is the column given on both sides of the
    // joined table's name.
    builder.bitmapJoinIndex(emp, L"EMP_DNAME_BJI", L"DEPTNO", QualifiedName(scott, L"DEPT"), L"DEPTNO");
    builder.tableTrigger(emp, L"EMP_BIU");

    // The cluster is needed by its index and by EMP_HIST, whose column list includes the cluster's
    // key column EMPNO.
    schema::Cluster& cluster = builder.cluster(scott, L"EMP_CLUSTER", {L"EMPNO"});
    builder.clusterIndex(cluster, L"EMP_CLUSTER_IX");
    builder.clusteredTable(cluster, scott, L"EMP_HIST", {L"EMPNO", L"CHANGED"});

    schema::View& view = builder.view(scott, L"EMP_V", L"SELECT EMPNO, SAL FROM EMP", {L"EMPNO", L"SAL"});
    builder.viewTrigger(view, L"EMP_V_IOI");
    // The alias TOTAL in the query gives the second column its name, so the two must change
    // together.
    builder.matView(scott, L"EMP_MV", L"SELECT DEPTNO, SUM(SAL) TOTAL FROM EMP GROUP BY DEPTNO", {L"DEPTNO", L"TOTAL"});

    schema::Sequence* sequence = db.createSequence(scott, L"EMP_SEQ");
    sequence->setStartWith(dbi::Number(1000));
    sequence->getGrants().addGrant(scott, hr, false, schema::Priv::getPrivTypeCode(L"SELECT"));
    db.createSynonym(scott, L"EMPLOYEES")->setObjectName(QualifiedName(scott, L"EMP"));
    schema::DatabaseLink* link = db.createDatabaseLink(scott, L"REMOTE");
    link->setHost(L"remote");
    link->setUserName(L"SCOTT");
    link->setPassword(L"tiger");
    db.createLibrary(scott, L"EXTLIB")->setFileName(L"/usr/lib/libext.so");

    db.createFunction(scott, L"GET_SAL")->setSource(L"FUNCTION GET_SAL RETURN NUMBER IS BEGIN RETURN 0; END;", false);
    db.createProcedure(scott, L"RAISE_SAL")->setSource(L"PROCEDURE RAISE_SAL IS BEGIN NULL; END;", false);
    // The specification and the body must be set before getDecl() and getBody() are used to give
    // them their source; the type below follows the same order.
    schema::StoredPackage* package = db.createPackage(scott, L"EMP_PKG");
    package->setDecl(new schema::PackageDecl());
    package->setBody(new schema::PackageBody());
    package->getDecl()->setSource(L"PACKAGE EMP_PKG IS END;", false);
    package->getBody()->setSource(L"PACKAGE BODY EMP_PKG IS END;", false);
    schema::UDT* type = db.createUDT(scott, L"ADDRESS_T");
    type->setDecl(new schema::UDTDecl());
    type->setBody(new schema::UDTBody());
    type->getDecl()->setSource(L"TYPE ADDRESS_T AS OBJECT (STREET VARCHAR2(40));", false);
    builder.schemaTrigger(scott, L"SCOTT_LOGON", scott);

    db.createDirectory(sql::SYS(), L"DATA_DIR")->setPathName(L"/var/data");
    builder.table(sql::SYS(), L"AUD", {L"ID"});
    builder.databaseTrigger(L"DB_STARTUP");

    // These synonyms bear the names of the tables they point to, so a bare name such as EMP fits
    // two objects and only the owner tells them apart.
    db.createSynonym(sql::PUBLIC(), L"EMP")->setObjectName(QualifiedName(scott, L"EMP"));
    db.createSynonym(sql::PUBLIC(), L"LOC")->setObjectName(QualifiedName(hr, L"LOC"));
    db.createDatabaseLink(sql::PUBLIC(), L"PUBLIC_LINK")->setHost(L"shared");

    builder.table(L"OTHER", L"REF_T", {L"ID"});
    return builder.release();
}

} // namespace orvo::testsupport
