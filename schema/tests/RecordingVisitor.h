// A visitor that records the operations called on it, for the model tests.
#pragma once

#include "foundation/sql/Identifier.h"
#include "schema/DbObjectVisitor.h"

#include <string>
#include <vector>

namespace orvo::schema::test {

// Appends the name of each operation to a list in the order of the calls, so a test can compare
// the whole sequence and notice a missing, extra or misplaced call. The overrides don't touch the
// object they receive and don't descend into its children, so what is recorded comes from the code
// under test alone. An operation added to the base class needs an override here that pushes its
// own name.
class RecordingVisitor : public DbObjectVisitor {
public:
    // Nothing clears this list, so a visitor used for a second object would still hold the calls
    // of the first. The tests compare these strings literally, so their spelling is part of the
    // contract.
    std::vector<std::string> calls;
    // Filled by visitColumnName alone, so its positions don't match those in calls: a visitTable
    // followed by a visitColumnName gives two calls but one name, at index 0.
    std::vector<std::wstring> names;

    // The parameters stay unnamed because they are not used. The override keyword turns a changed
    // signature in the base class into a compile error instead of a silently unused method.
    void visitDatabase(Database&) override { calls.push_back("visitDatabase"); }
    void visitSchema(Schema&) override { calls.push_back("visitSchema"); }
    void visitDirectory(Directory&) override { calls.push_back("visitDirectory"); }
    void visitLibrary(Library&) override { calls.push_back("visitLibrary"); }
    void visitDatabaseLink(DatabaseLink&) override { calls.push_back("visitDatabaseLink"); }
    void visitSynonym(Synonym&) override { calls.push_back("visitSynonym"); }
    void visitSequence(Sequence&) override { calls.push_back("visitSequence"); }
    void visitCluster(Cluster&) override { calls.push_back("visitCluster"); }
    void visitClusterColumn(ClusterColumn&) override { calls.push_back("visitClusterColumn"); }
    void visitTable(Table&) override { calls.push_back("visitTable"); }
    void visitTableColumn(TableColumn&) override { calls.push_back("visitTableColumn"); }
    void visitView(View&) override { calls.push_back("visitView"); }
    void visitViewColumn(ViewColumn&) override { calls.push_back("visitViewColumn"); }
    void visitMatView(MatView&) override { calls.push_back("visitMatView"); }
    void visitLOBStorage(LOBStorage&) override { calls.push_back("visitLOBStorage"); }
    void visitIndex(Index&) override { calls.push_back("visitIndex"); }
    void visitIndexColumn(IndexColumn&) override { calls.push_back("visitIndexColumn"); }
    void visitTrigger(Trigger&) override { calls.push_back("visitTrigger"); }
    void visitTriggerColumn(TriggerColumn&) override { calls.push_back("visitTriggerColumn"); }
    void visitNotNullConstraint(NotNullConstraint&) override { calls.push_back("visitNotNullConstraint"); }
    void visitCheckConstraint(CheckConstraint&) override { calls.push_back("visitCheckConstraint"); }
    void visitPrimaryKey(PrimaryKey&) override { calls.push_back("visitPrimaryKey"); }
    void visitUniqueKey(UniqueKey&) override { calls.push_back("visitUniqueKey"); }
    void visitForeignKey(ForeignKey&) override { calls.push_back("visitForeignKey"); }
    void visitStoredFunction(StoredFunction&) override { calls.push_back("visitStoredFunction"); }
    void visitStoredProcedure(StoredProcedure&) override { calls.push_back("visitStoredProcedure"); }
    void visitStoredPackage(StoredPackage&) override { calls.push_back("visitStoredPackage"); }
    void visitPackageBody(PackageBody&) override { calls.push_back("visitPackageBody"); }
    void visitUDT(UDT&) override { calls.push_back("visitUDT"); }
    void visitUDTBody(UDTBody&) override { calls.push_back("visitUDTBody"); }
    void visitColumnNameObject(ColumnNameObject&) override { calls.push_back("visitColumnNameObject"); }
    // Receives a bare identifier instead of a model object, so its text is recorded too; otherwise
    // a test could see that a column was named but not which one.
    void visitColumnName(const sql::Identifier& name) override
    {
        calls.push_back("visitColumnName");
        // Stores the text itself, so it can still be read after the identifier is gone.
        names.push_back(name.toString());
    }
    // Recorded under a name of its own, so a test can tell a nested column name from the plain
    // visitColumnNameObject call.
    void visitNestedColumnNameObject(NestedColumnNameObject&) override
    {
        calls.push_back("visitNestedColumnNameObject");
    }
};

} // namespace orvo::schema::test
