/*
 * Gives the parameter kinds their common base and picks the kind for a type code. The constructor
 * keeps the name as UTF-8; the derived class then calls bind, which hands OCI the addresses of its
 * buffer, the indicator and, where used, the length word. OCI goes through these addresses when
 * the statement runs, so the object must stay alive and in place until then. A setter or getter
 * that a kind does not override raises an SQLException.
 */
#include "dbi/oracle/BindVal.h"

#include "dbi/Date.h"
#include "dbi/Number.h"
#include "dbi/SQLException.h"
#include "dbi/SqlType.h"
#include "dbi/Timestamp.h"
#include "dbi/oracle/BindBoolean.h"
#include "dbi/oracle/BindChar.h"
#include "dbi/oracle/BindDate.h"
#include "dbi/oracle/BindLong.h"
#include "dbi/oracle/BindNumber.h"
#include "dbi/oracle/BindRaw.h"
#include "dbi/oracle/Oci7Library.h"
#include "dbi/oracle/Oracle7Statement.h"
#include "foundation/transcode/UtfConversion.h"

#include <cstring>

namespace dbi {

BindVal::BindVal(Oracle7Statement* statement, const std::wstring& name) : statement_(statement)
{
    // Counts UTF-8 bytes, not characters, and leaves out the terminator; bind passes it as the
    // name's length.
    nameLength_ = transcode::lengthInUtf8OfUft16(name.data(), name.size());
    name_ = std::make_unique<char[]>(nameLength_ + 1);
    transcode::utf16ToUtf8(name_.get(), name.data(), name.size());
    name_[nameLength_] = '\0';
}

BindVal::~BindVal() = default;

std::wstring BindVal::getName() const
{
    return transcode::toWString(name_.get(), nameLength_);
}

// Without a lengthWord, length is the size of the value itself, as for dates and booleans. With
// one, a setter can change the length without binding again.
void BindVal::bind(void* buffer, std::int32_t length, int externalType, ub2* lengthWord)
{
    Cda_Def* cursor = statement_->getCursor();
    if (oci().obndra(cursor, reinterpret_cast<text*>(name_.get()), static_cast<sword>(nameLength_),
                     static_cast<ub1*>(buffer), length, externalType, -1, &indicator_, lengthWord, nullptr, 0, nullptr,
                     nullptr, -1, -1) != 0)
        statement_->raiseCursorError(cursor->rc);
}

void BindVal::raise(const std::wstring& message) const
{
    throw SQLException(message, 0, statement_->getSQL());
}

void BindVal::raiseIncompatible(const char* operation) const
{
    std::wstring message = L"DBI: Data type incompatibility raised in method Statement::";
    // The callers pass ASCII literals, so widening them one char at a time is enough.
    for (const char* c = operation; *c != '\0'; ++c)
        message += static_cast<wchar_t>(*c);
    raise(message + L"() for parameter " + getName());
}

// Reached for kinds without this conversion; BindRaw, for one, overrides only setData.
void BindVal::setBoolean(bool)
{
    raiseIncompatible("setBoolean");
}

void BindVal::setNumber(short)
{
    raiseIncompatible("setNumber");
}

void BindVal::setNumber(unsigned short)
{
    raiseIncompatible("setNumber");
}

void BindVal::setNumber(std::int32_t)
{
    raiseIncompatible("setNumber");
}

void BindVal::setNumber(std::uint32_t)
{
    raiseIncompatible("setNumber");
}

void BindVal::setNumber(double)
{
    raiseIncompatible("setNumber");
}

void BindVal::setNumber(const Number&)
{
    raiseIncompatible("setNumber");
}

void BindVal::setDate(const Date&)
{
    raiseIncompatible("setDate");
}

void BindVal::setDate(const Timestamp&)
{
    raiseIncompatible("setDate");
}

void BindVal::setString(const wchar_t*, unsigned)
{
    raiseIncompatible("setString");
}

void BindVal::setData(const unsigned char*, unsigned)
{
    raiseIncompatible("setData");
}

// These getters need no return statement, since raiseIncompatible is [[noreturn]].
bool BindVal::getBoolean()
{
    raiseIncompatible("getBoolean");
}

short BindVal::getShort()
{
    raiseIncompatible("getShort");
}

int BindVal::getInt()
{
    raiseIncompatible("getInt");
}

std::int32_t BindVal::getLong()
{
    raiseIncompatible("getLong");
}

unsigned short BindVal::getUShort()
{
    raiseIncompatible("getUShort");
}

unsigned BindVal::getUInt()
{
    raiseIncompatible("getUInt");
}

std::uint32_t BindVal::getULong()
{
    raiseIncompatible("getULong");
}

double BindVal::getDouble()
{
    raiseIncompatible("getDouble");
}

Number BindVal::getNumber()
{
    raiseIncompatible("getNumber");
}

std::wstring BindVal::getString()
{
    raiseIncompatible("getString");
}

Date BindVal::getDate()
{
    raiseIncompatible("getDate");
}

Timestamp BindVal::getTimestamp()
{
    raiseIncompatible("getTimestamp");
}

// The object comes from new and is the caller's to delete. If a constructor throws, for instance
// because binding fails, the language frees the memory and no object is returned.
BindVal* createBindVal(Oracle7Statement* statement, const std::wstring& name, int sqlType, int maxSize)
{
    // A negative size is taken as none: the value then has to be empty.
    if (maxSize < 0)
        maxSize = 0;
    switch (static_cast<SqlType>(sqlType)) {
    case SqlType::Character:
        // 4000 characters take at most 16000 bytes and keep a single binding; 4001 go to BindLong,
        // which binds with each value.
        if (maxSize <= 4000)
            return new BindChar(statement, name, maxSize);
        return new BindLong(statement, name, maxSize);
    case SqlType::Number:
        return new BindNumber(statement, name);
    case SqlType::Boolean:
        return new BindBoolean(statement, name);
    case SqlType::Date:
        return new BindDate(statement, name);
    case SqlType::Raw:
        return new BindRaw(statement, name, maxSize);
    }
    // The switch has no default, so a code outside the listed types ends here.
    throw SQLException(L"DBI: Unknown SqlType (" + std::to_wstring(sqlType) + L") in bind to " + name, 0,
                       statement->getSQL());
}

} // namespace dbi
