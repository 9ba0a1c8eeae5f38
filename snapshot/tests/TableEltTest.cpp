/*
 * Reads snapshot documents into schema models and checks what the tables, keys, indexes and views
 * in them turn into. Most tests share one model, read from tables.xml before the first of them and
 * deleted after the last, so they may only look at it. The tests on the older format, on cut-off
 * documents and on column references read documents of their own. Much of the checking follows
 * references to owners, types and keys that stand elsewhere in the document or outside it, because
 * the reader has to leave usable objects in the model for those as well.
 */
#include "dbi/Number.h"
#include "foundation/sql/QualifiedName.h"
#include "foundation/xml/XMLException.h"
#include "schema/CharacterDataType.h"
#include "schema/CheckConstraint.h"
#include "schema/Database.h"
#include "schema/DateTimeDataType.h"
#include "schema/ForeignKey.h"
#include "schema/Index.h"
#include "schema/IndexColumn.h"
#include "schema/IntervalDataType.h"
#include "schema/IotOverflow.h"
#include "schema/LOBStorage.h"
#include "schema/NotNullConstraint.h"
#include "schema/NumericDataType.h"
#include "schema/ObjectTable.h"
#include "schema/PrimaryKey.h"
#include "schema/Schema.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"
#include "schema/TableOrgExternal.h"
#include "schema/TableOrgHeap.h"
#include "schema/TableOrgIot.h"
#include "schema/TableOrgNested.h"
#include "schema/TableOrgTemp.h"
#include "schema/UniqueKey.h"
#include "schema/UserDataType.h"
#include "schema/VarLengthDataType.h"
#include "schema/View.h"
#include "schema/ViewColumn.h"
#include "schema/XmlTypeTable.h"
#include "snapshot/DatabaseElt.h"
#include "testsupport/SnapshotReading.h"
#include "testsupport/TestData.h"

#include <gtest/gtest.h>

using namespace orvo::schema;
using orvo::sql::Identifier;
using orvo::sql::QualifiedName;
using orvo::testsupport::readSnapshot;
using orvo::testsupport::readTestFile;
using orvo::testsupport::snapshotDocument;

namespace {

// gtest builds a new fixture object for every test, so the model is static and tables.xml is
// parsed once for the suite. A test that changed the model would change what the tests after it
// see.
class TableElts : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The generated name ORVO_C000001 expected further down counts from this reset. It has to
        // come before the read, because names are handed out while the document is read.
        DatabaseElt::resetGeneratedKeyCounter();
        // release() moves ownership from the returned unique_ptr to the static pointer, so from
        // here on TearDownTestSuite has to free the model.
        database_ = readSnapshot(readTestFile("tables.xml")).release();
    }
    static void TearDownTestSuite()
    {
        delete database_;
        database_ = nullptr;
    }
    // A fatal failure in SetUp makes gtest skip the test body, so the helpers below can use
    // database_ without testing it for null.
    void SetUp() override { ASSERT_NE(database_, nullptr); }

    // Looks in schema APP unless an owner is given. ASSERT macros compile only in functions that
    // return void, so a missing table is recorded by EXPECT and null goes back to the caller.
    static Table* table(const wchar_t* name, const wchar_t* owner = L"APP")
    {
        Table* found = database_->findTable(Identifier(owner), Identifier(name));
        // The name is narrowed character by character for the message, which is enough for the
        // ASCII names used here.
        EXPECT_NE(found, nullptr) << std::string(name, name + std::wcslen(name));
        return found;
    }
    // Returns the column's type object by reference, so a dynamic_cast on its address finds the
    // real subclass. The reference is valid until the suite's model is deleted.
    static const DataType& typeOf(const wchar_t* tableName, const wchar_t* column)
    {
        return table(tableName)->getColumn(Identifier(column))->getDataType();
    }

    static Database* database_;
};

Database* TableElts::database_ = nullptr;

// Three tables cover three durations: PARENT is persistent, CHILD local temporary and NESTED_T
// global temporary. The kind of a table sits in a separate object behind getTableTypeObject(),
// whose class tells object tables from XML ones.
TEST_F(TableElts, readsScopesAndTableKinds)
{
    const Table* parent = table(L"PARENT");
    EXPECT_TRUE(parent->isAnalyzed());
    EXPECT_EQ(parent->getDuration(), duration::kPersistent);
    // The table-type attributes of a 3.13 file are not read.
    EXPECT_EQ(parent->getTableType(), tabletype::kRelational);

    const Table* child = table(L"CHILD");
    EXPECT_TRUE(child->hasRowDependencies());
    EXPECT_EQ(child->getDuration(), duration::kLocalTemporary);
    EXPECT_TRUE(child->isPreserveRows());
    EXPECT_EQ(child->getTableType(), tabletype::kRelational);
    EXPECT_EQ(table(L"NESTED_T")->getDuration(), duration::kGlobalTemporary);

    // dynamic_cast gives null both when there is no type object and when it has another class, so
    // the ASSERT after the cast covers both cases before the pointer is used.
    const auto* object = dynamic_cast<const ObjectTable*>(table(L"IOT_T")->getTableTypeObject());
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->getObjectTypeQualifiedName(), QualifiedName(Identifier(L"APP"), Identifier(L"ADDRESS_T")));
    EXPECT_TRUE(object->isGeneratedObjectId());

    const auto* owned = dynamic_cast<const XmlTypeTable*>(table(L"EXT_T")->getTableTypeObject());
    ASSERT_NE(owned, nullptr);
    EXPECT_EQ(owned->getXmlSchemaOwner(), Identifier(L"XS"));
    // The owner named in an XML type has to be present as a schema of the model too, with the type
    // kReferenced.
    ASSERT_NE(database_->getSchema(Identifier(L"XS")), nullptr);
    EXPECT_EQ(database_->getSchema(Identifier(L"XS"))->getType(), Schema::kReferenced);
    const auto* located = dynamic_cast<const XmlTypeTable*>(table(L"NESTED_T")->getTableTypeObject());
    ASSERT_NE(located, nullptr);
    EXPECT_EQ(located->getXmlSchemaOwner(), Identifier(L"APP"));
    EXPECT_EQ(located->getXmlSchemaUrl(), L"http://example.org/s.xsd");
    EXPECT_EQ(located->getXmlElementName(), L"doc");
    EXPECT_TRUE(located->isGeneratedObjectId());
    // XML_BARE has an empty identifier as its owner, so code that uses the owner of an XML type
    // has to test empty() first.
    const auto* bare = dynamic_cast<const XmlTypeTable*>(table(L"XML_BARE")->getTableTypeObject());
    ASSERT_NE(bare, nullptr);
    EXPECT_TRUE(bare->getXmlSchemaOwner().empty());
}

TEST_F(TableElts, readsOrganisations)
{
    const auto* heap = dynamic_cast<const TableOrgHeap*>(table(L"PARENT")->getOrganization());
    ASSERT_NE(heap, nullptr);
    EXPECT_TRUE(heap->isMonitoring()) << "monitored wins over monitoring";
    EXPECT_FALSE(heap->isLogging());
    EXPECT_TRUE(heap->isCached());
    EXPECT_FALSE(heap->isPartitioned());
    EXPECT_FALSE(heap->hasRowMovement());
    EXPECT_FALSE(heap->getCompression().isNull());

    const auto* temp = dynamic_cast<const TableOrgTemp*>(table(L"CHILD")->getOrganization());
    ASSERT_NE(temp, nullptr);
    EXPECT_TRUE(temp->isMonitoring());
    // Compression has a null state: the heap table above has a value and the temporary table has
    // none, which a plain false could not express.
    EXPECT_TRUE(temp->getCompression().isNull());

    const auto* iot = dynamic_cast<const TableOrgIot*>(table(L"IOT_T")->getOrganization());
    ASSERT_NE(iot, nullptr);
    EXPECT_TRUE(iot->isMapped());
    EXPECT_EQ(iot->getPctThreshold(), bdt::NInteger(20));
    EXPECT_EQ(iot->getIncludeColumnName(), Identifier(L"V"));
    // The overflow part is an object of its own that may be null, so it is tested before its
    // segment name and logging flag are read.
    ASSERT_NE(iot->getOverflow(), nullptr);
    EXPECT_EQ(iot->getOverflow()->getSegmentName(), Identifier(L"IOT_OVF"));
    EXPECT_FALSE(iot->getOverflow()->isLogging());

    const auto* external = dynamic_cast<const TableOrgExternal*>(table(L"EXT_T")->getOrganization());
    ASSERT_NE(external, nullptr);
    EXPECT_EQ(external->getDriverTypeName(), Identifier(L"ORACLE_LOADER"));
    EXPECT_EQ(external->getDefaultDirName(), Identifier(L"DATA_DIR"));
    EXPECT_EQ(external->getRejectLimit(), dbi::Number(L"100", L'.'));
    // Locations count from 0, whereas the columns of a table count from 1. A location without a
    // directory keeps an empty identifier: location 0 is an empty directory with a.txt, and
    // DATA_DIR is found through getDefaultDirName() and is not copied into the location.
    ASSERT_EQ(external->getLocationCount(), 2u);
    EXPECT_TRUE(external->getLocationDirectory(0).empty());
    EXPECT_EQ(external->getLocationSpec(0), L"a.txt");
    EXPECT_EQ(external->getLocationDirectory(1), Identifier(L"OTHER_DIR"));
    // The access parameters are kept as one text, so the line break between the two clauses has to
    // survive reading.
    EXPECT_EQ(external->getAccessParameters(), L"RECORDS DELIMITED BY NEWLINE\nFIELDS TERMINATED BY ','");

    const auto* nested = dynamic_cast<const TableOrgNested*>(table(L"NESTED_T")->getOrganization());
    ASSERT_NE(nested, nullptr);
    EXPECT_TRUE(nested->isSecondary());

    // The organisation of earlier files stands directly under the table.
    const Table* gtt = table(L"GTT_T");
    const auto* gttOrg = dynamic_cast<const TableOrgTemp*>(gtt->getOrganization());
    ASSERT_NE(gttOrg, nullptr);
    EXPECT_TRUE(gttOrg->isCached());
    EXPECT_EQ(gtt->getDuration(), duration::kGlobalTemporary);
    EXPECT_TRUE(gtt->isPreserveRows());
    EXPECT_EQ(gtt->getTableType(), tabletype::kRelational);
    // A table may have no organisation at all, so callers of getOrganization() have to expect
    // null.
    EXPECT_EQ(table(L"XML_BARE")->getOrganization(), nullptr);
}

// The two tables give opposite answers for logging, in-row storage and generated names, so a
// reader that returned one fixed value for any of these would fail on one of the tables.
TEST_F(TableElts, readsLobStorage)
{
    const TableLOBCntr& parentLobs = table(L"PARENT")->getLOBStorages();
    ASSERT_EQ(parentLobs.size(), 1u);
    const LOBStorage* doc = parentLobs.front();
    EXPECT_EQ(doc->getColumnNameText(), L"DOC");
    EXPECT_EQ(doc->getSegmentName(), Identifier(L"DOC_SEG"));
    EXPECT_FALSE(doc->isGeneratedName());
    EXPECT_EQ(doc->getChunk(), 8192);
    EXPECT_EQ(doc->getPctVersion(), bdt::NInteger(10));
    // Oracle accepts PCTVERSION or RETENTION for a LOB, not both. With 10 read for the first, the
    // second has to stay null and must not turn into 0.
    EXPECT_TRUE(doc->getRetention().isNull());
    EXPECT_EQ(doc->getCacheType(), lobcache::kCacheReads);
    EXPECT_FALSE(doc->isLogging());
    EXPECT_FALSE(doc->isInRow());

    const TableLOBCntr& nestedLobs = table(L"NESTED_T")->getLOBStorages();
    ASSERT_EQ(nestedLobs.size(), 1u);
    EXPECT_EQ(nestedLobs.front()->getColumnNameText(), L"X") << "item-name wins over column-name";
    EXPECT_TRUE(nestedLobs.front()->isGeneratedName());
    EXPECT_EQ(nestedLobs.front()->getCacheType(), lobcache::kUndefined);
    EXPECT_TRUE(nestedLobs.front()->isLogging());
    EXPECT_TRUE(nestedLobs.front()->isInRow());
}

TEST_F(TableElts, readsColumnsInDocumentOrder)
{
    const Table* parent = table(L"PARENT");
    // Positions count from 1, so 16 columns have the positions 1 to 16: ID stands first and POS
    // last.
    ASSERT_EQ(parent->getColumnCount(), 16u);
    EXPECT_EQ(parent->getColumnName(1), Identifier(L"ID"));
    EXPECT_EQ(parent->getColumnName(16), Identifier(L"POS"));
    EXPECT_FALSE(parent->getColumn(Identifier(L"ID"))->isNullable());
    const TableColumn* code = parent->getColumn(Identifier(L"CODE"));
    EXPECT_TRUE(code->isNullable());
    // The default is an SQL expression, so the quotes of the literal belong to the text.
    EXPECT_EQ(code->getDataDefault(), L"'X'");
    EXPECT_EQ(code->getComment(), L"code & more");
    // CODE has a comment in the same table, so an empty text here shows that comments are not
    // carried from one column to another.
    EXPECT_EQ(parent->getColumn(Identifier(L"CODE_B"))->getComment(), L"");
}

TEST_F(TableElts, readsSqlDataTypes)
{
    const auto* varchar = dynamic_cast<const CharacterDataType*>(&typeOf(L"PARENT", L"CODE"));
    ASSERT_NE(varchar, nullptr);
    EXPECT_EQ(varchar->getLength(), bdt::NInteger(10));
    EXPECT_TRUE(varchar->isLengthInChars());
    // VARCHAR2 and CHAR share the class CharacterDataType, so the type code has to tell them
    // apart. The unit of the length is a flag of its own: CODE counts characters, CODE_B counts
    // bytes.
    const auto* bytes = dynamic_cast<const CharacterDataType*>(&typeOf(L"PARENT", L"CODE_B"));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes->getDataType(), datatype::kChar);
    EXPECT_FALSE(bytes->isLengthInChars());

    const DataType& id = typeOf(L"PARENT", L"ID");
    EXPECT_EQ(id.getDataType(), datatype::kNumber);
    EXPECT_EQ(id.getPrecision(), bdt::NInteger(10));
    EXPECT_EQ(id.getScale(), bdt::NInteger(0));
    const DataType& amount = typeOf(L"PARENT", L"AMOUNT");
    EXPECT_TRUE(amount.isNumeric());
    // In Oracle a bare NUMBER takes any scale, while NUMBER(10,0) holds whole numbers. Precision
    // and scale therefore stay null here; a scale of 0 would describe a different type.
    EXPECT_TRUE(amount.getPrecision().isNull());
    EXPECT_TRUE(amount.getScale().isNull());
    EXPECT_EQ(typeOf(L"PARENT", L"QTY").getDataType(), datatype::kInteger);
    EXPECT_EQ(typeOf(L"XML_BARE", L"X").getDataType(), datatype::kBinaryDouble);

    const DataType& born = typeOf(L"PARENT", L"BORN");
    EXPECT_EQ(born.getDataType(), datatype::kDate);
    EXPECT_TRUE(born.getPrecision().isNull()) << "DATE ignores precision";
    EXPECT_EQ(typeOf(L"PARENT", L"STAMP_TZ").getDataType(), datatype::kTimestampTz);
    EXPECT_EQ(typeOf(L"PARENT", L"STAMP_TZ").getPrecision(), bdt::NInteger(3));

    struct IntervalCase {
        const wchar_t* column;
        int code;
        int start;
        int end;
        bdt::NInteger leading;
        // Null where the type has no seconds: AGE, a YEAR TO MONTH interval, expects 3 for the
        // leading field and null here, while WAIT expects 4 and 2.
        bdt::NInteger seconds;
    };
    // WAIT and SPAN have the same type code although one starts at the day and the other at the
    // hour, so the start and end fields are checked besides the code.
    const IntervalCase intervals[] = {
        {L"AGE", datatype::kIntervalYM, IntervalDataType::kYear, IntervalDataType::kMonth, 3, {}},
        {L"WAIT", datatype::kIntervalDS, IntervalDataType::kDay, IntervalDataType::kSecond, 4, 2},
        {L"SPAN", datatype::kIntervalDS, IntervalDataType::kHour, IntervalDataType::kSecond, 2, 6},
    };
    for (const IntervalCase& c : intervals) {
        const auto* interval = dynamic_cast<const IntervalDataType*>(&typeOf(L"PARENT", c.column));
        ASSERT_NE(interval, nullptr);
        EXPECT_EQ(interval->getDataType(), c.code);
        EXPECT_EQ(interval->getStartField(), c.start);
        EXPECT_EQ(interval->getEndField(), c.end);
        EXPECT_EQ(interval->getPrecision(), c.leading);
        EXPECT_EQ(interval->getSecondsPrecision(), c.seconds);
    }

    EXPECT_EQ(typeOf(L"PARENT", L"BITS").getDataType(), datatype::kRaw);
    EXPECT_EQ(typeOf(L"PARENT", L"BITS").getLength(), bdt::NInteger(16));
    EXPECT_EQ(typeOf(L"GTT_T", L"R").getDataType(), datatype::kURowid);
    // A name the model does not know reads as UNDEFINED; a second data type replaces the first.
    EXPECT_EQ(typeOf(L"PARENT", L"ODD").getDataType(), datatype::kUndefined);
    // The class stays kSimple, so an unknown name is not taken for a user-defined type.
    EXPECT_EQ(typeOf(L"PARENT", L"ODD").getDataTypeClass(), datatypeclass::kSimple);
    EXPECT_EQ(typeOf(L"PARENT", L"DOC").getDataType(), datatype::kClob);
}

TEST_F(TableElts, readsUserDataTypesWithTheirOwners)
{
    const auto* local = dynamic_cast<const UserDataType*>(&typeOf(L"PARENT", L"ADDR"));
    ASSERT_NE(local, nullptr);
    // With nullptr as the argument the name carries its owner even when that owner is the table's
    // own schema, as APP is for ADDRESS_T.
    EXPECT_EQ(local->getQualifiedTypeName(nullptr), QualifiedName(Identifier(L"APP"), Identifier(L"ADDRESS_T")));
    EXPECT_FALSE(local->isRef());
    const auto* remote = dynamic_cast<const UserDataType*>(&typeOf(L"PARENT", L"POS"));
    ASSERT_NE(remote, nullptr);
    EXPECT_EQ(remote->getQualifiedTypeName(nullptr), QualifiedName(Identifier(L"TYPES"), Identifier(L"POINT_T")));
    EXPECT_TRUE(remote->isRef());
    // The column POS takes its type from TYPES, so that schema has to be in the model, marked as
    // referenced.
    const Schema* types = database_->getSchema(Identifier(L"TYPES"));
    ASSERT_NE(types, nullptr);
    EXPECT_EQ(types->getType(), Schema::kReferenced);
}

// An XML parser may deliver one run of text in several pieces, for instance around each entity, so
// a handler has to append them. If it assigned them, the table comment would end up as its last
// piece alone.
TEST_F(TableElts, joinsTextSplitAroundEntities)
{
    EXPECT_EQ(table(L"PARENT")->getComment(), L"Parent & child <demo> rows\nsecond line");
    // The size is asserted first because front() on an empty container is undefined.
    ASSERT_EQ(table(L"PARENT")->getCheckConstraints().size(), 2u);
    // The characters & and < cannot stand raw in XML text, so the condition arrives escaped and
    // has to be decoded exactly once to be valid SQL again.
    EXPECT_EQ(table(L"PARENT")->getCheckConstraints().front()->getSearchCondition(), L"AMOUNT > 0 AND CODE <> 'A&B'");
    const View* view = database_->findView(Identifier(L"APP"), Identifier(L"V_PARENT"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getComment(), L"view \"comment\"");
    EXPECT_EQ(view->getSubquery(), L"SELECT ID, ADDR FROM PARENT WHERE CODE <> 'X'");
    ASSERT_EQ(view->getColumnCount(), 2u);
    const auto& columns = view->getColumns();
    // View columns count from 1 as well and follow the subquery: ID is column 1 and ADDR column 2.
    const auto* id = dynamic_cast<const ViewColumn*>(columns.getColumn(1));
    ASSERT_NE(id, nullptr);
    EXPECT_FALSE(id->isNullable());
    EXPECT_EQ(id->getComment(), L"id");
    const auto* addr = dynamic_cast<const ViewColumn*>(columns.getColumn(2));
    ASSERT_NE(addr, nullptr);
    EXPECT_TRUE(addr->isUserDefinedType());
}

TEST_F(TableElts, readsConstraintStates)
{
    const Table* parent = table(L"PARENT");
    ASSERT_EQ(parent->getNotNullConstraints().size(), 1u);
    const NotNullConstraint* notNull = parent->getNotNullConstraints().front();
    EXPECT_TRUE(notNull->isGenerated());
    // The column and the table's list have to lead to the same constraint object, hence the
    // comparison of pointers and not of names.
    EXPECT_EQ(parent->getColumn(Identifier(L"ID"))->getNotNullConstraint(), notNull);

    ASSERT_EQ(parent->getCheckConstraints().size(), 2u);
    const CheckConstraint* check = parent->getCheckConstraints().front();
    EXPECT_EQ(check->getDeferrability(), deferrability::kInitiallyDeferred);
    // Enabled and validated are separate states: this constraint is enabled although it is not
    // validated, so neither may be derived from the other.
    EXPECT_FALSE(check->isValidated());
    EXPECT_TRUE(check->isEnabled());
    EXPECT_EQ(check->getColumns().getText(L",", nullptr), L"AMOUNT");
    const CheckConstraint* withoutColumns = parent->getCheckConstraints().back();
    EXPECT_EQ(withoutColumns->getName(), Identifier(L"CK_WITHOUT_COLUMNS"));
    // A condition such as 1 = 1 names no column, so a check constraint with an empty column list
    // is valid and must not be dropped.
    EXPECT_EQ(withoutColumns->getColumnCount(), 0u);
    EXPECT_EQ(withoutColumns->getSearchCondition(), L"1 = 1");

    const PrimaryKey* key = parent->getPrimaryKey();
    ASSERT_NE(key, nullptr);
    EXPECT_FALSE(key->isEnabled()) << "a key without supporting index is disabled";
    // The key keeps its rely flag although it is disabled.
    EXPECT_TRUE(key->isRely());
    ASSERT_EQ(parent->getUniqueKeys().size(), 1u);
    EXPECT_EQ(parent->getUniqueKeys().front()->getColumns().getText(L",", nullptr), L"CODE,CODE_B");

    const Table* child = table(L"CHILD");
    const ForeignKey* toParent = child->findForeignKey(Identifier(L"FK_PARENT"));
    ASSERT_NE(toParent, nullptr);
    EXPECT_EQ(toParent->getDeferrability(), deferrability::kNotDeferrable);
    EXPECT_EQ(toParent->getDeleteAction(), 2);
    // The delete action is 2 and the update action 0 on the same key, which shows that the two are
    // stored apart.
    EXPECT_EQ(toParent->getUpdateAction(), 0);
    const ForeignKey* toLater = child->findForeignKey(Identifier(L"FK_LATER"));
    ASSERT_NE(toLater, nullptr);
    EXPECT_EQ(toLater->getUpdateAction(), 3);
    EXPECT_EQ(toLater->getMatchType(), 2);
    EXPECT_FALSE(child->findForeignKey(Identifier(L"FK_FAR"))->isEnabled());
}

TEST_F(TableElts, linksForeignKeysEarlierLaterAndOutsideTheDocument)
{
    const Table* child = table(L"CHILD");
    // The key stands earlier: linked at once; later and in another schema: linked at the end.
    EXPECT_EQ(child->findForeignKey(Identifier(L"FK_PARENT"))->getReferencedKey(), table(L"PARENT")->getPrimaryKey());
    // The table stands in schema OTHER, so the referenced key has to be looked up by owner as well
    // as by table name.
    EXPECT_EQ(child->findForeignKey(Identifier(L"FK_LATER"))->getReferencedKey(),
              table(L"LATER", L"OTHER")->getPrimaryKey());
    // A foreign key may refer to a unique key: FK_CODE has to lead to the key over CODE and CODE_B
    // and not to the primary key of the same table.
    EXPECT_EQ(child->findForeignKey(Identifier(L"FK_CODE"))->getReferencedKey(),
              table(L"PARENT")->getUniqueKeys().front());

    const Schema* far = database_->getSchema(Identifier(L"FAR"));
    ASSERT_NE(far, nullptr);
    EXPECT_EQ(far->getType(), Schema::kReferenced);
    const Table* remote = table(L"REMOTE", L"FAR");
    EXPECT_EQ(remote->getColumnCount(), 0u);
    ASSERT_EQ(remote->getUniqueKeys().size(), 1u);
    const UniqueKey* generated = remote->getUniqueKeys().front();
    // This is the first name generated after the counter was reset for the suite, hence the number
    // 000001. A second generated key read before this one would shift it.
    EXPECT_EQ(generated->getName(), Identifier(L"ORVO_C000001"));
    EXPECT_TRUE(generated->isGenerated());
    EXPECT_EQ(generated->getColumns().getText(L",", nullptr), L"A,B");
    EXPECT_EQ(child->findForeignKey(Identifier(L"FK_FAR"))->getReferencedKey(), generated);
}

// In files of this age the attributes of the table element decide its kind. The test holds its own
// model in a unique_ptr and does not use the shared one.
TEST(TableEltLegacy, readsTableKindsFromTableAttributesBefore312)
{
    const std::unique_ptr<Database> database = readSnapshot(readTestFile("tables-3.11.xml"));
    ASSERT_NE(database, nullptr);
    const Identifier old(L"OLD");
    const Table* plain = database->findTable(old, Identifier(L"PLAIN"));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getTableType(), tabletype::kRelational);
    const auto* heap = dynamic_cast<const TableOrgHeap*>(plain->getOrganization());
    ASSERT_NE(heap, nullptr);
    EXPECT_TRUE(heap->isMonitoring());

    const auto* object =
        dynamic_cast<const ObjectTable*>(database->findTable(old, Identifier(L"OBJ"))->getTableTypeObject());
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->getObjectTypeQualifiedName(), QualifiedName(old, Identifier(L"PERSON_T")));
    EXPECT_TRUE(object->isGeneratedObjectId());
    // OBJ has a type from its own schema, OBJ_FAR one from TYPES, so the owner has to come from
    // the reference and not from the table. TYPES then has to exist as a referenced schema.
    const auto* far =
        dynamic_cast<const ObjectTable*>(database->findTable(old, Identifier(L"OBJ_FAR"))->getTableTypeObject());
    ASSERT_NE(far, nullptr);
    EXPECT_EQ(far->getObjectTypeOwner(), Identifier(L"TYPES"));
    ASSERT_NE(database->getSchema(Identifier(L"TYPES")), nullptr);
    EXPECT_EQ(database->getSchema(Identifier(L"TYPES"))->getType(), Schema::kReferenced);

    const auto* xml =
        dynamic_cast<const XmlTypeTable*>(database->findTable(old, Identifier(L"XML"))->getTableTypeObject());
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->getXmlSchemaOwner(), old);
    EXPECT_EQ(xml->getXmlSchemaUrl(), L"http://example.org/s.xsd");
    // A kind element after the attributes wins.
    EXPECT_EQ(database->findTable(old, Identifier(L"OVERRIDDEN"))->getTableType(), tabletype::kRelational);
}

TEST(TableEltFile, abandonsEveryTruncationWithoutLeavingAModel)
{
    // Each cut leaves handlers holding columns, constraints, organisations or references behind.
    const std::string document = readTestFile("tables.xml");
    // Cuts end before the closing tag of the root element, so none of the shortened documents is
    // complete and reading has to fail for all of them.
    const std::size_t end = document.rfind("</database-archive>");
    // The cuts fall at 0, 7, 14 and so on, without regard to where elements begin or end. Cut 0 is
    // the empty document, which has to be refused too.
    for (std::size_t cut = 0; cut < end; cut += 7) {
        try {
            // Only XMLException counts as a proper refusal. An exception of another type leaves
            // the loop and fails the test.
            readSnapshot(document.substr(0, cut));
            // ADD_FAILURE does not stop the loop, so one run lists all cuts that were accepted.
            ADD_FAILURE() << "accepted a document cut at " << cut;
        } catch (const XmlSaxParser::XMLException&) {
        }
    }
}

} // namespace

namespace {

// Column references of keys and indexes: a plain name is the name whole and shares one value across the file, a
// quoted text is a column with its attribute path.
TEST(TableColumnRefs, readsPlainNamesAndAttributePathsOfKeysAndIndexes)
{
    // The % marks stand for the table's number and occur four times: in the names of the table,
    // the two keys and the index. The parser turns &quot; into a quote, so the unique key's column
    // reads "ADDR"."CITY".
    const char* table = "<table name=\"T%\" >"
                        "<column name=\"ID\" ><sql-datatype type=\"NUMBER\" /></column>"
                        "<column name=\"ADDR\" ><sql-datatype type=\"NUMBER\" /></column>"
                        "<primary-key name=\"PK_T%\" ><column name=\"ID\" /></primary-key>"
                        "<unique-key name=\"UK_T%\" ><column name=\"&quot;ADDR&quot;.&quot;CITY&quot;\" /></unique-key>"
                        "<index name=\"IX_T%\" type=\"NORMAL\" ><column name=\"ID\" />"
                        "<column name=\"&quot;ADDR&quot;.&quot;ZIP&quot;\" descending=\"1\" /></index>"
                        "</table>";
    std::string body = "<schema name=\"APP\" >";
    for (const char* suffix : {"1", "2"}) {
        std::string copy = table;
        // Each search starts again at the front and ends when no mark is left, which works because
        // the suffixes contain no % themselves. For suffix 1 the names become T1, PK_T1, UK_T1 and
        // IX_T1.
        for (std::size_t at = copy.find('%'); at != std::string::npos; at = copy.find('%'))
            copy.replace(at, 1, suffix);
        body += copy;
    }
    body += "</schema>";
    const std::unique_ptr<Database> database =
        readSnapshot(snapshotDocument("version=\"3.13\" server-type=\"Oracle9i\"", body));
    ASSERT_NE(database, nullptr);
    const Table* first = database->findTable(Identifier(L"APP"), Identifier(L"T1"));
    const Table* second = database->findTable(Identifier(L"APP"), Identifier(L"T2"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);

    const ColumnObject* keyColumn = first->getPrimaryKey()->getColumn(1);
    EXPECT_EQ(keyColumn->getName(), L"ID");
    EXPECT_EQ(keyColumn->getDepth(), 0);
    // Equal texts could still be two copies, so sameValue is asked whether the primary keys of
    // both tables share one value.
    EXPECT_TRUE(keyColumn->getName().sameValue(second->getPrimaryKey()->getColumn(1)->getName()));
    // The depth counts the segments after the column name: "ADDR"."CITY" has the name ADDR, depth
    // 1 and CITY as segment 1, while a plain ID has depth 0.
    const ColumnObject* path = first->findUniqueKey(Identifier(L"UK_T1"))->getColumn(1);
    EXPECT_EQ(path->getName(), L"ADDR");
    EXPECT_EQ(path->getDepth(), 1);
    EXPECT_EQ(path->getNameSegment(1), L"CITY");

    // The index element names no owner, and the index is found under APP, the schema of its table.
    const Index* index = first->findIndex(Identifier(L"APP"), Identifier(L"IX_T1"));
    ASSERT_NE(index, nullptr);
    ASSERT_EQ(index->getColumnCount(), 2u);
    EXPECT_EQ(index->getColumn(1)->getName(), L"ID");
    EXPECT_EQ(index->getColumn(1)->getDepth(), 0);
    // The SQL text has to give back both quoted parts of the path, not just the column name.
    EXPECT_EQ(index->getColumn(2)->getSqlText(), L"\"ADDR\".\"ZIP\"");
    EXPECT_EQ(index->getColumn(2)->getDepth(), 1);
}

} // namespace
