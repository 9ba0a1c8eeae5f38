// An Oracle error raised inside the emulator: code, message text and parse error offset.
#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace oraemu {

class OraError : public std::exception {
public:
    /// The message is the code's text with detail in place of its argument.
    explicit OraError(int code, std::string_view detail = {}, int offset = -1);
    /// A message given whole ("ORA-nnnnn: ..."), for errors raised by SQL functions.
    static OraError withMessage(int code, std::string message, int offset = -1);

    int code() const noexcept { return code_; }
    /// "ORA-nnnnn: text" without a line end.
    const std::string& message() const noexcept { return message_; }
    /// Byte offset in the statement text, -1 when not located.
    int offset() const noexcept { return offset_; }
    void setOffset(int offset) noexcept { offset_ = offset; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    OraError() = default;

    int code_ = 0;
    std::string message_;
    int offset_ = -1;
};

/// "ORA-nnnnn: text" for a code; the text's %s is replaced by detail.
std::string errorText(int code, std::string_view detail = {});

/// Codes used across the emulator.
namespace ora {
inline constexpr int kUniqueConstraint = 1;
inline constexpr int kResourceBusy = 54;
inline constexpr int kInternal = 600;
inline constexpr int kInvalidSqlStatement = 900;
inline constexpr int kInvalidIdentifier = 904;
inline constexpr int kMissingKeyword = 905;
inline constexpr int kMissingLeftParenthesis = 906;
inline constexpr int kMissingRightParenthesis = 907;
inline constexpr int kInvalidArgumentCount = 909;
inline constexpr int kTooManyArguments = 939;
inline constexpr int kInvalidCharacter = 911;
inline constexpr int kAmbiguousColumn = 918;
inline constexpr int kUnexpectedEnd = 921;
inline constexpr int kInconsistentDatatypes = 932;
inline constexpr int kNotProperlyEnded = 933;
inline constexpr int kMissingExpression = 936;
inline constexpr int kTableNotFound = 942;
inline constexpr int kOuterJoinEachOther = 1416;
inline constexpr int kOuterJoinOneTable = 1468;
inline constexpr int kOuterJoinOnCorrelation = 1705;
inline constexpr int kOuterJoinWithOr = 1719;
inline constexpr int kNameInUse = 955;
inline constexpr int kInvalidCursor = 1001;
inline constexpr int kFetchOutOfSequence = 1002;
inline constexpr int kNoStatementParsed = 1003;
inline constexpr int kNotInSelectList = 1007;
inline constexpr int kNotAllVariablesBound = 1008;
inline constexpr int kNotLoggedOn = 1012;
inline constexpr int kUserCancel = 1013;
inline constexpr int kInvalidLogon = 1017;
inline constexpr int kInsufficientPrivileges = 1031;
inline constexpr int kIllegalVariable = 1036;
inline constexpr int kCannotInsertNull = 1400;
inline constexpr int kNoDataFound = 1403;
inline constexpr int kFetchedNull = 1405;
inline constexpr int kNumericOverflow = 1426;
inline constexpr int kSetTransactionFirst = 1453;
inline constexpr int kIntegerOverflow = 1455;
inline constexpr int kReadOnlyTransaction = 1456;
inline constexpr int kInvalidHex = 1465;
inline constexpr int kDivisorZero = 1476;
inline constexpr int kInvalidNumberFormat = 1481;
inline constexpr int kInvalidNumber = 1722;
inline constexpr int kMissingDoubleQuote = 1740;
inline constexpr int kUnterminatedComment = 1742;
inline constexpr int kUnterminatedString = 1756;
inline constexpr int kInvalidIntervalUnit = 1760;
inline constexpr int kColumnCountMismatch = 1789;
inline constexpr int kTooManyListExpressions = 1795;
inline constexpr int kDateFormatNotRecognized = 1821;
inline constexpr int kDateFormatEndsEarly = 1830;
inline constexpr int kInvalidTimeZone = 1857;
inline constexpr int kNonNumericCharacter = 1858;
inline constexpr int kIntervalPrecisionTooSmall = 1873;
inline constexpr int kLiteralMismatch = 1861;
inline constexpr int kTimeZoneRegion = 1882;
inline constexpr int kRemoteDatabase = 2019;
inline constexpr int kInvalidAlterSession = 2248;
inline constexpr int kSequenceNotFound = 2289;
inline constexpr int kCheckConstraint = 2290;
inline constexpr int kParentKeyNotFound = 2291;
inline constexpr int kChildRecordFound = 2292;
inline constexpr int kNotConnected = 3114;
inline constexpr int kCurrvalNotDefined = 8002;
inline constexpr int kSequenceExhausted = 8004;
inline constexpr int kUnsupportedDatatype = 3115;
/// A statement nested past the translator's limits: a server that cannot hold its parse tree reports this.
inline constexpr int kOutOfSharedMemory = 4031;
inline constexpr int kInvalidExtractField = 30076;
inline constexpr int kUnresolvedConnect = 12154;
inline constexpr int kNlsEnvironment = 12705;
inline constexpr int kReadOnlyDatabase = 16000;
} // namespace ora

} // namespace oraemu
