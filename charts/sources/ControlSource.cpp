// Kinds 4 and 5: the rows of a list control, or of the column of a table
// control named as table.column, read through the control library's gate
// "ObjGate".
#include <new>

#include "charts/sources/SourceKinds.h"
#include "common/component/ComponentGlue.h"
#include "common/component/ComponentManager.h"
#include "common/component/LanguageCompanion.h"
#include "common/component/ObjGate.h"
#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "vm/interpreter/context/IExecContext.h"

namespace charts {

namespace {

// Properties of the controls: the row count, a cell's value and its kind.
constexpr uint32_t kPropertyRowCount = 26, kPropertyValue = 1, kPropertyKind = 2;
constexpr int32_t kKindDate = 20002, kKindTime = 20003;
constexpr int32_t kMostRows = 2000000;

IComponentManager* pManager() noexcept { return static_cast<IComponentManager*>(component::Services().manager); }

// Owns the gate object for the length of one read and destroys it on whichever return ends the
// scope. It is false when there is no manager or the object could not be created, and must be
// tested before -> is used.
class Gate {
 public:
  Gate() noexcept {
    if (IComponentManager* manager = pManager()) {
      CXError error;
      m_gate = static_cast<IObjGate*>(manager->pclCreateObject(kClassObjGate, kControlsComponent, u"ObjGate", &error));
    }
  }
  ~Gate() {
    if (m_gate) m_gate->Destroy();
  }
  IObjGate* operator->() const noexcept { return m_gate; }
  explicit operator bool() const noexcept { return m_gate != nullptr; }

 private:
  IObjGate* m_gate = nullptr;
};

}  // namespace

CChartSource* CControlSource::pClone(CChartSeries* series) const noexcept { return pCloneOf(*this, series); }

bool CControlSource::bBind(const SourceDescription& description, int32_t* error) noexcept {
  return bSetName(description.pChart, description, error);
}

// Stores the name without looking the control up, so a name that matches nothing shows only when
// bRead returns false.
bool CControlSource::bSetName(ISourceHost* chart, const SourceDescription& description, int32_t* error) noexcept {
  try {
    if (description.bDescriptionOnly) {
      m_text1 = description.sText1;
      return !m_text1.empty();
    }
    IExecContext* context = chart ? chart->pSourceContext() : nullptr;
    if (!pManager() || !context || !context->bIsUsable()) {
      *error = kErrSourceContext;
      return false;
    }
    m_text1 = description.sText1;
  } catch (...) {
    *error = kErrSourceContext;
    return false;
  }
  return true;
}

bool CControlSource::bRead(ISourceHost* chart, int32_t) noexcept {
  IExecContext* context = chart ? chart->pSourceContext() : nullptr;
  if (!context || !context->bIsUsable()) return false;
  // Placed after the context check, so a read without a usable context leaves the old values and
  // the pending mark alone. Failures after this point find the target already reset.
  BeginRead();
  Gate gate;
  if (!gate) return false;
  ILanguageObject* column = gate->pFindObject(m_text1.c_str(), nullptr);
  if (!column) return false;
  ILanguageObject* table = column;
  if (m_bColumn) {
    // The rows are counted on the table but the cells come from the column: for orders.price, the
    // count is asked of orders and the elements of orders.price.
    const size_t dot = m_text1.find(u'.');
    if (dot != std::u16string::npos) {
      const std::u16string tableName = m_text1.substr(0, dot);
      // A table part that names no control leaves the column itself.
      if (ILanguageObject* found = gate->pFindObject(tableName.c_str(), nullptr)) table = found;
    }
  }
  CXError error;
  CTypedValue rows;
  int32_t count = 0;
  if (!gate->bGetProperty(table, kPropertyRowCount, &rows, &error) || rows.nConvert(kTypeInt32, 0, nullptr) != 0 ||
      rows.nGetInt32(&count) != 0)
    return false;
  if (count > 0) Reserve(uint32_t(count));
  uint16_t labelKind = 0;
  bool bKindKnown = false;
  // Rows are numbered from 1, and those beyond kMostRows are left out.
  for (int32_t row = 1; row <= count && row <= kMostRows; ++row) {
    auto* cell = static_cast<ILanguageCompanion*>(gate->pGetElementCompanion(column, row, &error));
    ILanguageObject* object = cell ? cell->pObject() : nullptr;
    CTypedValue value;
    const bool bValue = object && gate->bGetProperty(object, kPropertyValue, &value, &error);
    // The kind is asked once, at the first row that yields a value, and then serves the rows after
    // it. Kind 20002 becomes 24 (kLabelDate), 20003 becomes 25 (kLabelTime), and anything else or
    // a failed query gives 0.
    if (bValue && !bKindKnown) {
      bKindKnown = true;
      CTypedValue kind;
      int32_t word = 0;
      if (gate->bGetProperty(object, kPropertyKind, &kind, &error) && kind.nConvert(kTypeInt32, 0, nullptr) == 0 &&
          kind.nGetInt32(&word) == 0)
        labelKind = word == kKindDate ? 24 : word == kKindTime ? 25 : 0;
    }
    // The object was obtained through the cell, so the cell is held until both properties have
    // been read.
    if (cell) cell->nReleaseReference();
    // A row without a usable value is appended as null instead of being skipped: with row 2 of 3
    // empty, row 3 is still the third append.
    const bool bNull = !bValue || value.bIsEmpty() || (value.nType() & kTypeMarkerBits) != 0;
    Append(bNull ? nullptr : &value, labelKind);
  }
  return true;
}

}  // namespace charts
