#include "vm/interpreter/loop/RunningCode.h"

#include <memory>

#include "vm/interpreter/declarations/NamedValues.h"
#include "vm/code/codeinstances/CodeInstance.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/code/codemodules/CodeModuleFormat.h"
#include "vm/types/state/SingleThreadMode.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/variables/model/PlainNamedInstance.h"
#include "vm/types/variablemodel/Variable.h"

void FillBlockFromModule(SCodeBlock& block, CCodeModule& module) noexcept {
  block.pCode = module.pByteCode();
  block.nSize = module.nCodeLength();
  block.nCodeVersion = module.nVersion();
  // Handlers that leave the code go on at its closing sequence.
  block.nExitOffset = module.nExitOffset();
  // The CASE ERROR and CASE EXCEPTION sections (none outside the code).
  const auto label = [&](uint32_t offset) { return offset < module.nCodeLength() ? offset : 0; };
  block.nErrorLabel = label(module.nInterpreterWord(0));
  block.nExceptionLabel = label(module.nInterpreterWord(1));
  block.pModule = &module;
  block.texts = module.TextRanges();
  // The loader checked the table's entries against the block; the block is
  // the module's own and writable.
  block.pCallTable = const_cast<uint8_t*>(module.pCallTargets());
  block.nCallTableSize =
      block.pCallTable ? module.nCallTargetCount() * codeblock::nCallTargetEntrySize(module.nVersion()) : 0;
  block.pObjectRefs = module.pElementRefs();
  block.nObjectRefCount = block.pObjectRefs ? module.nElementRefCount() : 0;
  // The statements, which the debugger's line checks and stops report
  // (line 0 marks the code before the first one).
  block.lines.clear();
  try {
    for (const SLinePair& pair : module.Lines())
      if (pair.nLine) block.lines.push_back({pair.nOffset, uint16_t(pair.nLine)});
  } catch (...) {
    block.lines.clear();
  }
}

CCodeEntry* pRunningProcedure(const CRunningCode* pCode) noexcept {
  CCodeModule* pModule = pCode && pCode->m_pInstance ? pCode->m_pInstance->pModule() : nullptr;
  return pModule ? pModule->pOwnerEntry() : nullptr;
}

CRunningCode::CRunningCode(const SCodeBlock* pBlock, uint32_t nLocals) noexcept { Reuse(pBlock, nLocals); }

CRunningCode::~CRunningCode() { Clear(); }

void CRunningCode::Reuse(const SCodeBlock* pBlock, uint32_t nLocals) noexcept {
  ReuseWithLocals(pBlock);
  EmptyLocals(nLocals);
}

void CRunningCode::Clear() noexcept {
  ClearRun();
  ReleaseLocals();
}

void CRunningCode::ReleaseRunHolds() noexcept {
  for (IVariable* pObject : m_objectRefs)
    if (pObject) pObject->Release();
  m_objectRefs.clear();
  std::destroy_at(&m_handling);
  std::construct_at(&m_handling);
  m_pNamedValues.reset();
  m_savedLoops.clear();
}

void CRunningCode::EmptyLocals(uint32_t nLocals) noexcept {
  // The locals' places: the vectors keep their room once grown, so a
  // reused record allocates nothing here.
  m_locals.assign(nLocals, SLocal{});
  m_nLocalCount = nLocals;
  m_ownedStorage.clear();
}

void CRunningCode::ReleaseLocals() noexcept {
  for (size_t i = 0; i < m_locals.size(); ++i) {
    CVariable* pLocal = m_locals[i].pVariable;
    if (!pLocal) continue;
    void* pStorage = i < m_ownedStorage.size() ? m_ownedStorage[i] : nullptr;
    m_locals[i] = SLocal{};
    if (!pStorage) {
      pLocal->Release();
      continue;
    }
    m_ownedStorage[i] = nullptr;
    if (pLocal->bHandOverLocalStorage(false)) pStorage = nullptr;
    pLocal->Release();
    std::free(pStorage);
  }
}

void CRunningCode::AddRef() noexcept { nChangeCount(m_nRefs, 1); }

void CRunningCode::Release() noexcept {
  if (nChangeCount(m_nRefs, -1) == 0) delete this;
}

bool CRunningCode::bAdoptLocal(uint32_t i, CVariable* pVariable, void* pStorage) noexcept {
  try {
    if (i >= m_locals.size()) {
      m_locals.resize(i + 1, SLocal{});
      m_nLocalCount = i + 1;
    }
    if (i >= m_ownedStorage.size()) m_ownedStorage.resize(i + 1, nullptr);
  } catch (...) {
    return false;
  }
  SetLocal(i, pVariable);
  pVariable->Release();  // the table's reference is the only one
  m_ownedStorage[i] = pStorage;
  return true;
}

void CRunningCode::SetLocal(uint32_t i, CVariable* pVariable) noexcept {
  if (i >= m_locals.size()) return;
  if (pVariable) pVariable->AddRef();
  SLocal& local = m_locals[i];
  if (local.pVariable) local.pVariable->Release();
  local.pVariable = pVariable;
  const int32_t nKind = pVariable ? pVariable->nKind() : 0;
  local.nClass = uint8_t((pVariable && nKind != kVarKindReadOnly ? kLocalWritable : 0) |
                         (pVariable && ::bReadsThroughValue(nKind) ? kLocalReadsValue : 0));
}

uint16_t CRunningCode::nCurrentLine() const noexcept {
  const uint32_t nPos = nPosition();
  if (nPos > m_pBlock->nSize) return kNoLine;
  return nLineAt(nPos ? nPos - 1 : 0);
}

uint16_t CRunningCode::nLineAt(uint32_t nOffset) const noexcept {
  if (nOffset >= m_pBlock->nSize) return kNoLine;
  uint16_t nLine = kNoLine;
  for (const SLineEntry& entry : m_pBlock->lines) {
    if (entry.nOffset > nOffset) break;
    nLine = entry.nLine;
  }
  return nLine;
}
