#pragma once
// One call of a chart function of the language: its arguments (a pointer
// per declared parameter), the chart it reaches (by name in the
// component's registry, or through a chart control's handle), its result,
// and the error flush every function ends with: a pending chart error is
// raised through the library object's error object and reset to 60000.
#include <cstdint>
#include <string>

#include "charts/chart/Chart.h"

class CComponentBase;
class CTypedValue;
class CXError;
class IExecContext;
struct CElementCallRecord;

namespace charts {

class CChartComponent;

// How a syntax reaches its chart.
enum class ChartReach : uint8_t {
  kByName,     // the first argument names the chart (60006 when none has it)
  kByControl,  // the first argument is a chart control (nothing done without a chart)
  kNone,       // no chart (the font declarations)
  kCreate,     // the first argument names the chart the call makes
};

// The result a syntax answers when it reaches no chart.
enum class ChartResult : uint8_t {
  kNone,
  kBoolean,
  kInteger,
  kReal,
  kText,
  kAnsiText,
  kValue,
  kIntegerMinusOne,  // the colour function
  kRealMinusOne,     // the value at a pixel
  kIntegerTwo,       // the type of a chart control without a chart
};

class ChartCall {
 public:
  ChartCall(CElementCallRecord* call, CComponentBase* library, void** arguments, ChartReach reach) noexcept;

  // The chart the first argument reaches; false when there is none (the
  // by-name error 60006 raised then).
  bool bReachChart(bool bRaiseMissing = true) noexcept;

  // Arguments after the chart's (0 is the first of them).
  int32_t nInt(uint32_t i) const noexcept;
  double dReal(uint32_t i) const noexcept;
  bool bBool(uint32_t i) const noexcept { return nInt(i) != 0; }
  std::u16string Text(uint32_t i) const;
  std::string AnsiText(uint32_t i) const;
  const CTypedValue* pValue(uint32_t i) const noexcept;
  void* pPointer(uint32_t i) const noexcept;
  // The name in the first argument (by-name syntaxes).
  std::u16string ChartName() const;
  // A text argument past the declared ones (variable lists), by its
  // position among all the call's arguments (1 is the first); empty when
  // the call has none there.
  std::u16string ExtraText(uint32_t position) const;
  uint32_t nCallArguments() const noexcept;

  void ReturnBoolean(bool value) noexcept;
  void ReturnInteger(int32_t value) noexcept;
  void ReturnReal(double value) noexcept;
  void ReturnText(const std::u16string& text) noexcept;
  void ReturnAnsiText(const std::string& text) noexcept;
  void ReturnValue(const CTypedValue& value) noexcept;
  // The neutral result of the kind.
  void ReturnDefault(ChartResult kind) noexcept;

  // Raises an error on the library object's error object.
  void Raise(int32_t code) noexcept;
  void Raise(int32_t code, int32_t argument) noexcept;
  // Raises the chart's pending error and resets it.
  void FlushChartError() noexcept;

  CXError* pError() const noexcept;
  IExecContext* pContext() const noexcept;
  CChartComponent* pLibrary() const noexcept { return m_library; }
  bool bByName() const noexcept { return m_reach == ChartReach::kByName; }

  CChart* chart = nullptr;

 private:
  CElementCallRecord* m_call;
  CChartComponent* m_library;
  void** m_arguments;
  ChartReach m_reach;
  uint32_t m_first;  // index of the first argument after the chart's
};

}  // namespace charts
