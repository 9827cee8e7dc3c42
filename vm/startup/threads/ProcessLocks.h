#pragma once
// The process-wide locks of the language's threads and synchronisation
// objects: seven critical sections with fixed uses and the machine's main
// lock, under which every look-up of a thread or a synchronisation object
// runs. Made once per process (CVM::InitLocks).
#include <mutex>
#include <string>

enum : int {
  kLockProgramQueue = 0,  // the program lock's queue
  kLockThreadList = 1,    // the thread list and thread starts
  kLockIndexContainers = 2,  // the library containers of the project index
  kProcessSectionCount = 7,
};

struct SProcessLocks {
  std::recursive_mutex sections[kProcessSectionCount];
  std::recursive_mutex main;
};

class CXError;

// The name of a synchronisation object as the lists compare it: case and
// accents ignored; null and empty give "". False, with the no-memory error
// in error (when given), when no memory is left for it.
bool bFoldSyncName(const char16_t* name, std::u16string& folded, CXError* error) noexcept;
