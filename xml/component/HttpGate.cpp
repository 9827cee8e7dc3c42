/*
 * Asks the process's component manager for objects of other components and passes them on as
 * untyped pointers. ReleaseGate gives a gate back by calling a fixed position of its function
 * table.
 */
#include "xml/component/HttpGate.h"

#include <cstdint>

#include "common/component/ComponentGlue.h"
#include "common/component/ComponentManager.h"
#include "common/errors/CXError.h"
#include "xml/component/XmlModule.h"

namespace {

constexpr uint32_t kHttpClass = 105, kCommunicationComponent = 10;
constexpr uint32_t kVMDataClass = 1, kMachineComponent = 0;

// A gate's own table: slot 6 releases it.
class IGate {
 public:
  // Slot0 to Slot5 only hold positions 0 to 5 so that Release lands at 6; adding, removing or
  // reordering one would make ReleaseGate call another function.
  virtual void Slot0() noexcept = 0;
  virtual void Slot1() noexcept = 0;
  virtual void Slot2() noexcept = 0;
  virtual void Slot3() noexcept = 0;
  virtual void Slot4() noexcept = 0;
  virtual void Slot5() noexcept = 0;
  virtual void Release() noexcept = 0;

 protected:
  ~IGate() = default;
};

IComponentManager* pManager() noexcept { return static_cast<IComponentManager*>(component::Services().manager); }

}  // namespace

void* pGetHttpGate(CXError* error) noexcept {
  IComponentManager* manager = pManager();
  CXError own;
  CXError* report = error ? error : &own;
  void* gate = manager ? manager->pclCreateObject(kHttpClass, kCommunicationComponent, 2, 1, 4, report) : nullptr;
  // An error the manager recorded itself is kept; 40023 is added only while the error object is
  // still empty.
  if (!gate && !report->bIsError()) RecordXmlError(report, kErrXmlNoHttpGate);
  return gate;
}

void ReleaseGate(void* gate) noexcept {
  if (gate) static_cast<IGate*>(gate)->Release();
}

void* pGetVMDataGate() noexcept {
  IComponentManager* manager = pManager();
  CXError scratch;
  return manager ? manager->pclCreateObject(kVMDataClass, kMachineComponent, u"VMData", &scratch) : nullptr;
}
