// Single owner of a statement: gives it back to its connection also when an exception passes.
#pragma once

namespace dbi {

class Statement;

class auto_statement {
public:
    explicit auto_statement(Statement* statement) noexcept : statement_(statement) {}
    /// Closes the statement (its connection deletes it).
    ~auto_statement();
    auto_statement(const auto_statement&) = delete;
    auto_statement& operator=(const auto_statement&) = delete;

    Statement* operator->() const noexcept { return statement_; }
    Statement* get() const noexcept { return statement_; }

private:
    Statement* statement_;
};

} // namespace dbi
