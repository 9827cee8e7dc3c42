/*
 * Compares the old and new descriptions of a local file and decides how much of it must be
 * converted. CheckStructureChange raises an error for differences the plan's options do not
 * accept; CompareStructures fills the plan's marks, from item pairs to the parts to rebuild. Both
 * read the plan's options, and CompareStructures also its passwords, so these must be set
 * beforehand. The helpers each judge one part: records, keys, full-text indexes or memos.
 */
#include "database/localfile/StructureComparison.h"

#include <vector>

#include "database/component/DatabaseModule.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/localfile/IdentificationNames.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/localfile/StructureChange.h"

namespace {

// The offset counts too, so an item that only moves, say from offset 10 to 14 because an earlier
// one grew, makes the stored records differ.
bool bStoredAlike(const CItemDescription& a, const CItemDescription& b) {
  return a.Name() == b.Name() && a.nItemType() == b.nItemType() && a.nElementSize() == b.nElementSize() &&
         a.nDimension() == b.nDimension() && a.nOffset() == b.nOffset() && a.nBitIndex() == b.nBitIndex() &&
         a.bIsNullable() == b.bIsNullable() && a.bIsComposite() == b.bIsComposite() &&
         a.nAttributes() == b.nAttributes();
}

bool bRecordsAlike(const CFileDescription& old, const CFileDescription& now) {
  // The password option follows the file, not the description asked for.
  const uint32_t options = (old.nOptions() ^ now.nOptions()) & ~kOptionPassword;
  // The exclusive or leaves just the option bits that differ. Equal item counts must be settled
  // first, since the loop below reads both descriptions up to the old count.
  if (old.nGetItemCount() != now.nGetItemCount() || options != 0 ||
      IdentificationNamesOf(old) != IdentificationNamesOf(now) ||
      old.FullTextIndexes().size() != now.FullTextIndexes().size()) {
    return false;
  }
  for (uint32_t i = 0; i < old.nGetItemCount(); ++i)
    if (!bStoredAlike(*old.pGetItem(i), *now.pGetItem(i))) return false;
  return true;
}

bool bKeysAlike(const CFileDescription& old, const CFileDescription& now) {
  return old.nGetKeyCount() == now.nGetKeyCount() && old.bCompare(now, kCompareKeys, nullptr);
}

bool bFullTextAlike(const CFileDescription& old, const CFileDescription& now) {
  const auto& before = old.FullTextIndexes();
  const auto& after = now.FullTextIndexes();
  if (before.size() != after.size()) return false;
  // Indexes are compared by place, so the same two in swapped order count as a change.
  for (size_t i = 0; i < before.size(); ++i)
    if (!before[i].bIsSame(after[i], CFullTextDescription::kCompareOptions, nullptr)) return false;
  return true;
}

// The memo items, in order, with their names and kinds.
bool bMemosAlike(const CFileDescription& old, const CFileDescription& now) {
  // Only memo items are collected, so an ordinary item added between two memos does not make the
  // memos differ.
  std::vector<const CItemDescription*> before, after;
  for (uint32_t i = 0; i < old.nGetItemCount(); ++i)
    if (old.pGetItem(i)->bIsMemo()) before.push_back(old.pGetItem(i));
  for (uint32_t i = 0; i < now.nGetItemCount(); ++i)
    if (now.pGetItem(i)->bIsMemo()) after.push_back(now.pGetItem(i));
  if (before.size() != after.size()) return false;
  for (size_t i = 0; i < before.size(); ++i)
    if (before[i]->Name() != after[i]->Name() || before[i]->nKind() != after[i]->nKind()) return false;
  return true;
}

// Items are matched by name alone, so a renamed item counts as new. Old items A, B and new items
// B, C, A give the pairs {1, 0} and {0, 2}; C has no pair, and if it is an automatic identifier
// newAutoIdItem becomes 2. The marks are reset first, so a plan can be filled again.
void PairItems(const CFileDescription& old, const CFileDescription& now, CStructureChange& plan) {
  plan.itemPairs.clear();
  plan.newAutoIdItem = -1;
  plan.keyItemsPresent = false;
  for (uint32_t n = 0; n < now.nGetItemCount(); ++n) {
    const CItemDescription* item = now.pGetItem(n);
    plan.keyItemsPresent = plan.keyItemsPresent || item->bIsKey();
    const int32_t counterpart = old.nIndexOf(old.pFindItemByName(item->Name()));
    if (counterpart >= 0) plan.itemPairs.emplace_back(uint32_t(counterpart), n);
    else if (item->bIsAutomaticIdentifier() && plan.newAutoIdItem < 0) plan.newAutoIdItem = int32_t(n);
  }
}

}  // namespace

void CheckStructureChange(const CFileDescription& old, const CFileDescription& now, const CStructureChange& plan,
                          const std::u16string& dataPath) {
  const SIdentificationNames before = IdentificationNamesOf(old), after = IdentificationNamesOf(now);
  // Accepting either other name also accepts a lower generation, but not the other name: with
  // kChangeAcceptFirstName alone, a different second name still raises its error.
  const uint32_t lowerAccepted = kChangeAcceptLowerGeneration | kChangeAcceptFirstName | kChangeAcceptSecondName;
  if (now.nGeneration() < old.nGeneration() && !(plan.options & lowerAccepted))
    RaiseDataFileError(kErrGenerationLower, dataPath);
  if (before.first != after.first && !(plan.options & kChangeAcceptFirstName))
    RaiseDataFileError(kErrFirstNameDiffers, dataPath);
  if (before.second != after.second && !(plan.options & kChangeAcceptSecondName))
    RaiseDataFileError(kErrSecondNameDiffers, dataPath);
}

void CompareStructures(const CFileDescription& old, const CFileDescription& now, CStructureChange& plan) {
  PairItems(old, now, plan);
  plan.padTexts = now.bPadsTexts();
  plan.unpadTexts = old.bPadsTexts() && !now.bPadsTexts();
  plan.nullsAdded = now.bManagesNulls() && !old.bManagesNulls();
  plan.formatChanged = ((old.nOptions() ^ now.nOptions()) & kOptionLargeFile) != 0;
  plan.fullTextOverMemo = false;
  for (const CFullTextDescription& index : now.FullTextIndexes())
    for (const CItemDescription* item : index.Items()) plan.fullTextOverMemo = plan.fullTextOverMemo || item->bIsMemo();

  plan.oldHasIndex = old.nGetKeyCount() > 0;
  plan.newHasIndex = now.nGetKeyCount() > 0;
  plan.oldHasMemo = old.nGetMemoCount() > 0;
  plan.newHasMemo = now.nGetMemoCount() > 0;
  plan.oldHasFullText = !old.FullTextIndexes().empty();
  plan.newHasFullText = !now.FullTextIndexes().empty();

  // A new password counts only with kChangePassword set, and giving the same password again
  // rewrites nothing.
  const bool passwordChanges = (plan.options & kChangePassword) && plan.newPassword != plan.oldPassword;
  plan.rewriteRecords = passwordChanges || !bRecordsAlike(old, now);
  // Other names accepted: every part is made anew.
  const bool everything = plan.rewriteRecords || plan.bAcceptsOtherNames();
  // An index rebuild needs keys in the new description. Rewritten records force it even when the
  // keys are alike; the memo decision further down does not follow rewriteRecords.
  plan.rebuildIndexes = plan.newHasIndex && (everything || !bKeysAlike(old, now));
  plan.rebuildFullText = plan.newHasFullText && (everything || !bFullTextAlike(old, now));
  // Memo items alike keep their chains, whose owners name record and slot.
  plan.rebuildMemos = plan.newHasMemo && (plan.bAcceptsOtherNames() || !bMemosAlike(old, now));
  // Comparing the old and new presence catches a part that disappears: going from three keys to
  // none leaves rebuildIndexes false, yet the file must change. A generation that differs alone
  // also sets changed, with every rebuild mark false.
  plan.changed = plan.rewriteRecords || plan.rebuildIndexes || plan.rebuildFullText || plan.rebuildMemos ||
                 plan.oldHasIndex != plan.newHasIndex || plan.oldHasFullText != plan.newHasFullText ||
                 old.nGeneration() != now.nGeneration();
}
