// Loading a code block: header, section markers, string references and the
// tables the interpreter reads by index. Every offset and count read from the
// block is checked against the bytes before the end marker.
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "common/errors/CXError.h"
#include "vm/code/codemodules/BlockCursor.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/code/codemodules/CodeModuleFormat.h"
#include "vm/code/codestore/CodeEntry.h"
#include "vm/code/project/TypeDeclarations.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/valuetypes/CodeVersionErrors.h"
#include "vm/types/variablemodel/VariableErrors.h"

using namespace codeblock;

namespace {

enum : uint32_t { kErrBadCodeModule = 1004 };

void AddIdentifierLines(CXError* pError, uint32_t nObjectIdLow, uint32_t nObjectIdHigh, uint32_t nCodeId) {
  pError->AddFormattedText(u"Identifiant objet : %08x%08x", nObjectIdLow, nObjectIdHigh);
  pError->AddFormattedText(u"Identifiant code : %08x", nCodeId);
}

}  // namespace

bool CCodeModule::bCheckHeader(const uint8_t* pBlock, uint32_t nSize, uint32_t nObjectIdLow, uint32_t nObjectIdHigh,
                               uint32_t nCodeId, CXError* pError) noexcept {
  const bool bMagic = nSize >= 4 && LoadU16(pBlock) == kMagic;
  const uint16_t nVersion = bMagic ? LoadU16(pBlock + kAtVersion) : 0;
  if (bMagic && nVersion >= kOldestVersion && nVersion <= kNewestVersion) return true;
  if (!pError) return false;
  if (!bMagic) {
    SetVmError(pError, kErrBadCodeModule);
    pError->AddText(u"En-tete invalide");
  } else if (nVersion < kOldestVersion) {
    ReportCodeTooOld(pError, nVersion);
  } else {
    ReportCodeTooRecent(pError, 0, nVersion, 2);
  }
  AddIdentifierLines(pError, nObjectIdLow, nObjectIdHigh, nCodeId);
  return false;
}

void CCodeModule::ReportFormatError(CXError* pError) noexcept {
  if (!pError) return;
  SetVmError(pError, kErrBadCodeModule);
  pError->AddText(u"Le module n'a pas le bon format");
  if (!m_pOwnerEntry) return;
  pError->SetInfoItem(EIT_SRCFILE, m_pOwnerEntry->name.c_str());
  pError->SetInfoItem(EIT_DSTFILE, m_pOwnerEntry->OwnerText().c_str());
}

void CCodeModule::NameDeclarationError(CXError* pError) noexcept {
  if (!pError) return;
  LoadNames();
  const bool bEntry = m_pOwnerEntry != nullptr;
  const std::u16string& source = m_elementName.empty() && bEntry ? m_pOwnerEntry->name : m_elementName;
  const std::u16string& target = m_headerName.empty() && bEntry ? m_pOwnerEntry->OwnerText() : m_headerName;
  pError->SetInfoItem(EIT_SRCFILE, source.c_str());
  pError->SetInfoItem(EIT_DSTFILE, target.c_str());
}

uint32_t CCodeModule::nFieldAt(uint32_t nOldPosition) const noexcept {
  return LoadU32(m_pBlock + nHeaderAt(nOldPosition, m_nVersion));
}

bool CCodeModule::bLocateSection(uint32_t nField, uint16_t nMarker, uint32_t* pBehind) noexcept {
  *pBehind = 0;
  const uint32_t nAt = LoadU32(m_pBlock + nField);
  if (nAt == 0) return true;
  CBlockCursor cursor(m_pBlock, m_nEndAt, nAt);
  if (!cursor.bMarker(nMarker)) return false;
  *pBehind = cursor.nOffset();
  return true;
}

bool CCodeModule::bReadHeader() noexcept {
  if (m_nSize < 4 || LoadU16(m_pBlock) != kMagic) return false;
  m_nVersion = LoadU16(m_pBlock + kAtVersion);
  if (m_nVersion < kOldestVersion || m_nVersion > kNewestVersion || m_nSize < nHeaderLength(m_nVersion)) return false;
  m_nSlot = nSlotWidth(m_nVersion);
  if (m_nVersion < 510) m_mode = SStringMode{1, 16};
  m_nEndAt = LoadU32(m_pBlock + kAtEnd);
  if (m_nEndAt < nHeaderLength(m_nVersion) || m_nEndAt > m_nSize - 2 || LoadU16(m_pBlock + m_nEndAt) != kEndMarker)
    return false;
  m_nCodeAt = LoadU32(m_pBlock + kAtCode);
  uint32_t nOpaque = 0;
  if (!bLocateSection(kAtStrings, kStringMarker, &m_nStringsAt) || !bLocateSection(kAtOpaque, kOpaqueMarker, &nOpaque) ||
      !bLocateSection(kAtNames, kNamesMarker, &m_nNamesAt))
    return false;
  m_pOpaque = nOpaque ? m_pBlock + nOpaque : nullptr;
  return true;
}

void CCodeModule::SwapBlockState(CCodeModule& other, bool bTables) noexcept {
  using std::swap;
  swap(m_pBlock, other.m_pBlock);
  swap(m_nSize, other.m_nSize);
  swap(m_bOwnsBlock, other.m_bOwnsBlock);
  swap(m_mode, other.m_mode);
  swap(m_nVersion, other.m_nVersion);
  swap(m_nSlot, other.m_nSlot);
  swap(m_nEndAt, other.m_nEndAt);
  swap(m_nStringsAt, other.m_nStringsAt);
  swap(m_nStringsEnd, other.m_nStringsEnd);
  swap(m_nNamesAt, other.m_nNamesAt);
  swap(m_nCodeAt, other.m_nCodeAt);
  swap(m_pByteCode, other.m_pByteCode);
  swap(m_nCodeLength, other.m_nCodeLength);
  swap(m_pOpaque, other.m_pOpaque);
  swap(m_pElementRefs, other.m_pElementRefs);
  swap(m_nElementRefCount, other.m_nElementRefCount);
  swap(m_pCallTargets, other.m_pCallTargets);
  swap(m_nCallTargetCount, other.m_nCallTargetCount);
  swap(m_keptCallTargets, other.m_keptCallTargets);
  swap(m_nKeptWhenEntriesGone, other.m_nKeptWhenEntriesGone);
  swap(m_keptAddresses, other.m_keptAddresses);
  swap(m_nNestedTableAt, other.m_nNestedTableAt);
  swap(m_nestedOffsets, other.m_nestedOffsets);
  swap(m_nested, other.m_nested);
  for (CCodeModule* pNested : m_nested)
    if (pNested) pNested->m_pDeclaring = this;
  for (CCodeModule* pNested : other.m_nested)
    if (pNested) pNested->m_pDeclaring = &other;
  swap(m_slotTexts, other.m_slotTexts);
  swap(m_converted, other.m_converted);
  swap(m_nConvertedUnits, other.m_nConvertedUnits);
  swap(m_nExitOffset, other.m_nExitOffset);
  swap(m_anInterpreterWords, other.m_anInterpreterWords);
  swap(m_nHeaderValue, other.m_nHeaderValue);
  swap(m_nValueListSlots, other.m_nValueListSlots);
  swap(m_pReturnType, other.m_pReturnType);
  swap(m_pReturnAttributes, other.m_pReturnAttributes);
  swap(m_headerName, other.m_headerName);
  swap(m_headerStem, other.m_headerStem);
  if (!bTables) return;
  swap(m_nLocalCount, other.m_nLocalCount);
  swap(m_nLocalsSize, other.m_nLocalsSize);
  swap(m_nFrameLocalsSize, other.m_nFrameLocalsSize);
  swap(m_nGlobalCountStored, other.m_nGlobalCountStored);
  swap(m_nGlobalsSize, other.m_nGlobalsSize);
  swap(m_nFrameGlobalsSize, other.m_nFrameGlobalsSize);
  swap(m_nMandatory, other.m_nMandatory);
  swap(m_nDeclared, other.m_nDeclared);
  swap(m_nProcedureFlags, other.m_nProcedureFlags);
  swap(m_bHasOptional, other.m_bHasOptional);
  swap(m_bNeedsFrame, other.m_bNeedsFrame);
  swap(m_bHasByReference, other.m_bHasByReference);
  swap(m_bHasUntypedParameter, other.m_bHasUntypedParameter);
  swap(m_locals, other.m_locals);
  swap(m_globals, other.m_globals);
  swap(m_parameters, other.m_parameters);
}

bool CCodeModule::bLoadReplacement(uint8_t* pBlock, uint32_t nSize, uint32_t nKind, SStringMode mode,
                                   CXError* pError) noexcept {
  // The new block is loaded into a module of its own first; one that fails
  // goes with it and leaves this module whole.
  CCodeModule staged(uint32_t(m_nObjectId), uint32_t(m_nObjectId >> 32), m_nCodeId);
  staged.m_pOwnerEntry = m_pOwnerEntry;
  staged.m_bOwnsBlock = true;
  const bool bLoaded = staged.bLoadBlock(pBlock, nSize, nKind, mode, pError);
  staged.m_pOwnerEntry = nullptr;
  if (!bLoaded) return false;
  // The patches belong to the old bytes: an instance still on them runs
  // them as they were compiled, and the debugger puts its breakpoints into
  // the new ones.
  for (SCodePatch& patch : m_patches) TakeFlags(patch, ~0u);
  m_patches.clear();
  SwapBlockState(staged, nKind == kLoadReplace);
  // The old bytes stay until the module dies: kept variable tables name its
  // texts, and an instance still running the old code reads its bytes.
  m_retired.push_back(SRetiredTexts{staged.m_bOwnsBlock ? staged.m_pBlock : nullptr, std::move(staged.m_converted),
                                    std::move(staged.m_pByteCode)});
  staged.m_bOwnsBlock = false;
  std::atomic_ref<bool>(m_bNamesLoaded).store(false, std::memory_order_release);
  m_lines.clear();
  return true;
}

bool CCodeModule::bReadHeaderWords() noexcept {
  m_nHeaderValue = LoadU64(m_pBlock + nHeaderAt(kAtHeaderValue, m_nVersion));
  if (m_nVersion < 300) return true;
  m_nExitOffset = nFieldAt(kAtExit);
  m_anInterpreterWords[0] = nFieldAt(kAtWord1);
  m_anInterpreterWords[1] = nFieldAt(kAtWord2);
  m_nValueListSlots = nFieldAt(kAtValueSlots);
  // An exit offset past the code would send the interpreter outside it.
  if (m_nExitOffset > m_nCodeLength) return false;
  return nFieldAt(kAtReturnType) == 0 || bReadReturnType();
}

bool CCodeModule::bLoad(uint8_t* pBlock, uint32_t nSize, uint32_t nKind, SStringMode mode, CXError* pError) noexcept {
  if (nKind == kLoadNew) return bLoadBlock(pBlock, nSize, nKind, mode, pError);
  return bLoadReplacement(pBlock, nSize, nKind, mode, pError);
}

bool CCodeModule::bLoadBlock(uint8_t* pBlock, uint32_t nSize, uint32_t nKind, SStringMode mode,
                             CXError* pError) noexcept {
  m_pBlock = pBlock;
  m_nSize = nSize;
  m_mode = mode;
  m_converted.reset();
  m_nConvertedUnits = 0;
  if (!pBlock || !bReadHeader() || !bFixStrings()) {
    ReportFormatError(pError);
    return false;
  }
  const char16_t* pszHeaderName = pszSlotText(kAtHeaderName);
  m_headerName = pszHeaderName ? pszHeaderName : u"";
  m_headerStem = m_headerName.substr(0, m_headerName.rfind(u'.'));
  // One load for the whole read: the variable tables and the return type.
  const std::unique_ptr<IModuleTypeLoad> pTypeLoad = pNewTypeLoad();
  m_pTypeLoad = pTypeLoad.get();
  const bool bRead = bReadLoadedBlock(nKind, pError);
  m_pTypeLoad = nullptr;
  return bRead;
}

bool CCodeModule::bReadLoadedBlock(uint32_t nKind, CXError* pError) noexcept {
  const int nBody = nKind == kLoadSameProcedure ? (bCheckBody() ? 0 : 1) : nReadBody(pError);
  if (nBody == 2) {
    NameDeclarationError(pError);
    return false;
  }
  if (nBody == 1 || !bReadTables() || !bReadHeaderWords()) {
    ReportFormatError(pError);
    return false;
  }
  return true;
}

CCodeEntry* CCodeModule::pKeptCallTarget(uint32_t nEntry) const noexcept {
  if (m_nKeptWhenEntriesGone != nCodeEntriesGone()) return nullptr;
  return nEntry < m_keptCallTargets.size() ? m_keptCallTargets[nEntry] : nullptr;
}

bool CCodeModule::bKeepCallTarget(uint32_t nEntry, CCodeEntry* pProcedure) noexcept {
  if (nEntry >= m_nCallTargetCount) return false;
  const uint32_t nGone = nCodeEntriesGone();
  if (m_nKeptWhenEntriesGone != nGone) {
    m_keptCallTargets.clear();
    m_nKeptWhenEntriesGone = nGone;
  }
  try {
    m_keptCallTargets.resize(m_nCallTargetCount, nullptr);
  } catch (...) {
    return false;
  }
  m_keptCallTargets[nEntry] = pProcedure;
  return true;
}

bool CCodeModule::bReadTables() noexcept {
  m_pElementRefs = m_pCallTargets = nullptr;
  m_nElementRefCount = m_nCallTargetCount = 0;
  m_keptCallTargets.clear();
  m_keptAddresses = {};
  uint32_t nAt = 0;
  if (!bLocateSection(kAtElementRefs, kElementRefMarker, &nAt)) return false;
  if (nAt) {
    CBlockCursor cursor(m_pBlock, m_nEndAt, nAt);
    const uint16_t nCount = cursor.U16();
    m_nElementRefCount = nCount == kElementRefEnd ? 0 : nCount;
    m_pElementRefs = m_pBlock + cursor.nOffset();
    if (!cursor.bSkip(m_nElementRefCount * nElementRefEntrySize(m_nVersion))) return false;
  }
  if (m_nVersion >= 600) {
    if (!bLocateSection(nHeaderAt(kAtNested, m_nVersion), kNestedMarker, &nAt)) return false;
    if (nAt) {
      CBlockCursor cursor(m_pBlock, m_nEndAt, nAt);
      uint32_t nCount = cursor.U16();
      nCount |= uint32_t(cursor.U8()) << 16;
      nCount |= uint32_t(cursor.U8()) << 24;
      if (!cursor.bOk()) return false;
      if (nCount != 0 && !(nCount & 0x80000000u)) {
        if (nCount > cursor.nRemaining() / 4) return false;
        m_nestedOffsets.resize(nCount);
        for (uint32_t& nOffset : m_nestedOffsets) nOffset = cursor.U32();
        m_nNestedTableAt = cursor.nOffset();
        m_nested.assign(nCount, nullptr);
      }
    }
  }
  if (m_nVersion < 102) return true;
  if (!bLocateSection(nHeaderAt(kAtCallTargets, m_nVersion), kCallTargetMarker, &nAt)) return false;
  if (nAt) {
    CBlockCursor cursor(m_pBlock, m_nEndAt, nAt);
    const uint16_t nCount = cursor.U16();
    m_nCallTargetCount = nCount == kCallTargetEnd ? 0 : nCount;
    m_pCallTargets = m_pBlock + cursor.nOffset();
    if (!cursor.bSkip(m_nCallTargetCount * nCallTargetEntrySize(m_nVersion))) return false;
  }
  return true;
}

CCodeModule* CCodeModule::pNestedModule(uint32_t nIndex, CXError* pError) noexcept {
  if (nIndex >= m_nested.size()) {
    ReportFormatError(pError);
    return nullptr;
  }
  if (m_nested[nIndex]) return m_nested[nIndex];
  const uint32_t nOffset = m_nestedOffsets[nIndex];
  // A nested block lies behind the offset table and this block's texts
  // (its patching must not touch them) and before the end marker, and is
  // loaded once: a second load would meet its patched references.
  bool bValid = nOffset >= m_nNestedTableAt && nOffset >= m_nStringsEnd && nOffset < m_nEndAt;
  for (uint32_t i = 0; bValid && i < m_nested.size(); ++i)
    bValid = !(m_nested[i] && m_nestedOffsets[i] == nOffset);
  auto* pModule = bValid ? new (std::nothrow) CCodeModule(uint32_t(m_nObjectId), uint32_t(m_nObjectId >> 32), m_nCodeId)
                         : nullptr;
  if (!pModule) {
    ReportFormatError(pError);
    return nullptr;
  }
  pModule->AddRef();
  if (!pModule->bLoad(m_pBlock + nOffset, m_nEndAt - nOffset, kLoadNew, m_mode, pError)) {
    pModule->Release();
    return nullptr;
  }
  pModule->m_pDeclaring = this;
  m_nested[nIndex] = pModule;
  return pModule;
}

CCodeModule* pLoadCodeModule(uint32_t nObjectIdLow, uint32_t nObjectIdHigh, uint32_t nCodeId, const uint8_t* pData,
                             uint32_t nSize, SStringMode mode, CXError* pError, CCodeEntry* pOwner) noexcept {
  auto* pCopy = static_cast<uint8_t*>(std::malloc(nSize ? nSize : 1));
  auto* pModule = pCopy ? new (std::nothrow) CCodeModule(nObjectIdLow, nObjectIdHigh, nCodeId) : nullptr;
  if (!pModule) {
    std::free(pCopy);
    SetVmErrorNumber(pError, kErrNoMemory);
    return nullptr;
  }
  if (nSize) std::memcpy(pCopy, pData, nSize);
  pModule->AddRef();
  pModule->m_pOwnerEntry = pOwner;
  // The module owns the copy from here on, also when the load fails.
  pModule->m_bOwnsBlock = true;
  if (!pModule->bLoad(pCopy, nSize, kLoadNew, mode, pError)) {
    pModule->Release();
    return nullptr;
  }
  return pModule;
}

CCodeModule* pLoadCodeModuleInPlace(uint32_t nObjectIdLow, uint32_t nObjectIdHigh, uint32_t nCodeId, uint8_t* pBlock,
                                    uint32_t nSize, std::shared_ptr<const void> keeper, SStringMode mode,
                                    CXError* pError, CCodeEntry* pOwner) noexcept {
  auto* pModule = new (std::nothrow) CCodeModule(nObjectIdLow, nObjectIdHigh, nCodeId);
  if (!pModule) {
    SetVmErrorNumber(pError, kErrNoMemory);
    return nullptr;
  }
  pModule->AddRef();
  pModule->m_pOwnerEntry = pOwner;
  pModule->m_blockKeeper = std::move(keeper);
  if (!pModule->bLoad(pBlock, nSize, kLoadNew, mode, pError)) {
    pModule->Release();
    return nullptr;
  }
  return pModule;
}
