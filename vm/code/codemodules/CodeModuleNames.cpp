// Names and lines of a code module, read on first use, and what is built on
// the line table: breakpoints, stop points and argument count checks.
#include <atomic>
#include <mutex>

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "vm/code/codemodules/BlockCursor.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/code/codemodules/CodeModuleFormat.h"
#include "vm/code/codestore/CodeLocks.h"
#include "vm/types/sequences/ThreadCheckerHints.h"
#include "vm/types/variablemodel/VariableErrors.h"

using namespace codeblock;

namespace {

// owner.PROCEDURE.proc becomes owner.proc.
std::u16string CollapseProcedure(const std::u16string& name) {
  static constexpr std::u16string_view kInfix = u".PROCEDURE.";
  const size_t nAt = name.find(kInfix);
  if (nAt == std::u16string::npos) return name;
  // The -1 keeps the infix's closing dot as the separator. For "dbo.PROCEDURE.p", nAt is 3 and the
  // infix has 11 characters, so the tail starts at 13 with ".p" and the result is "dbo.p".
  return name.substr(0, nAt) + name.substr(nAt + kInfix.size() - 1);
}

// Threads that run the code read its opcodes while the debugger patches
// them: both sides go through atomic accesses.
uint8_t nOpcodeByte(const uint8_t& nByte) noexcept {
  return std::atomic_ref<uint8_t>(const_cast<uint8_t&>(nByte)).load(std::memory_order_acquire);
}
void WriteOpcodeByte(uint8_t& nByte, uint8_t nOpcode) noexcept {
  std::atomic_ref<uint8_t>(nByte).store(nOpcode, std::memory_order_release);
}

}  // namespace

// Texts come through pszSlotText, so bFixStrings must have run before the first name is asked for.
// Otherwise the names stay empty for good, because the loaded flag is set in either case.
void CCodeModule::LoadNames() noexcept {
  // Every call reads the names: once loaded, they are read without the lock.
  if (std::atomic_ref<bool>(m_bNamesLoaded).load(std::memory_order_acquire)) {
    KP_HAPPENS_AFTER(&m_bNamesLoaded);
    return;
  }
  std::lock_guard<std::recursive_mutex> lock(CodeLock());
  // Another thread may have finished the loading while this one waited for the lock. A plain read
  // is enough here, since the flag is written under the same lock.
  if (m_bNamesLoaded) return;
  m_lines.assign(1, SLinePair{0, 0});
  if (m_nNamesAt) {
    CBlockCursor cursor(m_pBlock, m_nEndAt, m_nNamesAt);
    for (;;) {
      const uint32_t nLine = cursor.U32();
      if (!cursor.bOk() || nLine == kLineEnd) break;
      const uint32_t nOffset = cursor.U32();
      if (!cursor.bOk()) break;
      m_lines.push_back(SLinePair{nLine, nOffset});
    }
    // The values wait in local variables until the last slot has been skipped successfully, so a
    // section cut short leaves the ids, kind and names untouched.
    const uint64_t nObjectId = cursor.U64();
    const uint32_t nCodeId = cursor.U32();
    const uint32_t nKind = cursor.U32();
    const uint32_t nElementNameAt = cursor.nOffset();
    cursor.bSkip(m_nSlot);
    const uint32_t nFullNameAt = cursor.nOffset();
    if (cursor.bSkip(m_nSlot)) {
      m_nObjectId = nObjectId;
      m_nCodeId = nCodeId;
      m_nElementKind = nKind;
      const char16_t* pszElement = pszSlotText(nElementNameAt);
      const char16_t* pszFull = pszSlotText(nFullNameAt);
      m_elementName = pszElement ? pszElement : u"";
      m_fullName = pszFull ? pszFull : u"";
    }
  }
  m_shortFullName = CollapseProcedure(m_fullName);
  KP_HAPPENS_BEFORE(&m_bNamesLoaded);
  // This store must stay last. A reader that sees true through the acquire load skips the lock and
  // relies on all fields above being complete.
  std::atomic_ref<bool>(m_bNamesLoaded).store(true, std::memory_order_release);
}

const std::vector<SLinePair>& CCodeModule::Lines() noexcept {
  LoadNames();
  return m_lines;
}
const std::u16string& CCodeModule::ElementName() noexcept {
  LoadNames();
  return m_elementName;
}
const std::u16string& CCodeModule::FullName() noexcept {
  LoadNames();
  return m_fullName;
}
const std::u16string& CCodeModule::ShortFullName() noexcept {
  LoadNames();
  return m_shortFullName;
}
uint32_t CCodeModule::nElementKind() noexcept {
  LoadNames();
  return m_nElementKind;
}
uint64_t CCodeModule::nObjectId() noexcept {
  LoadNames();
  return m_nObjectId;
}
uint32_t CCodeModule::nCodeId() noexcept {
  LoadNames();
  return m_nCodeId;
}

int32_t CCodeModule::nLineToOffset(uint32_t nLine) noexcept {
  for (const SLinePair& pair : Lines())
    if (pair.nLine >= nLine) return int32_t(pair.nOffset);
  return -1;
}

uint32_t CCodeModule::nOffsetToLine(uint32_t nOffset) noexcept {
  uint32_t nLine = 0;
  for (const SLinePair& pair : Lines()) {
    if (pair.nOffset > uint64_t(nOffset) + 1) break;
    nLine = pair.nLine;
  }
  return nLine;
}

// Entries stay in m_patches after TakeFlags has restored their opcode, so finding one does not
// mean that the byte is patched now.
SCodePatch* CCodeModule::pFindPatch(uint32_t nOffset) noexcept {
  for (SCodePatch& patch : m_patches)
    if (patch.nOffset == nOffset) return &patch;
  return nullptr;
}

int32_t CCodeModule::nPlacePatch(uint32_t nFlags, uint32_t nLine, uint32_t nValue, bool bStopPoint) noexcept {
  const int32_t nOffset = nLineToOffset(nLine);
  // A line table pointing past the byte code gets no patch.
  if (nOffset < 0 || uint32_t(nOffset) >= m_nCodeLength) return -1;
  uint8_t& nByte = m_pByteCode[nOffset];
  SCodePatch* pPatch = pFindPatch(uint32_t(nOffset));
  const uint8_t nOpcode = nOpcodeByte(nByte);
  if (nOpcode != kBreakpointOpcode) {
    // An entry left from an earlier patch at this offset is reused and all its fields are set
    // anew, so an offset has at most one entry.
    if (!pPatch) pPatch = &m_patches.emplace_back();
    pPatch->nOffset = uint32_t(nOffset);
    pPatch->nSavedOpcode = nOpcode;
    pPatch->nValue = bStopPoint ? 0 : nValue;
    pPatch->nRequestedFlags = nFlags;
    pPatch->nHitFlags = bStopPoint ? nFlags : 0;
    pPatch->nStepFlags = bStopPoint ? nFlags : 0;
    // The patch is filled in before the opcode becomes visible, because whoever meets the
    // breakpoint opcode needs the saved one.
    WriteOpcodeByte(nByte, kBreakpointOpcode);
  } else if (pPatch && !bStopPoint) {
    // A further breakpoint on a patched byte only adds its flags; the value and saved opcode of
    // the first request stay.
    pPatch->nRequestedFlags |= nFlags;
  } else if (pPatch && (pPatch->nRequestedFlags & nFlags)) {
    pPatch->nStepFlags |= nFlags;
  }
  return nOffset;
}

int32_t CCodeModule::nSetBreakpoint(uint32_t nFlags, uint32_t nLine, uint32_t nValue) noexcept {
  const int32_t nOffset = nPlacePatch(nFlags, nLine, nValue, false);
  return nOffset < 0 ? -1 : int32_t(nOffsetToLine(uint32_t(nOffset)));
}

SCodePatch* CCodeModule::pClearPatch(uint32_t nFlags, uint32_t nLine, bool* pbHasCode) noexcept {
  const int32_t nOffset = nLineToOffset(nLine);
  *pbHasCode = nOffset >= 0 && uint32_t(nOffset) < m_nCodeLength;
  SCodePatch* pPatch = *pbHasCode ? pFindPatch(uint32_t(nOffset)) : nullptr;
  if (!pPatch) return nullptr;
  // The entry is not erased, so the caller can still read it through the returned pointer, even
  // when no flags remain.
  TakeFlags(*pPatch, nFlags);
  return pPatch;
}

void CCodeModule::TakeFlags(SCodePatch& patch, uint32_t nFlags) noexcept {
  patch.nRequestedFlags &= ~nFlags;
  patch.nHitFlags &= ~nFlags;
  patch.nStepFlags &= ~nFlags;
  uint8_t& nByte = m_pByteCode[patch.nOffset];
  // The opcode returns only when the last request is gone: taking 1 from requested flags 3 leaves
  // 2, and the byte stays patched.
  if (!patch.nRequestedFlags && nOpcodeByte(nByte) == kBreakpointOpcode) WriteOpcodeByte(nByte, patch.nSavedOpcode);
}

bool CCodeModule::bHitPatch(uint32_t nOffset, uint32_t nMask, SCodePatch* pCopy) noexcept {
  SCodePatch* pPatch = pFindPatch(nOffset);
  if (!pPatch) return false;
  *pCopy = *pPatch;
  // Step flags work once. They are taken after the copy, so the caller still sees which of them
  // fired, and the byte is restored if nothing else was requested.
  if (pPatch->nStepFlags & nMask) TakeFlags(*pPatch, pPatch->nStepFlags & nMask);
  return true;
}

int32_t CCodeModule::nSetStopPoint(uint32_t nFlags, uint32_t nLine) noexcept {
  return nPlacePatch(nFlags, nLine, 0, true);
}

bool CCodeModule::bCheckArgCount(uint32_t n, bool bExtraAllowed, bool bMethodHint, CXError* pError) noexcept {
  // True means a wrong count. With 1 mandatory and 3 declared arguments, 1 to 3 pass, 0 fails, and
  // 4 passes only through flag bit 4 or bExtraAllowed.
  if (m_nMandatory <= n && n <= m_nDeclared) return false;
  if (n > m_nDeclared && ((m_nProcedureFlags & 4) || bExtraAllowed)) return false;
  LoadNames();
  const bool bMethod = bMethodProcedureFlags(m_nProcedureFlags);
  const char16_t* pszName = bMethod ? m_headerName.c_str() : m_elementName.c_str();
  const uint32_t nDeclared = m_nDeclared;
  // A fixed count needs a message with one expected number, a range needs one with both limits.
  if (m_nMandatory == nDeclared) {
    const uint32_t nId = m_nProcedureFlags == 43 ? 1002 : m_nProcedureFlags == 139 ? 1064 : 1003;
    SetVmError(pError, nId, pszName, nDeclared, n);
  } else {
    const uint32_t nId = m_nProcedureFlags == 43 ? 1077 : m_nProcedureFlags == 139 ? 1078 : 1079;
    SetVmError(pError, nId, pszName, uint32_t(m_nMandatory), nDeclared, n);
  }
  if (pError && m_nProcedureFlags == 139 && bMethodHint) pError->SetResourceError(VmModuleInfo(), 5389, 5376u);
  return true;
}
