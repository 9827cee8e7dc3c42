/*
 * Translates one language call into typed C++ values and puts its result back through the
 * execution context. The argument readers share the pointer array and the offset m_first, so that
 * index 0 means the first argument after the chart's. A by-name or by-control call has to go
 * through bReachChart before its body uses chart, and through FlushChartError after it.
 */
#include "charts/language/ChartCall.h"

#include <cstring>

#include "charts/component/ChartComponent.h"
#include "charts/component/ChartServices.h"
#include "charts/handle/ChartHandle.h"
#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/elements/ElementCallRecords.h"

namespace charts {

namespace {

// Copies the bytes instead of dereferencing a cast pointer, so alignment and aliasing don't
// matter. A missing array or null entry gives a zero value; the index itself isn't checked against
// the number of arguments.
template <typename T>
T Read(void* const* arguments, uint32_t i) noexcept {
  T value{};
  if (arguments && arguments[i]) std::memcpy(&value, arguments[i], sizeof value);
  return value;
}

}  // namespace

// With a chart argument m_first is 1, so nInt(1) reads entry 2 of the array; with kNone it is 0
// and nInt(1) reads entry 1.
ChartCall::ChartCall(CElementCallRecord* call, CComponentBase* library, void** arguments, ChartReach reach) noexcept
    : m_call(call),
      m_library(library ? CChartComponent::pOf(library) : nullptr),
      m_arguments(arguments),
      m_reach(reach),
      m_first(reach == ChartReach::kNone ? 0 : 1) {}

// Answers false for kNone and kCreate without raising anything.
bool ChartCall::bReachChart(bool bRaiseMissing) noexcept {
  chart = nullptr;
  if (m_reach == ChartReach::kNone || m_reach == ChartReach::kCreate || !m_library) return false;
  if (m_reach == ChartReach::kByName) {
    // ChartName allocates a string and may throw, and this method is noexcept: an escaping
    // exception would end the process. It counts as a missing chart instead.
    try {
      chart = m_library->FindChart(ChartName());
    } catch (...) {
      chart = nullptr;
    }
    if (!chart && bRaiseMissing) Raise(kErrNoChart);
    return chart != nullptr;
  }
  // A control without a chart raises no error, whatever bRaiseMissing says.
  CChartHandle* handle = CChartHandle::pFromControl(Read<IChartControl*>(m_arguments, 0));
  chart = handle ? handle->pGetChart() : nullptr;
  return chart != nullptr;
}

int32_t ChartCall::nInt(uint32_t i) const noexcept { return Read<int32_t>(m_arguments, m_first + i); }

double ChartCall::dReal(uint32_t i) const noexcept { return Read<double>(m_arguments, m_first + i); }

// Stops at the first zero character, unlike ExtraText, which copies by length.
std::u16string ChartCall::Text(uint32_t i) const {
  const char16_t* text = Read<const char16_t*>(m_arguments, m_first + i);
  return text ? std::u16string(text) : std::u16string();
}

std::string ChartCall::AnsiText(uint32_t i) const {
  const char* text = Read<const char*>(m_arguments, m_first + i);
  return text ? std::string(text) : std::string();
}

// Hands back the array entry itself as the value, where pPointer reads a pointer stored at that
// entry.
const CTypedValue* ChartCall::pValue(uint32_t i) const noexcept {
  return m_arguments ? static_cast<const CTypedValue*>(m_arguments[m_first + i]) : nullptr;
}

void* ChartCall::pPointer(uint32_t i) const noexcept { return Read<void*>(m_arguments, m_first + i); }

std::u16string ChartCall::ChartName() const {
  const char16_t* text = Read<const char16_t*>(m_arguments, 0);
  return text ? std::u16string(text) : std::u16string();
}

uint32_t ChartCall::nCallArguments() const noexcept { return m_call ? m_call->nArgCount : 0; }

// Counts from 1 over all the call's arguments, the chart's included, and ignores m_first.
std::u16string ChartCall::ExtraText(uint32_t position) const {
  IExecContext* context = pContext();
  if (!context || position < 1 || position > nCallArguments()) return {};
  CXError error;
  const auto* text = static_cast<const CRefString*>(context->pGetArgAs(position, nCallArguments(), kTypeString, &error));
  const char16_t* chars = text ? text->pszGet() : nullptr;
  return chars ? std::u16string(chars, text->nWideLength()) : std::u16string();
}

IExecContext* ChartCall::pContext() const noexcept { return m_call ? m_call->pContext : nullptr; }

CXError* ChartCall::pError() const noexcept { return m_library ? m_library->pGetError() : nullptr; }

// SetStackValue gets an address, so the bool is widened to a 32-bit word first. A non-null context
// implies a non-null m_call, which is why nArgCount needs no test here or in the other Return
// methods.
void ChartCall::ReturnBoolean(bool value) noexcept {
  const int32_t word = value ? 1 : 0;
  if (IExecContext* context = pContext()) context->SetStackValue(m_call->nArgCount, &word, kTypeBoolean);
}

void ChartCall::ReturnInteger(int32_t value) noexcept {
  if (IExecContext* context = pContext()) context->SetStackValue(m_call->nArgCount, &value, kTypeInt32);
}

void ChartCall::ReturnReal(double value) noexcept {
  if (IExecContext* context = pContext()) context->SetStackValue(m_call->nArgCount, &value, kTypeReal64);
}

// A failed assignment releases the string and still returns a value, so the caller gets a result
// either way.
void ChartCall::ReturnText(const std::u16string& text) noexcept {
  CRefString value;
  if (!text.empty() && value.nAssignWide(text.data(), int32_t(text.size())) != 0) value.Release();
  if (IExecContext* context = pContext()) context->SetStackValue(m_call->nArgCount, &value, kTypeString);
}

void ChartCall::ReturnAnsiText(const std::string& text) noexcept {
  CRefString value;
  if (!text.empty() && value.nAssignAnsi(text.data(), int32_t(text.size())) != 0) value.Release();
  if (IExecContext* context = pContext()) context->SetStackValue(m_call->nArgCount, &value, kTypeAnsiString);
}

void ChartCall::ReturnValue(const CTypedValue& value) noexcept {
  if (IExecContext* context = pContext()) context->SetStackValue(m_call->nArgCount, &value, kTypeVariant);
}

void ChartCall::ReturnDefault(ChartResult kind) noexcept {
  switch (kind) {
    case ChartResult::kBoolean: ReturnBoolean(false); break;
    case ChartResult::kInteger: ReturnInteger(0); break;
    case ChartResult::kReal: ReturnReal(0.0); break;
    case ChartResult::kText: ReturnText(std::u16string()); break;
    case ChartResult::kAnsiText: ReturnAnsiText(std::string()); break;
    case ChartResult::kValue: ReturnValue(CTypedValue()); break;
    case ChartResult::kIntegerMinusOne: ReturnInteger(-1); break;
    case ChartResult::kRealMinusOne: ReturnReal(-1.0); break;
    case ChartResult::kIntegerTwo: ReturnInteger(2); break;
    case ChartResult::kNone: break;
  }
}

void ChartCall::Raise(int32_t code) noexcept { RaiseChartError(pError(), code); }

void ChartCall::Raise(int32_t code, int32_t argument) noexcept { RaiseChartError(pError(), code, argument); }

// The code is copied before the reset because the reset overwrites it. A second flush then finds
// kChartNoError and raises nothing.
void ChartCall::FlushChartError() noexcept {
  if (!chart || chart->nLastError == kChartNoError) return;
  const int32_t code = chart->nLastError;
  chart->nLastError = kChartNoError;
  Raise(code);
}

}  // namespace charts
