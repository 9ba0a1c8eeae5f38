/*
 * Formats values for display on top of the util conversions and Qt's number formatting. Booleans,
 * integers and numbers that can be null are tested for it first, so that an unset value shows as
 * empty text and not as "No" or 0.
 */
#include "workspace/PropertyText.h"

#include "app/UiText.h"
#include "dbi/Number.h"
#include "dbi/Timestamp.h"
#include "foundation/bdt/Boolean.h"
#include "foundation/bdt/Long.h"
#include "foundation/bdt/NInteger.h"
#include "foundation/sql/Identifier.h"

namespace orvo::propertytext {

QString flag(bool value)
{
    return value ? QStringLiteral("Yes") : QStringLiteral("No");
}

QString boolean(const bdt::Boolean& value)
{
    return value.isNull() ? QString() : flag(value.isTrue());
}

QString integer(const bdt::NInteger& value)
{
    return value.isNull() ? QString() : QString::number(value.raw());
}

QString longInteger(const bdt::Long& value)
{
    return value.isNull() ? QString() : QString::number(value.raw());
}

QString integer(std::int64_t value)
{
    return QString::number(value);
}

QString number(const dbi::Number& value)
{
    return value.isNull() ? QString() : util::toQString(value.toString(L'.'));
}

QString ident(const sql::Identifier& value)
{
    return util::toQString(value);
}

QString text(const std::wstring& value)
{
    return util::toQString(value);
}

QString timestamp(const dbi::Timestamp& value)
{
    return util::timestampToString(value);
}

QString ownedName(const sql::Identifier& owner, const sql::Identifier& name, const sql::Identifier& shownOwner)
{
    // With SCOTT as shownOwner, SCOTT's EMP gives the bare name, while HR's EMP is shown with its
    // owner. Pass the owner of the object on display, not that of the value.
    return owner == shownOwner ? util::toQString(name) : util::displayName(owner, name);
}

} // namespace orvo::propertytext
