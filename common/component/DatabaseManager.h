#pragma once
// The database engine's manager ("NDManager", class 76 of component 7),
// made through the component manager: the machine holds one for the run,
// the control library asks one and releases it within one call.
// Operations keep their positions.
#include <cstdint>

class CXError;
struct IDatabaseContextFace;

inline constexpr uint32_t kClassDatabaseManager = 76;
inline constexpr uint32_t kDatabaseComponent = 7;
inline constexpr char16_t kDatabaseManagerName[] = u"NDManager";
// The manager's interface version and the oldest its callers may expect.
inline constexpr uint32_t kDatabaseManagerVersion = 15, kDatabaseManagerOldestVersion = 2;

class IDatabaseManager {
 public:
  virtual uint32_t nGetInterfaceVersion() noexcept { return kDatabaseManagerVersion; }              // 0
  virtual uint32_t nGetOldestCompatibleVersion() noexcept { return kDatabaseManagerOldestVersion; }  // 1
  virtual uint32_t nGetComponentNumber() noexcept { return kDatabaseComponent; }                     // 2
  virtual void Reserved3() noexcept {}
  virtual void Reserved4() noexcept {}
  virtual void Reserved5() noexcept {}
  virtual void Release() noexcept = 0;  // 6
  // The machine the engine works for; null makes it forget the machine.
  virtual void SetVirtualMachine(void* /*vm*/) noexcept {}  // 7
  virtual void Reserved8() noexcept {}
  // A new context that starts from the source's settings and, unless the
  // flags hold 0x20, from its state and open files; null, with the reason
  // in the error when one is given, when it cannot be made.
  virtual IDatabaseContextFace* pDuplicateContext(IDatabaseContextFace* /*source*/, uint32_t /*flags*/,
                                                  CXError* /*error*/) noexcept {  // 9
    return nullptr;
  }
  virtual void Reserved10() noexcept {}
  virtual void Reserved11() noexcept {}
  virtual void Reserved12() noexcept {}
  virtual void Reserved13() noexcept {}
  virtual void Reserved14() noexcept {}
  virtual void Reserved15() noexcept {}
  virtual void Reserved16() noexcept {}
  virtual void Reserved17() noexcept {}
  virtual void Reserved18() noexcept {}
  virtual void Reserved19() noexcept {}
  virtual void Reserved20() noexcept {}
  virtual void Reserved21() noexcept {}
  virtual void Reserved22() noexcept {}
  virtual void Reserved23() noexcept {}
  virtual void Reserved24() noexcept {}
  virtual void Reserved25() noexcept {}
  virtual void Reserved26() noexcept {}
  // Non-zero while the engine pumps window messages inside an operation.
  virtual uintptr_t nPumpingMessages() noexcept = 0;  // 27

 protected:
  ~IDatabaseManager() = default;
};

