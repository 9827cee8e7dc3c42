/*
 * Declares the numbered operations through which the virtual machine drives the application. The
 * number beside an override is its place in the IApplicationCompanion table. Some operations are
 * only declared here, while others answer inline with a constant, an empty body or whatever
 * nReturnArgument gives for their argument. The back pointer is the only state, so a value handed
 * to a setter cannot be kept in this object. Order matters for the feature set: SetVmInterface
 * comes first, then LoadProjectFeatureSet, then SetWindowHost, because loading replaces the whole
 * set while the window host only adds to it.
 */
#pragma once
// The application's companion: the interface object through which the
// virtual machine talks to the application (IApplicationCompanion); each
// operation acts on the application behind its back pointer.
#include <cstdint>

#include "common/component/ApplicationCompanion.h"
#include "controls/objectmodel/language/SharedDefaults.h"

// The header handles these types only through pointers, so declarations are enough and
// Application.h stays out of it. An inline body here therefore cannot call anything on
// application_; such a body belongs in a source file.
class CApplication;
class CXError;
class ITimerTarget;

// Each override takes the table slot its base declaration has, so reordering the lines here moves
// nothing, while reordering IApplicationCompanion would renumber the operations for their callers.
// The override keyword makes the compiler refuse a signature that no longer matches the base.
class CApplicationCompanion final : public IApplicationCompanion {
 public:
  // Only stores the pointer and never follows it, so an application may pass itself while it is
  // still being constructed. There is no null check and no reference is taken: the application has
  // to outlive its companion.
  explicit CApplicationCompanion(CApplication* application) noexcept : application_(application) {}

  void Destroy() noexcept override;                                         // 0 (through 86)
  uint32_t nAddReference() noexcept override;                               // 1
  uint32_t nReleaseReference() noexcept override;                           // 2
  // Hands out the bare back pointer without adding a reference, so the caller has nothing to
  // release.
  CApplication* pApplication() noexcept override { return application_; }   // 3
  // The argument goes through nReturnArgument, which is not declared in this class, and its result
  // is the answer. The other one-argument reserved operations work the same way, and application_
  // plays no part in them.
  uintptr_t Reserved4(uintptr_t first) noexcept override { return nReturnArgument(first); }  // 4
  void SetHostText(const char16_t* text) noexcept override;                 // 5
  // CApplication::LoadProjectFeatureSet reads the project through host_.vmInterface. While that is
  // null it returns without using up its single read, so a load tried too early can be repeated
  // once the interface is set.
  void SetVmInterface(void* vm) noexcept override;                          // 6
  void SetDefaultDataSource(void* source) noexcept override;                // 7
  ILanguageCompanion* pCallHook(uintptr_t a, uintptr_t b) noexcept override;  // 8
  void SetHostObjectB(uintptr_t value) noexcept override;                   // 9
  void SetFieldText(const char16_t* text) noexcept override;                // 10
  void* pFindWindow(const char16_t* name) noexcept override;                // 11
  // The timer's TimerRecord keeps the procedure as a plain word to hand back to the target, and
  // holds one reference on the target, so the target must not count on being destroyed while its
  // timer is still listed.
  uint32_t nAddSystemTimer(uint32_t interval, ITimerTarget* target, uintptr_t procedure,
                           CXError* error) noexcept override;            // 12
  void RemoveTimer(uint32_t id) noexcept override;                       // 13
  // 32 here and 44 from the next operation are constants, answered whatever state the application
  // is in.
  uint32_t Reserved14() noexcept override { return 32; }                 // 14
  uint32_t Reserved15() noexcept override { return 44; }                 // 15
  void CloseAllWindows() noexcept override;                              // 16
  void SetHostWindow(uintptr_t window) noexcept override;                // 17
  uintptr_t nGetHostWindow() noexcept override;                          // 18
  uintptr_t Reserved19() noexcept override { return 0; }                 // 19
  void StoreWord(uintptr_t* object, uintptr_t value) noexcept override;  // 20
  // Takes the same arguments as nAddSystemTimer, but the message loops run these timers through
  // CApplication::RunDueTimers, so one falls due without effect until a loop checks for it. The
  // interval is in milliseconds.
  uint32_t nAddTickTimer(uint32_t interval, ITimerTarget* target, uintptr_t procedure,
                         CXError* error) noexcept override;                  // 21
  uintptr_t Reserved22(uintptr_t first) noexcept override { return nReturnArgument(first); }  // 22
  uintptr_t Reserved23() noexcept override { return 0; }                     // 23
  void RefreshEditFields() noexcept override {}                              // 24: no edit fields yet
  uintptr_t Reserved25() noexcept override { return 0; }                     // 25
  void* pFindWindowInScope(const char16_t* name,
                           void* scope) noexcept override;  // 26
  void SetHostObject(uintptr_t value) noexcept override;    // 27
  uintptr_t nGetHostObject() noexcept override;             // 28
  void SetInitialisationNotice(InitialisationNotice notice,
                               uintptr_t user) noexcept override;            // 29
  uintptr_t Reserved30(uintptr_t first) noexcept override { return nReturnArgument(first); }  // 30
  uintptr_t Reserved31(uintptr_t first) noexcept override { return nReturnArgument(first); }  // 31
  void SetProjectName(const char16_t* name) noexcept override;               // 32
  void SetSecondHostText(const char16_t* text) noexcept override;            // 33
  void SetHostInteger(uintptr_t value) noexcept override;                    // 34
  uintptr_t nGetHostInteger() noexcept override;                             // 35
  void PostToUiThread(uintptr_t value) noexcept override;                    // 36
  void Reserved37() noexcept override {}                                     // 37
  // The first call that finds a machine interface marks the block as loaded before looking at the
  // description. A missing description, or one with 2 elements where 3 are needed, therefore also
  // uses up the single read and leaves the current set as it was.
  void LoadProjectFeatureSet() noexcept override;                            // 38
  void PostToUiWindow(uintptr_t a, uintptr_t b) noexcept override;           // 39
  uintptr_t Reserved40() noexcept override { return 0; }                     // 40
  uint32_t BeginBusy() noexcept override;                                    // 41
  void EndBusy() noexcept override;                                          // 42
  // CApplication::SetWindowHost stores the host even when it is null, then asks a non-null one for
  // operation 33. A non-zero answer switches features off: in word 0, bits 0-2 are left alone,
  // while bit 3 goes off if kFullFlagSet contains it. Setting a null host later does not switch
  // them on again.
  void SetWindowHost(void* host) noexcept override;                          // 43
  // Ignores the first argument and reduces the second to 0 or 1: a second argument of 7 gives 1.
  uintptr_t Reserved44(uintptr_t, uintptr_t second) noexcept override { return second != 0; }  // 44
  uintptr_t Reserved45(uintptr_t first) noexcept override { return nReturnArgument(first); }  // 45
  uint32_t bWriteDebugText(const char16_t* text) noexcept override;                            // 46
  uintptr_t Reserved47(uintptr_t first) noexcept override { return nReturnArgument(first); }  // 47
  uintptr_t Reserved48(uintptr_t first) noexcept override { return nReturnArgument(first); }  // 48
  uintptr_t Reserved49(uintptr_t first) noexcept override { return nReturnArgument(first); }  // 49
  uintptr_t Reserved50(uintptr_t first) noexcept override { return nReturnArgument(first); }  // 50
  uintptr_t Reserved51() noexcept override { return 0; }                                       // 51
  uintptr_t Reserved52() noexcept override { return 0; }                                       // 52
  void SetHostWindowAndFlag(uintptr_t window) noexcept override;                               // 53
  uintptr_t Reserved54() noexcept override { return 0; }                                       // 54
  uintptr_t Reserved55() noexcept override { return 0; }                                       // 55
  uint32_t nGetTimerSuspension() noexcept override;                                            // 56
  void SetTimerSuspension(uint32_t suspended) noexcept override;                               // 57
  // A string literal, so the pointer is never null, stays valid for as long as the library is
  // loaded and must not be freed.
  const char16_t* pszEmptyText() noexcept override { return u""; }                             // 58
  uintptr_t Reserved59() noexcept override { return 0; }                                       // 59
  uintptr_t Reserved60() noexcept override { return 0; }                                       // 60
  uintptr_t Reserved61() noexcept override { return 0; }                                       // 61
  uint32_t bLoadBuiltinResources() noexcept override { return 0; }                // 62: with the library container
  uintptr_t Reserved63(uintptr_t first) noexcept override { return nReturnArgument(first); }  // 63
  uintptr_t Reserved64(uintptr_t first) noexcept override { return nReturnArgument(first); }  // 64
  uintptr_t Reserved65() noexcept override { return 0; }                          // 65
  uintptr_t nGetHostValueC() noexcept override;                                   // 66
  void SetHostValueC(uintptr_t value) noexcept override;                          // 67
  uintptr_t Reserved68() noexcept override { return 0; }                          // 68
  uintptr_t Reserved69() noexcept override { return 0; }                          // 69
  int32_t nSetCharset(uint32_t charset, CXError* error) noexcept override;        // 70
  uintptr_t Reserved71(uintptr_t first) noexcept override { return nReturnArgument(first); }  // 71
  void* pCurrentWindowCompanion(uintptr_t) noexcept override;                     // 72
  uintptr_t nCurrentWindowHandle() noexcept override;                             // 73
  void StoreHostObject(uintptr_t value) noexcept override;                        // 74
  uintptr_t Reserved75(uintptr_t first) noexcept override { return nReturnArgument(first); }  // 75
  uintptr_t Reserved76() noexcept override { return 0; }                          // 76
  void SetHostValueD(uintptr_t value) noexcept override;                          // 77
  uintptr_t nGetHostValueD() noexcept override;                                   // 78
  uintptr_t Reserved79() noexcept override { return 0; }                          // 79
  uintptr_t Reserved80(uintptr_t first) noexcept override { return nReturnArgument(first); }  // 80
  void StoreHostInteger(uintptr_t value) noexcept override;                       // 81
  uintptr_t Reserved82() noexcept override { return 0; }                          // 82
  uintptr_t nWindowCodeValue1() noexcept override { return 0; }                   // 83
  uintptr_t nWindowCodeValue2() noexcept override { return 0; }                   // 84
  void ClearVmWord() noexcept override {}                                         // 85: the word to clear is not known
  void DeleteThis() noexcept override;                                            // 86

 protected:
  // Not public, so outside code can neither delete a companion nor create one as a local variable;
  // it has to end through one of its own operations.
  ~CApplicationCompanion() = default;

 private:
  // Not owned: the defaulted destructor leaves the application untouched.
  CApplication* application_;
};
