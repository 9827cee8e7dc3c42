/*
 * Supplies report records and copies their values into controls, either from a file of the
 * database engine or from a source without data. pCreateReportSource picks the kind; the caller
 * opens it, moves through it, and calls bFillControl, which gets the linked item through
 * bReadValue. Database access goes through the context given at creation, and bOpen is the one
 * step that hands an error back.
 */
#include "reports/sources/ReportSource.h"

#include <new>

#include "common/component/DatabaseContextFace.h"
#include "common/component/DatabaseItemFace.h"
#include "common/values/CTypedValue.h"
#include "reports/controls/ReportDefinition.h"
#include "reports/engine/component/ReportErrors.h"

namespace reports {

namespace {

constexpr uintptr_t kReadOptions = 0x80;
constexpr int32_t kWholeItem = -1;

uintptr_t Word(const void* p) noexcept { return reinterpret_cast<uintptr_t>(p); }

// No data at all: one pass over the body, nothing read.
class CNoReportSource final : public CReportSource {
 public:
  using CReportSource::CReportSource;
  bool bOpen(CXError*) noexcept override { return true; }
  bool bFirst() noexcept override { return true; }
  bool bNext() noexcept override { return false; }
  bool bPrevious() noexcept override { return false; }
};

// A data file of the database engine, walked on its key item (record order
// without one).
class CQuerySource final : public CReportSource {
 public:
  CQuerySource(CReportDefinition* definition, IDatabaseContextFace* context) noexcept
      : CReportSource(definition, context) {
    // bReadValue looks up names without a file part in this file.
    m_sourceName = definition->sourceName;
  }
  bool bOpen(CXError* error) noexcept override {
    if (!m_context) {
      RaiseReportError(error, kErrSourceNotOpened);
      return false;
    }
    int32_t exists = 0;
    if (nCallContext(m_context, kOpFileExists, Word(m_sourceName.c_str()), Word(&exists)) == 0) {
      bTakeContextError(m_context, error);
      return false;
    }
    return true;
  }
  bool bFirst() noexcept override { return bMove(kOpReadFirst); }
  bool bNext() noexcept override { return bMove(kOpReadNext); }
  bool bPrevious() noexcept override { return bMove(kOpReadPrevious); }

 private:
  bool bMove(uint32_t position) noexcept {
    const std::u16string& key = m_definition->keyItem;
    return nCallContext(m_context, position, Word(m_sourceName.c_str()), Word(key.c_str()), kReadOptions) != 0;
  }
};

}  // namespace

void CReportSource::Release() noexcept {
  // The release half publishes each holder's writes before the count drops; the acquire half lets
  // the last holder see them before it deletes.
  if (m_references.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

bool CReportSource::bReadValue(const std::u16string& name, CTypedValue* value) noexcept {
  if (name.empty() || !m_context || !value) return false;
  // Only the first dot splits: ORDERS.DATE gives file ORDERS and item DATE, while DATE alone uses
  // the source's own file.
  const size_t dot = name.find(u'.');
  const std::u16string file = dot == std::u16string::npos ? m_sourceName : name.substr(0, dot);
  const std::u16string item = dot == std::u16string::npos ? name : name.substr(dot + 1);
  IDatabaseItemFace* binding = nullptr;
  // Zero counts as success for this operation, whereas the file check and the moves take zero as
  // failure.
  if (nCallContext(m_context, kOpGetItem, Word(file.c_str()), Word(item.c_str()), Word(&binding)) != 0 || !binding)
    return false;
  const bool read = binding->pOperations->nRead(binding, value, kWholeItem) != 0;
  binding->pOperations->Release(binding);
  return read;
}

bool CReportSource::bFillControl(CReportControl& control) noexcept {
  // A link of one character, or one that starts with a colon, is not looked up as an item.
  if (!control.bIsLinked() || control.link.size() <= 1 || control.link[0] == u':') return false;
  CTypedValue value;
  if (!bReadValue(control.link, &value)) return false;
  control.AssignValue(value);
  // A value of low type 0 is still assigned to the control, but the result is false.
  return value.nLowType() != 0;
}

CReportSource* pCreateReportSource(int32_t kind, CReportDefinition* definition, IDatabaseContextFace* context) noexcept {
  if (kind == kSourceDataFile) return new (std::nothrow) CQuerySource(definition, context);
  return new (std::nothrow) CNoReportSource(definition, context);
}

}  // namespace reports
