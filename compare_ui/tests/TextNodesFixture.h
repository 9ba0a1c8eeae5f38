// Two models whose comparison gives text and comment nodes of every kind, and a path lookup in the navigator.
#pragma once

#include "compare_ui/NavNode.h"
#include "schema/Database.h"
#include "schema/MatView.h"
#include "schema/PackageBody.h"
#include "schema/PackageDecl.h"
#include "schema/StoredFunction.h"
#include "schema/StoredPackage.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"
#include "schema/Trigger.h"
#include "schema/UDT.h"
#include "schema/UDTBody.h"
#include "schema/UDTDecl.h"
#include "schema/View.h"
#include "schema/ViewColumn.h"
#include "testsupport/DeltaFixture.h"
#include "testsupport/ModelBuilder.h"

#include <QStringList>

#include <string>

namespace orvo::test {

/// Both sides, schema APP:
/// - view V: the query differs, the comment is equal, the comment of column A differs;
/// - materialized view MV: the query differs;
/// - table T: trigger TR, whose WHEN clause and action differ;
/// - table T2: its comment and the comment of column C differ;
/// - function F: the definition differs; function G: equal definition, a grant differs;
/// - package P: specification and body differ; package Q: equal parts, a grant differs;
/// - type TY: specification and body differ; type TZ: equal parts, a grant differs.
struct TextModel {
    /// `side` 0 working, 1 reference.
    static void build(testsupport::ModelBuilder& model, int side)
    {
        using sql::Identifier;
        const Identifier app(L"APP");
        const bool ref = side == 1;
        model.schema(app);
        schema::View& view =
            model.view(app, Identifier(L"V"), ref ? L"SELECT a, b\nFROM t\n" : L"SELECT a\nFROM t\n", {L"A"});
        view.setComment(L"Orders seen by the shop");
        const_cast<schema::ViewColumn*>(view.getColumn(Identifier(L"A")))
            ->setComment(ref ? L"Amount in cents" : L"Amount");
        model.matView(app, Identifier(L"MV"), ref ? L"SELECT 2 FROM dual\n" : L"SELECT 1 FROM dual\n", {L"X"});

        schema::Table& table = model.table(app, Identifier(L"T"), {L"ID"});
        schema::Trigger& trigger = model.tableTrigger(table, Identifier(L"TR"));
        trigger.setWhenCondition(ref ? L"new.id > 10" : L"new.id > 0");
        trigger.setBody(ref ? L"BEGIN\n  :new.id := :new.id + 1;\nEND;\n" : L"BEGIN\n  NULL;\nEND;\n");

        schema::Table& commented = model.table(app, Identifier(L"T2"), {L"C"});
        commented.setComment(ref ? L"Orders" : L"Order list");
        const_cast<schema::TableColumn*>(commented.getColumn(Identifier(L"C")))
            ->setComment(ref ? L"Number of the order <unique>" : L"Order number");

        schema::Database& database = model.database();
        database.createFunction(app, Identifier(L"F"))
            ->setSource(ref ? L"FUNCTION F RETURN NUMBER IS\nBEGIN\n  RETURN 2;\nEND;\n"
                            : L"FUNCTION F RETURN NUMBER IS\nBEGIN\n  RETURN 1;\nEND;\n",
                        false);
        schema::StoredFunction* equal = database.createFunction(app, Identifier(L"G"));
        equal->setSource(L"FUNCTION G RETURN NUMBER IS\nBEGIN\n  RETURN 0;\nEND;\n", false);
        if (ref)
            testsupport::ModelBuilder::grant(equal->getGrants(), Identifier(), Identifier(L"HR"), L"EXECUTE");

        package(database, L"P", ref ? L"PACKAGE P IS\n  x NUMBER;\nEND;\n" : L"PACKAGE P IS\nEND;\n",
                ref ? L"PACKAGE BODY P IS\nBEGIN\n  x := 2;\nEND;\n" : L"PACKAGE BODY P IS\nBEGIN\n  x := 1;\nEND;\n",
                false);
        package(database, L"Q", L"PACKAGE Q IS\nEND;\n", L"PACKAGE BODY Q IS\nEND;\n", ref);
        type(database, L"TY", ref ? L"TYPE TY AS OBJECT (a NUMBER, b NUMBER);\n" : L"TYPE TY AS OBJECT (a NUMBER);\n",
             ref ? L"TYPE BODY TY IS\nEND; -- 2\n" : L"TYPE BODY TY IS\nEND;\n", false);
        type(database, L"TZ", L"TYPE TZ AS OBJECT (a NUMBER);\n", L"TYPE BODY TZ IS\nEND;\n", ref);
    }

    /// The grants of stored programs are compared.
    static void build(testsupport::DeltaFixture& fixture)
    {
        fixture.compareOptions().setProcedureGrants(true, false);
        fixture.compareOptions().setPackageGrants(true, false);
        fixture.compareOptions().setUdtGrants(true, false);
        build(fixture.working(), 0);
        build(fixture.reference(), 1);
    }

    static void package(schema::Database& database, const wchar_t* name, const std::wstring& spec,
                        const std::wstring& body, bool granted)
    {
        schema::StoredPackage& made = *database.createPackage(sql::Identifier(L"APP"), sql::Identifier(name));
        auto* decl = new schema::PackageDecl();
        made.setDecl(decl);
        decl->setSource(spec, false);
        auto* text = new schema::PackageBody();
        made.setBody(text);
        text->setSource(body, false);
        if (granted)
            testsupport::ModelBuilder::grant(decl->getGrants(), sql::Identifier(), sql::Identifier(L"HR"), L"EXECUTE");
    }

    static void type(schema::Database& database, const wchar_t* name, const std::wstring& spec,
                     const std::wstring& body, bool granted)
    {
        schema::UDT& made = *database.createUDT(sql::Identifier(L"APP"), sql::Identifier(name));
        auto* decl = new schema::UDTDecl();
        made.setDecl(decl);
        decl->setSource(spec, false);
        auto* text = new schema::UDTBody();
        made.setBody(text);
        text->setSource(body, false);
        if (granted)
            testsupport::ModelBuilder::grant(decl->getGrants(), sql::Identifier(), sql::Identifier(L"HR"), L"EXECUTE");
    }
};

/// The node reached from `from` through the children of these captions, "/" between them; null when none.
inline NavNode* findNavNode(NavNode& from, const QString& path)
{
    NavNode* node = &from;
    for (const QString& caption : path.split(QLatin1Char('/'))) {
        NavNode* next = nullptr;
        for (std::size_t at = 0; at < node->childCount() && next == nullptr; ++at)
            if (node->child(at).text() == caption)
                next = &node->child(at);
        if (next == nullptr)
            return nullptr;
        node = next;
    }
    return node;
}

} // namespace orvo::test
