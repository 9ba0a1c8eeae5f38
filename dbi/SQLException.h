// Base of every database-layer error.
#pragma once

#include <exception>
#include <memory>
#include <string>

namespace dbi {

class SQLException : public std::exception {
public:
    SQLException(const std::wstring& message, int errorCode, const std::wstring& sql);
    SQLException(const SQLException& other);
    ~SQLException() override;

    /// Always "SQL Exception"; the text to show is getMessage().
    const char* what() const noexcept override;
    /// A heap copy with the dynamic type of this exception.
    virtual std::unique_ptr<SQLException> clone() const;

    const std::wstring& getMessage() const noexcept { return message_; }
    /// The Oracle error number, or 0 for errors found by the layer itself.
    int getErrorCode() const noexcept { return errorCode_; }
    /// The statement's text, or empty when the error belongs to no statement.
    const std::wstring& getSQL() const noexcept { return sql_; }

private:
    std::wstring message_;
    int errorCode_;
    std::wstring sql_;
};

} // namespace dbi
