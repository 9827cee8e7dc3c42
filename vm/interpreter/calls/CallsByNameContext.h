#pragma once
// Calls of procedures and event code named at run time: the argument
// copier that hands a caller's arguments to the context that runs the code,
// the record of a procedure found by name, the event hooks an element may
// carry, and the element services through which the interpreter reaches
// the windows and controls that own event code.
#include <cstdint>
#include <string>

#include "vm/interpreter/slots/ObjectHolder.h"

class CCodeEntry;
class CCodeStore;
class CExecContext;
class IVariable;
struct CStackEntry;

// Errors of the calls by name.
enum : uint32_t {
  kErrProcessKindInvalid = 1061,
  kErrEventCodeUnknown = 1076,
  kErrElementOtherProject = 1141,
  kErrNoElementContext = 1131,
};

// Lookup kinds of a procedure found by name.
enum : int32_t {
  kLookupProcedure = 1,
  kLookupLocalCode = 2,
  kLookupGlobalCode = 3,
};

// Process kinds that call a procedure named by the text (the others are
// event numbers of an element).
enum : int32_t {
  kProcessGlobal = 8,
  kProcessLocal = 9,
  kProcessAny = 10,
};
inline bool bProcedureProcessKind(int32_t nKind) noexcept {
  return nKind == kProcessGlobal || nKind == kProcessLocal || nKind == kProcessAny;
}

// Answers of the lookup and of the call by name.
enum : int32_t {
  kNameCallDone = 0,
  kNameCallStopped = 1,  // done, and the running context stopped (state 12)
  kNameCallFailed = 2,
  kNameNotFound = 3,
  kNameNoParentContext = 4,
};

// Copies a caller's arguments onto the stack of the context that runs the
// call: an empty result slot, a duplicate of each source slot (a list of
// slots gives a duplicate of each of its elements instead) and a count
// slot. The caller's slots stay where they are.
struct SArgumentCopier {
  const CStackEntry* pSource;
  uint32_t n;
  // The number of argument slots pushed; -1 when the stack is exhausted
  // (what was pushed is popped again, the error is in the target).
  int32_t PushListArguments(CExecContext* pTarget) const noexcept;
};

// A procedure looked up by name: the name, the parent element's full name
// (may be empty), the lookup kind, and what the lookup found.
struct SNamedProcedure {
  std::u16string name;
  std::u16string parent;
  int32_t nKind = kLookupProcedure;
  CCodeEntry* pProcedure = nullptr;
  CCodeStore* pScope = nullptr;
  SObjectHolder pending{};
};

// A hook attached to an element's event: runs a call in place of the
// compiled event code; answers below 2 on success.
struct SEventHook {
  int32_t nEvent;
  int32_t (*pfnCall)(const SEventHook& hook, CStackEntry* pFirstArgument, uint32_t n, CStackEntry* pResult,
                     void* pElement, uint32_t nCallFlags, CExecContext* pContext) noexcept;
  void* pUserData;
};

// The windows and controls as the calls by name see them. Installed by
// the part of the machine that owns them; without it no element is found.
class IEventElementServices {
 public:
  // 0 found (*ppElement holds one reference), 1 none, 2 failed with the
  // error set in the context.
  virtual int nFindElement(CExecContext* pContext, const char16_t* pszName, void** ppElement) noexcept = 0;
  // The same among the elements of the library whose code index is given
  // (another than the context's own); a window library that keeps no
  // elements per library has none there.
  virtual int nFindLibraryElement(CExecContext*, const CCodeStore*, const char16_t*, void**) noexcept { return 1; }
  virtual void ReleaseElement(void* pElement) noexcept = 0;
  // The execution context of the element for an event kind, with one
  // reference; null when it has none.
  virtual CExecContext* pElementContext(void* pElement, int32_t nEventKind) noexcept = 0;
  // The element's full name.
  virtual std::u16string ElementFullName(void* pElement) noexcept = 0;
  // The event number of an event kind, and of an event code (the first
  // three characters of an event name); -1 when the element has none.
  virtual int32_t nEventNumber(void* pElement, int32_t nEventKind) noexcept = 0;
  virtual int32_t nEventNumberOfCode(void* pElement, const std::u16string& code) noexcept = 0;
  // The compiled event procedure and the attached hook of an event; null
  // when there is none.
  virtual CCodeEntry* pEventProcedure(CExecContext* pContext, void* pElement, int32_t nEvent) noexcept = 0;
  virtual const SEventHook* pEventHook(void* pElement, int32_t nEvent) noexcept = 0;
  // The window or control an object stands for when its procedure of the
  // name is called (one reference, given back through ReleaseElement);
  // null when the object is neither.
  virtual void* pElementOfObject(IVariable*, const char16_t*, bool) noexcept { return nullptr; }
  // The element's full name in its long form (with its owner's
  // qualifier); empty when it has no other form.
  virtual std::u16string ElementLongFullName(void*) noexcept { return {}; }
  // The code instance of the object that hosts the context (a window, a
  // report), with one reference for the caller; null when it has none.
  virtual void* pHostInstance(CExecContext*) noexcept { return nullptr; }
  // Asks the object of a code instance for its self-instance answer.
  virtual uintptr_t nSelfOperation(void*) noexcept { return 0; }
  virtual void ReleaseInstance(void*) noexcept {}
  // The element a code instance runs for (its window or report), and the
  // element that hosts an element; each with one reference given back
  // through ReleaseElement, null when there is none.
  virtual void* pInstanceElement(void*) noexcept { return nullptr; }
  virtual void* pHostElement(void*) noexcept { return nullptr; }
  // The element the object hosting the context gives by its first (1) or
  // second (2) element query, with one reference given back through
  // ReleaseElement; null when there is none.
  virtual void* pHostObjectElement(CExecContext*, int32_t) noexcept { return nullptr; }

 protected:
  ~IEventElementServices() = default;
};

// Installs (or, with null, removes) the process's element services.
void InstallElementServices(IEventElementServices* pServices) noexcept;
IEventElementServices* pElementServices() noexcept;
