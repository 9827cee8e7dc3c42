#pragma once
#include <cstdint>

class CXError;

// A call made through a library object in a call context: the words the
// library's query (operation 30) and action (operation 31) receive.
struct ComponentCall {
  uintptr_t word0;
  uintptr_t word1;
  uintptr_t arg;    // third word
  uintptr_t arg2;   // fourth word
};

// The library object that pQueryProxy(60) hands to the virtual machine, which
// owns it. Its operations are an interface of fixed order (slot numbers in the
// comments); a component's library class derives from it, overrides Destroy and
// whichever of operations 28 to 32 it needs, and may add operations after 32.
class CComponentBase {
 public:
  // Made with a new error object of this library, one reference held on it,
  // owned by the creating thread. Null when memory runs out.
  static CComponentBase* Create() noexcept;

  virtual uint32_t Kind() noexcept;                                   // 0: 7
  virtual uint32_t InterfaceVersion() noexcept;                       // 1: 2
  virtual uint32_t ComponentNumber() noexcept;                        // 2
  virtual void Notice3(uintptr_t a, uintptr_t b) noexcept;            // 3
  virtual void Notice4(uintptr_t a, uintptr_t b) noexcept;            // 4
  virtual void Notice5(uintptr_t a, uintptr_t b) noexcept;            // 5
  virtual uint32_t Release() noexcept;                                // 6: Destroy(1), 0
  virtual uint32_t Reserved7() noexcept;                              // 7: 0
  virtual void Reserved8() noexcept;                                  // 8
  virtual uint32_t ComponentNumber9() noexcept;                       // 9
  virtual uint32_t ElementCount() noexcept;                           // 10: InfoComposante 2
  virtual uint32_t Reserved11() noexcept;                             // 11: 1
  virtual void Reserved12() noexcept;                                 // 12
  virtual void Reserved13() noexcept;                                 // 13
  virtual const char16_t* EmptyText() noexcept;                       // 14
  virtual CXError* pGetError() noexcept;                              // 15
  virtual void SetManager(void* manager) noexcept;                    // 16
  virtual bool bInit(uintptr_t a, uintptr_t b) noexcept;             // 17: OnInit
  virtual void Term(uintptr_t a, uintptr_t b) noexcept;               // 18: OnTerm
  virtual bool bSetValue(uint32_t selector, uintptr_t value) noexcept;  // 19
  virtual uintptr_t nInfo(uint32_t query, uint32_t index) noexcept;   // 20: InfoComposante
  virtual void* pSetContext(void* context) noexcept;                  // 21
  virtual uintptr_t nCallInContext(ComponentCall* call) noexcept;     // 22: Query in the call's context
  virtual bool bCallInContext(ComponentCall* call) noexcept;          // 23: Action in the call's context
  virtual void Forward24(uintptr_t a, uintptr_t b) noexcept;          // 24: Operation32
  virtual void Reserved25() noexcept;                                 // 25
  virtual void Reserved26() noexcept;                                 // 26
  virtual void Destroy(uint32_t flags) noexcept;                      // 27
  virtual bool OnInit(uintptr_t a, uintptr_t b) noexcept;             // 28: true
  virtual void OnTerm(uintptr_t a, uintptr_t b) noexcept;             // 29
  virtual uintptr_t Query(uintptr_t what) noexcept;                   // 30: 0
  virtual void Action(uintptr_t a, uintptr_t b) noexcept;             // 31
  virtual void Operation32(uintptr_t a, uintptr_t b) noexcept;        // 32

  // The calling thread's current call context in this library (null
  // outside a call). Each thread has its own, so threads inside calls of
  // one library never see or restore each other's. A thread keeps them for
  // at most 32 libraries at once: one entered beyond that keeps none (the
  // machine refuses such an element call as out of memory).
  void* context() const noexcept { return callingThreadsContext_(this, false, nullptr); }
  void* manager() const noexcept { return manager_; }
  uintptr_t owner() const noexcept { return owner_; }
  // The thread that last entered the library as the calling thread sees
  // it: itself while inside a call, else the thread that made the library.
  uint32_t lastThread() const noexcept;

 protected:
  CComponentBase() noexcept = default;
  ~CComponentBase() = default;
  // A derived class's Destroy releases the error through this, then deletes
  // itself when flags bit 0 is set.
  void ReleaseErrorObject(uint32_t flags) noexcept;
  // Takes a new error object of this library; false when memory runs out.
  bool TakeErrorObject() noexcept;

 private:
  // The calling thread's context in the library; when bSet, replaced by
  // context. Answers the one before.
  static void* CallingThreadsContext(const CComponentBase* library, bool bSet, void* context) noexcept;

  // Every deliverable has its own copy of this base: the object keeps the
  // copy of the one that made it, so that callers in other deliverables
  // read the same per-thread records as its own operations.
  void* (*callingThreadsContext_)(const CComponentBase*, bool, void*) noexcept = &CallingThreadsContext;
  CXError* error_ = nullptr;
  void* manager_ = nullptr;
  uintptr_t owner_ = 0;
  uint32_t creatorThread_ = 0;
};
