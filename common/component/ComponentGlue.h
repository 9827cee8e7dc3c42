#pragma once
#include <cstdint>

#include "common/component/ComponentBase.h"
#include "common/component/ComponentLink.h"
#include "common/component/MessageTable.h"
#include "common/component/ModuleInfo.h"
#include "common/component/ProtocolRecords.h"

// What a component library declares about itself; the common glue answers the
// protocol's entry points from it (see ComponentExports.h).
struct ComponentDescription {
  const ModuleInfo* module;          // the library's gstModuleInfo
  const CMessageTable* messages;     // the library's message table
  uint32_t elementCount;             // InfoComposante 2 and library object operation 10
  CComponentLink* (*createLink)() noexcept;            // null: the base link
  CComponentBase* (*createLibraryObject)() noexcept;   // class id 60; null: the base object
  void* (*queryObject)(uint32_t classId) noexcept;     // other class ids; may be null
  uintptr_t (*info)(uint32_t query, uint32_t index) noexcept;  // the library's tables; may be null
  const ProvidedProxy* provided;
  uint16_t providedCount;
  const RequiredProxy* required;
  uint16_t requiredCount;
  bool keepsMessageCallback;         // command 2 is stored and asked first by command 3
  bool countsLibraryStarts = false;  // only the first start and the matching end run
};

// The virtual machine's services bound at the first attach.
struct BoundServices {
  void* typeRegistry = nullptr;   // 9
  void* service10 = nullptr;
  void* textService = nullptr;    // 12 (replaced by code 4878)
  void* stringAllocator = nullptr;  // 13
  void* service15 = nullptr;
  void* manager = nullptr;        // 7, or the attach block's
  uintptr_t flags = 0;            // 4
  uintptr_t service14 = 0;
};

// Settings block: six texts, then the run code (1), run mode (5), language
// code (2), product name (3) and virtual-machine version (8).
enum SettingsWord : uint32_t {
  kSettingRunCode = 6,
  kSettingRunMode = 7,
  kSettingLanguage = 8,
  kSettingProductName = 9,
  kSettingVmVersion = 10,
  kSettingWordCount = 11,
};

// The companion object of a type that the type registry hands out
// (operation 2), counted: a variable keeps the one of its type as its
// attached object, answers its value to the type-registry query, and tells
// it when the variable's storage is freed.
class ITypeCompanion {
 public:
  virtual void AddRef() noexcept = 0;                        // 0
  virtual void Release() noexcept = 0;                       // 1
  virtual void Reserved2() noexcept = 0;                     // 2-8
  virtual void Reserved3() noexcept = 0;
  virtual void Reserved4() noexcept = 0;
  virtual void Reserved5() noexcept = 0;
  virtual void Reserved6() noexcept = 0;
  virtual void Reserved7() noexcept = 0;
  virtual void Reserved8() noexcept = 0;
  virtual uintptr_t nValue() noexcept = 0;                   // 9
  virtual void StorageFreed(void* pContext) noexcept = 0;    // 10

 protected:
  ~ITypeCompanion() = default;
};

// Interface of the type registry (service 9) as the glue uses it.
class ITypeRegistry {
 public:
  virtual uintptr_t CheckMode(uintptr_t arg, uintptr_t extra) noexcept = 0;       // 0
  virtual void* Reserved1() noexcept = 0;                                          // 1
  virtual void* Companion(void* type) noexcept = 0;                                // 2
  virtual void* Reserved3() noexcept = 0;                                          // 3
  virtual void* FindOrCreateType(const char16_t* descriptor, uintptr_t arg) noexcept = 0;  // 4
};

namespace component {

// State of this library's side of the protocol (one set per deliverable).
const BoundServices& Services() noexcept;
const uintptr_t* Settings() noexcept;
int32_t AttachCount() noexcept;
CComponentLink* Link() noexcept;
bool IsInitialised() noexcept;
platform::ModuleHandle OwnModule() noexcept;
// The description of the library whose entry points last ran.
const ComponentDescription* Description() noexcept;

// The entry points' behaviour.
// Whether this bInitLibrary (TermLibrary) runs its steps: always, or for a
// library that counts its starts, only the first start and the end that
// brings the count back below 2 (an end without a start still runs).
bool bFirstLibraryStart(const ComponentDescription& component) noexcept;
bool bLastLibraryEnd(const ComponentDescription& component) noexcept;
bool bInitLibraryCommon(const ComponentDescription& component, platform::ModuleHandle module) noexcept;
void TermLibraryCommon(const ComponentDescription& component) noexcept;
void DeclareProxy(const ComponentDescription& component, const ProvidedProxy** provided, uint16_t* providedCount,
                  const RequiredProxy** required, uint16_t* requiredCount) noexcept;
uintptr_t Execution(const ComponentDescription& component, uint32_t code, uintptr_t arg, uintptr_t extra) noexcept;
int32_t Command(const ComponentDescription& component, uint32_t command, uintptr_t arg) noexcept;
uintptr_t Info(const ComponentDescription& component, uint32_t query, uint32_t index) noexcept;
void* QueryProxy(const ComponentDescription& component, uint32_t classId) noexcept;

}  // namespace component
