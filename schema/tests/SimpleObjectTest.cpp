/*
 * Checks the small schema objects, namely sequences, synonyms, database links, directories and
 * libraries, for their type codes, visitor calls, defaults and clones. The clone tests fill an
 * object with values that differ from its defaults and compare the copy field by field, so a
 * forgotten field shows up. Where an object has grants, the copy has to own its list, so that
 * later grants on it don't reach the source.
 */
#include "dbi/Number.h"
#include "schema/DatabaseLink.h"
#include "schema/Directory.h"
#include "schema/Library.h"
#include "schema/ObjGrants.h"
#include "schema/Priv.h"
#include "schema/Sequence.h"
#include "schema/Synonym.h"
#include "schema/tests/RecordingVisitor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace orvo::schema {
namespace {

using sql::Identifier;
using sql::QualifiedName;

TEST(SimpleObjectTest, eachKindHasItsTypeCodeAndVisitorOperation)
{
    // Ties an object to its expected type code and to the one visitor operation it should call.
    struct Case {
        std::unique_ptr<SchemaObject> object;
        int code;
        const char* call;
    };
    // Filled with push_back because a Case holds a unique_ptr and so can be moved but not copied.
    std::vector<Case> cases;
    cases.push_back({Sequence::create(), 5, "visitSequence"});
    cases.push_back({Synonym::create(), 4, "visitSynonym"});
    cases.push_back({DatabaseLink::create(), 32, "visitDatabaseLink"});
    cases.push_back({Directory::create(), 34, "visitDirectory"});
    cases.push_back({Library::create(), 35, "visitLibrary"});
    for (const Case& c : cases) {
        // Names the expected call in a failure message, since the checks in the loop are the same
        // for each kind.
        SCOPED_TRACE(c.call);
        test::RecordingVisitor visitor;
        c.object->accept(visitor);
        EXPECT_EQ(visitor.calls, std::vector<std::string>{c.call});
        EXPECT_EQ(c.object->getObjectType(), c.code);
    }
}

TEST(SequenceTest, newSequenceHasIncrementOneAndNullBounds)
{
    const auto sequence = Sequence::create();
    EXPECT_EQ(sequence->getIncrement(), dbi::Number(1));
    // Null means that no bound was given, which differs from a bound of 0; the start value and
    // last number follow the same rule.
    EXPECT_TRUE(sequence->getMinValue().isNull());
    EXPECT_TRUE(sequence->getMaxValue().isNull());
    EXPECT_TRUE(sequence->getStartWith().isNull());
    EXPECT_TRUE(sequence->getLastNumber().isNull());
    EXPECT_FALSE(sequence->isCycle());
    EXPECT_FALSE(sequence->isOrder());
    EXPECT_EQ(sequence->getCacheSize(), 0);
    EXPECT_TRUE(sequence->getGrants().isEmpty());
}

TEST(SequenceTest, nullIncrementStoresOneAndOtherValuesAsPassed)
{
    const auto sequence = Sequence::create();
    // Moves the increment away from its default first, so that the 1 expected below can only come
    // from the null call. It also shows that a descending step is stored as passed.
    sequence->setIncrement(dbi::Number(-1));
    EXPECT_EQ(sequence->getIncrement(), dbi::Number(-1));
    // A default-constructed Number is null. It is turned into 1 on the way in, so the getter
    // doesn't hand a null increment to its callers.
    sequence->setIncrement(dbi::Number());
    EXPECT_EQ(sequence->getIncrement(), dbi::Number(1));
}

TEST(SequenceTest, cloneCopiesEveryFieldAndTakesOverTheGrants)
{
    const auto sequence = Sequence::create();
    sequence->setQualifiedName(QualifiedName(L"S", L"SEQ"));
    // The five numbers and the cache size are all different, so a clone that mixed up two fields
    // would fail.
    sequence->setMinValue(dbi::Number(1));
    sequence->setMaxValue(dbi::Number(999));
    sequence->setIncrement(dbi::Number(5));
    sequence->setStartWith(dbi::Number(10));
    sequence->setLastNumber(dbi::Number(40));
    sequence->setCycle(true);
    sequence->setOrder(true);
    sequence->setCacheSize(20);
    sequence->getGrants().addGrant(L"S", L"U", false, Priv::getPrivTypeCode(L"SELECT"));

    const auto copy = sequence->clone();
    EXPECT_EQ(copy->getMinValue(), dbi::Number(1));
    EXPECT_EQ(copy->getMaxValue(), dbi::Number(999));
    EXPECT_EQ(copy->getIncrement(), dbi::Number(5));
    EXPECT_EQ(copy->getStartWith(), dbi::Number(10));
    EXPECT_EQ(copy->getLastNumber(), dbi::Number(40));
    EXPECT_TRUE(copy->isCycle());
    EXPECT_TRUE(copy->isOrder());
    EXPECT_EQ(copy->getCacheSize(), 20);
    EXPECT_EQ(copy->getGrants().getCount(), 1u);
    // The copied grant list must name the copy as its owner; a pointer to the source would dangle
    // once that sequence is destroyed.
    EXPECT_EQ(copy->getGrants().getOwner(), copy.get());
}

TEST(SynonymTest, targetOwnerGoesThroughTheSchemaMapping)
{
    const auto synonym = Synonym::create();
    // Sets the object the synonym points to, not the name of the synonym, which stays unset in
    // this test.
    synonym->setObjectName(QualifiedName(L"SCOTT", L"EMP"));
    const IdentMap map{{Identifier(L"SCOTT"), Identifier(L"TEST")}};
    const IdentMap other{{Identifier(L"HR"), Identifier(L"TEST")}};

    EXPECT_EQ(synonym->getObjectOwner(&map), L"TEST");
    // The mapping replaces the owner of the target and leaves its name alone: SCOTT.EMP becomes
    // TEST.EMP.
    EXPECT_EQ(synonym->getObject(&map), QualifiedName(L"TEST", L"EMP"));
    EXPECT_EQ(synonym->getObjectOwner(nullptr), L"SCOTT");
    EXPECT_EQ(synonym->getObject(nullptr), QualifiedName(L"SCOTT", L"EMP"));
    // HR is not the owner of the target, so the result is the same as without a mapping.
    EXPECT_EQ(synonym->getObject(&other), QualifiedName(L"SCOTT", L"EMP"));
    EXPECT_EQ(synonym->getObjectName(), L"EMP");
    EXPECT_TRUE(synonym->getDatabaseLink().empty());

    synonym->setDatabaseLink(L"REMOTE");
    // Checked after the link is set, so the clone has to carry both the link and the unmapped
    // target.
    EXPECT_EQ(synonym->clone()->getDatabaseLink(), L"REMOTE");
    EXPECT_EQ(synonym->clone()->getObject(nullptr), QualifiedName(L"SCOTT", L"EMP"));
}

TEST(DatabaseLinkTest, cloneCopiesTheConnectionAndCredentials)
{
    const auto link = DatabaseLink::create();
    // The default is false, so the true expected in the copy below must have been copied.
    EXPECT_FALSE(link->isShared());
    link->setShared(true);
    // Each text is different, so a clone that swapped the user with the authentication user, or
    // their passwords, would be noticed.
    link->setHost(L"remote.example");
    link->setUserName(L"SCOTT");
    link->setPassword(L"secret");
    link->setAuthUserName(L"AUTH");
    link->setAuthPassword(L"other");

    const auto copy = link->clone();
    EXPECT_TRUE(copy->isShared());
    EXPECT_EQ(copy->getHost(), L"remote.example");
    EXPECT_EQ(copy->getUserName(), L"SCOTT");
    EXPECT_EQ(copy->getPassword(), L"secret");
    EXPECT_EQ(copy->getAuthUserName(), L"AUTH");
    EXPECT_EQ(copy->getAuthPassword(), L"other");
}

TEST(DirectoryTest, cloneNamesItselfInItsGrantsAndWritesOnlyItsOwnList)
{
    const auto directory = Directory::create();
    directory->setQualifiedName(QualifiedName(L"SYS", L"DATA_DIR"));
    directory->setPathName(L"/var/data");
    // The grants take a numeric privilege code, so it is looked up by name once and used for all
    // of them.
    const int read = Priv::getPrivTypeCode(L"READ");
    directory->getGrants().addGrant(L"SYS", L"U1", false, read);
    directory->getGrants().addGrant(L"SYS", L"U2", false, read);

    const auto copy = directory->clone();
    EXPECT_EQ(copy->getPathName(), L"/var/data");
    EXPECT_EQ(copy->getGrants().getOwner(), copy.get());
    // Two grants, so that the loop below checks more than the first entry.
    ASSERT_EQ(copy->getGrants().getCount(), 2u);
    // A grant reports the object it applies to. In the copied list that has to match the name of
    // the copy, SYS.DATA_DIR.
    for (const Priv& grant : copy->getGrants())
        EXPECT_EQ(grant.getObject(), copy->getQualifiedName(nullptr));

    // The write separates the two lists: the copy goes to three grants and the directory stays at
    // two.
    copy->getGrants().addGrant(L"SYS", L"U3", false, read);
    EXPECT_EQ(copy->getGrants().getCount(), 3u);
    EXPECT_EQ(directory->getGrants().getCount(), 2u);
}

TEST(LibraryTest, newLibraryIsStaticAndInvalidAndCloneCopiesAll)
{
    const auto library = Library::create();
    // Both flags start as false, so setting them to true below makes the comparison with the clone
    // meaningful.
    EXPECT_FALSE(library->isDynamic());
    EXPECT_FALSE(library->isValid());
    library->setFileName(L"/usr/lib/libext.so");
    library->setAgentDatabaseLink(L"AGENT");
    library->setDynamic(true);
    library->setValid(true);
    library->getGrants().addGrant(L"S", L"U", false, Priv::getPrivTypeCode(L"EXECUTE"));

    const auto copy = library->clone();
    EXPECT_EQ(copy->getFileName(), L"/usr/lib/libext.so");
    EXPECT_EQ(copy->getAgentDatabaseLink(), L"AGENT");
    EXPECT_TRUE(copy->isDynamic());
    EXPECT_TRUE(copy->isValid());
    EXPECT_EQ(copy->getGrants().getCount(), 1u);
}

} // namespace
} // namespace orvo::schema
