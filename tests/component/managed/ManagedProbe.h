#pragma once
#include <cstdint>

// What the managed test component records of the load protocol, and the
// switches with which a test makes it refuse one step.
struct ManagedProbe {
  // Counts.
  uint32_t attaches, legacyAttaches, detaches, changes, elementChecks, libraryInits, libraryTerms;
  uint32_t conversionBindings, calcBindings;
  // Memory-state requests and what the last one handed over.
  uint32_t memoryStates;
  uintptr_t memoryReport, memoryRecord;
  // The last translation path of command 1 (empty when cleared), and the
  // message callback of command 2.
  char16_t translationPath[261];
  const void* messageCallback;
  // Switches.
  bool refuseAttach, refuseModernAttach, refuseConversion, refuseElements, refuseLibraryInit;
  // What a request of class 13 got when it asked the manager to destroy
  // itself during the call: true when the manager was still there after it.
  bool managerSurvivedDestroy;
  // The database engine's manager it stands in for (class 76): how many
  // were asked for and released, and the machine it was last given.
  uint32_t engineManagersMade, engineManagerReleases;
  void* engineMachine;
  // How long the making of the engine's manager takes, so that two first
  // loads overlap; and what the test asks when the manager is told to forget
  // the machine (given the machine it forgets).
  uint32_t engineManagerDelayMs;
  void (*engineForgetting)(void* machine);
  // What the test does while the engine's manager is being made.
  void (*engineMaking)();
};

// Class ids the component serves.
enum : uint32_t {
  kManagedClassPlain = 11,       // a static object of its own
  kManagedClassXmlManager = 12,  // the XML component's manager, made through the component manager
  kManagedClassDestroyManager = 13,  // asks the manager to destroy itself while the call runs
};
constexpr uint32_t kManagedComponentNumber = 90;
constexpr uint32_t kManagedMessage = 40001;
