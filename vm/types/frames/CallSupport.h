#pragma once
// What a call context needs around its frames: the sorted name set of an
// execution context, the hand-over of objects pending at the debugger link,
// and the small helpers of the language-call instruction.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/strings/CRefString.h"
#include "vm/types/state/StackEntry.h"

class CExecContext;

// A sorted set of names compared exactly (UTF-16 unit by unit), grown by
// 53 names at a time.
class CNameSet {
 public:
  static constexpr uint32_t kGrowth = 53;
  // True when the name was added; false when it was there or no memory.
  bool bInsert(std::u16string_view name) noexcept;
  bool bContains(std::u16string_view name) const noexcept;
  uint32_t nCount() const noexcept { return uint32_t(m_names.size()); }
  uint32_t nCapacity() const noexcept { return uint32_t(m_names.capacity()); }

 private:
  std::vector<std::u16string> m_names;
};

// Creates an empty name set into the execution context's slot (replacing
// what it held); false without memory.
bool CreateNameSet(std::unique_ptr<CNameSet>* pSlot) noexcept;

// An object the debugger link hands to a call context.
class IDebugObject {
 public:
  virtual int32_t nState() noexcept = 0;
  virtual void AttachContext(CExecContext* pContext) noexcept = 0;
  virtual void Release() noexcept = 0;

 protected:
  ~IDebugObject() = default;
};

// A pair of debugger objects; each holds one reference.
struct SDebugObjectPair {
  IDebugObject* pFirst = nullptr;
  IDebugObject* pSecond = nullptr;
  bool bEmpty() const noexcept { return !pFirst && !pSecond; }
  void Release() noexcept;
};

// The two operations of the debugger link used here.
class IDebugObjectLink {
 public:
  // Whether the link takes the two words itself.
  virtual bool bAccepts(uint32_t nFirst, uint32_t nSecond) noexcept = 0;
  // The pair pending at the link (each with one reference); false on failure.
  virtual bool bFetchPending(SDebugObjectPair* pOut) noexcept = 0;

 protected:
  ~IDebugObjectLink() = default;
};

// Virtual-machine option: the debugger hands objects to call contexts.
constexpr uint32_t kVmOptionDebugObjects = 0x100;

// With option 0x100 and words the link does not take: fetches the pending
// pair (unless one is pending already), lets its first object attach the
// context when its state is below 3, and moves the pair into the context's
// pair. False only when the fetch fails.
bool TakePendingDebugObjects(CExecContext* pContext, uint32_t nFirst, uint32_t nSecond, uint32_t nVmOptions,
                             IDebugObjectLink* pLink, SDebugObjectPair* pPending,
                             SDebugObjectPair* pContextPair) noexcept;

// The current call object of a call context, as the language-call
// instruction asks it.
class ILanguageCall {
 public:
  virtual int32_t nCallKind() noexcept = 0;

 protected:
  ~ILanguageCall() = default;
};
// The current call's kind; -1 when the context has no call object.
int32_t nCurrentCallKind(ILanguageCall* pCall) noexcept;

// One argument of a language call, prepared before it is evaluated.
struct SCallArgumentNode {
  CRefString text;  // empty
  CExecContext* pContext = nullptr;
  int32_t nState = 0;
  CStackEntry value;
  SCallArgumentNode* pNext = nullptr;
};
// An empty text, the context, state 2, an empty value and no next node.
void PrepareCallArgument(SCallArgumentNode* pNode, CExecContext* pContext) noexcept;

// The little-endian 64-bit word at the code cursor; the cursor moves past it.
uint64_t nReadCodeWord64(const uint8_t** ppCursor) noexcept;
