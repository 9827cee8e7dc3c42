#pragma once
// The chain of action handlers of a context: language actions that may be
// observed or intercepted (calls of functions and methods, member and
// element property access, the steps of a browse over a data file) travel
// as requests to the first handler of the chain; a filter does its own work
// and forwards the request to the next one; the context itself is the last
// handler and does the work. Operations keep their slot order.
#include <cstdint>

#include "vm/interpreter/elements/ElementCallRecords.h"

class CExecContext;
class CXError;

class IActionHandler {
 public:
  virtual int32_t nPriority() noexcept { return 0; }                        // 0
  virtual uint32_t nCombineFlags(uint32_t nFlags) noexcept { return nFlags; }  // 1
  // The link to the next handler; null at the end of the chain.
  virtual IActionHandler** ppNextLink() noexcept { return nullptr; }  // 2
  virtual void Reserved3() noexcept {}                                // 3
  // Operations 4 to 16 answer kActionDone, kActionFailed or
  // kActionUnsupported; an element or method call also kActionLookUpAgain.
  virtual uint32_t ExecuteElementCall(CExecContext*, SActionRequest*) noexcept { return kActionUnsupported; }  // 4
  virtual uint32_t CallMethod(CExecContext*, SActionRequest*) noexcept { return kActionUnsupported; }          // 5
  virtual uint32_t GetMember(CExecContext*, SActionRequest*) noexcept { return kActionUnsupported; }           // 6
  virtual uint32_t SetMember(CExecContext*, SActionRequest*) noexcept { return kActionUnsupported; }           // 7
  virtual uint32_t GetElementProperty(CExecContext*, SActionRequest*) noexcept { return kActionUnsupported; }  // 8
  virtual uint32_t CallElementMethod(CExecContext*, SActionRequest*) noexcept { return kActionUnsupported; }   // 9
  virtual uint32_t SetElementProperty(CExecContext*, SActionRequest*) noexcept { return kActionUnsupported; }  // 10
  virtual uint32_t FindFileNumber(CExecContext*, SActionRequest*) noexcept { return kActionUnsupported; }      // 11
  virtual uint32_t PrepareBrowse(CExecContext*, SActionRequest*) noexcept { return kActionUnsupported; }       // 12
  virtual uint32_t BrowseFirst(CExecContext*, SActionRequest*) noexcept { return kActionUnsupported; }         // 13
  virtual uint32_t BrowseFirstWithValue(CExecContext*, SActionRequest*) noexcept { return kActionUnsupported; }  // 14
  virtual uint32_t BrowseNext(CExecContext*, SActionRequest*) noexcept { return kActionUnsupported; }          // 15
  virtual uint32_t EndBrowse(CExecContext*, SActionRequest*) noexcept { return kActionUnsupported; }           // 16
  // The context at the end of the chain goes (a filter frees itself).
  virtual void ContextEnds(CExecContext*) noexcept {}

 protected:
  ~IActionHandler() = default;
};

// Bits of a context's action flags: the timing filter is in front of the
// chain (it is put there once per context); the call the context sends next
// is already recorded by the call instruction that makes it, so the chain
// records it no second time.
inline constexpr uint32_t kActionFilterInPlace = 0x2;
inline constexpr uint32_t kActionCallRecorded = 0x4;

// Member requests (operations 6 and 7) carry {instance, member descriptor,
// index or kWholeMember, slot, 0, error}; no descriptor names the class's
// default member, read and assigned through the class's value.
inline constexpr uintptr_t kWholeMember = ~uintptr_t(0);

// The context's own handler, the last of every chain. Member access goes
// to the native member access of the instance's class (unsupported for a
// class without one). A method call (operation 5) runs the method form of
// the element's syntax on the instance's object (unsupported for a syntax
// of another form). Element property reads and writes are the property
// commands of access nodes, carried out by the service installed at
// library start. The steps of a browse over a data file go to the database
// context (DataFileLoops.cpp). An element method call (access kind 0) goes
// to the element through the carrier installed at library start
// (ElementMethodCalls.h).
class CContextActionHandler final : public IActionHandler {
 public:
  uint32_t ExecuteElementCall(CExecContext* pContext, SActionRequest* pRequest) noexcept override;
  uint32_t GetElementProperty(CExecContext* pContext, SActionRequest* pRequest) noexcept override;
  uint32_t SetElementProperty(CExecContext* pContext, SActionRequest* pRequest) noexcept override;
  // Another access kind than 0, no element or no carrier: kActionUnsupported.
  uint32_t CallElementMethod(CExecContext* pContext, SActionRequest* pRequest) noexcept override;
  // Method calls of class instances (NativeObjectCalls.cpp).
  uint32_t CallMethod(CExecContext* pContext, SActionRequest* pRequest) noexcept override;
  // Member reads and writes of native class instances (CurrentObjectMembers.cpp).
  uint32_t GetMember(CExecContext* pContext, SActionRequest* pRequest) noexcept override;
  uint32_t SetMember(CExecContext* pContext, SActionRequest* pRequest) noexcept override;
  // The steps of a browse over a data file (DataFileLoops.cpp): {file name,
  // number out} for 11; {file, key or 0, first bound, second bound,
  // condition, chosen text out} for 12; 13 to 15 answer found (1) or not
  // (0) in word 0 and take the browse from the loop state, 14 with its
  // search option in word 2 and its value in word 3; 16 ends the loop
  // state's browse. A refusal of the database context fails the request.
  uint32_t FindFileNumber(CExecContext* pContext, SActionRequest* pRequest) noexcept override;
  uint32_t PrepareBrowse(CExecContext* pContext, SActionRequest* pRequest) noexcept override;
  uint32_t BrowseFirst(CExecContext* pContext, SActionRequest* pRequest) noexcept override;
  uint32_t BrowseFirstWithValue(CExecContext* pContext, SActionRequest* pRequest) noexcept override;
  uint32_t BrowseNext(CExecContext* pContext, SActionRequest* pRequest) noexcept override;
  uint32_t EndBrowse(CExecContext* pContext, SActionRequest* pRequest) noexcept override;
};
// The one handler every context ends its chain with (it keeps no state).
IActionHandler* pContextActionHandler() noexcept;

// The status check after a native getter, setter or method: the level of
// the context's m_clError3 decides whether the caller goes on (true); a
// fatal error is copied into pError when given.
bool nCheckCalleeStatus(CExecContext* pContext, CXError* pError) noexcept;

// Pushes texts that outside code hands over as owned string slots.
class IStackTextSink {
 public:
  virtual int32_t PushText(const char16_t* pszText) noexcept = 0;

 protected:
  ~IStackTextSink() = default;
};
class CStackTextSink final : public IStackTextSink {
 public:
  explicit CStackTextSink(CExecContext* pContext) noexcept : m_pContext(pContext) {}
  int32_t PushText(const char16_t* pszText) noexcept override;

 private:
  CExecContext* m_pContext;
};
