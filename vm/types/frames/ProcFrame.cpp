// Procedure frames: the block layout, binding of arguments to parameters,
// locals made on first assignment, lookup by name and release.
#include "vm/types/frames/ProcFrame.h"

#include <cstring>
#include <new>

#include "common/values/TypeCodes.h"
#include "vm/types/classes/AttributeList.h"
#include "vm/types/frames/ArgumentIndirection.h"
#include "vm/types/frames/FrameAllocator.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"
#include "vm/types/variablemodel/StorageValues.h"

// Gives one procedure call a single allocated block and fills it step by step. bAllocate or
// bCopyLayout divides the block into value storage, per-local tables and in-place variable blocks.
// bBindParameter, and bSetLocal for a local that has no variable yet, then take storage at
// m_nCursor and a variable block at m_nBlocksTaken, and nothing taken is handed back before
// Release. A table entry can instead point at a variable the frame did not build, so ownership
// follows the taken blocks and not m_ppLocals. The destructor is defaulted and returns no block,
// so a frame that took one must go through Release.
static_assert(sizeof(CEmbeddedFullVariable) <= kFrameVariableBlock &&
              sizeof(CEmbeddedSimpleVariable) <= kFrameVariableBlock);

namespace {

constexpr uint32_t kVariantStorage = 32;
// Marks a local built by the frame for an argument that was passed, a Null one included, so it
// differs from a parameter that was left out.
constexpr uint32_t kLocalArgumentGiven = 0x8;

// The caller's variable an argument refers to, null for a plain value. A
// reference slot (138) always holds a variable of the plain family; a
// variable slot (109) may hold any variable object, and one of another kind
// (a collection member reference) is a value of its own, not a caller's
// variable that could become a local.
CVariable* pCallerVariable(const CStackEntry& argument) {
  const uint16_t nCode = argument.nCode();
  if (nCode != kSlotVariable && nCode != kSlotVariableRef) return nullptr;
  auto* pObject = static_cast<IVariable*>(argument.pPointer());
  // A null object in either kind of slot makes the argument count as a plain value.
  if (!pObject || (nCode == kSlotVariable && pObject->nGetKind() != kVariableKindPlain)) return nullptr;
  return static_cast<CVariable*>(pObject);
}

// Replaces a reference to a caller's variable by that variable's value.
bool bTakeValue(CVariable* pCaller, CStackEntry* pArgument, CExecContext* pContext, CXError* pError) {
  // The value goes into a separate entry first, so a failed read leaves the argument as it was.
  // The caller's variable was reached through this argument, so Clear has to wait until the read
  // is done.
  CStackEntry value;
  value.SetEmpty();
  if (!pCaller->bGetPropriete(&value, pContext, pError, 0)) return false;
  pArgument->Clear(pContext);
  pArgument->Move(value);
  return true;
}

// The call context's state in which a failed assignment of an argument
// still binds the parameter.
constexpr int32_t kStateErrorTolerant = 2;
bool bErrorTolerant(const CExecContext* pContext) { return pContext && pContext->m_nState == kStateErrorTolerant; }

// Several values (140) given for one parameter bind as their first one.
void TakeFirstOfSeveral(CStackEntry* pArgument, CExecContext* pContext) {
  // An empty list is left as it stands and goes on to be bound like any other value. Otherwise the
  // first entry is reached through the argument itself, so it must be duplicated before Clear.
  if (pArgument->nKind() != kSlotMultipleValues || pArgument->Get<uint32_t>(4) == 0) return;
  CStackEntry first;
  first.Duplicate(*pArgument->Get<const CStackEntry*>());
  pArgument->Clear(pContext);
  pArgument->Move(first);
}

// Automation types (the VARIANT's vt word) and the codes their values take.
constexpr uint16_t kVtArrayBit = 0x2000, kVtByRefBit = 0x4000;
bool bAutomationCode(uint16_t nVt, uint16_t* pnCode) {
  // The array bit is tested before anything else, so it decides whatever the other bits say:
  // 0x2003 and 0x6003 both give a dynamic array.
  if (nVt & kVtArrayBit) return *pnCode = kVtDynamicArray, true;
  if (nVt == (kVtByRefBit | 12)) return *pnCode = kTypeVariant, true;
  // With the by-reference bit masked off, both forms of a type share a case, and the cases that
  // test the bit again accept only the plain form. So 0x4003 gives kTypeInt32, while 0x4008 is
  // refused. The code is written even on refusal, so *pnCode counts only when the result is true.
  switch (nVt & ~kVtByRefBit) {
    case 0: case 1: case 3: *pnCode = kTypeInt32; return true;
    case 2: *pnCode = kTypeInt16; return true;
    case 4: *pnCode = kTypeReal32; return true;
    case 5: *pnCode = kTypeReal64; return true;
    case 6: *pnCode = kTypeCurrency; return true;
    case 7: *pnCode = kTypeDateTime; return !(nVt & kVtByRefBit);
    case 8: *pnCode = kTypeString; return !(nVt & kVtByRefBit);
    case 9: *pnCode = kCodeNativeObjectRef; return !(nVt & kVtByRefBit);
    case 11: *pnCode = kTypeBoolean; return !(nVt & kVtByRefBit);
    case 13: *pnCode = kTypeInt32Wide; return !(nVt & kVtByRefBit);
    case 16: *pnCode = kTypeInt8; return true;
    case 17: *pnCode = kTypeUInt8; return true;
    case 18: *pnCode = kTypeUInt16; return true;
    case 19: *pnCode = kTypeUInt32; return true;
    default: return false;
  }
}

// A new local about to be assigned: the default value already built its
// storage when it was asked for (it is then marked prepared, as
// bInitVariable marks it, so a second set-up cannot drop what the first one
// made); otherwise bInitVariable prepares it.
CVariable* pPrepared(CVariable* pLocal, bool bDefaulted, CXError* pError) noexcept {
  // Null passes straight through, which lets callers wrap the creation call directly and test
  // once.
  if (!pLocal) return nullptr;
  if (bDefaulted) {
    pLocal->m_nFlags = (pLocal->m_nFlags & ~kVarStorageFreed) | kVarStorageReady | kVarDefined;
    return pLocal;
  }
  return pLocal->bInitVariable(0, nullptr, pError) == 0 ? nullptr : pLocal;
}

}  // namespace

// The type an untyped parameter's local takes from the value given: the
// reference kinds of the objects values hold, by-value forms of classes,
// the code of an automation value's type; any other value its own type.
bool bValueCopyType(const CStackEntry& argument, bool bByValue, CValueType* pType, CXError* pError) noexcept {
  const uint16_t nCode = argument.nKind();
  uint16_t nLocal = nCode;
  switch (nCode) {
    case kCodeNativeObject: nLocal = kCodeNativeObjectRef; break;
    case kVtStructure: nLocal = kVtDynamicStructure; break;
    case kVtClassInstance:
      // By value the instance keeps its own code. By reference a class with a description becomes
      // a reference to that class, and one without becomes kVtAnyClass.
      if (!bByValue) nLocal = argument.m_type.pDescription() ? kVtClassReference : kVtAnyClass;
      break;
    case kVtAutomation: nLocal = kVtAutomationVariant; break;
    case kVtNamedType: if (!bByValue) nLocal = kVtNamedTypeVariant; break;
    case kVtNamedObject: nLocal = kVtNamedObjectVariant; break;
    case kCodeAutomationValue: {
      const auto* pVariant = static_cast<const uint8_t*>(argument.pPointer());
      uint16_t nVt = 0;
      if (pVariant) std::memcpy(&nVt, pVariant, sizeof nVt);
      // A null pointer leaves nVt at 0, a type bAutomationCode accepts, so the pointer needs its
      // own test to end in the error.
      if (!pVariant || !bAutomationCode(nVt, &nLocal)) {
        SetVmError(pError, kErrAutomationArgumentType, uint32_t(nVt));
        return false;
      }
      *pType = CValueType(nLocal, 0);
      return true;
    }
    default: break;
  }
  pType->Assign(argument.m_type);
  pType->SetCode(nLocal);
  // Assign brought the description along and SetCode changed only the code. The description is
  // dropped here, also when the value already had the kVtAnyClass code.
  if (nLocal == kVtAnyClass) pType->SetDescription(nullptr);
  return true;
}

bool CProcFrame::bAllocate(uint32_t nLocals, uint32_t nStorageSize, const void* pProcedure, uint32_t nExtraWords,
                           uint32_t nStartOffset, CFrameAllocator& allocator, CXError* pError) noexcept {
  // With no locals and no extra words the frame stays in state 0 whatever the storage size.
  // m_nLocals is then 0, so every later binding is refused by its index check.
  if (nLocals == 0 && nExtraWords == 0) return true;
  if (!bTakeBlock(nLocals, nStorageSize, nExtraWords, allocator, pError)) return false;
  // pTakeStorage never hands out bytes below this offset, so locals placed at a fixed
  // nStorageOffset there do not collide with storage taken at the cursor.
  m_nCursor = nStartOffset;
  m_pProcedure = pProcedure;
  m_nState = 1;
  return true;
}

// Expects a frame without a block: m_pBlock is overwritten without being given back, and
// m_nBlocksTaken is not reset here.
bool CProcFrame::bTakeBlock(uint32_t nLocals, uint32_t nStorageSize, uint32_t nExtraWords,
                            CFrameAllocator& allocator, CXError* pError) noexcept {
  const uint32_t s = (nStorageSize + 3) & ~3u;
  // Each local costs 96 bytes: its 76-byte variable block and one four-byte entry in each of five
  // tables, so pointers are counted as four bytes. With 2 locals, 10 bytes of storage and 1 extra
  // word, s is 12 and the size 12 + 192 + 4 = 208.
  const uint32_t nSize = s + 96 * nLocals + 4 * nExtraWords;
  auto* pBlock = static_cast<uint8_t*>(allocator.pAlloc(nSize));
  if (!pBlock) {
    SetVmError(pError, kErrNoMemory);
    return false;
  }
  // This is the offset where the variable blocks start, 208 - 152 = 56 in the example above. Only
  // the part before it is zeroed, which makes every local start unbound; a variable block holds
  // nothing usable until a variable is constructed in it.
  const uint32_t nVariableBlocks = nSize - kFrameVariableBlock * nLocals;
  std::memset(pBlock, 0, nVariableBlocks);
  m_pBlock = pBlock;
  m_nBlockSize = nSize;
  m_nLocals = nLocals;
  m_nStorageSize = s;
  // The tables follow the storage in a fixed order, and each step must match the size formula. In
  // the example they start at 12, 20, 28, 32, 40 and 48, and the last step lands on 56.
  uint8_t* p = pBlock + s;
  m_ppLocals = reinterpret_cast<CVariable**>(p);
  m_pnLocalFlags = reinterpret_cast<uint32_t*>(p += 4 * nLocals);
  m_pnExtraWords = reinterpret_cast<uint32_t*>(p += 4 * nLocals);
  m_pnSpareWords = reinterpret_cast<uint32_t*>(p += 4 * nExtraWords);
  m_ppszDisplayNames = reinterpret_cast<const char16_t**>(p += 4 * nLocals);
  m_ppszLookupNames = reinterpret_cast<const char16_t**>(p += 4 * nLocals);
  m_pVariableBlocks = p + 4 * nLocals;
  return true;
}

// The new frame's local pointers refer to the template's variables, without added references. They
// are good only as long as those variables live, and since no variable block is taken here,
// Release leaves them alone.
bool CProcFrame::bCopyLayout(const CProcFrame& from, CFrameAllocator& allocator, CXError* pError) noexcept {
  if (!bTakeBlock(from.m_nLocals, from.m_nStorageSize, 0, allocator, pError)) return false;
  m_nState = 1;
  const size_t nTable = sizeof(void*) * m_nLocals;
  if (nTable) {
    std::memcpy(m_ppLocals, from.m_ppLocals, nTable);
    std::memcpy(m_ppszDisplayNames, from.m_ppszDisplayNames, nTable);
    std::memcpy(m_ppszLookupNames, from.m_ppszLookupNames, nTable);
  }
  m_pProcedure = from.m_pProcedure;
  m_nState = 2;
  return true;
}

// No reference is added, so the caller hands over the one it holds. Passing null just lets the
// present observer go.
void CProcFrame::SetObserver(IFrameObserver* pObserver) noexcept {
  if (m_pObserver) m_pObserver->Release();
  m_pObserver = pObserver;
}

void* CProcFrame::pTakeStorage(uint32_t nBytes) noexcept {
  // The cursor is compared first because bAllocate takes its start offset unchecked, and the
  // subtraction would wrap if the cursor lay past the end. With 12 bytes of storage and the cursor
  // at 8, a request for 4 fits and one for 8 gives null.
  if (m_nCursor > m_nStorageSize || nBytes > m_nStorageSize - m_nCursor) return nullptr;
  void* p = m_pBlock + m_nCursor;
  m_nCursor += nBytes;
  return p;
}

CVariable* CProcFrame::pNewLocalVariable(const CValueType& type, void* pStorage, void* pOwner, bool bFull) noexcept {
  if (m_nBlocksTaken >= m_nLocals) return nullptr;
  // The count goes up before construction and never down on failure. Every block below
  // m_nBlocksTaken therefore holds a variable for Release to destroy, and a failed binding uses
  // its block up.
  void* pPlace = m_pVariableBlocks + kFrameVariableBlock * m_nBlocksTaken++;
  // Codes that need the full accessor always get it: the simple class
  // cannot hold them.
  if (bFull || bHasFullAccessor(type.nCode())) return new (pPlace) CEmbeddedFullVariable(0, type, pStorage, pOwner);
  return new (pPlace) CEmbeddedSimpleVariable(0, type, pStorage, pOwner);
}

CVariable* CProcFrame::pNewAtCursor(const CValueType& type, uint32_t nBytes, void* pOwner, bool bFull, bool bInit,
                                    CExecContext* pContext, CXError* pError) noexcept {
  void* pStorage = pTakeStorage(nBytes);
  if (!pStorage) {
    SetVmError(pError, kErrNoMemory);
    return nullptr;
  }
  CVariable* pVariable = pNewLocalVariable(type, pStorage, pOwner, bFull);
  // When the default value fails, the variable is given up by the caller but stays counted, so
  // Release still frees it.
  if (pVariable && bInit && !bInitDefaultValue(pContext, pVariable->m_type, pStorage, pError)) return nullptr;
  return pVariable;
}

CVariable* CProcFrame::pNewParameterCopy(const SParameterDescriptor& descriptor, bool bByValue,
                                         const CStackEntry& argument, CExecContext* pContext,
                                         CXError* pError) noexcept {
  const bool bDefault = descriptor.nFlags & kParamInitDefault;
  // Storage made by the default value must not be set up again, so the same flag steers both the
  // creation and pPrepared.
  CVariable* pLocal = pPrepared(pNewAtCursor(descriptor.type, descriptor.nStorageSize, descriptor.pOwnerData,
                                             descriptor.nFlags & kParamFullVariable, bDefault, pContext, pError),
                                bDefault, pError);
  if (!pLocal) return nullptr;
  bool bOk;
  if (descriptor.nKind == kSlotVariableRef) {
    bOk = pLocal->bAssignReference(argument, pContext, pError);
  } else if (bByValue && descriptor.type.nCode() == kVtDynamicArray) {
    bOk = pLocal->bAssignCopy(argument, pContext, pError);
  } else {
    bOk = pLocal->bSetPropriete(argument, pContext, pError, 0);
  }
  // In the tolerant state a failed assignment still yields the local, holding whatever the
  // assignment left in it. Otherwise null makes the binding fail.
  return bOk || bErrorTolerant(pContext) ? pLocal : nullptr;
}

CVariable* CProcFrame::pNewValueCopy(const SParameterDescriptor& descriptor, bool bByValue,
                                     const CStackEntry& argument, CExecContext* pContext, CXError* pError) noexcept {
  CValueType type;
  if (!bValueCopyType(argument, bByValue, &type, pError)) return nullptr;
  // Bit 0x100 is masked off so that a code with it and one without it take the same branches. The
  // code is kept in a variable because it is needed again after the type is released.
  const uint16_t nCode = type.nCode() & 0xfeff;
  const uint32_t nBytes = nCode == kTypeVariant ? kVariantStorage : type.nStorageSize();
  CVariable* pLocal =
      pPrepared(pNewAtCursor(type, nBytes, descriptor.pOwnerData, false, true, pContext, pError), true, pError);
  // Releasing before the null test covers both outcomes of the creation.
  type.Release();
  if (!pLocal) return nullptr;
  bool bOk;
  // By value, both array codes are assigned by copy. By reference, kVtArray is bound with
  // bAssignReference, while a dynamic array falls through to the ordinary assignment.
  if (bByValue && (nCode == kVtArray || nCode == kVtDynamicArray)) bOk = pLocal->bAssignCopy(argument, pContext, pError);
  else if (nCode == kVtArray || nCode == kSlotVariableRef) bOk = pLocal->bAssignReference(argument, pContext, pError);
  else bOk = pLocal->bSetPropriete(argument, pContext, pError, 0);
  return bOk || bErrorTolerant(pContext) ? pLocal : nullptr;
}

// Overwrites *pArgument with the caller's value, so later steps see a plain value. True means only
// that the value was read and passed the type check: *ppLocal may still be null, which
// bBindParameter tests at its end.
bool CProcFrame::bCopyBinding(const SParameterDescriptor& descriptor, bool bByValue, CVariable* pCaller,
                              CStackEntry* pArgument, CExecContext* pContext, CXError* pError,
                              CVariable** ppLocal) noexcept {
  if (!bTakeValue(pCaller, pArgument, pContext, pError)) return false;
  if (descriptor.nKind == kParamUntyped) {
    *ppLocal = pNewValueCopy(descriptor, bByValue, *pArgument, pContext, pError);
    return true;
  }
  if (!bCheckArgumentType(descriptor.type, pArgument, 0x100, &bByValue, pError)) return false;
  *ppLocal = pNewParameterCopy(descriptor, bByValue, *pArgument, pContext, pError);
  return true;
}

bool CProcFrame::bBindParameter(const SParameterDescriptor& descriptor, uint32_t j, CStackEntry* pArgument,
                                CExecContext* pContext, uint32_t nOptions, CXError* pError,
                                IInstanceHolder* pHolder) noexcept {
  if (j >= m_nLocals) return false;
  // The argument is resolved first and the binding then runs again with the value found. The
  // callback reports the outcome as the bound local, null for failure.
  if (pArgument && pArgument->nKind() == kSlotIndirection)
    return bBindThroughIndirection(*pArgument, descriptor.nFlags & kParamByReference, pContext, pError,
                                   [&](CStackEntry* pValue) {
                                     return bBindParameter(descriptor, j, pValue, pContext, nOptions, pError, pHolder)
                                                ? m_ppLocals[j]
                                                : nullptr;
                                   });
  // The names are stored before any variable exists, because a parameter left unbound is named
  // from this table when bSetLocal creates it. Only the pointers are kept, so the descriptor's
  // texts must outlive the frame.
  m_ppszDisplayNames[j] = descriptor.pszDisplayName;
  m_ppszLookupNames[j] = descriptor.pszLookupName;
  const bool bUntyped = descriptor.nKind == kParamUntyped;
  const bool bInit = descriptor.nFlags & kParamInitDefault;
  const bool bFull = descriptor.nFlags & kParamFullVariable;
  CVariable* pLocal = nullptr;
  if (pArgument) TakeFirstOfSeveral(pArgument, pContext);
  if (!pArgument) {
    if (descriptor.nFlags & (kParamOptional | kParamByReference)) {
      // An untyped parameter left out has no type to build from yet. Its entry stays null and the
      // observer is not told; the first bSetLocal chooses the type.
      if (bUntyped) return true;
      pLocal = pNewAtCursor(descriptor.type, descriptor.nStorageSize, descriptor.pOwnerData, bFull, bInit, pContext,
                             pError);
    } else if (descriptor.nStorageOffset <= m_nStorageSize &&
               descriptor.nStorageSize <= m_nStorageSize - descriptor.nStorageOffset) {
      // Storage at a fixed offset leaves the cursor alone. The two-part test before it cannot
      // wrap: with 40 bytes of storage and offset 32, a size of 8 passes and 12 does not. A
      // descriptor that does not fit leaves pLocal null and the binding fails.
      pLocal = pNewLocalVariable(descriptor.type, m_pBlock + descriptor.nStorageOffset, descriptor.pOwnerData, bFull);
      if (pLocal && bInit && !bInitDefaultValue(pContext, pLocal->m_type, pLocal->m_pStorage, pError)) return false;
    }
  } else if (CVariable* pCaller = pCallerVariable(*pArgument)) {
    if (!(descriptor.nFlags & kParamByReference)) {
      if (!bCopyBinding(descriptor, true, pCaller, pArgument, pContext, pError, &pLocal)) return false;
    } else if (nOptions & kBindForceCopy) {
      // A forced copy still passes false for by-value, so class instances and arrays are treated
      // as for a by-reference parameter.
      if (!bCopyBinding(descriptor, false, pCaller, pArgument, pContext, pError, &pLocal)) return false;
    } else if (bUntyped) {
      pLocal = pCaller;
    } else {
      switch (nCheckReferenceBinding(descriptor.type, *pCaller, pContext, pError)) {
        case 0:
          // The association is made before the variable is bound, so its failure refuses the
          // argument. Release undoes it.
          if (bHasAttribute(descriptor.pAttributes, kAttrAssociation) &&
              !m_associations.bAssociate(*pCaller, pHolder, pError))
            return false;
          pLocal = pCaller;
          break;
        case 2:
          if (!bCopyBinding(descriptor, true, pCaller, pArgument, pContext, pError, &pLocal)) return false;
          break;
        default:
          return false;
      }
    }
    // The caller's own variable keeps its name and owner.
    if (pLocal == pCaller) {
      // Returning here also keeps kLocalArgumentGiven off the caller's variable. No block is taken
      // and no reference added, so that variable must outlive its use in this frame.
      m_ppLocals[j] = pLocal;
      if (m_pObserver) m_pObserver->LocalBound(m_ppszLookupNames[j], pLocal);
      return true;
    }
  } else if (pArgument->bIsNull()) {
    pLocal = bUntyped ? pNewAtCursor(CValueType(kTypeVariant, 0), kVariantStorage, descriptor.pOwnerData, true,
                                     true, pContext, pError)
                      : pNewAtCursor(descriptor.type, descriptor.nStorageSize, descriptor.pOwnerData, bFull, bInit,
                                     pContext, pError);
    // A dynamic object needs exactly 1 from bInitVariable; elsewhere in this class any result but
    // 0 is accepted.
    if (pLocal && descriptor.nKind == kVtDynamicObject && pLocal->bInitVariable(0, nullptr, pError) != 1)
      return false;
    // This path does not go through pPrepared, so the defined mark is set by hand.
    if (pLocal) pLocal->m_nFlags |= kVarDefined;
  } else if (bUntyped) {
    pLocal = pNewValueCopy(descriptor, !(descriptor.nFlags & kParamByReference), *pArgument, pContext, pError);
  } else {
    bool bByValue = !(descriptor.nFlags & kParamByReference);
    // The check may change both the argument and bByValue, so it has to run before the copy is
    // made from them.
    if (!bCheckArgumentType(descriptor.type, pArgument, 0x100, &bByValue, pError)) return false;
    pLocal = pNewParameterCopy(descriptor, bByValue, *pArgument, pContext, pError);
  }
  if (!pLocal) return false;
  pLocal->m_name.nAssignWideZ(descriptor.pszDisplayName ? descriptor.pszDisplayName : u"");
  pLocal->m_pOwner = descriptor.pOwnerData;
  if (pArgument) pLocal->m_nFlags |= kLocalArgumentGiven;
  // The entry is written only once the binding has succeeded. After a failure the table does not
  // show the half-made variable, though its block stays taken.
  m_ppLocals[j] = pLocal;
  if (m_pObserver) m_pObserver->LocalBound(m_ppszLookupNames[j], pLocal);
  return true;
}

bool CProcFrame::bSetLocal(uint32_t j, const CStackEntry& value, CExecContext* pContext, CXError* pError) noexcept {
  if (j >= m_nLocals) return false;
  CVariable* pLocal = m_ppLocals[j];
  if (!pLocal) {
    // A local first given a Null value becomes a variant.
    pLocal = value.bIsNull()
                 ? pNewAtCursor(CValueType(kTypeVariant, 0), kVariantStorage, nullptr, true, true, pContext, pError)
                 : pNewAtCursor(value.m_type, value.m_type.nStorageSize(), nullptr, false, true, pContext, pError);
    if (!pPrepared(pLocal, true, pError)) return false;
    pLocal->m_name.nAssignWideZ(m_ppszDisplayNames[j] ? m_ppszDisplayNames[j] : u"");
    m_ppLocals[j] = pLocal;
  }
  pLocal->m_nFlags |= kVarMarked;
  // This also runs for a local that existed before, whose storage may need setting up again before
  // it can be assigned.
  if (pLocal->bInitVariable(0, nullptr, pError) == 0) return false;
  // Null given to a fixed structure counts as success and assigns nothing.
  if ((pLocal->m_type.nCode() & 0xfeff) == kVtStructure && value.bIsNull()) return true;
  return pLocal->bSetPropriete(value, pContext, pError, 0);
}

// Null covers an index out of range, a local not yet bound and a failed set-up. Unlike pFindLocal,
// this adds no reference, so the result must not be released by the caller.
CVariable* CProcFrame::pGetCheckedLocal(uint32_t j, CXError* pError) noexcept {
  CVariable* pVariable = pLocal(j);
  return pVariable && pVariable->bInitVariable(0, nullptr, pError) != 0 ? pVariable : nullptr;
}

CVariable* CProcFrame::pFindLocal(const char16_t* pszName) noexcept {
  if (!pszName) return nullptr;
  if (CVariable* pVariable = pFindScopeVariable(pszName)) {
    pVariable->AddRef();
    return pVariable;
  }
  if (m_pObserver) {
    // The observer's result already carries the extra reference, so none is added here.
    if (CVariable* pVariable = m_pObserver->pFindLocal(pszName)) return pVariable;
  }
  for (uint32_t j = 0; j < m_nLocals; ++j) {
    const char16_t* pszLookup = m_ppszLookupNames[j];
    // Names are compared exactly, case included. If two locals share a name, the lower index wins
    // unless it is unbound or refuses change.
    if (m_ppLocals[j] && pszLookup && std::u16string_view(pszLookup) == pszName &&
        !m_ppLocals[j]->bRefuseChange(nullptr)) {
      m_ppLocals[j]->AddRef();
      return m_ppLocals[j];
    }
  }
  return nullptr;
}

void CProcFrame::Release(CFrameAllocator& allocator) noexcept {
  while (!m_scopes.empty()) CloseScope();
  // Scopes and the observer are let go before the state test, because a frame that never took a
  // block can have them too.
  SetObserver(nullptr);
  if (m_nState == 0) return;
  // Associations are undone while the frame's variables still exist.
  m_associations.Undo();
  // Going by taken blocks instead of m_ppLocals spares variables of the caller or a template and
  // reaches those whose binding failed. The cast needs CVariable to sit at the start of both
  // embedded classes.
  for (uint32_t i = 0; i < m_nBlocksTaken; ++i) {
    auto* pVariable = reinterpret_cast<CVariable*>(m_pVariableBlocks + kFrameVariableBlock * i);
    // The values and the variables themselves lie inside the block, so both calls must come before
    // it is given back.
    pVariable->FreeVariableStorage();
    pVariable->Release();
  }
  allocator.Free(m_pBlock);
  m_pBlock = m_pVariableBlocks = nullptr;
  m_ppLocals = nullptr;
  m_pnLocalFlags = m_pnExtraWords = m_pnSpareWords = nullptr;
  m_ppszDisplayNames = m_ppszLookupNames = nullptr;
  m_nLocals = m_nStorageSize = m_nBlockSize = m_nBlocksTaken = m_nCursor = 0;
  m_pProcedure = nullptr;
  // State 0 lets bAllocate be used again and makes a repeated Release stop early.
  m_nState = 0;
}
