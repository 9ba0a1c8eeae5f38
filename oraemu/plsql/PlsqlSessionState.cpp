/*
 * Buffers dbms_output text and owns the SQLite statements of the dbms_sql cursors for one session.
 * Text gathers in partial_, newLine closes it into lines_, and takeLine hands lines back oldest
 * first, returning their bytes to bufferedBytes_.
 */
#include "oraemu/plsql/PlsqlSessionState.h"

#include "oraemu/OraError.h"

#include <sqlite3.h>

namespace oraemu::plsql {

PlsqlSessionState::~PlsqlSessionState()
{
    // The map owns the cursor records but not their statements, so those still open are finalized
    // here.
    for (auto& [id, cursor] : cursors_) {
        if (cursor->stmt != nullptr)
            sqlite3_finalize(cursor->stmt);
    }
}

void PlsqlSessionState::enableOutput(bool on)
{
    outputEnabled_ = on;
    if (!on) {
        lines_.clear();
        partial_.clear();
        bufferedBytes_ = 0;
    }
}

void PlsqlSessionState::put(const std::string& text)
{
    if (!outputEnabled_)
        return;
    // Text is refused whole before anything is stored; exactly kOutputLimit bytes still fit.
    if (bufferedBytes_ + text.size() > kOutputLimit)
        throw OraError::withMessage(20000, "ORA-20000: ORU-10027: buffer overflow, limit of " +
                                               std::to_string(kOutputLimit) + " bytes");
    bufferedBytes_ += text.size();
    partial_ += text;
}

void PlsqlSessionState::newLine()
{
    if (!outputEnabled_)
        return;
    lines_.push_back(std::move(partial_));
    // A moved-from string has unspecified content, so it is emptied explicitly.
    partial_.clear();
}

bool PlsqlSessionState::takeLine(std::string& line)
{
    if (lines_.empty())
        return false;
    line = std::move(lines_.front());
    lines_.pop_front();
    bufferedBytes_ -= std::min(bufferedBytes_, line.size());
    return true;
}

int PlsqlSessionState::openCursor()
{
    const int id = nextCursor_++;
    cursors_[id] = std::make_unique<DynamicCursor>();
    return id;
}

PlsqlSessionState::DynamicCursor* PlsqlSessionState::cursor(int id)
{
    const auto found = cursors_.find(id);
    return found == cursors_.end() ? nullptr : found->second.get();
}

void PlsqlSessionState::closeCursor(int id)
{
    const auto found = cursors_.find(id);
    if (found == cursors_.end())
        return;
    if (found->second->stmt != nullptr)
        sqlite3_finalize(found->second->stmt);
    cursors_.erase(found);
}

} // namespace oraemu::plsql
