#pragma once
// The check functions of the language: a condition checked while a program
// runs (two values equal or different, a value true, false, empty or not
// empty, or an unconditional failure); a check that does not hold reports a
// failure through the road the run installed.
#include <cstdint>
#include <string>

class CExecContext;
class CXError;
struct CStackEntry;

// Failure texts of the machine's message table.
enum : uint32_t {
  kMsgValuesDiffer = 7029,
  kMsgValuesDifferNoText = 7030,
  kMsgValuesEqual = 7031,
  kMsgValuesEqualNoText = 7032,
  kMsgNotTrue = 7033,
  kMsgNotTrueNoText = 7034,
  kMsgNotFalse = 7035,
  kMsgNotFalseNoText = 7036,
  kMsgNotEmpty = 7037,
  kMsgEmpty = 7038,
};
constexpr uint32_t kMsgNoTextForm = 6912;
// The integer a report carries when the program gives none.
constexpr int32_t kDefaultCheckInteger = 1;

// Where failures go: the assertion recorder of automated tests when one is
// installed, the debugger's element in a debugging run, else the
// execution context's assertion display. The context is the calling code's
// (may be null).
class ICheckFailureRoad {
 public:
  virtual bool bHasRecorder() noexcept = 0;
  virtual void Record(const std::u16string& text) noexcept = 0;
  virtual bool bDebugging() noexcept = 0;
  virtual void CallDebugElement(CExecContext* pContext, int32_t nInteger, const std::u16string& text) noexcept = 0;
  virtual void ShowAssertion(CExecContext* pContext, const std::u16string& text) noexcept = 0;
  // The context's report formatting of a text with a program message.
  virtual std::u16string FormatReport(CExecContext* pContext, const std::u16string& text, int32_t nInteger,
                                      int32_t nArguments) noexcept = 0;

 protected:
  ~ICheckFailureRoad() = default;
};
// Installs the road (null: the machine's own road, MachineCheckRoad.h).
void SetCheckFailureRoad(ICheckFailureRoad* pRoad) noexcept;
// The road in force.
ICheckFailureRoad& CheckFailureRoad() noexcept;

// The failure text, "\r\n" and the program message when one is given
// (completed by the road's formatting), through the road.
void ReportCheckFailure(CExecContext* pContext, const std::u16string& failureText, int32_t nInteger,
                        const std::u16string* pMessage, int32_t nArguments) noexcept;

// A report's optional parts and the argument count of its call.
struct SCheckCall {
  CExecContext* pContext = nullptr;
  CXError* pError = nullptr;
  int32_t nInteger = kDefaultCheckInteger;
  const std::u16string* pMessage = nullptr;
  int32_t nArguments = 0;
};

// Each answers false when the values could not be compared (the error then
// stands and nothing is reported). A list of values as the second value of
// 268 is compared with the array the first value is.
bool bCheckEqual(const SCheckCall& call, CStackEntry& first, CStackEntry& second) noexcept;      // 268
bool bCheckDifferent(const SCheckCall& call, CStackEntry& first, CStackEntry& second) noexcept;  // 269
bool bCheckTrue(const SCheckCall& call, CStackEntry& value, bool bExpected) noexcept;           // 272, 273
bool bCheckEmpty(const SCheckCall& call, const CStackEntry& value, bool bExpected) noexcept;    // 270, 271
void CheckFail(const SCheckCall& call) noexcept;                                                // 303
// Whether a value counts as empty: no value, the null flag, or zero data
// (numbers 0, an empty text).
bool bCheckValueEmpty(const CStackEntry& value) noexcept;
