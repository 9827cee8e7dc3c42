#pragma once
// The machine's small interface of three operations (handed out by
// operation 24 of the machine's interface) and its host services (object
// query class id 100): the numbered query, the start steps a host takes
// without a launcher, the character set of the run without telling the
// components, and the libraries a host loaded itself. The operations keep
// their positions in the tables; the positions no one uses answer 0.
#include <cstdint>

#include "platform/Modules.h"

class CLibraryContainer;
class CXError;
class IProjectSettings;

class IVmSmallInterface {
 public:
  virtual uintptr_t nSmallSlot0() noexcept { return 0; }  // 0
  virtual uintptr_t nSmallSlot1() noexcept { return 0; }  // 1
  virtual uintptr_t nSmallSlot2() noexcept { return 0; }  // 2

 protected:
  ~IVmSmallInterface() = default;
};

IVmSmallInterface& VmSmallInterface() noexcept;

// A library list block handed to host operation 40: its bytes and size.
struct SHostLibraryList {
  const uint8_t* bytes = nullptr;
  uint32_t size = 0;
};

// A project description's stored bytes handed to host operation 51.
struct SHostDescription {
  const uint8_t* bytes = nullptr;
  uint32_t size = 0;
};

class IVmHostServices {
 public:
#define KP_HOST_SLOT(n) \
  virtual uintptr_t nHostSlot##n() noexcept { return 0; }
  KP_HOST_SLOT(0) KP_HOST_SLOT(1) KP_HOST_SLOT(2) KP_HOST_SLOT(3) KP_HOST_SLOT(4) KP_HOST_SLOT(5)
  KP_HOST_SLOT(6) KP_HOST_SLOT(7) KP_HOST_SLOT(8) KP_HOST_SLOT(9) KP_HOST_SLOT(10) KP_HOST_SLOT(11)
  KP_HOST_SLOT(12) KP_HOST_SLOT(13) KP_HOST_SLOT(14) KP_HOST_SLOT(15) KP_HOST_SLOT(16) KP_HOST_SLOT(17)
  // The machine's numbered query.
  virtual uintptr_t pQuery(uint32_t number, uintptr_t argument) noexcept = 0;  // 18
  KP_HOST_SLOT(19) KP_HOST_SLOT(20) KP_HOST_SLOT(21) KP_HOST_SLOT(22) KP_HOST_SLOT(23) KP_HOST_SLOT(24)
  KP_HOST_SLOT(25) KP_HOST_SLOT(26) KP_HOST_SLOT(27) KP_HOST_SLOT(28) KP_HOST_SLOT(29)
  // The component manager (when there is none), configuration mask 0 and
  // the program's paths; false with the machine's error copied.
  virtual bool bPrepareHostRun(CXError* error) noexcept = 0;  // 30
  KP_HOST_SLOT(31) KP_HOST_SLOT(32) KP_HOST_SLOT(33) KP_HOST_SLOT(34) KP_HOST_SLOT(35) KP_HOST_SLOT(36)
  KP_HOST_SLOT(37) KP_HOST_SLOT(38)
  // The run's character set and language identifier, the components not
  // told; true when the pair changed.
  virtual bool bStoreCharacterSet(uint32_t characterSet, uint32_t languageId) noexcept = 0;  // 39
  // The component manager from a library list, the main thread record and
  // the project objects; false with the machine's error copied.
  virtual bool bStartFromLibraryList(const SHostLibraryList* list, CXError* error) noexcept = 0;  // 40
  // A library the host loaded, registered as the component of that number.
  virtual bool bRegisterHostLibrary(int32_t number, const char16_t* fileName, bool library,
                                    platform::ModuleHandle module, CXError* error) noexcept = 0;  // 41
  KP_HOST_SLOT(42) KP_HOST_SLOT(43) KP_HOST_SLOT(44) KP_HOST_SLOT(45)
  // The loaded project description's settings interface with one reference;
  // null without a project.
  virtual IProjectSettings* pDescriptionInterface() noexcept = 0;  // 46
  // The library container opened first of those still open; null when none.
  virtual CLibraryContainer* pFirstContainer() noexcept = 0;  // 47
  KP_HOST_SLOT(48) KP_HOST_SLOT(49) KP_HOST_SLOT(50)
  // A project description of the run without a user interface read from the
  // bytes: its settings interface with one reference, whose last release
  // deletes it; null (nothing kept) with the reading's error when they do
  // not read.
  virtual IProjectSettings* pReadDescription(const SHostDescription* description, CXError* error) noexcept = 0;  // 51
  KP_HOST_SLOT(52) KP_HOST_SLOT(53)
#undef KP_HOST_SLOT

 protected:
  ~IVmHostServices() = default;
};

IVmHostServices& VmHostServices() noexcept;
