/*
 * Declares a purely abstract interface through which calls cross a library boundary by position in
 * the virtual function table. The order of declaration is therefore the contract, and the trailing
 * numbers record it, counted from 0. Both sides must be built from the same declarations:
 * inserting, removing or moving an operation would make callers reach a different function without
 * any compile error. Handles and host values travel as pointer-sized integers and several objects
 * as untyped pointers, so the header needs no platform headers, and callers must know the real
 * type behind each.
 */
#pragma once
// The control library's application object as the virtual machine talks to
// it: the 87 operations of its companion, in their fixed order. The control
// library's companion implements it, so both sides of the library boundary
// keep one order.
#include <cstdint>

// Declarations are enough here because the interface only passes pointers to these classes; code
// that uses the objects needs their full definitions.
class CApplication;
class CXError;
class ILanguageCompanion;
class ITimerTarget;

// The reserved operations are pure virtual too, so an implementing class must define them all
// before it can be instantiated.
class IApplicationCompanion {
 public:
  // An ordinary function holds slot 0. A virtual destructor in its place would take a number of
  // slots that depends on the compiler and could shift all the operations after it.
  virtual void Destroy() noexcept = 0;                                // 0
  virtual uint32_t nAddReference() noexcept = 0;                      // 1
  virtual uint32_t nReleaseReference() noexcept = 0;                  // 2
  virtual CApplication* pApplication() noexcept = 0;                  // 3
  // A reserved operation keeps its place and also its parameters. On 32-bit Windows a member
  // function normally removes its own stack arguments, so a different parameter count would
  // unbalance the caller's stack.
  virtual uintptr_t Reserved4(uintptr_t first) noexcept = 0;          // 4
  virtual void SetHostText(const char16_t* text) noexcept = 0;        // 5
  virtual void SetVmInterface(void* vm) noexcept = 0;                 // 6
  virtual void SetDefaultDataSource(void* source) noexcept = 0;       // 7
  // 8: the window part, with a reference for the caller (null: none).
  virtual ILanguageCompanion* pCallHook(uintptr_t a, uintptr_t b) noexcept = 0;
  virtual void SetHostObjectB(uintptr_t value) noexcept = 0;          // 9
  virtual void SetFieldText(const char16_t* text) noexcept = 0;       // 10
  // The result is untyped, as it is for the search with a scope in slot 26, so the caller has to
  // cast it to the type the implementation really returns.
  virtual void* pFindWindow(const char16_t* name) noexcept = 0;       // 11
  // Has exactly the same signature as nAddTickTimer in slot 21. The compiler cannot notice when
  // the two are exchanged, so the name and the slot have to be checked by eye.
  virtual uint32_t nAddSystemTimer(uint32_t interval, ITimerTarget* target, uintptr_t procedure,
                                   CXError* error) noexcept = 0;            // 12
  // Receives nothing but the number, neither the kind of timer nor its target, so the number alone
  // has to identify the timer.
  virtual void RemoveTimer(uint32_t id) noexcept = 0;                       // 13
  virtual uint32_t Reserved14() noexcept = 0;                               // 14
  virtual uint32_t Reserved15() noexcept = 0;                               // 15
  virtual void CloseAllWindows() noexcept = 0;                              // 16
  // The window handle is passed as an integer of pointer size, which holds it on 32-bit and 64-bit
  // builds alike.
  virtual void SetHostWindow(uintptr_t window) noexcept = 0;                // 17
  virtual uintptr_t nGetHostWindow() noexcept = 0;                          // 18
  virtual uintptr_t Reserved19() noexcept = 0;                              // 19
  virtual void StoreWord(uintptr_t* object, uintptr_t value) noexcept = 0;  // 20
  virtual uint32_t nAddTickTimer(uint32_t interval, ITimerTarget* target, uintptr_t procedure,
                                 CXError* error) noexcept = 0;  // 21
  virtual uintptr_t Reserved22(uintptr_t first) noexcept = 0;   // 22
  virtual uintptr_t Reserved23() noexcept = 0;                  // 23
  virtual void RefreshEditFields() noexcept = 0;                // 24
  virtual uintptr_t Reserved25() noexcept = 0;                  // 25
  virtual void* pFindWindowInScope(const char16_t* name,
                                   void* scope) noexcept = 0;  // 26
  // Slot 74 takes the same single argument under a similar name, StoreHostObject. They are
  // separate operations and one cannot stand in for the other at the boundary.
  virtual void SetHostObject(uintptr_t value) noexcept = 0;    // 27
  virtual uintptr_t nGetHostObject() noexcept = 0;             // 28
  using InitialisationNotice = void (*)(uintptr_t user, uint32_t kind, const char16_t* text) noexcept;
  // The type alias above takes no slot. The user value comes back as the callback's first
  // argument, which is how a plain function finds its object, since a capturing lambda does not
  // convert to this type. From C++17 on, noexcept is part of the type, so the function passed must
  // be declared noexcept as well.
  virtual void SetInitialisationNotice(InitialisationNotice notice,
                                       uintptr_t user) noexcept = 0;       // 29
  virtual uintptr_t Reserved30(uintptr_t first) noexcept = 0;              // 30
  virtual uintptr_t Reserved31(uintptr_t first) noexcept = 0;              // 31
  virtual void SetProjectName(const char16_t* name) noexcept = 0;          // 32
  virtual void SetSecondHostText(const char16_t* text) noexcept = 0;       // 33
  // Slot 81, StoreHostInteger, has the same signature; as with the host object, the two must be
  // kept apart.
  virtual void SetHostInteger(uintptr_t value) noexcept = 0;               // 34
  virtual uintptr_t nGetHostInteger() noexcept = 0;                        // 35
  virtual void PostToUiThread(uintptr_t value) noexcept = 0;               // 36
  virtual void Reserved37() noexcept = 0;                                  // 37
  virtual void LoadProjectFeatureSet() noexcept = 0;                       // 38
  virtual void PostToUiWindow(uintptr_t a, uintptr_t b) noexcept = 0;      // 39
  virtual uintptr_t Reserved40() noexcept = 0;                             // 40
  // EndBusy takes no argument, so the number answered here is not a token that has to be handed
  // back.
  virtual uint32_t BeginBusy() noexcept = 0;                               // 41
  virtual void EndBusy() noexcept = 0;                                     // 42
  virtual void SetWindowHost(void* host) noexcept = 0;                     // 43
  // The unnamed first parameter is still passed and keeps its place in the call; leaving it out
  // would change the signature.
  virtual uintptr_t Reserved44(uintptr_t, uintptr_t second) noexcept = 0;  // 44
  virtual uintptr_t Reserved45(uintptr_t first) noexcept = 0;              // 45
  // Truth values cross the boundary as 32-bit integers instead of bool, which fixes their width
  // for both sides.
  virtual uint32_t bWriteDebugText(const char16_t* text) noexcept = 0;     // 46
  virtual uintptr_t Reserved47(uintptr_t first) noexcept = 0;              // 47
  virtual uintptr_t Reserved48(uintptr_t first) noexcept = 0;              // 48
  virtual uintptr_t Reserved49(uintptr_t first) noexcept = 0;              // 49
  virtual uintptr_t Reserved50(uintptr_t first) noexcept = 0;              // 50
  virtual uintptr_t Reserved51() noexcept = 0;                             // 51
  virtual uintptr_t Reserved52() noexcept = 0;                             // 52
  // Only the window is passed; the flag of the name is not an argument, so a caller has no say in
  // its value here.
  virtual void SetHostWindowAndFlag(uintptr_t window) noexcept = 0;        // 53
  virtual uintptr_t Reserved54() noexcept = 0;                             // 54
  virtual uintptr_t Reserved55() noexcept = 0;                             // 55
  // Answers the same type that SetTimerSuspension takes, so a caller can read the present value,
  // change it for a while and put it back afterwards.
  virtual uint32_t nGetTimerSuspension() noexcept = 0;                     // 56
  virtual void SetTimerSuspension(uint32_t suspended) noexcept = 0;        // 57
  virtual const char16_t* pszEmptyText() noexcept = 0;                     // 58
  virtual uintptr_t Reserved59() noexcept = 0;                             // 59
  virtual uintptr_t Reserved60() noexcept = 0;                             // 60
  virtual uintptr_t Reserved61() noexcept = 0;                             // 61
  virtual uint32_t bLoadBuiltinResources() noexcept = 0;                   // 62
  virtual uintptr_t Reserved63(uintptr_t first) noexcept = 0;              // 63
  virtual uintptr_t Reserved64(uintptr_t first) noexcept = 0;              // 64
  virtual uintptr_t Reserved65() noexcept = 0;                             // 65
  // The reading operation comes first in this pair, whereas for value D in slots 77 and 78 the
  // setting one does. Making the pairs uniform would break the slot order.
  virtual uintptr_t nGetHostValueC() noexcept = 0;                         // 66
  virtual void SetHostValueC(uintptr_t value) noexcept = 0;                // 67
  virtual uintptr_t Reserved68() noexcept = 0;                             // 68
  virtual uintptr_t Reserved69() noexcept = 0;                             // 69
  // The answer is signed, unlike the other numeric results of this interface, so it should not be
  // stored in an unsigned variable before it is tested.
  virtual int32_t nSetCharset(uint32_t charset,
                              CXError* error) noexcept = 0;       // 70
  virtual uintptr_t Reserved71(uintptr_t first) noexcept = 0;     // 71
  virtual void* pCurrentWindowCompanion(uintptr_t) noexcept = 0;  // 72
  virtual uintptr_t nCurrentWindowHandle() noexcept = 0;          // 73
  virtual void StoreHostObject(uintptr_t value) noexcept = 0;     // 74
  virtual uintptr_t Reserved75(uintptr_t first) noexcept = 0;     // 75
  virtual uintptr_t Reserved76() noexcept = 0;                    // 76
  virtual void SetHostValueD(uintptr_t value) noexcept = 0;       // 77
  virtual uintptr_t nGetHostValueD() noexcept = 0;                // 78
  virtual uintptr_t Reserved79() noexcept = 0;                    // 79
  virtual uintptr_t Reserved80(uintptr_t first) noexcept = 0;     // 80
  virtual void StoreHostInteger(uintptr_t value) noexcept = 0;    // 81
  virtual uintptr_t Reserved82() noexcept = 0;                    // 82
  virtual uintptr_t nWindowCodeValue1() noexcept = 0;             // 83
  virtual uintptr_t nWindowCodeValue2() noexcept = 0;             // 84
  virtual void ClearVmWord() noexcept = 0;                        // 85
  // The last slot: numbers 0 to 86 make the 87 operations, and anything appended would have to
  // follow it.
  virtual void DeleteThis() noexcept = 0;                         // 86

 protected:
  // Protected, so that deleting through an interface pointer does not compile and lifetime stays
  // with the operations above; not virtual, so that it adds no slot to the table.
  ~IApplicationCompanion() = default;
};
