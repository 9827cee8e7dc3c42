// Kind 3: an array variable of the application, found by name through the
// chart's execution context: an array of values, an array of structures
// read through one member, or a two-dimension array read through one
// column. The variable's elements are reached through the machine's
// variable interface.
#include <charconv>
#include <cstring>
#include <new>
#include <string>

#include "charts/sources/SourceKinds.h"
#include "common/errors/CXError.h"
#include "common/text/Utf8.h"
#include "common/values/CTypedValue.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/state/StackEntry.h"
#include "vm/variables/model/ElementExternal.h"
#include "vm/types/variablemodel/IVariable.h"

namespace charts {

namespace {

constexpr int32_t kMostElements = 2000000;

// The variable of the name with one reference, or null.
IVariable* pFindVariable(IExecContext* context, const std::u16string& name) noexcept {
  if (!context || name.empty()) return nullptr;
  CXError error;
  return static_cast<IVariable*>(context->piGetVariable(name.c_str(), false, &error));
}

// A column number given as text: the number, or -1 when the text is none.
int32_t nNumberOf(const std::u16string& text) noexcept {
  std::string narrow;
  for (char16_t c : text) {
    if (c > 0x7F) return -1;
    narrow += char(c);
  }
  int32_t value = -1;
  const auto [end, error] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
  return error == std::errc() && end == narrow.data() + narrow.size() && !narrow.empty() ? value : -1;
}

// A stack slot holding a 32-bit integer, as the machine's element access
// takes an index.
CStackEntry IndexSlot(int32_t index) noexcept {
  CStackEntry slot;
  std::memset(static_cast<void*>(&slot), 0, sizeof slot);
  slot.Put<int32_t>(index);
  slot.m_type.SetCode(kTypeInt32);
  return slot;
}

// The machine's context behind the interface components hold. (The
// machine's classes are the machine's: their type information stays in it,
// so calls on them are not checked against it here.)
CExecContext* pMachineContext(IExecContext* context) noexcept { return reinterpret_cast<CExecContext*>(context); }

// The external interface of the variable, which answers its shape.
struct External {
  __attribute__((no_sanitize("vptr"))) explicit External(IVariable* variable, IExecContext* context) noexcept
      : face(variable ? variable->pGetExternal(pMachineContext(context)) : nullptr) {}
  __attribute__((no_sanitize("vptr"))) ~External() {
    if (face) face->Release();
  }
  __attribute__((no_sanitize("vptr"))) uint32_t nShape() const noexcept { return face ? face->nGetShape() : kShapeNone; }
  __attribute__((no_sanitize("vptr"))) int32_t nMemberType(const std::u16string& member) const noexcept {
    uint16_t type = 0;
    return face ? face->nMemberType(member.c_str(), &type) : kCheckNotFound;
  }
  __attribute__((no_sanitize("vptr"))) int32_t nRows() const noexcept {
    return face ? int32_t(face->nDescriptionWord5()) : 0;
  }
  __attribute__((no_sanitize("vptr"))) int32_t nColumns() const noexcept {
    return face ? int32_t(face->nDescriptionWord6()) : 0;
  }
  IElementExternal* face;
};

}  // namespace

void CArraySource::SetTexts(const SourceDescription& description) {
  m_text1 = description.sText1;
  m_member = description.sText2;
}

CChartSource* CArraySource::pClone(CChartSeries* series) const noexcept { return pCloneOf(*this, series); }

bool CArraySource::bBind(const SourceDescription& description, int32_t* error) noexcept {
  if (!description.bDescriptionOnly) {
    IExecContext* context = description.pChart ? description.pChart->pSourceContext() : nullptr;
    if (!context || !context->bIsUsable()) {
      *error = kErrSourceContext;
      return false;
    }
  }
  return bSetName(description.pChart, description, error);
}

__attribute__((no_sanitize("vptr"))) bool CArraySource::bSetName(ISourceHost* chart, const SourceDescription& description,
                                                               int32_t* error) noexcept {
  try {
    if (description.sText1.empty()) {
      *error = kErrSourceContext;
      return false;
    }
    m_text1 = description.sText1;
    m_member.clear();
    m_column = -1;
    if (description.bDescriptionOnly) {
      m_member = description.sText2;
      return true;
    }
    IExecContext* context = chart ? chart->pSourceContext() : nullptr;
    IVariable* variable = pFindVariable(context, description.sText1);
    if (!variable) {
      // Kept for a later read: the column as a number, else the member.
      const int32_t number = nNumberOf(description.sText2);
      if (number >= 1) m_column = number - 1;
      else m_member = description.sText2;
      *error = kErrNotAnArray;
      return false;
    }
    External external(variable, context);
    const uint32_t shape = external.nShape();
    bool bAccepted = true;
    if (shape == kShapeArray) {
    } else if (shape == kShapeStructure) {
      if (description.sText2.empty() || external.nMemberType(description.sText2) != kCheckDone) {
        *error = kErrNoMember;
        bAccepted = false;
      } else {
        m_member = description.sText2;
      }
    } else if (shape == kShapeTwoLevelArray) {
      const int32_t number = description.sText2.empty() ? 1 : nNumberOf(description.sText2);
      const int32_t columns = external.nColumns();
      if (number < 1) {
        *error = kErrColumnNumber;
        bAccepted = false;
      } else if (columns > 0 && number > columns) {
        *error = kErrNoMember;
        bAccepted = false;
      } else {
        m_column = number - 1;
      }
    } else {
      *error = kErrNotAnArray;
      bAccepted = false;
    }
    variable->Release();
    return bAccepted;
  } catch (...) {
    *error = kErrSourceContext;
    return false;
  }
}

__attribute__((no_sanitize("vptr"))) bool CArraySource::bRead(ISourceHost* chart, int32_t) noexcept {
  IExecContext* context = chart ? chart->pSourceContext() : nullptr;
  if (!context || !context->bIsUsable()) return false;
  BeginRead();
  IVariable* variable = pFindVariable(context, m_text1);
  if (!variable) return false;
  External external(variable, context);
  const uint32_t shape = external.nShape();
  const bool bStructures = shape == kShapeStructure;
  const bool bColumns = shape == kShapeTwoLevelArray;
  bool bRead = external.face && (shape == kShapeArray || (bStructures && !m_member.empty()) ||
                                 (bColumns && m_column >= 0));
  // The elements (the rows of a two-dimension array) of the first dimension.
  const int32_t count = bRead ? external.nRows() : 0;
  if (count > 0) Reserve(uint32_t(count));
  CExecContext* machine = pMachineContext(context);
  for (int32_t e = 0; bRead && e < count && e < kMostElements; ++e) {
    CXError error;
    CStackEntry indexes[2] = {IndexSlot(e + 1), IndexSlot(m_column + 1)};
    CStackEntry list = IndexSlot(0);
    list.Put(static_cast<CStackEntry*>(indexes), 0);
    list.Put(uint32_t(2), 4);
    list.m_type.SetCode(kSlotList);
    IVariable* element = variable->pGetSubElement(bColumns ? list : indexes[0], machine, &error);
    if (element && bStructures) {
      IVariable* member = element->pFindMember(m_member.c_str(), machine, &error);
      element->Release();
      element = member;
    }
    CTypedValue value;
    const bool bValue = element && element->bGetTypedValue(&value, 0, machine, &error);
    if (element) element->Release();
    AppendFromSource(bValue ? &value : nullptr, value.nLowType());
  }
  variable->Release();
  return bRead;
}

}  // namespace charts
