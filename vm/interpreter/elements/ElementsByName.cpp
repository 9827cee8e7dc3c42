// The element of a name that a built-in function asks the context for: the
// language's self-reference keywords first when asked, else the names of
// the run (variables, elements, data files), else the objects of outside
// libraries.
#include <algorithm>
#include <iterator>

#include "common/text/WideFold.h"
#include "vm/interpreter/context/ContextArgumentSlots.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/members/NameResolution.h"
#include "vm/interpreter/members/RunTimeNames.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// A variable asked by name: the variable search, with its own options.
constexpr uint32_t kFindVariable = kSearchVariables | kSearchVariableOnly;

// The keyword of each designated kind, French and English.
struct SKeyword {
  const char16_t* pszFrench;
  const char16_t* pszEnglish;
};
constexpr SKeyword kKeywords[] = {
    {u"MoiMême", u"MySelf"},
    {u"MaFenêtre", u"MyWindow"},
    {u"MonEtat", u"MyReport"},
    {u"MaSource", u"MySource"},
    {u"MonParent", u"MyParent"},
    {u"MaPage", u"MyPage"},
    {u"MonChampPopup", u"MyPopupControl"},
    {u"MonFichier", u"MyFile"},
    {u"MaFenêtreFille", u"MyChildWindow"},
    {u"MaFenêtreCoulissanteGauche", u"MyLeftSlidingWindow"},
    {u"MaFenêtreCoulissanteDroite", u"MyRightSlidingWindow"},
    {u"MonElémentIHM", u"MyGUIElement"},
};

bool bSameNoCase(const std::u16string& name, std::u16string_view keyword) noexcept {
  return std::equal(name.begin(), name.end(), keyword.begin(), keyword.end(), [](char16_t a, char16_t b) {
    return nFoldUnit(a, false, kToUpper) == nFoldUnit(b, false, kToUpper);
  });
}

// The designated kind of a keyword, or -1.
int nKeywordKind(const std::u16string& name) noexcept {
  for (size_t i = 0; i < std::size(kKeywords); ++i)
    if (bSameNoCase(name, kKeywords[i].pszFrench) || bSameNoCase(name, kKeywords[i].pszEnglish)) return int(i);
  return -1;
}

}  // namespace

bool CExecContext::bFindElement(const std::u16string& name, IVariable** ppElement, uint32_t nMode) noexcept {
  if (*ppElement) (*ppElement)->Release();
  *ppElement = nullptr;
  const int nKind = (nMode & kSearchKeywordsFirst) ? nKeywordKind(name) : -1;
  if (nKind >= 0) {
    CStackEntry slot{};
    if (!pGetDesignatedInstance(uint8_t(nKind), &slot)) return false;
    // The reference the slot holds goes to the caller.
    if (slot.nKind() == kSlotVariableRef || slot.nKind() == kSlotValueObject)
      *ppElement = static_cast<IVariable*>(slot.pPointer());
    else
      slot.Clear(this);
    return *ppElement != nullptr;
  }
  if (!bResolveAny(name, ppElement, nMode | kSearchEverything)) return false;
  if (!*ppElement)
    if (IRunTimeNameServices* pNames = pRunTimeNameServices())
      *ppElement = pNames->pExternalObject(this, name.c_str(), int32_t(nMode) | kExternalForAny);
  return true;
}

void* CExecContext::piGetVariable(const char16_t* pszName, bool bFlag, CXError* pError) noexcept {
  if (bFlag) return nullptr;
  IVariable* pVariable = nullptr;
  bool bResolved = false;
  try {
    bResolved = bResolveAny(pszName ? pszName : u"", &pVariable, kFindVariable);
  } catch (...) {
    // No memory for the name: nothing found.
    return nullptr;
  }
  if (bResolved && !pVariable) {
    SetVmError(&m_clError, kErrNameNotResolved, pszName ? pszName : u"");
    m_clError.AddText(u"CVM::piGetVariable()");
  }
  if (!pVariable && pError) pError->CopyFrom(m_clError);
  return pVariable;
}

// A text names the variable; a value object is the variable itself; other
// arguments designate none.
bool CExecContext::bGetArgVariable(uint32_t i, uint32_t n, void** ppVariable) noexcept {
  if (!ppVariable) return false;
  *ppVariable = nullptr;
  const CStackEntry* pSlot = pArgumentSlot(this, i, n, nullptr);
  if (!pSlot) return false;
  if (pSlot->nKind() == kTypeString) {
    const auto& name = *static_cast<const CRefString*>(pSlot->pValue());
    *ppVariable = piGetVariable(name.bIsNull() ? u"" : name.pszGet(), false, nullptr);
  } else if (IVariable* pVariable = pSlot->pValueObjectOrNull()) {
    pVariable->AddRef();
    *ppVariable = pVariable;
  }
  return *ppVariable != nullptr;
}
