#pragma once
// The parts of the communication library that live with its component
// object: the mail engine, the dial-up and FTP managers, the socket layer,
// the serial ports, telephony, SMS and the device links. Each part's code
// registers itself here with the steps it runs when a component object is
// initialised and terminated, and when the first object starts or the last
// one ends; the component object runs the registered steps in the order of
// the part kinds, so a part is added by adding its own files.
#include <cstdint>

namespace com {

class CComComponent;

// In the order of the component object's initialisation steps.
enum ComPartKind : uint32_t {
  kPartMailEngine,
  kPartDialUp,
  kPartFtp,
  kPartSerialPorts,
  kPartSockets,
  kPartTelephony,
  kPartSms,
  kPartDeviceLinks,
  kPartKindCount,
};

struct SComponentPart {
  ComPartKind kind;
  // An object's initialisation: false fails it (the steps already run are
  // undone by the object's termination).
  bool (*start)(CComComponent& component) noexcept;
  // An object's termination; lastObject when no other object remains.
  void (*stop)(CComComponent& component, bool lastObject) noexcept;
  // The first object's initialisation and the last object's termination.
  void (*startProcess)() noexcept;
  void (*endProcess)() noexcept;
  // The address of a variable the part keeps (null: none of its own).
  void* (*variable)(CComComponent& component, uint32_t id) noexcept;
};

// Made as a static object by each part: it links itself into the list.
class CPartRegistration {
 public:
  explicit CPartRegistration(const SComponentPart& part) noexcept;
  const SComponentPart& part;
  CPartRegistration* next = nullptr;
};

// The registered parts in their kind order (null: none of that kind).
const SComponentPart* pRegisteredPart(ComPartKind kind) noexcept;

}  // namespace com
