#pragma once
// The virtual machine's project object ("VMProjet", class 3 of component
// 0), asked for through the component manager each time the library needs
// a project fact and released after use. Operations keep their positions
// and the widths of the machine's answers.
#include <cstdint>

class IComponentManager;
class IPersistenceStore;

class IVmProject {
 public:
  virtual void Reserved0() noexcept {}
  virtual void Reserved1() noexcept {}
  virtual void Reserved2() noexcept {}
  virtual void Reserved3() noexcept {}
  virtual void Reserved4() noexcept {}
  virtual void Reserved5() noexcept {}
  virtual void Release() noexcept = 0;                      // 6
  virtual void Reserved7() noexcept {}
  virtual void Reserved8() noexcept {}
  virtual const char16_t* pszProjectName() noexcept = 0;    // 9
  virtual const char16_t* pszRegistryKey() noexcept = 0;    // 10
  virtual void Reserved11() noexcept {}
  virtual void Reserved12() noexcept {}
  virtual void Reserved13() noexcept {}
  virtual uint32_t nProjectValue14() noexcept = 0;          // 14
  virtual void Reserved15() noexcept {}
  virtual void Reserved16() noexcept {}
  virtual void Reserved17() noexcept {}
  virtual void Reserved18() noexcept {}
  virtual void Reserved19() noexcept {}
  virtual void Reserved20() noexcept {}
  virtual void Reserved21() noexcept {}
  virtual uint32_t nProjectFlag22() noexcept = 0;           // 22

 protected:
  ~IVmProject() = default;
};

inline constexpr uint32_t kClassVmProject = 3;
inline constexpr uint32_t kVmComponent = 0;
inline constexpr char16_t kVmProjectName[] = u"VMProjet";

// A project object from the manager, null without one.
IVmProject* pAskVmProject(IComponentManager* manager) noexcept;

// The machine's persistence store: the handle of the machine's object 8
// (its operation 7 with 2) wrapped by the manager as "Persistance"; null
// without a machine interface, a manager or such an object. The caller
// owns the store.
IPersistenceStore* pAskPersistenceStore(void* machine, IComponentManager* manager) noexcept;
