#pragma once
// The access rights of a file set kept across a change that replaces its
// files: the security descriptors of the old files are read through the
// system's security library before the exchange and applied to the files
// then at the old paths. Without the library (the device has none unless
// one is installed) nothing is read and the new files keep the security
// of their folder. Nothing here raises an error.
#include <cstdint>

struct CStructureChange;

// One file's descriptor: the block the system returned (freed with the
// local free) and its parts, each possibly none.
struct SSecuritySet {
  bool valid = false;
  void* block = nullptr;
  void* owner = nullptr;
  void* group = nullptr;
  void* discretionary = nullptr;
  void* system = nullptr;
};

// What a plan holds of the old set's security; freed with the plan.
struct SPlanSecurity {
  using GetNamedSecurityInfo = uint32_t (*)(const char16_t* name, uint32_t objectType, uint32_t information,
                                            void** owner, void** group, void** discretionary, void** system,
                                            void** block);
  using SetNamedSecurityInfo = uint32_t (*)(char16_t* name, uint32_t objectType, uint32_t information, void* owner,
                                            void* group, void* discretionary, void* system);

  SPlanSecurity() = default;
  SPlanSecurity(const SPlanSecurity&) = delete;
  SPlanSecurity& operator=(const SPlanSecurity&) = delete;
  ~SPlanSecurity();

  void* library = nullptr;
  GetNamedSecurityInfo getSecurityInfo = nullptr;
  SetNamedSecurityInfo setSecurityInfo = nullptr;
  SSecuritySet dataSecurity, memoSecurity, indexSecurity, fullTextSecurity;
};

// Reads the descriptors of the old files; the last reading's result (0
// when nothing could be read).
uint32_t SaveSecurity(CStructureChange& plan);
// Applies them to the files now at the old paths (a part the old set did
// not have takes the data file's); the last result.
uint32_t RestoreSecurity(CStructureChange& plan);
