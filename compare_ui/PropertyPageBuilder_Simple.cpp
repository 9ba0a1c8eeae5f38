// The pages of directories, libraries, database links, synonyms, sequences and views.
#include "compare_ui/PropertyPageBuilder.h"

#include "compare_ui/PropertyPageBuilderRows.h"
#include "dbi/Number.h"
#include "delta/DbLinkDelta.h"
#include "delta/DirectoryDelta.h"
#include "delta/LibraryDelta.h"
#include "delta/SequenceDelta.h"
#include "delta/SynonymDelta.h"
#include "delta/ViewDelta.h"
#include "foundation/transcode/LenientUtf8.h"
#include "schema/DatabaseLink.h"
#include "schema/Directory.h"
#include "schema/Library.h"
#include "schema/Sequence.h"
#include "schema/Synonym.h"
#include "schema/View.h"

namespace orvo {

namespace {

using namespace pagerows;
using schema::DatabaseLink;
using schema::Directory;
using schema::Library;
using schema::Sequence;
using schema::Synonym;
using schema::View;

// Each entry ties a label to a reader, which is applied to either side's object, and to the delta
// getter that supplies the differs flag. Adding a property to the page means adding one entry
// here.
const Row<delta::DirectoryDelta, Directory> kDirectoryRows[] = {
    {L"Owner", pagerows::Identifier<Directory>{&rawOwner<Directory>}, &delta::DirectoryDelta::getOwnerDiffers},
    {L"Name", pagerows::Identifier<Directory>{&objectName<Directory>}, &delta::DirectoryDelta::getNameDiffers},
    {L"Path", WString<Directory>{[](const Directory& d) { return d.getPathName(); }},
     &delta::DirectoryDelta::getPathDiffers},
};

// Reader and flag getter must describe the same property. The getters are interchangeable to the
// compiler, so a mismatched pair would build and mark the wrong row.
const Row<delta::LibraryDelta, Library> kLibraryRows[] = {
    {L"Owner", pagerows::Identifier<Library>{&rawOwner<Library>}, &delta::LibraryDelta::getOwnerDiffers},
    {L"Name", pagerows::Identifier<Library>{&objectName<Library>}, &delta::LibraryDelta::getNameDiffers},
    {L"Dynamic?", Bool<Library>{[](const Library& l) { return l.isDynamic(); }},
     &delta::LibraryDelta::getDynamicDiffers},
    {L"File Spec", WString<Library>{[](const Library& l) { return l.getFileName(); }},
     &delta::LibraryDelta::getFileSpecDiffers},
    {L"Agent DB Link", WString<Library>{[](const Library& l) { return l.getAgentDatabaseLink(); }},
     &delta::LibraryDelta::getAgentDbLinkDiffers},
    {L"Valid?", Bool<Library>{[](const Library& l) { return l.isValid(); }}, &delta::LibraryDelta::getValidDiffers},
};

// The password rows are code: their cells are cloaked.
const Row<delta::DbLinkDelta, DatabaseLink> kDbLinkHeadRows[] = {
    {L"Owner", pagerows::Identifier<DatabaseLink>{&rawOwner<DatabaseLink>}, &delta::DbLinkDelta::getOwnerDiffers},
    {L"Name", pagerows::Identifier<DatabaseLink>{&objectName<DatabaseLink>}, &delta::DbLinkDelta::getNameDiffers},
    {L"Shared?", Bool<DatabaseLink>{[](const DatabaseLink& l) { return l.isShared(); }},
     &delta::DbLinkDelta::getSharedDiffers},
    {L"Host", WString<DatabaseLink>{[](const DatabaseLink& l) { return l.getHost(); }},
     &delta::DbLinkDelta::getHostDiffers},
    {L"User Name", pagerows::Identifier<DatabaseLink>{[](const DatabaseLink& l) -> const sql::Identifier& {
         // The explicit return type matters: a lambda with a deduced type would return a copy of
         // the identifier instead of a reference.
         return l.getUserName();
     }},
     &delta::DbLinkDelta::getUserNameDiffers},
};

// A table of one row, kept apart from the head rows so that ShowDbLinkProperties can place it
// between the two password rows.
const Row<delta::DbLinkDelta, DatabaseLink> kDbLinkAuthUserRow[] = {
    {L"Auth User Name", pagerows::Identifier<DatabaseLink>{[](const DatabaseLink& l) -> const sql::Identifier& {
         return l.getAuthUserName();
     }},
     &delta::DbLinkDelta::getAuthUserNameDiffers},
};

// Besides owner and name, the rows describe what the synonym points at: target owner, target name
// and database link, each with its own flag.
const Row<delta::SynonymDelta, Synonym> kSynonymRows[] = {
    {L"Owner", pagerows::Identifier<Synonym>{&rawOwner<Synonym>}, &delta::SynonymDelta::getOwnerDiffers},
    {L"Name", pagerows::Identifier<Synonym>{&objectName<Synonym>}, &delta::SynonymDelta::getNameDiffers},
    {L"Target Owner", pagerows::Identifier<Synonym>{[](const Synonym& s) -> const sql::Identifier& {
         // One reader serves both sides, so the old and the new target owner are both fetched with
         // a null argument.
         return s.getObjectOwner(nullptr);
     }},
     &delta::SynonymDelta::getTargetOwnerDiffers},
    {L"Target Name",
     pagerows::Identifier<Synonym>{[](const Synonym& s) -> const sql::Identifier& { return s.getObjectName(); }},
     &delta::SynonymDelta::getTargetNameDiffers},
    {L"Database Link",
     pagerows::Identifier<Synonym>{[](const Synonym& s) -> const sql::Identifier& { return s.getDatabaseLink(); }},
     &delta::SynonymDelta::getDatabaseLinkDiffers},
};

// The bounds, increment, start and last number are read as dbi::Number references, while the cache
// size is read as a plain long. "Reset To" is not in the table because it has no old value and no
// differs flag; ShowSequenceProperties adds it separately.
const Row<delta::SequenceDelta, Sequence> kSequenceRows[] = {
    {L"Owner", pagerows::Identifier<Sequence>{&rawOwner<Sequence>}, &delta::SequenceDelta::getOwnerDiffers},
    {L"Name", pagerows::Identifier<Sequence>{&objectName<Sequence>}, &delta::SequenceDelta::getNameDiffers},
    {L"Minimum", pagerows::Number<Sequence>{[](const Sequence& s) -> const dbi::Number& { return s.getMinValue(); }},
     &delta::SequenceDelta::getMinimumDiffers},
    {L"Maximum", pagerows::Number<Sequence>{[](const Sequence& s) -> const dbi::Number& { return s.getMaxValue(); }},
     &delta::SequenceDelta::getMaximumDiffers},
    {L"Increment", pagerows::Number<Sequence>{[](const Sequence& s) -> const dbi::Number& { return s.getIncrement(); }},
     &delta::SequenceDelta::getIncrementDiffers},
    {L"Start With",
     pagerows::Number<Sequence>{[](const Sequence& s) -> const dbi::Number& { return s.getStartWith(); }},
     &delta::SequenceDelta::getStartWithDiffers},
    {L"Last Number",
     pagerows::Number<Sequence>{[](const Sequence& s) -> const dbi::Number& { return s.getLastNumber(); }},
     &delta::SequenceDelta::getLastNumberDiffers},
    {L"Cache Size", LongValue<Sequence>{[](const Sequence& s) -> long { return s.getCacheSize(); }},
     &delta::SequenceDelta::getCacheSizeDiffers},
    {L"Cycle?", Bool<Sequence>{[](const Sequence& s) { return s.isCycle(); }}, &delta::SequenceDelta::getCycleDiffers},
    {L"Ordered?", Bool<Sequence>{[](const Sequence& s) { return s.isOrder(); }},
     &delta::SequenceDelta::getOrderDiffers},
};

// Validity is the one property shown beyond owner and name. A difference in the view's text has no
// row on this page.
const Row<delta::ViewDelta, View> kViewRows[] = {
    {L"Owner", pagerows::Identifier<View>{&rawOwner<View>}, &delta::ViewDelta::getOwnerDiffers},
    {L"Name", pagerows::Identifier<View>{&objectName<View>}, &delta::ViewDelta::getNameDiffers},
    {L"Valid?", Bool<View>{[](const View& v) { return v.isValid(); }}, &delta::ViewDelta::getValidDiffers},
};

/// The text of "Reset To"; empty for no reset.
std::wstring resetText(const delta::SequenceDelta& sequence)
{
    // Two modes are shown as words and the default branch shows the value itself, so a newly added
    // mode would appear as its reset value until it gets a case here.
    switch (sequence.getResetMode()) {
    case delta::SequenceDelta::NoReset:
        return {};
    case delta::SequenceDelta::ResetToStartWith:
        return L"START WITH";
    case delta::SequenceDelta::ResetToLastNumber:
        return L"LAST NUMBER";
    default:
        return sequence.getResetValue().toString(L'.');
    }
}

} // namespace

// A page made of table rows alone needs just one showObjectPage call, whose result tells the
// caller whether the page was shown. Libraries, synonyms and views work the same way.
bool PropertyPageBuilder::ShowDirectoryProperties(const NavNode& node)
{
    return showObjectPage(grid_, node, L"Directory properties", niDirectory, kDirectoryRows);
}

bool PropertyPageBuilder::ShowLibraryProperties(const NavNode& node)
{
    return showObjectPage(grid_, node, L"Library properties", niLibrary, kLibraryRows);
}

// Turns a password into the UTF-8 text of its cell, masked when the context asks for it.
std::string PropertyPageBuilder::passwordCell(const std::wstring& password) const
{
    // Tested before the cloaking, so an unset password stays an empty cell and can be told apart
    // from a set one even on a cloaked page.
    if (password.empty())
        return {};
    // The mask has a fixed length: passwords of 3 and of 20 characters both show eight marks.
    if (context_.cloaksDbLinkPasswords())
        return "########";
    return transcode::toUtf8Lenient(password);
}

// Builds the page in four steps, because the password cells must pass through passwordCell and
// cannot come from a row table. The resulting order is head rows, password, authentication user,
// authentication password.
bool PropertyPageBuilder::ShowDbLinkProperties(const NavNode& node)
{
    // A null result ends the page. The code below dereferences both sides without a test of its
    // own, so it relies on a non-null delta having both objects.
    const auto* link = startObjectPage<delta::DbLinkDelta>(grid_, node, L"Database link properties", niDatabaseLink);
    if (link == nullptr)
        return false;
    const DatabaseLink& oldLink = *link->getOld();
    const DatabaseLink& newLink = *link->getNew();
    addPropertyRows(grid_, kDbLinkHeadRows, *link, oldLink, newLink);
    // The flag first: no text is built for a password that was not compared.
    if (const bdt::Boolean differs = link->getPasswordDiffers(); !differs.isNull())
        grid_.AddStringRow(L"Password", differs, passwordCell(oldLink.getPassword()),
                           passwordCell(newLink.getPassword()));
    // When cloaking is on, two different passwords give identical cells in the row above, and only
    // the differs flag shows that they are unequal.
    addPropertyRows(grid_, kDbLinkAuthUserRow, *link, oldLink, newLink);
    // A null flag means the password was not compared and leaves out the row. A false flag keeps
    // it, marked as equal.
    if (const bdt::Boolean differs = link->getAuthPasswordDiffers(); !differs.isNull())
        grid_.AddStringRow(L"Auth Password", differs, passwordCell(oldLink.getAuthPassword()),
                           passwordCell(newLink.getAuthPassword()));
    return true;
}

bool PropertyPageBuilder::ShowSynonymProperties(const NavNode& node)
{
    return showObjectPage(grid_, node, L"Synonym properties", niSynonym, kSynonymRows);
}

// Shows the compared rows first and then, if a reset is planned, one extra row that is not a
// comparison.
bool PropertyPageBuilder::ShowSequenceProperties(const NavNode& node)
{
    const auto* sequence = startObjectPage<delta::SequenceDelta>(grid_, node, L"Sequence properties", niSequence);
    if (sequence == nullptr)
        return false;
    // Both sides are dereferenced without a test here, on the strength of the non-null result from
    // startObjectPage.
    addPropertyRows(grid_, kSequenceRows, *sequence, *sequence->getOld(), *sequence->getNew());
    // Always shown and marked: the synchronisation will restart the sequence.
    if (sequence->getResetMode() != delta::SequenceDelta::NoReset)
        grid_.AddWStringRow(L"Reset To", bdt::Boolean(true), std::wstring(), resetText(*sequence));
    // The row added above has an empty old cell and carries the reset text in the new one. With
    // ResetToLastNumber, for example, the new cell reads "LAST NUMBER".
    return true;
}

bool PropertyPageBuilder::ShowViewProperties(const NavNode& node)
{
    return showObjectPage(grid_, node, L"View properties", niView, kViewRows);
}

} // namespace orvo
