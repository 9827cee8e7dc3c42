#include "database/localfile/FileSets.h"

#include <utility>

#include "common/errors/CXError.h"
#include "database/localfile/DataFile.h"
#include "database/localfile/FileExchange.h"
#include "database/localfile/StructureChange.h"
#include "platform/Files.h"

namespace {

// One companion part: its extension, whether it was rebuilt, whether
// each set has it.
struct SPart {
  const char16_t* extension;
  bool rebuilt;
  bool newHas;
  bool oldHas;
};

bool bMove(const std::u16string& from, const std::u16string& to, CXError* error) {
  return bMoveFile(to.c_str(), from.c_str(), error);
}

bool bExchangePart(const CStructureChange& plan, const SPart& part, bool memo, CXError* error) {
  const std::u16string n = plan.newBase + part.extension, o = plan.oldBase + part.extension;
  if (!part.rebuilt) {
    // The kept old data gets its part back.
    if (plan.keepBackup && part.oldHas) return bCopyFile(n.c_str(), o.c_str(), true, error);
    return true;
  }
  if (part.newHas && part.oldHas) return ExchangeFiles(n, o, error);
  if (part.newHas) {
    if (memo) return bMove(n, o, error);
    if (bSameFileName(n.c_str(), o.c_str())) return true;
    platform::DeleteFile(o);
    return bMove(n, o, error);
  }
  if (part.oldHas) {
    if (memo) return bMove(o, n, error);
    if (bSameFileName(n.c_str(), o.c_str())) return true;
    platform::DeleteFile(n);
    return bMove(o, n, error);
  }
  return true;
}

// Step 0 is the data file, then the index, full-text and memo parts.
constexpr int kSteps = 4;

bool bRunStep(const CStructureChange& plan, int step, CXError* error) {
  if (step == 0) return ExchangeFiles(plan.newBase + plan.newExtension, plan.oldBase + plan.oldExtension, error);
  const bool all = plan.bAcceptsOtherNames();
  const SPart parts[] = {{u".ndx", plan.rebuildIndexes || all, plan.newHasIndex, plan.oldHasIndex},
                         {u".ftx", plan.rebuildFullText || all, plan.newHasFullText, plan.oldHasFullText},
                         {u".mmo", plan.rebuildMemos || all, plan.newHasMemo, plan.oldHasMemo}};
  return bExchangePart(plan, parts[step - 1], step == 3, error);
}

void SwapRoles(CStructureChange& plan) noexcept {
  std::swap(plan.newBase, plan.oldBase);
  std::swap(plan.newExtension, plan.oldExtension);
}

// The steps done run again with the roles swapped, which undoes them. A
// step that cannot be put back stops the undo and raises its error; the new
// names then hold old data, so whole is cleared and nothing may delete them.
void UndoSteps(CStructureChange& plan, int done, bool* whole) {
  CXError error;
  SwapRoles(plan);
  int undo = 0;
  while (undo < done && bRunStep(plan, undo, &error)) ++undo;
  SwapRoles(plan);
  if (undo == done) return;
  if (whole) *whole = false;
  RaiseFileStepError(error);
}

// A program that opened the old data file while the files were being
// exchanged would go on writing into a file that is then deleted: the
// exchange is undone and refused.
void RefuseOldDataInUse(CStructureChange& plan, bool* whole) {
  if (!CDataFile::bHasUsers(plan.newBase + plan.newExtension)) return;
  UndoSteps(plan, kSteps, whole);
  CDataFile::RaiseInUse(plan.oldBase + plan.oldExtension);
}

// The new data file held for sole use: while the exchange has it under
// the old name no program joins it, since a put-back would take it away
// again and delete it under them; they are refused as opens during the
// copy are.
class CNewDataHold {
 public:
  explicit CNewDataHold(const CStructureChange& plan) noexcept
      : m_handle(CDataFile::HoldSoleUse(plan.newBase + plan.newExtension)) {}
  ~CNewDataHold() {
    if (m_handle != platform::kInvalidFileHandle) platform::CloseFile(m_handle);
  }
  CNewDataHold(const CNewDataHold&) = delete;
  CNewDataHold& operator=(const CNewDataHold&) = delete;

 private:
  platform::FileHandle m_handle;
};

void ExchangeHoldingNewData(CStructureChange& plan, bool* whole) {
  const CNewDataHold hold(plan);
  ExchangeFileSets(plan, whole);
  RefuseOldDataInUse(plan, whole);
}

}  // namespace

void ExchangeFileSets(CStructureChange& plan, bool* whole) {
  CXError error;
  for (int step = 0; step < kSteps; ++step) {
    if (bRunStep(plan, step, &error)) continue;
    UndoSteps(plan, step, whole);
    RaiseFileStepError(error);
  }
}

void CommitFileExchange(CStructureChange& plan) {
  bool whole = true;
  try {
    ExchangeHoldingNewData(plan, &whole);
  } catch (...) {
    if (whole) DeleteNewFiles(plan);
    throw;
  }
  // The names at the new base now hold the old data.
  platform::DeleteFile(plan.newBase + plan.newExtension);
  if (plan.oldHasIndex) platform::DeleteFile(plan.newBase + u".ndx");
  if (plan.oldHasFullText) platform::DeleteFile(plan.newBase + u".ftx");
  if (plan.oldHasMemo) platform::DeleteFile(plan.newBase + u".mmo");
}

void DeleteNewFiles(const CStructureChange& plan) {
  platform::DeleteFile(plan.newBase + plan.newExtension);
  if (plan.newHasIndex) platform::DeleteFile(plan.newBase + u".ndx");
  if (plan.newHasFullText) platform::DeleteFile(plan.newBase + u".ftx");
  if (plan.newHasMemo) platform::DeleteFile(plan.newBase + u".mmo");
}
