/*
 * Keeps the compare settings consistent and writes them as XML. normalise clears settings whose
 * parent is switched off. For output, writeXml lays out the elements through a Writer, which takes
 * each element's attributes from the descriptor table, so a new plain setting in an existing group
 * needs no change here for writing. saveToFile puts the XML declaration in front and has every
 * group written, even one that is switched off.
 */
#include "delta/CompareOptions.h"

#include "delta/CompareOptionDesc.h"
#include "foundation/xml/XmlWriter.h"

#include <stdexcept>
#include <string>

namespace orvo::delta {
namespace {

using Group = CompareOptionGroup;
using Kind = CompareOptionKind;

// Any value other than 0 and 1 gives "ALL".
const wchar_t* tableIndexesText(int value) noexcept
{
    return value == 0 ? L"NO" : value == 1 ? L"SOME" : L"ALL";
}

const wchar_t* spacesText(int value) noexcept
{
    return value == 0 ? L"MATCH ALL" : value == 1 ? L"IGNORE SPANS" : L"IGNORE ALL";
}

// Works for a single writeXml call and borrows the stream and the options. Groups that are
// switched off are left out unless writeAll is set.
class Writer {
public:
    Writer(std::wostream& out, const CompareOptions& options, unsigned indent, bool writeAll)
        : out_(out), options_(options), indent_(indent), writeAll_(writeAll)
    {
    }

    // Writes the attributes of one group in table order into a start tag that is still open.
    void attributes(Group group) const
    {
        for (const CompareOptionDesc& desc : getCompareOptionDescs()) {
            if (desc.group != group)
                continue;
            const int value = desc.get(options_);
            switch (desc.kind) {
            case Kind::Flag:
                // An inverted flag is written as its opposite, and CmpOptElt::applyAttributes
                // turns it back: stored true is written as false and read as true again.
                xml::writeAttribute(out_, desc.attribute, desc.inverted ? value == 0 : value != 0);
                break;
            case Kind::Level:
            case Kind::Storage:
            case Kind::BlockAttributes:
                xml::writeAttribute(out_, desc.attribute, value);
                break;
            case Kind::TableIndexes:
                xml::writeAttribute(out_, desc.attribute, tableIndexesText(value));
                break;
            case Kind::Spaces:
                xml::writeAttribute(out_, desc.attribute, spacesText(value));
                break;
            // Neither is a plain attribute: grants get an element of their own, and the mode shows
            // in the name of the code comparison element.
            case Kind::Grants:
            case Kind::Mode:
                break;
            }
        }
    }

    // Leaves the start tag open, so the caller can add attributes and must then close it.
    void open(const wchar_t* tag, Group group, unsigned level) const
    {
        xml::openStartTag(out_, tag, level * indent_);
        attributes(group);
    }

    void end(const wchar_t* tag, unsigned level) const { xml::writeEndTag(out_, tag, level * indent_, 1); }

    void empty(const wchar_t* tag, Group group, unsigned level, bool switchedOn) const
    {
        if (!writeAll_ && !switchedOn)
            return;
        open(tag, group, level);
        xml::closeEmptyTag(out_, 1, 1);
    }

    // The group must have a grants setting, as the descriptor is used without a null test. The
    // value -1 counts as switched on too.
    bool grantsWritten(Group group) const { return writeAll_ || findGrantsDesc(group)->get(options_) != 0; }

    void grants(Group group, unsigned level) const
    {
        if (!grantsWritten(group))
            return;
        const int value = findGrantsDesc(group)->get(options_);
        xml::openStartTag(out_, L"grants", level * indent_);
        // With -1 this gives include true and grant-option false; with 1 both are true. A 0, which
        // gets here only with writeAll, gives include false and no grant-option.
        xml::writeAttribute(out_, L"include", value != 0);
        if (value != 0)
            xml::writeAttribute(out_, L"grant-option", value > 0);
        xml::closeEmptyTag(out_, 1, 1);
    }

    /// A group whose only child is "grants"; empty when that is left out.
    void groupWithGrants(const wchar_t* tag, Group group, unsigned level, bool include) const
    {
        if (!writeAll_ && !include)
            return;
        open(tag, group, level);
        // The same test as in grants decides between an open and an empty tag, so an element is
        // not opened for a child that is then left out.
        if (grantsWritten(group)) {
            xml::closeStartTag(out_, 1, 1);
            grants(group, level + 1);
            end(tag, level);
        } else {
            xml::closeEmptyTag(out_, 1, 1);
        }
    }

    void tables(unsigned level) const
    {
        const CompareOptions& o = options_;
        if (!writeAll_ && !o.getTableInclude())
            return;
        open(L"tables", Group::Tables, level);
        xml::closeStartTag(out_, 1, 1);
        grants(Group::Tables, level + 1);
        empty(L"columns", Group::TableColumns, level + 1, o.getColumnInclude());
        empty(L"lob-storage", Group::LobStorage, level + 1, o.getLobStorageInclude());
        // Has no switch of its own, so it is written whenever "tables" is.
        empty(L"external-tables", Group::ExternalTables, level + 1, true);
        // writeAll is already part of these four values. They decide both whether "constraints" is
        // written and which children it gets, so it does not end up empty.
        const bool notNull = writeAll_ || o.getNotNullInclude();
        // This setting and the two key settings are numbers, where 0 means off.
        const bool check = writeAll_ || o.getCheckInclude() != 0;
        const bool uniqueKey = writeAll_ || o.getUniqueKeyInclude() != 0;
        const bool foreignKey = writeAll_ || o.getForeignKeyInclude() != 0;
        if (notNull || check || uniqueKey || foreignKey) {
            xml::writeStartElement(out_, L"constraints", (level + 1) * indent_, 1);
            empty(L"not-null-constraints", Group::NotNull, level + 2, notNull);
            empty(L"check-constraints", Group::Check, level + 2, check);
            empty(L"unique-keys", Group::UniqueKey, level + 2, uniqueKey);
            empty(L"foreign-keys", Group::ForeignKey, level + 2, foreignKey);
            end(L"constraints", level + 1);
        }
        end(L"tables", level);
    }

    // Here the columns come before the grants, while in "tables" the grants come first.
    void views(unsigned level) const
    {
        if (!writeAll_ && !options_.getViewInclude())
            return;
        open(L"views", Group::Views, level);
        xml::closeStartTag(out_, 1, 1);
        empty(L"columns", Group::ViewColumns, level + 1, options_.getViewColumnInclude());
        grants(Group::Views, level + 1);
        end(L"views", level);
    }

    /// "packages" and "udts": start tag without the blank, then grants, decl and body.
    void programUnits(const wchar_t* tag, Group group, Group decl, Group body, bool include, bool declInclude,
                      bool bodyInclude, unsigned level) const
    {
        if (!writeAll_ && !include)
            return;
        open(tag, group, level);
        xml::closeStartTag(out_, 0, 1);
        grants(group, level + 1);
        // Declaration and body are left out independently of each other.
        empty(L"decl", decl, level + 1, declInclude);
        empty(L"body", body, level + 1, bodyInclude);
        end(tag, level);
    }

    // Written whatever the switches say, since these settings have no parent that can be off.
    void common(unsigned level) const
    {
        open(L"common", Group::Common, level);
        xml::closeStartTag(out_, 1, 1);
        empty(L"physical", Group::Physical, level + 1, true);
        end(L"common", level);
    }

    // Writes exactly one of the three elements, even with writeAll, so the attributes of the modes
    // not in use are not saved. A mode other than 0 and 1 is written as SQL syntax.
    void codeComparison(unsigned level) const
    {
        switch (options_.getCodeCompareMode()) {
        case 0:
            // The exact mode has no group, so the tag is opened directly and gets no attributes.
            xml::openStartTag(out_, L"code-compare-exact", level * indent_);
            break;
        case 1:
            open(L"code-compare-inexact", Group::InExact, level);
            break;
        default:
            open(L"code-compare-sql-syntax", Group::SqlSyntax, level);
            break;
        }
        xml::closeEmptyTag(out_, 1, 1);
    }

private:
    std::wostream& out_;
    const CompareOptions& options_;
    unsigned indent_;
    bool writeAll_;
};

} // namespace

CompareOptions::~CompareOptions() = default;

// Throws for a level outside 0 to 2. The option name is joined directly to "set": for
// "CheckInclude" and 3 the message starts "CompareOptions::setCheckInclude: level 3".
void CompareOptions::checkLevel(const char* option, int value)
{
    if (value < 0 || value > 2)
        throw std::invalid_argument(std::string("CompareOptions::set") + option + ": level " + std::to_string(value) +
                                    " is out of range (0 to 2)");
}

// Changes settings in one direction only, to false or 0, so a second call has no further effect.
// Switching a parent on again does not bring back what was cleared.
void CompareOptions::normalise() noexcept
{
    // Each rule sees what the rules before it cleared, so a parent that is off also clears
    // what its cleared children govern.
    if (!directoryInclude_) {
        directoryPath_ = false;
        directoryGrants_ = 0;
    }
    if (!libraryInclude_) {
        libraryLibraryType_ = libraryFileSpec_ = libraryAgentDbLink_ = libraryValidStatus_ = false;
        libraryGrants_ = 0;
    }
    // Private and public links share these settings, so they are cleared only when both are off.
    // Synonyms follow the same rule.
    if (!dbLinkPrivate_ && !dbLinkPublic_)
        dbLinkName_ = dbLinkShared_ = dbLinkHost_ = dbLinkUsername_ = dbLinkPassword_ = dbLinkAuthUsername_ =
            dbLinkAuthPassword_ = false;
    if (!synonymPrivate_ && !synonymPublic_)
        synonymTargetOwner_ = synonymTargetName_ = synonymDatabaseLinkName_ = false;
    if (!sequenceInclude_) {
        sequenceName_ = sequenceMinimum_ = sequenceMaximum_ = sequenceIncrement_ = sequenceCacheSize_ = sequenceCycle_ =
            sequenceOrder_ = sequenceLastNumber_ = sequenceStartWith_ = false;
        sequenceGrants_ = 0;
    }
    // Clears the switch for cluster indexes as well, which the index rule further down reads.
    if (!clusterInclude_)
        clusterColumns_ = clusterColumnName_ = indexClusterIndexes_ = false;
    // Starts the longest chain: with tables off, columnInclude_ becomes false here, the column
    // rule then clears columnDefaultValue_ and notNullInclude_, and the rules after it clear the
    // settings that depend on those two. This block must stay above them.
    if (!tableInclude_) {
        tableName_ = tableComments_ = tableColumnOrder_ = tablePrimaryKeyColumns_ = tableRowDependencies_ =
            tableAnalyzed_ = tableMonitoring_ = false;
        tableGrants_ = 0;
        externalTableDriverType_ = externalTableDefaultDirectory_ = externalTableAccessParameters_ =
            externalTableLocations_ = externalTableRejectLimit_ = false;
        columnInclude_ = lobStorageInclude_ = triggerTableTriggers_ = false;
        indexTableIndexes_ = checkInclude_ = uniqueKeyInclude_ = foreignKeyInclude_ = 0;
    }
    if (!columnInclude_)
        columnName_ = columnDataType_ = columnDefaultValue_ = notNullInclude_ = false;
    // Depends on the default value comparison, which the column rule may just have cleared.
    if (!columnDefaultValue_)
        columnNullExprIsEmptyDefault_ = false;
    if (!lobStorageInclude_)
        lobStorageSegmentName_ = lobStorageChunkSize_ = lobStoragePctVersion_ = lobStorageRetention_ =
            lobStorageFreePools_ = lobStorageInRow_ = lobStorageCacheType_ = false;
    // Must come before the view column rule and the trigger rule, since it clears switches that
    // both of them read.
    if (!viewInclude_) {
        viewComments_ = viewValidStatus_ = viewQuery_ = viewColumnInclude_ = triggerViewTriggers_ = false;
        viewGrants_ = 0;
    }
    if (!viewColumnInclude_)
        viewColumnDataType_ = false;
    if (!matViewInclude_) {
        matViewValidStatus_ = matViewQuery_ = matViewLogs_ = false;
        matViewGrants_ = 0;
    }
    if (!notNullInclude_)
        notNullName_ = notNullEnabledStatus_ = notNullValidated_ = notNullDeferability_ = notNullInitialDeferState_ =
            notNullBad_ = notNullRely_ = false;
    if (checkInclude_ == 0)
        checkName_ = checkColumns_ = checkEnabledStatus_ = checkValidated_ = checkDeferability_ =
            checkInitialDeferState_ = checkBad_ = checkRely_ = checkSearchCondition_ = false;
    if (uniqueKeyInclude_ == 0)
        uniqueKeyName_ = uniqueKeyColumns_ = uniqueKeyEnabledStatus_ = uniqueKeyValidated_ = uniqueKeyDeferability_ =
            uniqueKeyInitialDeferState_ = uniqueKeyBad_ = uniqueKeyRely_ = uniqueKeyConstraintType_ =
                uniqueKeySupportingIndex_ = false;
    if (foreignKeyInclude_ == 0)
        foreignKeyName_ = foreignKeyColumns_ = foreignKeyEnabledStatus_ = foreignKeyValidated_ =
            foreignKeyDeferability_ = foreignKeyInitialDeferState_ = foreignKeyBad_ = foreignKeyRely_ =
                foreignKeyMatchType_ = foreignKeyUpdateRule_ = foreignKeyDeleteRule_ = false;
    // Cluster indexes and table indexes share these settings, so either switch keeps them. With
    // clusters off but tables on, a nonzero indexTableIndexes_ is enough.
    if (!indexClusterIndexes_ && indexTableIndexes_ == 0)
        indexName_ = indexIndexType_ = indexIndexColumns_ = indexUniqueness_ = indexIsReversed_ =
            indexIsFunctionBased_ = indexPrefixLength_ = indexValidStatus_ = indexBitmapJoinIndexConditions_ =
                indexAnalyzed_ = indexMonitoring_ = false;
    // Has to follow the table and view rules, which can clear two of these four switches. Database
    // or schema triggers alone still keep the settings.
    if (!triggerDatabaseTriggers_ && !triggerSchemaTriggers_ && !triggerTableTriggers_ && !triggerViewTriggers_)
        triggerEnabledStatus_ = triggerValidStatus_ = triggerWhenClause_ = triggerAction_ = triggerRefNames_ =
            triggerOnEvents_ = triggerTriggerType_ = triggerActionType_ = triggerTriggerColumns_ = false;
    if (!procedureInclude_) {
        procedureValidStatus_ = procedureSource_ = false;
        procedureGrants_ = 0;
    }
    // Clears only the two part switches and the grants; the next two rules then clear the settings
    // of each part. The rules for user-defined types work in the same way.
    if (!packageInclude_) {
        packageDeclInclude_ = packageBodyInclude_ = false;
        packageGrants_ = 0;
    }
    if (!packageDeclInclude_)
        packageDeclValidStatus_ = packageDeclSource_ = false;
    if (!packageBodyInclude_)
        packageBodyValidStatus_ = packageBodySource_ = false;
    if (!udtInclude_) {
        udtDeclInclude_ = udtBodyInclude_ = false;
        udtGrants_ = 0;
    }
    if (!udtDeclInclude_)
        udtDeclValidStatus_ = udtDeclSource_ = false;
    if (!udtBodyInclude_)
        udtBodyValidStatus_ = udtBodySource_ = false;
}

// With writeAll false, groups that are switched off are left out.
void CompareOptions::writeXml(std::wostream& out, unsigned level, unsigned indent, bool writeAll) const
{
    const Writer writer(out, *this, indent, writeAll);
    writer.open(L"compare-options", Group::Root, level);
    // Only a root element at level 0 carries the format version. It must be written before the
    // start tag is closed.
    if (level == 0)
        xml::writeAttribute(out, L"version", std::to_wstring(kFormatMajor) + L"." + std::to_wstring(kFormatMinor));
    xml::closeStartTag(out, 1, 1);

    const unsigned child = level + 1;
    writer.groupWithGrants(L"directories", Group::Directories, child, directoryInclude_);
    writer.groupWithGrants(L"libraries", Group::Libraries, child, libraryInclude_);
    // Either kind of link is enough for the element to be written.
    writer.empty(L"database-links", Group::DatabaseLinks, child, dbLinkPrivate_ || dbLinkPublic_);
    writer.empty(L"synonyms", Group::Synonyms, child, synonymPrivate_ || synonymPublic_);
    writer.groupWithGrants(L"sequences", Group::Sequences, child, sequenceInclude_);
    writer.empty(L"clusters", Group::Clusters, child, clusterInclude_);
    writer.tables(child);
    writer.empty(L"indexes", Group::Indexes, child, indexClusterIndexes_ || indexTableIndexes_ != 0);
    writer.empty(L"triggers", Group::Triggers, child,
                 triggerDatabaseTriggers_ || triggerSchemaTriggers_ || triggerTableTriggers_ || triggerViewTriggers_);
    writer.views(child);
    writer.groupWithGrants(L"materialized-views", Group::MatViews, child, matViewInclude_);
    writer.groupWithGrants(L"procedures", Group::Procedures, child, procedureInclude_);
    writer.programUnits(L"packages", Group::Packages, Group::PackageDecl, Group::PackageBody, packageInclude_,
                        packageDeclInclude_, packageBodyInclude_, child);
    writer.programUnits(L"udts", Group::Udts, Group::UdtDecl, Group::UdtBody, udtInclude_, udtDeclInclude_,
                        udtBodyInclude_, child);
    // These two are written regardless of writeAll.
    writer.common(child);
    writer.codeComparison(child);
    writer.end(L"compare-options", level);
}

void CompareOptions::saveToFile(std::wostream& out, unsigned indent, const wchar_t* stylesheetHref) const
{
    xml::writeXmlDeclaration(out, 1, 2);
    // With a null reference the stylesheet instruction is left out.
    if (stylesheetHref) {
        xml::writeProcessingInstructionStart(out, L"xml-stylesheet", 0);
        xml::writeAttribute(out, L"type", L"text/xsl");
        xml::writeAttribute(out, L"href", stylesheetHref);
        xml::writeProcessingInstructionEnd(out, 1, 2);
    }
    // Level 0 adds the version attribute, and true writes the groups that are switched off too, so
    // the file states them as off instead of leaving them out.
    writeXml(out, 0, indent, true);
}

} // namespace orvo::delta
