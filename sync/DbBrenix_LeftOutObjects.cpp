// The objects the captures left out: the comparison pairs nothing with them, and the script says so.
#include "sync/DbBrenix.h"

#include "delta/DatabaseDelta.h"
#include "delta/LeftOutNames.h"
#include "schema/Database.h"

#include <ostream>

namespace orvo::delta {

void DbBrenix::noteLeftOutObjects()
{
    const auto note = [this](const schema::Database& database, const wchar_t* side) {
        for (const schema::LeftOutObject& object : database.getLeftOutObjects()) {
            std::wstring text = describeLeftOut(object, side) + L" The script leaves it untouched.";
            *log_ << L"WARNING: " << text << L'\n';
            leftOutObjects_.push_back(std::move(text));
        }
    };
    note(*delta_->getWorkingDatabase(), L"working");
    note(*delta_->getReferenceDatabase(), L"reference");
}

} // namespace orvo::delta
