#include "vm/startup/dump/ContextState.h"

#include <vector>

#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/code/project/ExecutionState.h"

namespace {

// The flag of the dump's object table for a context already met.
constexpr uint32_t kContextMet = 0x1;

bool bWriteWords(CBinaryStream& data, std::initializer_list<uint64_t> words) noexcept {
  for (uint64_t word : words)
    if (!data.WriteInt64(word)) return false;
  return true;
}

// A block holding what the writer writes; the block is closed either way.
template <class Writer>
bool bInBlock(CBinaryStream& data, Writer writer) noexcept {
  const uint32_t block = data.nBeginSizedBlock();
  const bool written = writer();
  data.nEndSizedBlock(block);
  return written;
}

// A code object: its identity, its element, its position and line, and
// its local count.
bool bWriteCode(const CRunningCode& code, CBinaryStream& data) noexcept {
  return bInBlock(data, [&] {
    return bWriteWords(data, {nObjectIdentity(&code), nObjectIdentity(code.m_pElement), code.nPosition(),
                              code.nCurrentLine(), code.nLocalCount()});
  });
}

// Who the context is: five words of its own, its owner and its project link.
bool bWriteIdentity(CExecContext& context, CBinaryStream& data) noexcept {
  return bInBlock(data, [&] {
    return bWriteWords(data, {nObjectIdentity(&context), nObjectIdentity(context.pGetVM()),
                              uint64_t(int64_t(context.m_nKind)), nObjectIdentity(context.m_pThread),
                              context.m_nRunFlags, nObjectIdentity(context.m_pParent),
                              nObjectIdentity(context.m_pProjectLink)});
  });
}

// The context's call chain, its current code first.
std::vector<const CRunningCode*> CallChain(const CExecContext& context) {
  std::vector<const CRunningCode*> chain;
  if (context.m_pCodeInstance) chain.push_back(context.m_pCodeInstance);
  for (const SCallSave* save = context.m_pCallSave; save; save = save->pPrevious)
    if (save->pCode) chain.push_back(save->pCode);
  return chain;
}

// The current call: its number in the chain (0: none) and its state, then
// the current window and element.
bool bWriteCurrentCall(const CExecContext& context, size_t depth, CBinaryStream& data) noexcept {
  return bInBlock(data, [&] {
    const CRunningCode* code = context.m_pCodeInstance;
    bool written = data.WriteInt64(code ? depth : 0);
    if (code) written = written && data.WriteInt64(code->nPosition()) && data.WriteInt64(code->nCurrentLine());
    return written && bWriteWords(data, {nObjectIdentity(context.m_pWindowElement),
                                         nObjectIdentity(context.m_pCurrentElement)});
  });
}

// The saved run state: its address, its record when any, its position.
bool bWriteSavedState(const CExecContext& context, CBinaryStream& data) noexcept {
  return bInBlock(data, [&] {
    const CRunningCode* saved = context.m_pSavedInstance;
    return data.WriteInt64(nObjectIdentity(saved)) && (!saved || bWriteCode(*saved, data)) &&
           data.WriteInt64(saved ? saved->nPosition() : 0);
  });
}

// The count (a placeholder filled in at the end), then the code objects.
bool bWriteCodeObjects(const std::vector<const CRunningCode*>& chain, bool withCurrent, CBinaryStream& data) noexcept {
  const uint32_t countAt = data.nPosition();
  if (!data.WriteInt32(0)) return false;
  uint32_t count = 0;
  for (size_t i = withCurrent ? 0 : 1; i < chain.size(); ++i, ++count)
    if (!bWriteCode(*chain[i], data)) return false;
  const uint32_t end = data.nPosition();
  return data.bSetPosition(countAt) && data.WriteInt32(count) && data.bSetPosition(end);
}

}  // namespace

int32_t WriteContextState(CExecContext& context, CDumpStream& dump) noexcept {
  CBinaryStream& data = dump.Data();
  std::vector<const CRunningCode*> chain;
  try {
    chain = CallChain(context);
  } catch (...) {
    return 1;
  }
  const bool current = !chain.empty() && chain.front() == context.m_pCodeInstance;
  const bool withCurrent = !current || &context != dump.pContext() || (dump.nMode() & kDumpWithMainCode);
  const bool written = bInBlock(data, [&] {
    return bWriteIdentity(context, data) && bWriteCurrentCall(context, chain.size(), data) &&
           bWriteSavedState(context, data) && bWriteCodeObjects(chain, withCurrent, data);
  });
  return written ? 0 : 1;
}

uint64_t CContextDumpItems::CItem::nIdentity() const noexcept { return nObjectIdentity(&m_context); }

// A context of another thread runs while the dump is written: neither its
// call chain nor the contexts below it are read.
bool CContextDumpItems::bOnDumpThread(const CExecContext* context, CDumpStream& dump) noexcept {
  return context && context->m_pThread == dump.pContext()->m_pThread;
}

bool CContextDumpItems::bMeet(CExecContext* context, CDumpStream& dump, bool main) {
  if (!bOnDumpThread(context, dump)) return true;
  if (dump.Objects().nMarkFlags(uintptr_t(context), kContextMet) & kContextMet) return true;
  m_items.emplace_back(*context, main);
  return dump.bAddItem(m_items.back());
}

bool CContextDumpItems::bMeetTree(CExecContext& context, CDumpStream& dump) {
  for (CExecContext* child = context.pFirstChild(); child; child = child->pNextSibling())
    if (bOnDumpThread(child, dump) && (!bMeet(child, dump, false) || !bMeetTree(*child, dump))) return false;
  return true;
}

bool CContextDumpItems::bAddTo(CDumpStream& dump) noexcept {
  CExecContext* main = dump.pContext();
  if (!main) return true;
  try {
    if (!bMeet(main, dump, true) || !bMeetTree(*main, dump)) return false;
    for (CExecContext* owner = main->m_pParent; owner; owner = owner->m_pParent)
      if (!bMeet(owner, dump, false)) return false;
    return true;
  } catch (...) {
    return false;
  }
}
