// The code section of a block: the procedure descriptor, the local and
// global variable tables with their declaration records, and the return type.
#include <algorithm>
#include <new>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "vm/types/classes/AttributeList.h"
#include "vm/code/codemodules/AcceptedCode.h"
#include "vm/code/codemodules/BlockCursor.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/code/codemodules/CodeModuleFormat.h"
#include "vm/code/codestore/CodeEntry.h"
#include "vm/code/project/TypeDeclarations.h"
#include "vm/types/dictionary/FoldedName.h"
#include "vm/types/valuetypes/DefaultTypeContext.h"

using namespace codeblock;

namespace {

// The two flag constants use the top bits of SCodeVariable's nFlags, whose low two bits are copied
// from the declaration flags.
enum : uint32_t {
  kMsgDeclarationOf = 7041,
  kFlagStorageObject = 0x40000000u,
  kFlagHoldsReference = 0x80000000u,
  // A frame or area larger than this is refused rather than wrapped.
  kLargestArea = 0x7FFFFFFFu,
};

// Tests only the low byte of a type code: 0x414 is looked up as 20. A type missing from the list
// does not get kFlagStorageObject in bReadDeclaration.
bool bHoldsStorageObject(uint8_t nCode) {
  switch (nCode) {
    case 13: case 16: case 17: case 19: case 20: case 21: case 22: case 23: case 24: case 25: case 26: case 27:
    case 28: case 29: case 30: case 31: case 32: case 34: case 35: case 36: case 37: case 50: case 53: case 54:
    case 55: case 58: case 61: case 62: case 64: case 65: case 70: case 71: case 72: case 81: case 82: case 83:
    case 103: case 111: case 112: case 113: case 128: case 129: case 133: case 134: case 135: case 136: case 137:
    case 138: case 139: case 140: case 141: case 146: case 148: case 149:
      return true;
    default:
      return false;
  }
}

// Every code listed here is also in bHoldsStorageObject. Code 50 is left out because
// bReadDeclaration compares it with the whole type code: plain 50 gets the reference flag, 0x432
// does not.
bool bHoldsReference(uint8_t nCode) {
  switch (nCode) {
    case 20: case 24: case 25: case 26: case 31: case 34: case 35: case 36: case 37: case 53: case 54: case 55:
    case 61: case 62: case 65: case 70: case 111: case 113: case 128: case 129: case 134: case 135: case 136:
    case 138:
      return true;
    default:
      return false;
  }
}

}  // namespace

uint32_t nValueTypeReadFlags(SStringMode defaultMode, const CCodeModule* pModule) noexcept {
  uint32_t nFlags = 0;
  SStringMode mode = defaultMode;
  if (pModule) {
    if (pModule->nVersion() < 510) nFlags |= kVtWideToNarrow;
    if (pModule->nVersion() < 200) nFlags |= kVtNoAutomationName;
    // A module's own string mode replaces the default, which counts only when no module is given.
    mode = pModule->StringMode();
  }
  if (mode.nCharacterMode == 1 || mode.nCharacterMode == 2) nFlags |= kVtNarrowToWide;
  return nFlags;
}

uint32_t CCodeModule::nReadFlags() const noexcept { return nValueTypeReadFlags(m_mode, this) | kVtCodeModule; }

IValueTypeContext* CCodeModule::pReadContext() const noexcept {
  // A running type load takes precedence, then the context of the owner's source, then the default
  // context.
  if (m_pTypeLoad) return &m_pTypeLoad->ReadContext();
  const CCodeSource* pSource = m_pOwnerEntry ? m_pOwnerEntry->source.get() : nullptr;
  return pSource && pSource->pTypeContext ? pSource->pTypeContext : pDefaultTypeContext();
}

std::unique_ptr<IModuleTypeLoad> CCodeModule::pNewTypeLoad() const noexcept {
  const CCodeSource* pSource = m_pOwnerEntry ? m_pOwnerEntry->source.get() : nullptr;
  const PFN_NewModuleTypeLoad pfnMake = pModuleTypeLoadMaker();
  IValueTypeContext* pBase = pReadContext();
  // Null when the source, its declarations, the maker or a base context is missing;
  // bDeclaredKindMatches then accepts every type.
  if (!pSource || !pSource->pTypeDeclarations || !pfnMake || !pBase) return nullptr;
  return pfnMake(*pBase, *pSource, *pSource->pTypeDeclarations);
}

bool CCodeModule::bDeclaredKindMatches(const CValueType& type) const noexcept {
  return !m_pTypeLoad || m_pTypeLoad->bKindMatches(type);
}

CXError* CCodeModule::pReadError() const noexcept {
  const CCodeSource* pSource = m_pOwnerEntry ? m_pOwnerEntry->source.get() : nullptr;
  CXError* pPending = pSource && pSource->pTypeContext ? pSource->pTypeError : nullptr;
  // Resetting first keeps an error of an earlier read from being reported for this one, so this
  // must be called before the read and TakeReadError after it.
  if (pPending) pPending->Reset();
  return pPending;
}

void CCodeModule::TakeReadError(const CXError* pPending, CXError* pError) noexcept {
  if (pError && pPending && pPending != pError && pPending->bIsError()) pError->CopyFrom(*pPending);
}

// Checks the stored length by using it: a second cursor skips that many bytes from the start of
// the section and must land on the descriptor marker.
bool CCodeModule::bCheckBody() noexcept {
  CBlockCursor cursor(m_pBlock, m_nEndAt, m_nCodeAt);
  if (!cursor.bMarker(kCodeMarker)) return false;
  const uint32_t nLength = cursor.U32();
  CBlockCursor descriptor(m_pBlock, m_nEndAt, m_nCodeAt);
  if (!cursor.bOk() || nLength < kCodeHeaderBytes || !descriptor.bSkip(nLength) ||
      !descriptor.bMarker(kDescriptorMarker))
    return false;
  // Cannot wrap, since lengths below the header size were refused above.
  m_nCodeLength = nLength - kCodeHeaderBytes;
  m_pByteCode = pAcceptCode(m_pBlock + m_nCodeAt + kCodeHeaderBytes, m_nCodeLength);
  return m_pByteCode != nullptr;
}

// Returns 0 when read, 1 for a malformed layout and 2 when a declaration cannot be read; only the
// last case fills pError.
int CCodeModule::nReadBody(CXError* pError) noexcept {
  if (!bCheckBody()) return 1;
  // Can be loaded directly because bCheckBody has verified it; the 2 added below steps over the
  // descriptor marker.
  const uint32_t nLength = LoadU32(m_pBlock + m_nCodeAt + 2);
  CBlockCursor cursor(m_pBlock, m_nEndAt, m_nCodeAt + nLength + 2);
  m_nLocalCount = cursor.U16();
  cursor.bSkip(4);
  m_nGlobalCountStored = cursor.U16();
  cursor.bSkip(4);
  m_nMandatory = cursor.U8();
  m_nDeclared = cursor.U8();
  m_nProcedureFlags = cursor.U8();
  m_bHasOptional = m_nMandatory < m_nDeclared;
  m_bNeedsFrame = m_nLocalCount != 0 || (m_nProcedureFlags & 4) || m_nDeclared != 0;
  if (!cursor.bMarker(kLocalsMarker)) return 1;
  // -1 marks a parameter no local has claimed yet. The size must be set before the locals are
  // read, as nReadTable checks parameter numbers against it.
  m_parameters.assign(m_nDeclared, -1);
  int nResult = nReadTable(false, cursor, m_nLocalCount, pError);
  if (nResult != 0) return nResult;
  m_bHasByReference = std::any_of(m_locals.begin(), m_locals.end(),
                                  [](const SCodeVariable& local) { return (local.nDeclarationFlags & 3) != 0; });
  // Parameter number 0xFFFF means that the local is not a parameter.
  m_bHasUntypedParameter = std::any_of(m_locals.begin(), m_locals.end(), [](const SCodeVariable& local) {
    return local.nParameter != 0xFFFF && local.nTypeCode == kTypeCountedObject;
  });
  if (!cursor.bMarker(kTableEnd)) return 1;
  if (m_nProcedureFlags & 1) {
    nResult = nReadTable(true, cursor, m_nGlobalCountStored, pError);
    if (nResult != 0) return nResult;
  }
  return 0;
}

int CCodeModule::nReadTable(bool bGlobals, CBlockCursor& cursor, uint32_t nCount, CXError* pError) noexcept {
  std::vector<SCodeVariable>& table = bGlobals ? m_globals : m_locals;
  uint64_t nArea = 0;
  uint64_t nFrame = 0;
  for (uint32_t i = 0; i < nCount; ++i) {
    // Each global starts with a 16-bit word, and the end marker in its place closes the table
    // early, so the stored count is only an upper limit.
    if (bGlobals && cursor.U16() == kGlobalsEnd) break;
    const uint32_t nNameAt = cursor.nOffset();
    cursor.bSkip(m_nSlot);
    const uint32_t nFoldedAt = cursor.nOffset();
    if (m_nVersion >= 521) cursor.bSkip(m_nSlot);
    if (!bGlobals && m_nVersion >= 83) cursor.bSkip(4);
    // Added before its contents are checked, so that FreeVariables also releases the type and
    // attributes of an entry whose reading fails halfway.
    SCodeVariable& entry = table.emplace_back();
    entry.nPosition = i;
    entry.nParameter = cursor.U16();
    const uint32_t nDeclarationSize = cursor.U32();
    const uint32_t nDeclarationAt = cursor.nOffset();
    // bReadDeclaration copies these bytes without a bounds check of its own, so the size must be
    // proved here.
    if (!cursor.bSkip(nDeclarationSize)) return 1;
    const char16_t* pszName = pszSlotText(nNameAt);
    entry.pszName = pszName ? pszName : u"";
    entry.name.nAssignWideZ(entry.pszName);  // out of memory: left null
    // From version 521 the block stores the folded name in a slot of its own; for older blocks it
    // is computed from the name.
    if (m_nVersion >= 521)
      entry.pszFoldedSlot = pszSlotText(nFoldedAt);
    else
      entry.ownFolded = CFoldedName(entry.pszName).psz();
    if (!bReadDeclaration(entry, nDeclarationAt, nDeclarationSize, pError)) {
      if (pError) {
        // Keeps a more exact error from the type reader and falls back to 1004 only if there is
        // none; the variable's name is then put in front.
        if (!pError->bIsError()) pError->SetError(VmModuleInfo(), 1004);
        pError->PrependResourceError(VmModuleInfo(), kMsgDeclarationOf, entry.pszName);
      }
      return 2;
    }
    nArea += entry.nStorageSize;
    // Variables with either low flag bit count towards the area but get no place in the frame.
    // Sizes 4, 8 (flagged) and 4 give frame offsets 0 and 4, a frame of 8 and an area of 16.
    if ((entry.nFlags & 3) == 0) {
      entry.nFrameOffset = uint32_t(nFrame);
      nFrame += entry.nStorageSize;
    }
    // Checked on every round, so the sums stay far from 64-bit overflow and the casts to 32 bits
    // lose nothing.
    if (nArea > kLargestArea) return 1;
    if (!bGlobals && entry.nParameter != 0xFFFF) {
      if (entry.nParameter >= m_parameters.size()) return 1;
      // Stores an index, not a pointer, because the table may still move while it grows. If two
      // locals claim one parameter, the later one wins.
      m_parameters[entry.nParameter] = int32_t(table.size() - 1);
    }
  }
  (bGlobals ? m_nGlobalsSize : m_nLocalsSize) = uint32_t(nArea);
  (bGlobals ? m_nFrameGlobalsSize : m_nFrameLocalsSize) = uint32_t(nFrame);
  return cursor.bOk() ? 0 : 1;
}

bool CCodeModule::bReadDeclaration(SCodeVariable& entry, uint32_t nAt, uint32_t nSize, CXError* pError) noexcept {
  CBinaryStream stream(CBinaryStream::kSmallGrowthStep);
  // Five bytes are the least possible: a 32-bit value, which is skipped, and the flag byte.
  if (nSize < 5 || !stream.WriteBytes(m_pBlock + nAt, nSize) || !stream.bSetPosition(0)) return false;
  stream.ReadInt32();
  entry.nDeclarationFlags = stream.ReadByte();
  CXError* pPending = pReadError();
  if (!entry.type.bRead(stream, nReadFlags(), pReadContext(), nullptr)) {
    TakeReadError(pPending, pError);
    return false;
  }
  if (!bDeclaredKindMatches(entry.type)) return false;
  if (m_nVersion >= 402 && !CAttributeList::bRead(&entry.pAttributes, stream)) return false;
  // Clears bit 0x100, so 0x114 and 0x14 give the same type code.
  entry.nTypeCode = entry.type.nCode() & 0xFEFF;
  // Rounds up to a multiple of 4, so 5 becomes 8. In 32 bits a size of 0xFFFFFFFF would wrap to 0
  // and pass the limit below.
  const uint64_t nSizeRounded = (uint64_t(entry.type.nStorageSize()) + 3) & ~uint64_t(3);
  if (nSizeRounded > kLargestArea) return false;
  entry.nStorageSize = uint32_t(nSizeRounded);
  const uint8_t nLow = uint8_t(entry.nTypeCode);
  entry.nFlags = entry.nDeclarationFlags & 3;
  if (bHoldsStorageObject(nLow)) entry.nFlags |= kFlagStorageObject;
  if (bHoldsReference(nLow) || entry.nTypeCode == 50) entry.nFlags |= kFlagHoldsReference;
  return true;
}

bool CCodeModule::bReadReturnType() noexcept {
  CBlockCursor cursor(m_pBlock, m_nEndAt, nFieldAt(kAtReturnType));
  if (!cursor.bMarker(kReturnTypeMarker)) return false;
  const uint32_t nLength = cursor.U32();
  const uint32_t nStreamAt = cursor.nOffset();
  if (!cursor.bSkip(nLength) || !cursor.bMarker(kReturnTypeEnd)) return false;
  CBinaryStream stream(CBinaryStream::kSmallGrowthStep);
  if (nLength < 8 || !stream.WriteBytes(m_pBlock + nStreamAt, nLength) || !stream.bSetPosition(0)) return false;
  // Stream position at which the attributes begin, counted from the start of the stream and so
  // including these two numbers.
  const uint32_t nTypeEnd = stream.ReadInt32();
  const uint32_t nFormat = stream.ReadInt32();
  m_pReturnType.reset(new (std::nothrow) CValueTypeWithList());
  if (!m_pReturnType) return false;
  IValueTypeContext* pContext = pReadContext();
  // Formats below 2 hold a single type, later ones a type with a list.
  const bool bRead = nFormat < 2 ? m_pReturnType->Type().bRead(stream, nReadFlags(), pContext, nullptr)
                                 : m_pReturnType->bReadWithList(stream, nReadFlags(), pContext);
  // Moves to the stored end of the type, wherever the type reader stopped, so that the attributes
  // are read from the right place.
  if (!bRead || !bDeclaredKindMatches(m_pReturnType->Type()) || !stream.bSetPosition(nTypeEnd)) return false;
  for (uint32_t i = 0; i < m_pReturnType->nListCount(); ++i)
    if (!bDeclaredKindMatches(*m_pReturnType->pListEntry(i))) return false;
  return CAttributeList::bRead(&m_pReturnAttributes, stream);
}

void CCodeModule::FreeVariables() noexcept {
  for (std::vector<SCodeVariable>* pTable : {&m_locals, &m_globals}) {
    for (SCodeVariable& entry : *pTable) {
      entry.type.Release();
      delete entry.pAttributes;
    }
    pTable->clear();
  }
  // Must be emptied along with the locals, because pParameter uses these numbers as indexes into
  // them.
  m_parameters.clear();
  m_bHasByReference = false;
  m_bHasUntypedParameter = false;
}

const SCodeVariable* CCodeModule::pParameter(uint32_t n) const noexcept {
  // Null covers both a number beyond the declared parameters and a declared parameter that no
  // local claimed.
  if (n >= m_parameters.size() || m_parameters[n] < 0) return nullptr;
  return &m_locals[m_parameters[n]];
}
