#pragma once
// The machine's objects that execution contexts hand out to built-in
// functions, installed by the start-up code as each is made (null until
// then).
struct SThreadRecord;

struct SMachineObjects {
  void* pVM = nullptr;
  // The multi-thread object, the object made at start-up for components,
  // the pool of slot-sized blocks and the default element.
  void* pThreadsObject = nullptr;
  void* pHelperObject = nullptr;
  void* pSlotPool = nullptr;
  void* pDefaultElement = nullptr;
  // The thread record of the main context.
  const SThreadRecord* pMainThread = nullptr;
};

SMachineObjects& MachineObjects() noexcept;
