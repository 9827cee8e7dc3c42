/*
 * Fills a table of operations with a function that returns 0, then replaces two entries so that
 * adding and releasing a use change a count and return its new value. The table is built once and
 * shared, while the count and the list of releases belong to the object passed as self.
 */
#pragma once
// A database context face that answers nothing but counts the uses added
// (position 151) and the releases (position 562) with the code context
// each release names.
#include <array>
#include <vector>

#include "common/component/DatabaseContextFace.h"

struct CountedContextFace : IDatabaseContextFace {
  CountedContextFace() { pOperations = Table().data(); }
  int uses = 0;
  std::vector<void*> releasedBy;

 private:
  static uintptr_t Nothing(IDatabaseContextFace*, uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t) {
    return 0;
  }
  static uintptr_t AddUse(IDatabaseContextFace* self, uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t,
                          uintptr_t) {
    return uintptr_t(++static_cast<CountedContextFace*>(self)->uses);
  }
  static uintptr_t ReleaseUse(IDatabaseContextFace* self, uintptr_t code, uintptr_t, uintptr_t, uintptr_t, uintptr_t,
                              uintptr_t) {
    auto* face = static_cast<CountedContextFace*>(self);
    face->releasedBy.push_back(reinterpret_cast<void*>(code));
    // May fall below zero; nothing is destroyed at zero.
    return uintptr_t(--face->uses);
  }
  static const std::array<ContextOperation, kContextOperationCount>& Table() {
    static const auto table = [] {
      std::array<ContextOperation, kContextOperationCount> made{};
      // Must come first, or it would overwrite both counting entries.
      made.fill(&Nothing);
      made[kOpAddRef] = &AddUse;
      made[kOpRelease] = &ReleaseUse;
      return made;
    }();
    return table;
  }
};
