/*
 * Compares two database links property by property and writes the outcome as XML. compare sets a
 * three-state flag for a property: null for not compared, false for equal, true for different.
 * anyDiffers reduces the flags to the decision on equivalence, and writeXml uses the same flags to
 * choose and mark its rows. The values are read from the two links at writing time, so both must
 * still exist then.
 */
#include "delta/DbLinkDelta.h"

#include "delta/DeltaOptions.h"
#include "delta/Deltaserialize.h"
#include "foundation/xml/XmlWriter.h"
#include "schema/DatabaseLink.h"

namespace orvo::delta {

namespace {

// A row with name, type "string" and the state only: the secret never leaves the model.
void writeSecretRow(std::wostream& out, unsigned level, unsigned indent, const wchar_t* label, bool differs)
{
    // The xml functions take the finished number of blanks, while the row writers take level and
    // indent separately and multiply them here.
    xml::openStartTag(out, L"property", level * indent);
    xml::writeAttribute(out, L"name", label);
    xml::writeAttribute(out, L"type", L"string");
    // A row without the state attribute means compared and equal, because the caller leaves out
    // the row of a password that was not compared.
    if (differs)
        writeStateAttribute(out, DeltaState::NotEqual);
    xml::closeEmptyTag(out, 1, 1);
}

} // namespace

DbLinkDelta::DbLinkDelta(const schema::DatabaseLink* oldObj, const schema::DatabaseLink* newObj) noexcept
    : old_(oldObj), new_(newObj)
{
}

DbLinkDelta::~DbLinkDelta() = default;

std::unique_ptr<Delta> DbLinkDelta::compare(const schema::DatabaseLink* oldObj, const schema::DatabaseLink* newObj,
                                            const DeltaOptions& options)
{
    ORVO_DELTA_ASSERT(oldObj && newObj);
    auto delta = std::make_unique<DbLinkDelta>(oldObj, newObj);
    // Compared whatever the options say. Only the new side is mapped: if the mapping turns B into
    // A, a new link in B and an old one in A have the same owner.
    delta->ownerDiffers_ = oldObj->getSchemaName() != newObj->getSchemaName(options.getSchemaMappings());
    // From here on, a switch that is off leaves its flag null, which is different from false: it
    // also keeps most of these rows out of the XML.
    if (options.getDbLinkName())
        delta->nameDiffers_ = oldObj->getName() != newObj->getName();
    if (options.getDbLinkShared())
        delta->sharedDiffers_ = oldObj->isShared() != newObj->isShared();
    if (options.getDbLinkHost())
        delta->hostDiffers_ = oldObj->getHost() != newObj->getHost();
    if (options.getDbLinkUsername())
        delta->userNameDiffers_ = oldObj->getUserName() != newObj->getUserName();
    if (options.getDbLinkPassword())
        delta->passwordDiffers_ = oldObj->getPassword() != newObj->getPassword();
    if (options.getDbLinkAuthUsername())
        delta->authUserNameDiffers_ = oldObj->getAuthUserName() != newObj->getAuthUserName();
    if (options.getDbLinkAuthPassword())
        delta->authPasswordDiffers_ = oldObj->getAuthPassword() != newObj->getAuthPassword();
    // Only compared properties count. If the hosts differ but the host switch is off, and nothing
    // else differs, the pair is equivalent and the result is null.
    if (delta->isEquivalent())
        return nullptr;
    return delta;
}

bool DbLinkDelta::anyDiffers() const noexcept
{
    // isTrue is false for a null flag, so a property that was not compared never makes a
    // difference.
    return ownerDiffers_.isTrue() || nameDiffers_.isTrue() || sharedDiffers_.isTrue() || hostDiffers_.isTrue() ||
           userNameDiffers_.isTrue() || passwordDiffers_.isTrue() || authUserNameDiffers_.isTrue() ||
           authPasswordDiffers_.isTrue();
}

void DbLinkDelta::writeXml(std::wostream& out, unsigned level, unsigned indent, const DeltaOptions* options, bool) const
{
    writeObjectStartTag(out, L"database-link", level, indent, *old_, *new_, options, true);
    // The element stands at level, properties one deeper and the rows two deeper. With level 1 and
    // indent 2 that is 2, 4 and 6 blanks.
    const unsigned rowLevel = level + 2;
    // compare hands out no object in this state, so the branch serves one built directly through
    // the constructor.
    if (!anyDiffers()) {
        // This element alone keeps the blank before the closing bracket.
        xml::openStartTag(out, L"properties", (level + 1) * indent);
        xml::closeEmptyTag(out, 1, 1);
    } else {
        writePropertiesStartTag(out, level + 1, indent, true);
        // The owner and name rows do not depend on a null test. A name that was not compared is
        // written as not differing.
        writeIdentifierRow(out, rowLevel, indent, L"Owner", ownerDiffers_.isTrue(), old_->getSchemaName(),
                           new_->getSchemaName());
        writeIdentifierRow(out, rowLevel, indent, L"Name", nameDiffers_.isTrue(), old_->getName(), new_->getName());
        if (!sharedDiffers_.isNull())
            writeBooleanRow(out, rowLevel, indent, L"Shared?", sharedDiffers_.isTrue(), old_->isShared(),
                            new_->isShared());
        if (!hostDiffers_.isNull())
            writePropertyRow(out, rowLevel, indent, L"Host", hostDiffers_.isTrue(), L"string", old_->getHost(),
                             new_->getHost());
        if (!userNameDiffers_.isNull())
            writeIdentifierRow(out, rowLevel, indent, L"User Name", userNameDiffers_.isTrue(), old_->getUserName(),
                               new_->getUserName());
        if (!passwordDiffers_.isNull())
            writeSecretRow(out, rowLevel, indent, L"Password", passwordDiffers_.isTrue());
        if (!authUserNameDiffers_.isNull())
            writeIdentifierRow(out, rowLevel, indent, L"Auth User Name", authUserNameDiffers_.isTrue(),
                               old_->getAuthUserName(), new_->getAuthUserName());
        if (!authPasswordDiffers_.isNull())
            writeSecretRow(out, rowLevel, indent, L"Auth Password", authPasswordDiffers_.isTrue());
        xml::writeEndTag(out, L"properties", (level + 1) * indent, 1);
    }
    xml::writeEndTag(out, L"database-link", level * indent, 1);
}

} // namespace orvo::delta
