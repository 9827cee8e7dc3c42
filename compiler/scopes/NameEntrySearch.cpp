/*
 * Walks the entries a table holds under one key and returns the first that belongs to the class
 * asked for. bAccepted sorts by kind, and only ranged kinds go on to bInForce, which checks line
 * and configurations.
 */
#include "compiler/scopes/NameEntrySearch.h"

#include "compiler/messages/CompileEnvironment.h"
#include "compiler/scopes/NameTable.h"
#include "compiler/service/TargetConfig.h"

namespace {

// Kinds of names no search finds, and the kind of an element name.
constexpr int32_t kHiddenName53 = 53;
constexpr int32_t kHiddenName114 = 114;
constexpr int32_t kElementName = 113;

// The kinds whose declarations hold the range they are in force over: the
// locals and the loops' own variables.
bool bRangedKind(int32_t kind) noexcept {
  return kind == 8 || kind == 119 || (kind >= 137 && kind <= 140);
}

bool bInForce(const CDeclaredName* declared, const CCompileEnvironment& environment, int32_t line) noexcept {
  // A ranged entry without a declaration has no limits to test and counts as in force.
  if (!declared) return true;
  if (!declared->bVisibleAt(line)) return false;
  const uint32_t targets = environment.targetConfig ? uint32_t(environment.targetConfig->featureMask) : 0;
  // Targets 5 with configurations 1 leave bit 4 uncovered, so the name is out of force. Without a
  // target configuration the targets are 0 and nothing is left uncovered.
  return declared->configurations == 0 || (targets & ~declared->configurations) == 0;
}

bool bAccepted(const CNameEntry& entry, const CCompileEnvironment& environment, int32_t line,
               int32_t nameClass) noexcept {
  const int32_t kind = entry.value;
  if (kind == kHiddenName53 || kind == kHiddenName114) return false;
  if (kind == kElementName) return nameClass == kNamesOfElements;
  if (!bRangedKind(kind)) return nameClass == kNamesInForce;
  const bool inForce = bInForce(entry.declaration, environment, line);
  return nameClass == (inForce ? kNamesInForce : kNamesOutOfRange);
}

}  // namespace

CNameEntry* pFindNameEntry(CNameTable& table, const CCompileEnvironment& environment, CNameKey& key, int32_t line,
                           int32_t nameClass) noexcept {
  CNameEntry** previous = nullptr;
  // pFindEntry sets previous and pFindNext continues from it, so a refused entry does not hide the
  // ones behind it.
  for (CNameEntry* entry = table.pFindEntry(key, &previous); entry; entry = table.pFindNext(&previous))
    if (bAccepted(*entry, environment, line, nameClass)) return entry;
  return nullptr;
}
