#pragma once
// The plan of a change of a local file's set of files: the old set, the
// new set built beside it, what each set holds and what was rebuilt, read
// by the exchange of the two sets.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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
  std::u16string newPassword;  // with kChangePassword
  std::u16string oldBase;
  std::u16string oldExtension;
  std::u16string oldPassword;
  // The marks below are filled by CompareStructures.
  bool changed = false;         // the file is converted at all
  bool rewriteRecords = false;  // the records are stored otherwise: all rewritten
  bool formatChanged = false;   // the large-file option changed
  bool nullsAdded = false;      // the new description manages nulls, the old did not
  bool unpadTexts = false;      // texts stored padded no longer are
  bool padTexts = false;        // the new description pads its texts
  bool keyItemsPresent = false;   // the new description has key items
  bool fullTextOverMemo = false;  // a new full-text index covers a memo item
  // The new description's automatic identifier the old one lacks (-1 none).
  int32_t newAutoIdItem = -1;
  // {old item number, new item number} of each new item the old one has.
  std::vector<std::pair<uint32_t, uint32_t>> itemPairs;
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
  // The password the file has once changed.
  const std::u16string& FinalPassword() const noexcept {
    return (options & kChangePassword) ? newPassword : oldPassword;
  }
};
