// Kind 0 (a text of values), kind 1 (a procedure of the application) and
// kind 6 (an outside value provider).
#include <new>

#include "charts/series/ChartSeries.h"
#include "charts/sources/SourceKinds.h"
#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "vm/interpreter/context/IExecContext.h"
#include "vm/interpreter/elements/ElementCode.h"
#include "vm/interpreter/procedures/ProcedureReferences.h"

namespace charts {

namespace {

// A procedure or provider gives at most this many points.
constexpr int32_t kMostCalledPoints = 2000000;

bool bEndsSeries(const CTypedValue& value) noexcept {
  const uint8_t type = value.nLowType();
  return type == kTypeEmpty || type == kTypeBoolean;
}

SProcedureReference* pFindProcedure(IExecContext* context, const std::u16string& name) noexcept {
  if (!context || name.empty()) return nullptr;
  SProcedureReference* reference = nullptr;
  CXError lookup;
  if (!context->bProcedureRefByName(name.c_str(), nullptr, &reference, &lookup, nullptr)) return nullptr;
  return reference;
}

}  // namespace

// Kind 0.

CChartSource* CValuesSource::pClone(CChartSeries* series) const noexcept { return pCloneOf(*this, series); }

bool CValuesSource::bBind(const SourceDescription& description, int32_t*) noexcept {
  try {
    m_text1 = description.sText1;
  } catch (...) {
    return false;
  }
  return true;
}

bool CValuesSource::bRead(ISourceHost*, int32_t) noexcept {
  if (m_text1.empty()) return true;
  BeginRead();
  uint32_t separators = 0;
  for (char16_t c : m_text1) separators += c == u';';
  Reserve(separators + 1);
  size_t start = 0;
  while (start <= m_text1.size()) {
    size_t end = m_text1.find(u';', start);
    if (end == std::u16string::npos) end = m_text1.size();
    // An empty field between two separators is skipped.
    if (end > start) AppendText(m_text1.data() + start, end - start);
    start = end + 1;
  }
  return true;
}

// Kind 1.

CChartSource* CProcedureSource::pClone(CChartSeries* series) const noexcept { return pCloneOf(*this, series); }

bool CProcedureSource::bBind(const SourceDescription& description, int32_t* error) noexcept {
  if (!description.bDescriptionOnly) {
    IExecContext* context = description.pChart ? description.pChart->pSourceContext() : nullptr;
    if (!context || !context->bIsUsable()) {
      *error = kErrSourceContext;
      return false;
    }
  }
  return bSetName(description.pChart, description, error);
}

bool CProcedureSource::bSetName(ISourceHost* chart, const SourceDescription& description, int32_t* error) noexcept {
  try {
    if (description.bDescriptionOnly) {
      m_text1 = description.sText1;
      return !m_text1.empty();
    }
    if (!pFindProcedure(chart ? chart->pSourceContext() : nullptr, description.sText1)) {
      m_text1.clear();
      *error = kErrNoProcedure;
      return false;
    }
    m_text1 = description.sText1;
  } catch (...) {
    *error = kErrSourceContext;
    return false;
  }
  return true;
}

bool CProcedureSource::bRead(ISourceHost* chart, int32_t series) noexcept {
  IExecContext* context = chart ? chart->pSourceContext() : nullptr;
  if (!context || !context->bIsUsable()) return false;
  BeginRead();
  SProcedureReference* procedure = pFindProcedure(context, m_text1);
  if (!procedure) return false;
  const char16_t* name = chart->pszSourceChartName();
  for (int32_t point = 1; point <= kMostCalledPoints; ++point) {
    CXError error;
    if (!context->bPushString(name ? name : u"", &error)) return false;
    if (!context->bPushInt32(series, &error)) {
      context->DropCallSetup(1);
      return false;
    }
    if (!context->bPushInt32(point, &error)) {
      context->DropCallSetup(2);
      return false;
    }
    CTypedValue result;
    context->SetSetupResultValue(&result);
    SProcedureRecord record = RunRecordOf(*procedure);
    if (!context->bRunSetupProcedure(&record, &error, 3, 0)) break;
    if (bEndsSeries(result)) break;
    const bool bNull = (result.nType() & kTypeMarkerBits) != 0;
    Append(bNull ? nullptr : &result, result.nLowType());
  }
  return true;
}

// Kind 6.

CProviderSource::~CProviderSource() {
  if (m_provider) {
    m_provider->Detach(pSeries ? static_cast<IChartSeries*>(pSeries) : nullptr);
    m_provider->Release();
  }
}

void CProviderSource::SetTexts(const SourceDescription& description) {
  m_text1 = description.sText1;
  m_text2 = description.sText2;
  m_text3 = description.sText3;
}

CChartSource* CProviderSource::pClone(CChartSeries* series) const noexcept {
  auto* copy = new (std::nothrow) CProviderSource;
  if (!copy) return nullptr;
  try {
    copy->m_text1 = m_text1;
    copy->m_text2 = m_text2;
    copy->m_text3 = m_text3;
  } catch (...) {
    delete copy;
    return nullptr;
  }
  copy->pSeries = series;
  copy->bAutoRead = bAutoRead;
  copy->bReadPending = bReadPending;
  if (m_provider) copy->m_provider = m_provider->pClone(static_cast<IChartSeries*>(series), 0);
  return copy;
}

bool CProviderSource::bBind(const SourceDescription& description, int32_t*) noexcept {
  if (m_provider) m_provider->Release();
  m_provider = nullptr;
  try {
    SetTexts(description);
  } catch (...) {
    return false;
  }
  if (description.pProvider) {
    m_provider = description.pProvider;
    m_provider->AddRef();
    m_provider->Attach(static_cast<IChartSeries*>(pSeries), m_text1.c_str(), m_text2.c_str(), m_text3.c_str());
  }
  return true;
}

bool CProviderSource::bRead(ISourceHost* chart, int32_t) noexcept {
  if (!m_provider) return false;
  BeginRead();
  for (int32_t point = 1; point <= kMostCalledPoints; ++point) {
    CTypedValue value;
    m_provider->GetValue(chart ? chart->pSourceHandle() : nullptr, static_cast<IChartSeries*>(pSeries), point,
                         &value);
    if (bEndsSeries(value)) break;
    Append(&value, value.nLowType());
  }
  return true;
}

}  // namespace charts
