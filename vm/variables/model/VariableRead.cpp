// Reading variables into stack entries and the byte accessors.
#include <new>

#include "common/errors/CXError.h"
#include "common/strings/TextOrEmpty.h"
#include "common/values/CTypedValue.h"
#include "vm/types/classes/DescriptionNames.h"
#include "vm/variables/storage/StorageTypedValue.h"
#include "vm/types/variablemodel/StorageValues.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/InstanceEntry.h"
#include "vm/types/instances/ObjectSlot.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/arrays/StructRef.h"
#include "vm/variables/storage/StructInstance.h"
#include "vm/variables/model/DataSourceProperties.h"
#include "vm/variables/model/HeldObjects.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/variables/model/StructureSlotOwner.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// The entry read from storage. An object the storage holds without giving a
// count (an object slot) gets one for the entry, whose release drops it. An
// enumeration or combination keeps its declared type (held uncounted), by
// which a variable of the same type takes the value as it stands.
void SetReadEntry(CStackEntry* pOut, const CValueType& type, uint16_t nCode, const SValueData& data,
                  bool bOwned) noexcept {
  pOut->SetRaw(nCode, data.bytes, sizeof data.bytes, bOwned ? 1 : 0);
  // The mask drops bit 0x100, so a code with that bit set is treated as its base type: 0x0105
  // becomes 0x0005.
  const uint16_t nBase = nCode & 0xfeff;
  if (nBase == kTypeEnumeration || nBase == kTypeCombination) pOut->m_type.SetParameters(type.nParameters());
  // A value that already came with a count is skipped, as a second one would never be released.
  // When a count is added, m_nOwns is set with it so that clearing the entry gives back exactly
  // that one.
  const SStackObjectKind* pKind = bOwned ? nullptr : pStackObjectKind(nCode);
  if (pKind && pKind->AddRef) {
    pKind->AddRef(pOut);
    pOut->m_nOwns = 1;
  }
}

}  // namespace

namespace {

constexpr uint32_t kErrNoInstance = 2414;
constexpr uint32_t kBufferMark = 2603, kBufferMarkEx = 2604;

// Read options of code 138: the referenced variable reads itself.
constexpr uint32_t kReadFromReferenced = 0x4 | 0x8;
constexpr uint32_t kReadAsValue = 0x2, kReadAsReference = 0x10;

// The storage address with the code and a reference on the description
// (inline arrays and structures are read in place). The entry borrows the
// storage and owns the reference, so every pop gives it back; a structure
// member of a counted object keeps that object as long as the entry.
void SetInPlaceEntry(CStackEntry* pOut, const CVariable& v, uint16_t nCode) noexcept {
  void* pStorage = v.m_pStorage;
  pOut->SetRaw(nCode, &pStorage, sizeof pStorage, 1);
  // Assign brings the whole type, its own code included, so SetCode has to come after it to leave
  // the base code in the entry.
  pOut->m_type.Assign(v.m_type);
  pOut->m_type.SetCode(nCode);
  if (const CObjectRef* pOwner = nCode == kVtStructure ? pKeptStorageOwner(v) : nullptr)
    KeepStructureSlotOwner(pOut, *pOwner);
}

// The collection's element at the variable's element index.
bool bReadCollection(const CVariable& v, CStackEntry* pOut, bool bFirstWord, CExecContext* pContext,
                     CXError* pError) noexcept {
  auto* pCollection = LoadStorage<ICollectionObject*>(v.m_pStorage);
  if (!pCollection) {
    SetVmError(pError, kErrNoDescription, v.m_name.pszGet());
    return false;
  }
  const int32_t nPosition = pCollection->nPosition(v.m_nElement, pError);
  // -1 means the element index has no position; nPosition was given pError, so no other error is
  // set here.
  if (nPosition == -1) return false;
  if (!bFirstWord) return pCollection->bGetElement(nPosition, pOut, pContext, pError);
  CStackEntry element;
  element.SetEmpty();
  if (!pCollection->bGetElement(nPosition, &element, pContext, pError)) return false;
  // The word is taken before Clear, which may free what the element holds. Only this first 32-bit
  // word goes to the caller, as an integer entry that owns nothing.
  const int32_t nWord = element.Get<int32_t>();
  element.Clear(pContext);
  pOut->SetInt32(nWord);
  return true;
}

// 4132: the structure reference of the held structure's data; one without
// data reads as 0 with the extra word 1, none as 0 and 0.
void SetStructureReferenceEntry(const CVariable& v, CStackEntry* pOut) noexcept {
  auto* pStructure = LoadStorage<CStructInstance*>(v.m_pStorage);
  if (pStructure && pStructure->pData()) {
    CStructRef* pReference = CStructRef::pFind(pStructure->pData(), pStructure->pDescription());
    // The entry owns the reference found (if any) and the type's.
    pOut->SetRaw(kVtDynamicStructure, &pReference, sizeof pReference, 1);
    pOut->m_type.Assign(v.m_type);
    return;
  }
  const uint32_t anWords[2] = {0, pStructure ? 1u : 0u};
  pOut->SetRaw(kVtDynamicStructure, anWords, sizeof anWords, 0);
}

}  // namespace

// Codes that need more than a plain copy are handled in the switch and return from it. Those that
// break go on to the general path: reference composites first, then bReadStorageValue. A new code
// needs a case only if that path does not suit it.
bool CVariable::bReadValue(CStackEntry* pOut, CExecContext* pContext, CXError* pError, uint32_t nOptions) noexcept {
  switch (nBaseCode()) {
    case 20: case 134:
      // Without option bit 0x1 the variable is not resolved to its source object and reads through
      // the general path.
      if (!(nOptions & 0x1)) break;
      if (IDataSourceService* pService = pDataSourceService()) {
        CRefString name;
        bGetHeldSourceName(&name);
        if (pService->bSourceObject(pszOrEmpty(name.pszGet()), pOut, pContext, pError)) return true;
        // A service without such objects refuses as no service does.
        if (pError && pError->bIsError()) return false;
      }
      SetVmError(pError, kErrNoDescription, m_name.pszGet());
      return false;
    case kTypeVariant:
      // The entry takes its own copy; the storage keeps its value.
      return pOut->bFromTypedValue(CHeldTypedValue(m_pStorage).Value());
    case kTypeCountedObject:
      return false;  // nothing to read, and no error
    case kVtFixedArray: case kVtStructure:
      SetInPlaceEntry(pOut, *this, nBaseCode());
      return true;
    case kVtObjectDescription: {
      CRefString bytes;
      // The bytes are copied, so the entry stays valid when the storage changes later.
      if (IsFailure(bytes.nAssignBytes(m_pStorage, int32_t(m_type.nStorageSize())))) return false;
      pOut->SetString(bytes, kTypeBuffer);
      return true;
    }
    case kVtClassInstance: case kVtClassReference: case kVtAnyClass: {
      CObjectSlot slot(m_pStorage);
      // An empty slot is an error for these codes, whereas the named types further down read an
      // empty one as an entry with a null instance.
      if (!slot.pInstance()) {
        SetVmError(pError, kErrNoInstance, pszDescriptionName(m_type));
        return false;
      }
      SetInstanceEntry(pOut, slot.pInstance(), slot.pNode());
      return true;
    }
    case kCodeCollection: case kCodeCollectionElement:
      return bReadCollection(*this, pOut, false, pContext, pError);
    case kCodeCollectionPosition:
      return bReadCollection(*this, pOut, true, pContext, pError);
    case kVtArray: case kVtMemberObject:
      if (!m_type.pDescription() || (nBaseCode() == kVtMemberObject && !LoadStorage<void*>(m_pStorage))) {
        SetVmError(pError, kErrNoDescription, m_name.pszGet());
        return false;
      }
      break;
    case kVtNamedType: case kVtNamedTypeVariant: {
      CInstance* pInstance = LoadStorage<CInstance*>(m_pStorage);
      // The check runs only for an instance that is present. One that is no longer usable ends the
      // read with the error nCheckObjectValid put in pError.
      if (pInstance && CInstance::nCheckObjectValid(pInstance, 0, m_name.pszGet(), pError) != kInstanceUsable)
        return false;
      SetInstanceEntry(pOut, pInstance, nullptr, CInstance::kInstanceTypeCode);
      return true;
    }
    case kSlotVariableRef: {
      auto* pTarget = LoadStorage<IVariable*>(m_pStorage);
      // Either bit of kReadFromReferenced decides alone; otherwise the value bit counts only
      // without the reference bit. Options 0x2 read the referenced variable, 0x12 do not, and 0x16
      // do again because 0x4 is set. When the result is false, the general path reads the stored
      // reference.
      const bool bItself = (nOptions & kReadFromReferenced) || ((nOptions & kReadAsValue) && !(nOptions & kReadAsReference));
      if (!bItself) break;
      if (!pTarget) {
        SetVmError(pError, kErrNoDescription, m_name.pszGet());
        return false;
      }
      // The options are handed on unchanged, so a target that is itself a reference is followed in
      // the same way.
      return pTarget->bGetPropriete(pOut, pContext, pError, nOptions);
    }
    case kVtDynamicStructure:
      SetStructureReferenceEntry(*this, pOut);
      return true;
    case kTypeFont: {
      auto* pFont = LoadStorage<CFontDesc*>(m_pStorage);
      // The entry gets a reference of its own, matched by the ownership argument below. A null
      // font reads successfully as a null pointer that owns nothing.
      if (pFont) pFont->AddRef();
      pOut->SetRaw(kTypeFont, &pFont, sizeof pFont, pFont ? 1 : 0);
      return true;
    }
    default:
      break;
  }
  if (bIsReferenceComposite(nBaseCode())) return bReadComposite(pOut);
  SValueData data;
  uint16_t nCode;
  bool bOwned;
  if (!bReadStorageValue(m_pStorage, m_type, &data, &nCode, &bOwned)) {
    // No conversion takes place, so the variable's own code is reported as both source and target.
    ReportConversionFailure(pError, m_type.nCode(), m_type.nCode());
    return false;
  }
  SetReadEntry(pOut, m_type, nCode, data, bOwned);
  return true;
}

bool CVariable::bGetPropriete(CStackEntry* pOut, CExecContext* pContext, CXError* pError, uint32_t nOptions) noexcept {
  // -1 in m_nProperty means the value itself; any other number reads that property, and the
  // options then play no part.
  if (m_nProperty != -1) return bGetProperty(pOut, pContext, pError);
  return bReadValue(pOut, pContext, pError, nOptions);
}

// The simple variable ignores the options and has none of the special cases of
// CVariable::bReadValue: apart from a class, which reads as its name, everything goes through
// bReadStorageValue.
bool CSimpleVariable::bGetPropriete(CStackEntry* pOut, CExecContext* pContext, CXError* pError,
                                    uint32_t) noexcept {
  if (m_nProperty != -1) return bGetProperty(pOut, pContext, pError);
  if (LowType(m_type.nCode()) == kVtClassInstance) {
    // A class given by value reads as its name.
    CRefString name;
    if (IsFailure(name.nAssignWideZ(pszDescriptionName(m_type)))) return false;
    pOut->SetString(name);
    return true;
  }
  SValueData data;
  uint16_t nCode;
  bool bOwned;
  if (!bReadStorageValue(m_pStorage, m_type, &data, &nCode, &bOwned)) {
    ReportConversionFailure(pError, m_type.nCode(), m_type.nCode());
    return false;
  }
  SetReadEntry(pOut, m_type, nCode, data, bOwned);
  return true;
}

bool bReadFromStorage(CStackEntry* pOut, void* pStorage, const CValueType& type, void* pOwner,
                      CExecContext* pContext, CXError* pError) noexcept {
  alignas(CEmbeddedFullVariable) uint8_t block[sizeof(CEmbeddedFullVariable)];
  // The variable is built in the local block, so reading a bare storage address needs no heap
  // allocation. kVarNotOwned leaves the storage with the caller when the variable ends.
  auto* pVariable = new (block) CEmbeddedFullVariable(kVarDefined | kVarNotOwned, type, pStorage, pOwner);
  bool bDone = pVariable->bGetPropriete(pOut, pContext, pError, 0);
  // The block is on the stack, so the variable is ended with false here, where Release passes true
  // for a counted object. The result was saved before, as the variable is gone afterwards.
  pVariable->DeleteThis(false);
  return bDone;
}

const void* CVariable::pGetRawPointer() noexcept {
  if (m_nProperty != -1) return nullptr;
  const uint16_t nCode = nBaseCode();
  if (bStorageHoldsHandle(m_type)) {
    auto* pText = LoadStorage<const char*>(m_pStorage);
    // A null handle is an empty text. The caller gets the address of a constant empty one instead
    // of null, wide or 8-bit to match the code, so it can read the terminator without a test.
    if (pText) return pText;
    bool bWide = nCode == kTypeString || nCode == 20;
    return bWide ? static_cast<const void*>(kEmptyWide) : static_cast<const void*>(kEmptyAnsi);
  }
  switch (nCode) {
    case kTypeVariant: {
      void* pData = nullptr;
      // For a variant the address of the data it holds is preferred; if there is none to give, the
      // address of the variant's own storage is returned.
      return bGetDataAddress(&pData) ? pData : m_pStorage;
    }
    case kVtClassInstance: case kVtClassReference: case kVtAnyClass: {
      CInstance* pInstance = CObjectSlot(m_pStorage).pInstance();
      CClassDescription* pClass = pInstance ? pInstance->pDescription() : nullptr;
      // The data starts some way past pDataBase: by the displacement of the instance's class, or
      // by the reserved size when the instance has no description. An empty slot gives null.
      return pInstance ? pInstance->pDataBase() + (pClass ? pClass->nDataDisplacement() : CInstance::kReservedSize)
                       : nullptr;
    }
    case kVtDynamicArray: {
      const CArray* pArray = LoadStorage<const CArray*>(m_pStorage);
      return pArray ? pArray->pData() : nullptr;
    }
    default:
      return m_pStorage;
  }
}

bool CVariable::bGetBytes(CRefString* pBuffer) noexcept {
  uint32_t nBytes = 0;
  uint16_t nCode = nBaseCode();
  if (bStorageHoldsHandle(m_type) && (nCode == kTypeString || nCode == kTypeAnsiString || nCode == kTypeBuffer)) {
    const CRefString& held = *static_cast<const CRefString*>(m_pStorage);
    if (nCode == kTypeBuffer) {
      *pBuffer = held;  // the buffer is handed over as it is
      return true;
    }
    // The terminator is copied along: 2 bytes for wide text and 1 for 8-bit text. Three wide
    // characters give 6 + 2 = 8 bytes, and three 8-bit ones 3 + 1 = 4.
    nBytes = held.nByteLength() + (nCode == kTypeString ? 2 : 1);
    // A null string has no text to copy from, so the constant empty text of pGetRawPointer
    // supplies the terminator.
    const void* pText = held.bIsNull() ? pGetRawPointer() : held.pText();
    return !IsFailure(pBuffer->nAssignBytes(pText, int32_t(nBytes)));
  }
  switch (nCode) {
    // Text of fixed length is copied at its declared size, with nothing added for a terminator: a
    // declared length of 10 gives 20 bytes for wide text and 10 for 8-bit text.
    case kTypeString: nBytes = 2 * nFixedLength(m_type); break;
    case kTypeAnsiString: case kTypeBuffer: nBytes = nFixedLength(m_type); break;
    case 4: case 8: case 11: case 14: nBytes = 4; break;
    case 5: case 9: case 12: case 26: case 27: nBytes = 8; break;
    case 10: case 129: nBytes = 10; break;
    case 3: case 7: case 81: nBytes = 2; break;
    case 1: case 2: case 6: case 17: nBytes = 1; break;
    case 24: nBytes = 18; break;
    case 25: nBytes = 20; break;
    case 128: nBytes = 9; break;
    // A code without a known size is refused without an error, and pBuffer is not touched.
    default: return false;
  }
  return !IsFailure(pBuffer->nAssignBytes(m_pStorage, int32_t(nBytes)));
}

namespace {

// Byte access of a variable that is no 8-bit string nor buffer: 2607 naming
// the parameter, marked 2603 (the extended forms: 2608, marked 2604).
bool bRefuseBufferAccess(CXError* pError, bool bEx, const char16_t* pszParameter) noexcept {
  SetVmError(pError, bEx ? kErrBufferAccessEx : kErrBufferAccess, bEx ? u"" : pszParameter);
  // The shown code is set after SetVmError has filled the error, so the mark goes with the code
  // just reported. With no error object only the false result remains.
  if (pError) pError->nShownCode = int32_t(bEx ? kBufferMarkEx : kBufferMark);
  return false;
}

}  // namespace

bool CVariable::bSetBuffer(const void* pBytes, uint32_t nLength, const char16_t* pszParameter, CXError* pError,
                           bool bEx) noexcept {
  uint16_t nCode = m_type.nCode();
  // For 8-bit strings the code is compared without bit 0x100, so both forms are accepted; a buffer
  // has to match exactly.
  bool bAnsi = (nCode & 0xfeff) == kTypeAnsiString;
  if (m_nProperty != -1 || !(bAnsi || nCode == kTypeBuffer)) return bRefuseBufferAccess(pError, bEx, pszParameter);
  if (uint32_t n = nFixedLength(m_type)) {
    // Bytes beyond the declared length are dropped and the call still succeeds: 25 bytes given to
    // a length of 10 keep the first 10.
    uint32_t nKept = nLength < n ? nLength : n;
    std::memcpy(m_pStorage, pBytes, nKept);
    if (bAnsi) static_cast<char*>(m_pStorage)[nKept] = 0;
    return true;
  }
  CRefString& held = *static_cast<CRefString*>(m_pStorage);
  int r = bAnsi ? held.nAssignAnsi(static_cast<const char*>(pBytes), int32_t(nLength))
                : held.nAssignBytes(pBytes, int32_t(nLength));
  return !IsFailure(r);
}

bool CVariable::bGetBuffer(const void** ppBytes, uint32_t* pnLength, const char16_t* pszParameter,
                           CXError* pError, bool bEx) noexcept {
  uint16_t nCode = m_type.nCode();
  bool bAnsi = (nCode & 0xfeff) == kTypeAnsiString;
  if (m_nProperty != -1 || !(bAnsi || nCode == kTypeBuffer)) return bRefuseBufferAccess(pError, bEx, pszParameter);
  // A fixed length is reported as declared, however much of it the content uses. The address is
  // that of the storage itself, not of a copy.
  if (uint32_t n = nFixedLength(m_type)) {
    *ppBytes = m_pStorage;
    *pnLength = n;
    return true;
  }
  // The caller receives a pointer into the held string and no reference on it, so it must be done
  // with the bytes before the variable is assigned or ends. A null 8-bit string gives the address
  // of an empty text, while a null buffer gives a null pointer.
  const CRefString& held = *static_cast<const CRefString*>(m_pStorage);
  *ppBytes = held.bIsNull() ? (bAnsi ? static_cast<const void*>(kEmptyAnsi) : nullptr) : held.pText();
  *pnLength = held.nByteLength();
  return true;
}
