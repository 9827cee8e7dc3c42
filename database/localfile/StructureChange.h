#pragma once
// The plan of a change of a local file's set of files: the old set, the
// new set built beside it, what each set holds and what was rebuilt, read
// by the exchange of the two sets.
#include <cstdint>
#include <memory>
#include <string>

#include "database/localfile/FileSecurity.h"

// Options of the plan.
enum : uint32_t {
  kChangePassword = 0x01,
  kChangeAcceptLowerGeneration = 0x02,
  kChangeAcceptFirstName = 0x04,
  kChangeAcceptSecondName = 0x08,
};

struct CStructureChange {
  uint32_t options = 0;
  bool keepBackup = false;  // the old set stays, at the new base
  std::u16string newBase;   // without extension
  std::u16string newExtension;
  std::u16string oldBase;
  std::u16string oldExtension;
  bool rebuildIndexes = false;
  bool rebuildFullText = false;
  bool rebuildMemos = false;
  bool newHasIndex = false;
  bool newHasFullText = false;
  bool newHasMemo = false;
  bool oldHasIndex = false;
  bool oldHasFullText = false;
  bool oldHasMemo = false;
  // The old set's security, kept by SaveSecurity.
  std::unique_ptr<SPlanSecurity> security;

  // With a different identification name accepted every part is rebuilt.
  bool bAcceptsOtherNames() const noexcept {
    return (options & (kChangeAcceptFirstName | kChangeAcceptSecondName)) != 0;
  }
};
