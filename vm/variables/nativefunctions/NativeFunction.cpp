/*
 * Builds and edits descriptions of native functions, and translates parameter and result types to
 * and from the constants the language uses. A description owns its parameter list by value, and
 * the list holds one counted reference on each parameter. The list object has no count of its own:
 * it passes counting on to the description, so holding either keeps both alive. Insertions meet in
 * nInsertParameter, which takes over a reference the caller already owns. Default options are
 * process-wide atomic bits, read when a description is reset and changed bit by bit through
 * SetDefaultOption.
 */
#include "vm/variables/nativefunctions/NativeFunction.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <new>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "vm/types/variablemodel/VariableErrors.h"

const SVmTypeInfo kApiDescriptionType{u"API"};
const SVmTypeInfo kApiParameterType{u"APIParam\u00e8tre"};
const SVmTypeInfo kApiParameterListType{u"APIParam\u00e8tre"};

namespace {

std::atomic<uint32_t> gnDefaultOptions{2};

// Where a default option that is not a boolean is reported.
constexpr int kDefaultOptionPlace = 97;
constexpr uint16_t kCodeStructure = 36;

// The type codes the language names by constant (28 only for parameters).
bool bIsConstantCode(uint16_t nCode, bool bForDescription) noexcept {
  // Codes outside this list have no constant: nTypeToConstant answers 0 for them and
  // bConstantToType refuses them. Both directions use this one test, so they accept the same
  // codes.
  switch (nCode) {
    case 0: case 1: case 8: case 9: case 11: case 12: case 14: case 16: case 17: case 19: case 75: case 80:
    case 81:
      return true;
    case 28:
      return !bForDescription;
    default:
      return false;
  }
}

// Decimal or hexadecimal text of a number as a shared string.
CRefString NumberText(uint64_t nValue, int nBase, int nMinimumDigits, bool bNegative) {
  // Large enough for base 10 and 16: the biggest 64-bit value takes 20 decimal digits, so to_chars
  // cannot run out of room.
  char aDigits[24];
  auto [pEnd, ec] = std::to_chars(aDigits, aDigits + sizeof aDigits, nValue, nBase);
  std::u16string text(bNegative ? 1 : 0, u'-');
  // Zeros go after the sign and before the digits. For example 0x401000 has 6 digits, so a minimum
  // of 16 adds 10 zeros and gives 0000000000401000.
  for (int n = int(pEnd - aDigits); n < nMinimumDigits; ++n) text += u'0';
  // to_chars writes hexadecimal letters in lower case; they are raised here.
  for (const char* p = aDigits; p < pEnd; ++p) text += char16_t(*p >= 'a' ? *p - 'a' + 'A' : *p);
  CRefString result;
  result.nAssignWide(text.c_str(), int32_t(text.size()));
  return result;
}

void SetTypeError(CXError* pError, const char16_t* pszText) noexcept {
  SetVmError(pError, kErrApiType, pszText && *pszText ? pszText : u"?");
}

}  // namespace

// --- Parameters.

CApiParameter* CApiParameter::pCreate() noexcept { return new (std::nothrow) CApiParameter(); }

CApiParameter::~CApiParameter() { m_type.Release(); }

bool CApiParameter::bReset() noexcept {
  m_type.Release();
  m_type = CValueType();
  return true;
}

CApiParameter* CApiParameter::pFromElement(IElement* pElement) noexcept {
  return static_cast<CApiParameter*>(pOfType(pElement, kApiParameterType));
}

CApiParameter* CApiParameter::pFromObject(IObjectBase* pObject) noexcept {
  return static_cast<CApiParameter*>(pOfType(pObject, kApiParameterType));
}

bool CApiParameter::bCopyContent(IObjectBase* pOther) noexcept {
  auto* pSource = static_cast<CApiParameter*>(pOfType(pOther, kApiParameterType));
  if (!pSource) return false;
  // Assigning from itself is skipped but still counts as success.
  if (pSource != this) m_type.Assign(pSource->m_type);
  return true;
}

// --- Parameter list.

uint32_t CApiParameterList::nInsertParameter(int32_t nPosition, CApiParameter* pParameter) noexcept {
  // Consumes one reference on the parameter whatever happens: the list keeps it on success, and it
  // is released when the vector cannot grow. Callers must therefore own a reference beforehand,
  // not release it afterwards, and have checked the position.
  try {
    m_parameters.insert(m_parameters.begin() + nPosition, pParameter);
  } catch (...) {
    pParameter->Release();
    return kApiNoObject;
  }
  return kApiDone;
}

uint32_t CApiParameterList::nAppend(IElement* pElement, int32_t* pnIndex) noexcept {
  CApiParameter* pParameter = CApiParameter::pFromElement(pElement);
  if (!pParameter) return kApiFailed;
  // The caller keeps its own reference; this one is for the list, and nInsertParameter gives it
  // back on failure.
  pParameter->AddRef();
  if (pnIndex) *pnIndex = nCount();
  return nInsertParameter(nCount(), pParameter);
}

uint32_t CApiParameterList::nAppendNew(int32_t* pnIndex) noexcept {
  CApiParameter* pParameter = CApiParameter::pCreate();
  if (!pParameter) return kApiNoObject;
  if (pnIndex) *pnIndex = nCount();
  return nInsertParameter(nCount(), pParameter);
}

uint32_t CApiParameterList::nInsert(int32_t nPosition, IElement* pElement) noexcept {
  CApiParameter* pParameter = CApiParameter::pFromElement(pElement);
  if (!pParameter) return kApiFailed;
  // A position equal to the count is accepted and appends, unlike in nDelete, nSwap and nMove,
  // which need an existing parameter.
  if (nPosition < 0 || nPosition > nCount()) return kApiOutOfRange;
  pParameter->AddRef();
  return nInsertParameter(nPosition, pParameter);
}

uint32_t CApiParameterList::nInsertNew(int32_t nPosition) noexcept {
  // Checked before anything is created, because nInsertParameter is the only step that would
  // dispose of a new parameter.
  if (nPosition < 0 || nPosition > nCount()) return kApiOutOfRange;
  CApiParameter* pParameter = CApiParameter::pCreate();
  if (!pParameter) return kApiNoObject;
  return nInsertParameter(nPosition, pParameter);
}

uint32_t CApiParameterList::nDelete(int32_t nPosition) noexcept {
  if (!bInRange(nPosition)) return kApiOutOfRange;
  CApiParameter* pParameter = m_parameters[size_t(nPosition)];
  // The slot goes before the reference, so the list never shows a parameter that Release may have
  // destroyed.
  m_parameters.erase(m_parameters.begin() + nPosition);
  pParameter->Release();
  return kApiDone;
}

void CApiParameterList::DeleteAll() noexcept {
  for (CApiParameter* pParameter : m_parameters) pParameter->Release();
  m_parameters.clear();
}

uint32_t CApiParameterList::nDeleteAll() noexcept {
  DeleteAll();
  return kApiDone;
}

int32_t CApiParameterList::Release() noexcept {
  // fetch_sub answers the value before the subtraction, hence the extra 1 to get what is left.
  const int32_t nLeft = m_nRefs.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (nLeft == 0) DeleteAll();  // the destructor's work; the storage is the description's
  return nLeft;
}

IApiParameterArray* CApiParameterList::pArrayFunctions() noexcept {
  // The caller gives this reference back through Release of either table, since the one override
  // serves both bases and works on the same count.
  AddRef();
  return this;
}

uint32_t CApiParameterList::nSwap(int32_t nFirst, int32_t nSecond) noexcept {
  if (!bInRange(nFirst) || !bInRange(nSecond)) return kApiOutOfRange;
  std::swap(m_parameters[size_t(nFirst)], m_parameters[size_t(nSecond)]);
  return kApiDone;
}

uint32_t CApiParameterList::nMove(int32_t nFrom, int32_t nTo) noexcept {
  if (!bInRange(nFrom) || !bInRange(nTo)) return kApiOutOfRange;
  auto from = m_parameters.begin() + nFrom;
  auto to = m_parameters.begin() + nTo;
  // Rotating shifts the parameters in between by one place without touching any count. With A B C
  // D, moving 0 to 2 rotates the first three and gives B C A D; moving 3 to 1 rotates the last
  // three and gives A D B C. Equal positions change nothing.
  if (nFrom < nTo)
    std::rotate(from, from + 1, to + 1);
  else
    std::rotate(to, from, from + 1);
  return kApiDone;
}

IElement* CApiParameterList::pElementAt(int32_t nPosition) noexcept {
  if (nPosition < 0) return nullptr;
  // With 1 parameter and position 3, three new ones of empty type are appended. If one cannot be
  // made, those already added stay in the list.
  while (nCount() <= nPosition)
    if (nAppendNew(nullptr) != kApiDone) return nullptr;
  CApiParameter* pParameter = m_parameters[size_t(nPosition)];
  pParameter->AddRef();
  return pParameter;
}

// --- The list as an object.

CApiParameterListObject* CApiParameterListObject::pFromElement(IElement* pElement) noexcept {
  return static_cast<CApiParameterListObject*>(pOfType(pElement, kApiParameterListType));
}

CApiParameterList& CApiParameterListObject::List() noexcept { return m_owner.Parameters(); }
// Counting on the owner is what makes the m_owner reference usable: the object is a member of the
// description and must never be freed separately.
void CApiParameterListObject::AddRef() noexcept { m_owner.AddRef(); }
int32_t CApiParameterListObject::Release() noexcept { return m_owner.Release(); }

// --- Descriptions.

CApiDescription* CApiDescription::pCreate() noexcept { return new (std::nothrow) CApiDescription(); }

CApiDescription* CApiDescription::pCreate(uint32_t nOptions, const CRefString& library, uintptr_t nAddress) noexcept {
  CApiDescription* pDescription = pCreate();
  if (!pDescription) return nullptr;
  pDescription->m_nOptions = nOptions;
  pDescription->m_moduleName = library;
  // Null and -1 mean no name and no number, so the address alone designates the function, and
  // address 0 leaves it without a designation.
  pDescription->SetDesignation(nullptr, -1, nAddress);
  return pDescription;
}

CApiDescription* CApiDescription::pFromElement(IElement* pElement) noexcept {
  return static_cast<CApiDescription*>(pOfType(pElement, kApiDescriptionType));
}

CApiDescription* CApiDescription::pFromObject(IObjectBase* pObject) noexcept {
  return static_cast<CApiDescription*>(pOfType(pObject, kApiDescriptionType));
}

CApiDescription::~CApiDescription() { m_resultType.Release(); }

bool CApiDescription::bReset() noexcept {
  SetDesignation(nullptr, -1, 0);
  m_moduleName.Release();
  m_nCallKind = 0;
  m_resultType.Release();
  m_resultType = CValueType();
  // Takes the current process-wide bits, which may differ from the fixed 2 a newly created
  // description starts with.
  m_nOptions = nDefaultOptions();
  // Empties the list directly rather than through Release, so the count held by the description is
  // left at its value.
  m_parameters.DeleteAll();
  return true;
}

void CApiDescription::SetModuleName(const CRefString& name) noexcept {
  m_moduleName = name;
  m_nAddress = 0;
}

void CApiDescription::SetDesignation(const char16_t* pszName, int32_t nNumber, uintptr_t nAddress) noexcept {
  // Everything is cleared first, so no part of an earlier designation survives. The steps below
  // then run in rising priority, each overwriting the text of the one before: a name with number
  // 12 ends as the text 12, with the number kept too.
  m_functionName.Release();
  m_nNumber = -1;
  m_nAddress = 0;
  try {
    if (pszName) m_functionName.nAssignWideZ(pszName);
    // -1 is the mark for no number, so it cannot be given as one; other negative values are kept
    // and written with their sign.
    if (nNumber != -1) {
      m_nNumber = nNumber;
      const bool bNegative = nNumber < 0;
      // Widened to 64 bits before negating, because the lowest 32-bit value has no positive
      // counterpart: -2147483648 becomes 2147483648.
      m_functionName = NumberText(bNegative ? uint64_t(-int64_t(nNumber)) : uint64_t(nNumber), 10, 1, bNegative);
    }
    if (nAddress != 0) {
      m_nAddress = nAddress;
      // Two digits per byte of a pointer, so 16 digits in a 64-bit process and 8 in a 32-bit one.
      m_functionName = NumberText(nAddress, 16, int(2 * sizeof(void*)), false);  // as the device's "%p"
    }
  } catch (...) {
    // Building the text can run out of memory, and the exception must not leave a noexcept method.
    // The text ends empty, while a number or address already stored stays usable.
    m_functionName.Release();
  }
}

bool CApiDescription::bCopyFrom(const CApiDescription& other) noexcept {
  // Needed before DeleteAll below, which would otherwise empty the very list being copied.
  if (&other == this) return true;
  m_functionName = other.m_functionName;
  m_moduleName = other.m_moduleName;
  m_nAddress = other.m_nAddress;
  m_nNumber = other.m_nNumber;
  m_nCallKind = other.m_nCallKind;
  m_resultType.Assign(other.m_resultType);
  m_nOptions = other.m_nOptions;
  m_parameters.DeleteAll();
  for (int32_t i = 0; i < other.m_parameters.nCount(); ++i) {
    int32_t nIndex = 0;
    // A failure here leaves a partial copy: the names, options and result type are already
    // replaced, and the parameters made so far remain.
    if (m_parameters.nAppendNew(&nIndex) != kApiDone) return false;
    // Only the type is copied, into a parameter of this list's own, so later changes to one
    // description's parameters do not show in the other. The list was emptied first, so nIndex
    // equals i.
    m_parameters.pAt(nIndex)->Type().Assign(other.m_parameters.pAt(i)->Type());
  }
  return true;
}

bool CApiDescription::bCopyContent(IObjectBase* pOther) noexcept {
  auto* pSource = static_cast<CApiDescription*>(pOfType(pOther, kApiDescriptionType));
  return pSource && bCopyFrom(*pSource);
}

// --- Type constants.

int32_t nTypeToConstant(CTypedValue* pOut, const CValueType& type, bool bForDescription) noexcept {
  // Drops the 0x0100 bit so that a code carrying it compares like the plain one: 0x0124 becomes
  // 0x24, which is 36, the structure code.
  const uint16_t nCode = type.nCode() & 0xFEFF;
  if (nCode == kCodeStructure) {
    IValueTypeDescription* pDescription = type.pDescription();
    const char16_t* pszName = pDescription ? pDescription->pszName() : nullptr;
    // A structure answers through its name and returns 0. Without a name pOut is left untouched,
    // so callers should prepare it.
    if (pszName) pOut->SetString(pszName);
    return 0;
  }
  // A code without a constant is shown as 0. Code 28 gives 28 for a parameter but 0 for a
  // description.
  const int32_t nConstant = bIsConstantCode(nCode, bForDescription) ? nCode : 0;
  pOut->SetInt32(nConstant);
  return nConstant;
}

bool bConstantToType(CValueType* pType, const CTypedValue& value, bool bForDescription, IValueTypeContext* pProject,
                     CXError* pError) noexcept {
  const uint16_t nKind = value.nType() & 0xFEFF;
  if (nKind == 8) {
    int32_t nCode = 0;
    value.nGetInt32(&nCode);
    // The range is checked before narrowing to 16 bits; otherwise 65544 would be cut down to 8 and
    // accepted.
    if (nCode >= 0 && nCode <= 0xFFFF && bIsConstantCode(uint16_t(nCode), bForDescription)) {
      // The old type is let go only once the new one is known, so a refused constant leaves *pType
      // unchanged.
      pType->Release();
      *pType = CValueType(uint16_t(nCode), 0);
      return true;
    }
    SetVmErrorWithTypeName(pError, kErrApiType, nullptr, CValueType(uint16_t(nCode), 0));
    return false;
  }
  CRefString text;
  // Read for every remaining kind, not just texts, because the error at the end quotes it; when it
  // cannot be read, SetTypeError shows a question mark.
  const bool bText = !IsFailure(value.nGetRefString(&text));
  const char16_t* pszText = bText ? text.pszGet() : nullptr;
  if ((nKind == 16 || nKind == 19) && pProject && pszText) {
    if (IValueTypeDescription* pFound = pProject->pFindClass(pszText)) {
      pType->Release();
      *pType = CValueType(kCodeStructure, 0);
      pType->SetDescription(pFound);
      return true;
    }
  }
  SetTypeError(pError, pszText);
  return false;
}

uint32_t nDefaultOptions() noexcept { return gnDefaultOptions.load(std::memory_order_relaxed); }

bool SetDefaultOption(uint32_t nBits, const CTypedValue& value, CXError* pError) noexcept {
  // nConvert works in place, so a copy is converted and the caller's value keeps its type for the
  // error report.
  CTypedValue boolean(value);
  int32_t bSet = 0;
  if (IsFailure(boolean.nConvert(1, 0, nullptr)) || IsFailure(boolean.nGetInt32(&bSet))) {
    ReportConversionFailure(pError, value.nType(), 1);
    if (pError) pError->AddFormattedText(u"UEL = %d", kDefaultOptionPlace);
    return false;
  }
  // Each change is one atomic step on the named bits, so simultaneous changes to other bits are
  // not lost. Starting from 2, setting 4 gives 6, and then clearing 2 gives 4.
  if (bSet)
    gnDefaultOptions.fetch_or(nBits, std::memory_order_relaxed);
  else
    gnDefaultOptions.fetch_and(~nBits, std::memory_order_relaxed);
  return true;
}
