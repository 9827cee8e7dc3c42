#pragma once
// The application's companion: the interface object through which the
// virtual machine talks to the application. Its 87 operations keep this
// fixed order; each acts on the application behind its back pointer.
#include <cstdint>

class CApplication;
class CXError;
class ITimerTarget;

class CApplicationCompanion {
 public:
  explicit CApplicationCompanion(CApplication* application) noexcept : application_(application) {}

  virtual void Destroy() noexcept;                                          // 0 (through 86)
  virtual uint32_t nAddReference() noexcept;                                // 1
  virtual uint32_t nReleaseReference() noexcept;                            // 2
  virtual CApplication* pApplication() noexcept { return application_; }  // 3
  virtual uintptr_t Reserved4(uintptr_t first) noexcept { return first; }  // 4
  virtual void SetHostText(const char16_t* text) noexcept;                  // 5
  virtual void SetVmInterface(void* vm) noexcept;                           // 6
  virtual void SetDefaultDataSource(void* source) noexcept;                 // 7
  virtual uintptr_t CallHook(uintptr_t a, uintptr_t b) noexcept;            // 8
  virtual void SetHostObjectB(uintptr_t value) noexcept;                    // 9
  virtual void SetFieldText(const char16_t* text) noexcept;                 // 10
  virtual void* pFindWindow(const char16_t* name) noexcept;                 // 11
  virtual uint32_t nAddSystemTimer(uint32_t interval, ITimerTarget* target, uintptr_t procedure,
                                   CXError* error) noexcept;                // 12
  virtual void RemoveTimer(uint32_t id) noexcept;                           // 13
  virtual uint32_t Reserved14() noexcept { return 32; }                     // 14
  virtual uint32_t Reserved15() noexcept { return 44; }                     // 15
  virtual void CloseAllWindows() noexcept;                                  // 16
  virtual void SetHostWindow(uintptr_t window) noexcept;                    // 17
  virtual uintptr_t nGetHostWindow() noexcept;                              // 18
  virtual uintptr_t Reserved19() noexcept { return 0; }                     // 19
  virtual void StoreWord(uintptr_t* object, uintptr_t value) noexcept;      // 20
  virtual uint32_t nAddTickTimer(uint32_t interval, ITimerTarget* target, uintptr_t procedure,
                                 CXError* error) noexcept;                  // 21
  virtual uintptr_t Reserved22(uintptr_t first) noexcept { return first; }  // 22
  virtual uintptr_t Reserved23() noexcept { return 0; }                     // 23
  virtual void RefreshEditFields() noexcept {}                              // 24: no edit fields yet
  virtual uintptr_t Reserved25() noexcept { return 0; }                     // 25
  virtual void* pFindWindowInScope(const char16_t* name, void* scope) noexcept;  // 26
  virtual void SetHostObject(uintptr_t value) noexcept;                     // 27
  virtual uintptr_t nGetHostObject() noexcept;                              // 28
  using InitialisationNotice = void (*)(uintptr_t user, uint32_t kind, const char16_t* text) noexcept;
  virtual void SetInitialisationNotice(InitialisationNotice notice, uintptr_t user) noexcept;  // 29
  virtual uintptr_t Reserved30(uintptr_t first) noexcept { return first; }  // 30
  virtual uintptr_t Reserved31(uintptr_t first) noexcept { return first; }  // 31
  virtual void SetProjectName(const char16_t* name) noexcept;               // 32
  virtual void SetSecondHostText(const char16_t* text) noexcept;            // 33
  virtual void SetHostInteger(uintptr_t value) noexcept;                    // 34
  virtual uintptr_t nGetHostInteger() noexcept;                             // 35
  virtual void PostToUiThread(uintptr_t value) noexcept;                    // 36
  virtual void Reserved37() noexcept {}                                     // 37
  virtual void LoadProjectFeatureSet() noexcept {}                          // 38: with the project services
  virtual void PostToUiWindow(uintptr_t a, uintptr_t b) noexcept;           // 39
  virtual uintptr_t Reserved40() noexcept { return 0; }                     // 40
  virtual uint32_t BeginBusy() noexcept;                                    // 41
  virtual void EndBusy() noexcept;                                          // 42
  virtual void SetWindowHost(void* host) noexcept;                          // 43
  virtual uintptr_t Reserved44(uintptr_t, uintptr_t second) noexcept { return second != 0; }  // 44
  virtual uintptr_t Reserved45(uintptr_t first) noexcept { return first; }  // 45
  virtual uint32_t bWriteDebugText(const char16_t* text) noexcept;          // 46
  virtual uintptr_t Reserved47(uintptr_t first) noexcept { return first; }  // 47
  virtual uintptr_t Reserved48(uintptr_t first) noexcept { return first; }  // 48
  virtual uintptr_t Reserved49(uintptr_t first) noexcept { return first; }  // 49
  virtual uintptr_t Reserved50(uintptr_t first) noexcept { return first; }  // 50
  virtual uintptr_t Reserved51() noexcept { return 0; }                     // 51
  virtual uintptr_t Reserved52() noexcept { return 0; }                     // 52
  virtual void SetHostWindowAndFlag(uintptr_t window) noexcept;             // 53
  virtual uintptr_t Reserved54() noexcept { return 0; }                     // 54
  virtual uintptr_t Reserved55() noexcept { return 0; }                     // 55
  virtual uint32_t nGetTimerSuspension() noexcept;                          // 56
  virtual void SetTimerSuspension(uint32_t suspended) noexcept;             // 57
  virtual const char16_t* pszEmptyText() noexcept { return u""; }           // 58
  virtual uintptr_t Reserved59() noexcept { return 0; }                     // 59
  virtual uintptr_t Reserved60() noexcept { return 0; }                     // 60
  virtual uintptr_t Reserved61() noexcept { return 0; }                     // 61
  virtual uint32_t bLoadBuiltinResources() noexcept { return 0; }           // 62: with the library container
  virtual uintptr_t Reserved63(uintptr_t first) noexcept { return first; }  // 63
  virtual uintptr_t Reserved64(uintptr_t first) noexcept { return first; }  // 64
  virtual uintptr_t Reserved65() noexcept { return 0; }                     // 65
  virtual uintptr_t nGetHostValueC() noexcept;                              // 66
  virtual void SetHostValueC(uintptr_t value) noexcept;                     // 67
  virtual uintptr_t Reserved68() noexcept { return 0; }                     // 68
  virtual uintptr_t Reserved69() noexcept { return 0; }                     // 69
  virtual int32_t nSetCharset(uint32_t charset, CXError* error) noexcept;   // 70
  virtual uintptr_t Reserved71(uintptr_t first) noexcept { return first; }  // 71
  virtual void* pCurrentWindowCompanion(uintptr_t) noexcept { return nullptr; }  // 72: with the windows
  virtual uintptr_t nCurrentWindowHandle() noexcept { return 0; }           // 73: with the windows
  virtual void StoreHostObject(uintptr_t value) noexcept;                   // 74
  virtual uintptr_t Reserved75(uintptr_t first) noexcept { return first; }  // 75
  virtual uintptr_t Reserved76() noexcept { return 0; }                     // 76
  virtual void SetHostValueD(uintptr_t value) noexcept;                     // 77
  virtual uintptr_t nGetHostValueD() noexcept;                              // 78
  virtual uintptr_t Reserved79() noexcept { return 0; }                     // 79
  virtual uintptr_t Reserved80(uintptr_t first) noexcept { return first; }  // 80
  virtual void StoreHostInteger(uintptr_t value) noexcept;                  // 81
  virtual uintptr_t Reserved82() noexcept { return 0; }                     // 82
  virtual uintptr_t nWindowCodeValue1() noexcept { return 0; }              // 83
  virtual uintptr_t nWindowCodeValue2() noexcept { return 0; }              // 84
  virtual void ClearVmWord() noexcept {}                                    // 85: with the machine's interface
  virtual void DeleteThis() noexcept;                                       // 86

 protected:
  virtual ~CApplicationCompanion() = default;

 private:
  CApplication* application_;
};
