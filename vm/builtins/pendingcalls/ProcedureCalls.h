#pragma once
// Procedure call objects: a procedure captured with the arguments that were
// on the evaluation stack and, for a method, the instance, so that the
// interpreter can call it later any number of times (callbacks, timers,
// calls handed to other threads). Each object is linked into a list of its
// owner and unlinked when its last reference goes.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "vm/interpreter/procedures/CallbackProcedures.h"

class CExecContext;
class CXError;
struct CStackEntry;

// Flags of a procedure call object.
enum : uint32_t {
  kCallAlwaysSet = 0x1,
  kCallTellContext = 0x2,  // the owner is told when the object goes
  kCallCopy = 0x4,         // a copy, or made with option 1
  kCallInherited = 0x8,    // taken from the source of a copy
};
// Option of InitProcedureCall.
constexpr uint32_t kCallOptionMarkCopy = 0x1;

class CProcedureCall;

// The callable face of a procedure call object, as a holder of the call as
// a callable value sees it; its operations in their table's order. The
// references are the call object's own.
class IProcedureCallable {
 public:
  virtual void AddRef() noexcept = 0;
  virtual void Release() noexcept = 0;
  // One more reference, and this interface.
  virtual IProcedureCallable* pAddRefCallable() noexcept = 0;
  virtual int32_t nCallableAnswer() const noexcept { return 1; }
  virtual IProcedureCallable* pSelf() noexcept { return this; }
  virtual IProcedureCallable* pSelfSecond() noexcept { return this; }
  virtual int32_t nCallableCode() const noexcept { return 19; }
  // Every further operation of the table answers 0.
  virtual int32_t nOtherOperation(uint32_t) noexcept { return 0; }

 protected:
  ~IProcedureCallable() = default;
};

// The list an owner keeps of its procedure call objects; told when one of
// them goes when it asked to be. Objects released on other threads unlink
// themselves under the list's lock.
class CProcedureCallList {
 public:
  virtual ~CProcedureCallList() = default;
  virtual void OnCallDestroyed(CProcedureCall&) noexcept {}
  size_t nCount() const noexcept {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_calls.size();
  }

 private:
  friend class CProcedureCall;
  mutable std::mutex m_lock;
  std::vector<CProcedureCall*> m_calls;
};

// The primary operations, in their table's order: pContext, Release,
// nKindAnswer, nMarkAnswer, AddRef, pAddRefCallable, nProcedureFlag,
// nCodeAnswer, nLastAnswer.
class CProcedureCall final : public IProcedureCallable {
 public:
  CProcedureCall() noexcept = default;
  CProcedureCall(const CProcedureCall&) = delete;
  CProcedureCall& operator=(const CProcedureCall&) = delete;

  void AddRef() noexcept override { m_nRefs.fetch_add(1, std::memory_order_relaxed); }
  // At the last reference: unlinked from its list and destroyed.
  void Release() noexcept override;
  IProcedureCallable* pAddRefCallable() noexcept override {
    AddRef();
    return this;
  }
  int32_t nKindAnswer() const noexcept { return 3; }
  // -1 while flag bit 0 is set, else 0.
  int32_t nMarkAnswer() const noexcept { return (m_nFlags & kCallAlwaysSet) ? -1 : 0; }
  // Bit 0 of the procedure's flag word (0 without a procedure).
  uint32_t nProcedureFlag() const noexcept;
  int32_t nCodeAnswer() const noexcept { return 50; }
  int32_t nLastAnswer() const noexcept { return 1; }

  uint32_t nFlags() const noexcept { return m_nFlags; }
  void SetFlags(uint32_t nFlags) noexcept { m_nFlags = nFlags; }
  CCodeEntry* pProcedure() const noexcept { return m_callback.pProcedure; }
  // The procedure and its instance as the interpreter calls them back.
  const SCallbackProcedure& Callback() const noexcept { return m_callback; }
  CExecContext* pContext() const noexcept { return m_pContext; }
  int32_t nValue() const noexcept { return m_nValue; }
  uint32_t nStackPosition() const noexcept { return m_nStackPosition; }
  const std::vector<CStackEntry>& Arguments() const noexcept { return m_arguments; }
  const SObjectHolder& Instance() const noexcept { return m_callback.pending; }
  // Takes a reference of its own on the instance (the old one given back).
  void SetInstance(const SObjectHolder& instance) noexcept;
  uint32_t words[5] = {0, 0, 0, 0, 0};

 private:
  friend CProcedureCall* InitProcedureCall(CProcedureCallList* pOwner, uint32_t nOption) noexcept;
  friend CProcedureCall* CopyProcedureCall(CProcedureCallList* pOwner, const CProcedureCall& source) noexcept;
  friend bool bBindProcedureCall(CProcedureCall& call, CCodeEntry* pProcedure, int32_t nValue, uint32_t nCount,
                                 const CStackEntry* pArguments, uint32_t nStackPosition,
                                 CExecContext* pContext) noexcept;
  ~CProcedureCall();
  void Link(CProcedureCallList* pOwner) noexcept;

  std::atomic<int32_t> m_nRefs{1};
  CProcedureCallList* m_pOwner = nullptr;
  uint32_t m_nFlags = kCallAlwaysSet;
  SCallbackProcedure m_callback;
  CExecContext* m_pContext = nullptr;
  uint32_t m_nStackPosition = 0;
  int32_t m_nValue = 0;
  std::vector<CStackEntry> m_arguments;
};

// A new object linked into the owner's list (none: a list of one), count 1,
// flags 1 (5 with option 1). Null without memory.
CProcedureCall* InitProcedureCall(CProcedureCallList* pOwner, uint32_t nOption) noexcept;
// A new object with the source's words, procedure and instance; no
// arguments; flags: bit 0 and bit 3 of the source, and bit 2.
CProcedureCall* CopyProcedureCall(CProcedureCallList* pOwner, const CProcedureCall& source) noexcept;
// Copies the arguments (each holding its own references, a borrowed text
// or object made the copy's own) and binds the procedure, value, context
// and the context's stack position. False, the call unchanged, when an
// argument cannot be copied whole (a kind that cannot be shared, no memory).
bool bBindProcedureCall(CProcedureCall& call, CCodeEntry* pProcedure, int32_t nValue, uint32_t nCount,
                        const CStackEntry* pArguments, uint32_t nStackPosition, CExecContext* pContext) noexcept;
// The procedure value a built-in function makes of a procedure's name in
// the context: an object in a list of its own bound to the procedure, with
// no arguments, at the context's stack position. Null with the error of the
// lookup in pError.
CProcedureCall* pProcedureCallByName(CExecContext* pContext, const std::u16string& name, CXError* pError) noexcept;
