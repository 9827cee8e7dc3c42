/*
 * Lets code that talks to an IApplicationCompanion run in a test with no real application behind
 * it. Apart from the two reference calls, an operation with a result hands back a
 * value-initialised one, so a number reads as 0 and a pointer as null, and the void ones leave
 * their arguments alone. Two things are kept: the reference count and the list that
 * CloseAllWindows appends to. Both are public fields, so a test can read them directly once the
 * code under test has run.
 */
#pragma once
// A stand-in for the control library's application object: every
// operation answers nothing, the references are counted and each close of
// all windows records the thread that asked for it.
#include <cstdint>
#include <vector>

#include "common/component/ApplicationCompanion.h"
#include "platform/Threads.h"

// Whatever the interface leaves pure has to be overridden here, or no object of this class could
// be made. The override marks turn a changed signature in the interface into a compile error.
class CApplicationStandIn final : public IApplicationCompanion {
 public:
  // Ends nothing: the memory stays with whoever made the object, and its fields can still be read
  // after this call.
  void Destroy() noexcept override {}
  uint32_t nAddReference() noexcept override { return ++references; }
  // Answers the count after the release: from 2, two releases answer 1 and then 0. Reaching 0
  // destroys nothing, and one release more wraps the unsigned count to 4294967295, which a test
  // can tell from a balanced 0.
  uint32_t nReleaseReference() noexcept override { return --references; }
  CApplication* pApplication() noexcept override { return {}; }
  uintptr_t Reserved4(uintptr_t) noexcept override { return {}; }
  void SetHostText(const char16_t*) noexcept override {}
  void SetVmInterface(void*) noexcept override {}
  void SetDefaultDataSource(void*) noexcept override {}
  ILanguageCompanion* pCallHook(uintptr_t, uintptr_t) noexcept override { return {}; }
  void SetHostObjectB(uintptr_t) noexcept override {}
  void SetFieldText(const char16_t*) noexcept override {}
  void* pFindWindow(const char16_t*) noexcept override { return {}; }
  // The caller gets 0 while its CXError stays as it was, and the target is not kept, so no timer
  // call ever comes from here.
  uint32_t nAddSystemTimer(uint32_t, ITimerTarget*, uintptr_t, CXError*) noexcept override { return {}; }
  void RemoveTimer(uint32_t) noexcept override {}
  uint32_t Reserved14() noexcept override { return {}; }
  uint32_t Reserved15() noexcept override { return {}; }
  // Adds one entry per call, so the list's size is the number of closes and its order is theirs.
  // The append takes no lock: closes must not overlap each other or a read of the list.
  void CloseAllWindows() noexcept override { closingThreads.push_back(platform::CurrentThreadId()); }
  void SetHostWindow(uintptr_t) noexcept override {}
  uintptr_t nGetHostWindow() noexcept override { return {}; }
  uintptr_t Reserved19() noexcept override { return {}; }
  // Does not write through the pointer, so a caller that reads the word afterwards finds its own
  // earlier value.
  void StoreWord(uintptr_t*, uintptr_t) noexcept override {}
  uint32_t nAddTickTimer(uint32_t, ITimerTarget*, uintptr_t, CXError*) noexcept override { return {}; }
  uintptr_t Reserved22(uintptr_t) noexcept override { return {}; }
  uintptr_t Reserved23() noexcept override { return {}; }
  void RefreshEditFields() noexcept override {}
  uintptr_t Reserved25() noexcept override { return {}; }
  void* pFindWindowInScope(const char16_t*, void*) noexcept override { return {}; }
  void SetHostObject(uintptr_t) noexcept override {}
  uintptr_t nGetHostObject() noexcept override { return {}; }
  void SetInitialisationNotice(InitialisationNotice, uintptr_t) noexcept override {}
  uintptr_t Reserved30(uintptr_t) noexcept override { return {}; }
  uintptr_t Reserved31(uintptr_t) noexcept override { return {}; }
  void SetProjectName(const char16_t*) noexcept override {}
  void SetSecondHostText(const char16_t*) noexcept override {}
  void SetHostInteger(uintptr_t) noexcept override {}
  uintptr_t nGetHostInteger() noexcept override { return {}; }
  void PostToUiThread(uintptr_t) noexcept override {}
  void Reserved37() noexcept override {}
  void LoadProjectFeatureSet() noexcept override {}
  void PostToUiWindow(uintptr_t, uintptr_t) noexcept override {}
  uintptr_t Reserved40() noexcept override { return {}; }
  uint32_t BeginBusy() noexcept override { return {}; }
  void EndBusy() noexcept override {}
  void SetWindowHost(void*) noexcept override {}
  uintptr_t Reserved44(uintptr_t, uintptr_t) noexcept override { return {}; }
  uintptr_t Reserved45(uintptr_t) noexcept override { return {}; }
  uint32_t bWriteDebugText(const char16_t*) noexcept override { return {}; }
  uintptr_t Reserved47(uintptr_t) noexcept override { return {}; }
  uintptr_t Reserved48(uintptr_t) noexcept override { return {}; }
  uintptr_t Reserved49(uintptr_t) noexcept override { return {}; }
  uintptr_t Reserved50(uintptr_t) noexcept override { return {}; }
  uintptr_t Reserved51() noexcept override { return {}; }
  uintptr_t Reserved52() noexcept override { return {}; }
  void SetHostWindowAndFlag(uintptr_t) noexcept override {}
  uintptr_t Reserved54() noexcept override { return {}; }
  uintptr_t Reserved55() noexcept override { return {}; }
  uint32_t nGetTimerSuspension() noexcept override { return {}; }
  void SetTimerSuspension(uint32_t) noexcept override {}
  // Answers null rather than a pointer to a zero character, so a caller has to test it before
  // reading through it.
  const char16_t* pszEmptyText() noexcept override { return {}; }
  uintptr_t Reserved59() noexcept override { return {}; }
  uintptr_t Reserved60() noexcept override { return {}; }
  uintptr_t Reserved61() noexcept override { return {}; }
  // The 0 reads as false: code that branches on this answer takes the path for resources that were
  // not loaded.
  uint32_t bLoadBuiltinResources() noexcept override { return {}; }
  uintptr_t Reserved63(uintptr_t) noexcept override { return {}; }
  uintptr_t Reserved64(uintptr_t) noexcept override { return {}; }
  uintptr_t Reserved65() noexcept override { return {}; }
  uintptr_t nGetHostValueC() noexcept override { return {}; }
  void SetHostValueC(uintptr_t) noexcept override {}
  uintptr_t Reserved68() noexcept override { return {}; }
  uintptr_t Reserved69() noexcept override { return {}; }
  // An error already held by the CXError stays there, because nothing here resets or sets it.
  int32_t nSetCharset(uint32_t, CXError*) noexcept override { return {}; }
  uintptr_t Reserved71(uintptr_t) noexcept override { return {}; }
  void* pCurrentWindowCompanion(uintptr_t) noexcept override { return {}; }
  uintptr_t nCurrentWindowHandle() noexcept override { return {}; }
  void StoreHostObject(uintptr_t) noexcept override {}
  uintptr_t Reserved75(uintptr_t) noexcept override { return {}; }
  uintptr_t Reserved76() noexcept override { return {}; }
  void SetHostValueD(uintptr_t) noexcept override {}
  uintptr_t nGetHostValueD() noexcept override { return {}; }
  uintptr_t Reserved79() noexcept override { return {}; }
  uintptr_t Reserved80(uintptr_t) noexcept override { return {}; }
  void StoreHostInteger(uintptr_t) noexcept override {}
  uintptr_t Reserved82() noexcept override { return {}; }
  uintptr_t nWindowCodeValue1() noexcept override { return {}; }
  uintptr_t nWindowCodeValue2() noexcept override { return {}; }
  void ClearVmWord() noexcept override {}
  // Must not delete, since the object may be a local or a member of a test.
  void DeleteThis() noexcept override {}

  // With no further adds, two releases bring it to 0; a 1 left at the end means that one release
  // is missing.
  uint32_t references = 2;  // the creation's and the one its companion adds
  // Repeats are kept: two closes on thread 40 and then one on thread 41 give 40, 40, 41.
  std::vector<uint32_t> closingThreads;  // the thread of each close of all windows
};
