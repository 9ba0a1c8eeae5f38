/*
 * Checks the stored program units of the schema model: which class a type code creates, what a new
 * unit reports, how source text is kept, and which visitor call each class makes. Packages and
 * object types take their declaration and body as raw pointers, own them from then on, and become
 * the parent that the unit takes its name from. The clone tests walk the same links in the copy:
 * its units must be new objects, point to the new parent, and leave the original unchanged when
 * they are edited.
 */
#include "schema/ProgramUnit.h"
#include "schema/PackageBody.h"
#include "schema/PackageDecl.h"
#include "schema/Priv.h"
#include "schema/StoredFunction.h"
#include "schema/StoredPackage.h"
#include "schema/StoredProcedure.h"
#include "schema/UDT.h"
#include "schema/UDTBody.h"
#include "schema/UDTDecl.h"
#include "schema/tests/RecordingVisitor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace orvo::schema {
namespace {

using sql::Identifier;
using sql::QualifiedName;

// A body that reports its destruction.
class TrackedBody : public PackageBody {
public:
    // Keeps a reference to the caller's flag, so the flag has to be alive when the body is
    // destroyed.
    explicit TrackedBody(bool& deleted) : deleted_(deleted) {}
    ~TrackedBody() override { deleted_ = true; }

private:
    bool& deleted_;
};

TEST(ProgramUnitTest, createMakesTheClassOfEachUnitCode)
{
    // Pairs a type code with whether create makes an object for it or returns null.
    struct Case {
        int code;
        bool made;
    };
    // The accept test below shows 23 as the code of StoredPackage and 26 as that of UDT. These are
    // the parents that hold units, not units themselves, so create returns null for them. 20 and
    // 29 lie just outside the range, and 0 is the value of an unset type.
    for (const Case& c : std::vector<Case>{{21, true},
                                           {22, true},
                                           {24, true},
                                           {25, true},
                                           {27, true},
                                           {28, true},
                                           {20, false},
                                           {23, false},
                                           {26, false},
                                           {29, false},
                                           {0, false}}) {
        SCOPED_TRACE(c.code);
        const std::unique_ptr<ProgramUnit> unit = ProgramUnit::create(c.code);
        // Compares null with the expectation in both directions, so an unexpected object fails as
        // well as a missing one.
        ASSERT_EQ(unit != nullptr, c.made);
        if (unit) {
            EXPECT_EQ(unit->getObjectType(), c.code);
        }
    }
    const auto typeDecl = ProgramUnit::create(objtype::kTypeDecl);
    // Stops the test on a wrong class, because the static_cast on the next line relies on the
    // object being a UDTDecl.
    ASSERT_NE(dynamic_cast<UDTDecl*>(typeDecl.get()), nullptr);
    EXPECT_TRUE(static_cast<UDTDecl&>(*typeDecl).getGrants().isEmpty());
}

TEST(ProgramUnitTest, newUnitIsValidWithoutSource)
{
    StoredFunction function;
    EXPECT_TRUE(function.isValid());
    EXPECT_FALSE(function.hasSource());
    EXPECT_FALSE(function.isWrapped());
    EXPECT_EQ(function.getSource(), L"");
}

TEST(ProgramUnitTest, setSourceMarksTheSourceAndKeepsTheWrappedFlag)
{
    StoredProcedure procedure;
    // A default-constructed string still counts as source: hasSource follows from the call, not
    // from the length of the text. This separates a unit whose source was set from the new unit in
    // the test above, although both return the same text.
    procedure.setSource(std::wstring(), true);
    EXPECT_TRUE(procedure.hasSource());
    EXPECT_TRUE(procedure.isWrapped());
    EXPECT_EQ(procedure.getSource(), L"");

    // The second call replaces the text and the flag together, so wrapped goes back from true to
    // false.
    procedure.setSource(L"PROCEDURE P IS BEGIN NULL; END;", false);
    EXPECT_FALSE(procedure.isWrapped());
    EXPECT_EQ(procedure.getSource(), L"PROCEDURE P IS BEGIN NULL; END;");
}

TEST(ProgramUnitTest, setSourceFromCodeUnitsJoinsSurrogatePairsAndKeepsLoneOnes)
{
    // 0xD83D and 0xDE00 form a surrogate pair: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The last
    // two units are a low surrogate followed by a high one, which is the wrong order for a pair,
    // so each has to stay alone.
    const char16_t units[] = {u'A', 0xD83D, 0xDE00, u'B', 0xDC00, 0xD800};
    StoredFunction function;
    // The length counts UTF-16 code units, not characters: four units give the three characters A,
    // U+1F600 and B.
    function.setSource(units, 4, false);
    EXPECT_EQ(function.getSource(), std::wstring(L"A\U0001F600B"));
    EXPECT_TRUE(function.hasSource());

    // Starts at the B and runs to the end of the array, so the text also ends in a high surrogate
    // with no unit after it. The converter must not read past the given length to look for its
    // partner.
    function.setSource(units + 3, 3, true);
    // Lone surrogates can't be written as universal character names in a literal, so the expected
    // text is built from their code values.
    const std::wstring expected{L'B', static_cast<wchar_t>(0xDC00), static_cast<wchar_t>(0xD800)};
    EXPECT_EQ(function.getSource(), expected);
    EXPECT_TRUE(function.isWrapped());
}

TEST(ProgramUnitTest, acceptCallsTheVisitorOfEachClassAndNothingForSpecifications)
{
    struct Case {
        std::unique_ptr<DbObject> object;
        std::vector<std::string> calls;
    };
    // A Case holds a unique_ptr and can't be copied, which rules out an initializer list; the
    // cases are moved in one by one.
    std::vector<Case> cases;
    cases.push_back({std::make_unique<StoredFunction>(), {"visitStoredFunction"}});
    cases.push_back({std::make_unique<StoredProcedure>(), {"visitStoredProcedure"}});
    cases.push_back({std::make_unique<StoredPackage>(), {"visitStoredPackage"}});
    // The empty list means that accept makes no call at all for a package specification; the same
    // holds for UDTDecl below.
    cases.push_back({std::make_unique<PackageDecl>(), {}});
    cases.push_back({std::make_unique<PackageBody>(), {"visitPackageBody"}});
    cases.push_back({std::make_unique<UDT>(), {"visitUDT"}});
    cases.push_back({std::make_unique<UDTDecl>(), {}});
    cases.push_back({std::make_unique<UDTBody>(), {"visitUDTBody"}});
    // Matched to the cases by position, so a case added above needs its code at the same place
    // here. The function comes first, hence 22 before 21.
    const std::vector<int> codes{22, 21, 23, 24, 25, 26, 27, 28};
    for (std::size_t pos = 0; pos < cases.size(); ++pos) {
        SCOPED_TRACE(codes[pos]);
        // A new visitor for each object keeps the calls of earlier cases out of the comparison.
        test::RecordingVisitor visitor;
        cases[pos].object->accept(visitor);
        EXPECT_EQ(visitor.calls, cases[pos].calls);
        EXPECT_EQ(cases[pos].object->getObjectType(), codes[pos]);
    }
}

TEST(StoredPackageTest, settingAUnitAttachesItUnderThePackageName)
{
    StoredPackage package;
    package.setQualifiedName(QualifiedName(L"S", L"P"));
    auto decl = std::make_unique<PackageDecl>();
    // Gives the unit a different name on purpose: once it is attached, it must answer with the
    // name of the package, S.P, and not with this one.
    decl->setQualifiedName(QualifiedName(L"OTHER", L"NAME"));
    // Remembers the address, since release empties the unique_ptr when the package takes over the
    // unit.
    PackageDecl* held = decl.get();
    package.setDecl(decl.release());

    EXPECT_EQ(package.getDecl(), held);
    EXPECT_EQ(held->getPackage(), &package);
    EXPECT_EQ(held->getQualifiedName(nullptr), QualifiedName(L"S", L"P"));
}

TEST(StoredPackageTest, replacingOrClearingTheBodyDeletesTheOldOne)
{
    StoredPackage package;
    // The flags are declared after the package and so leave scope before it. The body must
    // therefore be cleared by the end of the test, or its destructor would write to a flag that no
    // longer exists.
    bool firstDeleted = false;
    bool secondDeleted = false;
    package.setBody(new TrackedBody(firstDeleted));
    package.setBody(new TrackedBody(secondDeleted));
    EXPECT_TRUE(firstDeleted);
    EXPECT_FALSE(secondDeleted);

    // Setting the held body again keeps it.
    package.setBody(package.getBody());
    // Old and new body are the same object here. A setter that deleted the old one without
    // comparing the pointers first would set the flag and keep a dangling pointer.
    EXPECT_FALSE(secondDeleted);
    package.setBody(nullptr);
    EXPECT_TRUE(secondDeleted);
    EXPECT_EQ(package.getBody(), nullptr);
}

TEST(StoredPackageTest, cloneOwnsCopiesThatPointToTheClone)
{
    StoredPackage package;
    package.setQualifiedName(QualifiedName(L"S", L"P"));
    package.setDecl(new PackageDecl());
    package.setBody(new PackageBody());
    package.getDecl()->setSource(L"PACKAGE P IS END;", false);
    package.getDecl()->setValid(false);
    package.getDecl()->getGrants().addGrant(L"S", L"U", false, Priv::getPrivTypeCode(L"EXECUTE"));
    package.getBody()->setSource(L"wrapped", true);

    const std::unique_ptr<StoredPackage> copy = package.clone();
    // Stops here on a missing unit, because the lines below dereference both pointers.
    ASSERT_NE(copy->getDecl(), nullptr);
    ASSERT_NE(copy->getBody(), nullptr);
    EXPECT_NE(copy->getDecl(), package.getDecl());
    EXPECT_NE(copy->getBody(), package.getBody());
    EXPECT_EQ(copy->getDecl()->getPackage(), copy.get());
    EXPECT_EQ(copy->getBody()->getPackage(), copy.get());
    // Cloning must set the parent in the copied units alone and leave the original declaration
    // attached to its own package.
    EXPECT_EQ(package.getDecl()->getPackage(), &package);
    EXPECT_EQ(copy->getQualifiedName(nullptr), QualifiedName(L"S", L"P"));
    EXPECT_EQ(copy->getDecl()->getSource(), L"PACKAGE P IS END;");
    EXPECT_FALSE(copy->getDecl()->isValid());
    EXPECT_EQ(copy->getDecl()->getGrants().getCount(), 1u);
    // The grant list knows the object it belongs to, so after the copy it has to name the copied
    // declaration and not the one it came from.
    EXPECT_EQ(copy->getDecl()->getGrants().getOwner(), copy->getDecl());
    EXPECT_TRUE(copy->getBody()->isWrapped());

    // Writes to the grants of the copy; the count of the original must stay at 1, which shows that
    // the write does not reach a list both still use.
    copy->getDecl()->getGrants().addGrant(L"S", L"V", false, Priv::getPrivTypeCode(L"EXECUTE"));
    EXPECT_EQ(package.getDecl()->getGrants().getCount(), 1u);
}

TEST(UDTTest, cloneWithoutUnitsHasNoneAndUnitsAttachToTheType)
{
    UDT type;
    type.setQualifiedName(QualifiedName(L"S", L"T"));
    // Clones before any unit is set, so clone has to cope with a null declaration and body.
    EXPECT_EQ(type.clone()->getDecl(), nullptr);

    type.setDecl(new UDTDecl());
    type.setBody(new UDTBody());
    EXPECT_EQ(type.getDecl()->getType(), &type);
    EXPECT_EQ(type.getBody()->getQualifiedName(nullptr), QualifiedName(L"S", L"T"));

    const auto copy = type.clone();
    // Both units of the copy must lead back to the copy; a pointer left on the original would
    // dangle once that type is destroyed.
    EXPECT_EQ(copy->getDecl()->getType(), copy.get());
    EXPECT_EQ(copy->getBody()->getType(), copy.get());
}

TEST(StoredProgramTest, cloneOfAFunctionTakesOverItsGrantsAndFlags)
{
    StoredFunction function;
    function.setQualifiedName(QualifiedName(L"S", L"F"));
    function.setSource(L"FUNCTION F RETURN NUMBER IS BEGIN RETURN 1; END;", false);
    function.setValid(false);
    // Grants with the grant option set to true, so that the last check can tell whether the flag
    // was copied with the grant.
    function.getGrants().addGrant(L"S", L"U", true, Priv::getPrivTypeCode(L"EXECUTE"));

    const std::unique_ptr<ProgramUnit> copy = function.clone();
    // The clone is held as a ProgramUnit, so the cast is needed to reach the grants. It relies on
    // clone returning the same class as its source.
    auto& copied = static_cast<StoredFunction&>(*copy);
    EXPECT_EQ(copied.getSource(), function.getSource());
    EXPECT_FALSE(copied.isValid());
    EXPECT_TRUE(copied.hasSource());
    EXPECT_EQ(copied.getGrants().getOwner(), &copied);
    // Must hold before the next line, which dereferences begin and would be undefined on an empty
    // list.
    ASSERT_EQ(copied.getGrants().getCount(), 1u);
    EXPECT_TRUE(copied.getGrants().begin()->hasGrantOption());
}

} // namespace
} // namespace orvo::schema
