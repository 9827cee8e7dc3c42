#include "database/localfile/WriteSequences.h"

#include <functional>
#include <string>

#include "database/component/DatabaseModule.h"
#include "database/engine/errors/ErrorReporting.h"
#include "database/localfile/LinkPasses.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/records/RecordBuffer.h"

namespace {

constexpr uint32_t kModuleWriteSequences = 37;
constexpr uint32_t kLocationAddPass = 6, kLocationDeletePasses = 7, kLocationModifyPasses = 8;
constexpr uint32_t kLinkPassMessageValue = 512;

// Runs an undo step; false when it failed.
bool bUndo(const std::function<void()>& step) noexcept {
  try {
    step();
    return true;
  } catch (...) {
    return false;
  }
}

// Runs a link pass: an engine error goes on with the link pass message
// in front of its own, any other failure becomes 70908 naming the data
// source.
void RunLinkPass(const ILinkPasses& links, uint32_t location, const std::function<void()>& pass) {
  try {
    pass();
  } catch (_CXErrorModule7& raised) {
    raised.Error().PrependResourceError(DatabaseModuleInfo(), kLinkPassMessage, kLinkPassMessageValue);
    throw;
  } catch (...) {
    const std::u16string name = links.SourceName();
    ThrowInternalErrorInfo(EIT_LOGICALTABLENAME, name.c_str(), kModuleWriteSequences, location, kErrLinkPassFailed,
                           name.c_str());
  }
}

// Writes a record that is new to the indexes, then inserts its keys and
// its words; a failed insertion deletes the record again.
void WriteAndInsertKeys(IRecordStore& store, CRecordBuffer& record, const std::function<void()>& write) {
  record.SetFlag10();
  try {
    write();
  } catch (...) {
    record.ClearFlag10();
    throw;
  }
  const auto undoWrite = [&] {
    record.ClearFlag10();
    record.ClearFlag20();
    bUndo([&] { store.DeleteRecord(record); });
  };
  try {
    store.InsertKeys(nullptr, record);
  } catch (...) {
    undoWrite();
    throw;
  }
  try {
    store.AddFullText(record);
  } catch (...) {
    bUndo([&] { store.RemoveKeys(record, nullptr); });
    undoWrite();
    throw;
  }
}

// Takes a record out of the indexes and removes it; touch: the removal
// counts as a write of the record (its counter and time move on), unless
// stamps gives the image whose counter and time the record takes.
void RunRemoval(IRecordStore& store, CRecordBuffer& record, ILinkPasses* links, bool crossOut, bool touch,
                const std::function<void()>& remove, const CRecordBuffer* stamps = nullptr) {
  const bool active = record.bIsFlag10();
  if (active) store.RemoveFullText(record);
  record.ClearFlag10();
  // Puts back what was taken out of the indexes.
  const auto undo = [&](bool keysRemoved) {
    if (!active) return;
    record.SetFlag10();
    if (keysRemoved) bUndo([&] { store.InsertKeys(nullptr, record); });
    bUndo([&] { store.AddFullText(record); });
  };
  try {
    if (active) store.RemoveKeys(record, nullptr);
  } catch (...) {
    undo(false);
    throw;
  }
  try {
    if (active) DeleteLinkPasses(links, record, crossOut);
    if (stamps) record.CopyStamp(*stamps);
    else if (touch) record.Touch();
    remove();
  } catch (...) {
    undo(true);
    throw;
  }
}

}  // namespace

void AddLinkPass(IRecordStore& store, ILinkPasses* links, CRecordBuffer& record) {
  if (!links) return;
  try {
    RunLinkPass(*links, kLocationAddPass, [&] { links->AddPass(record); });
  } catch (...) {
    // The record refused goes again, with its keys and words, keeping the
    // stamps its write gave it.
    record.ClearFlag20();
    bUndo([&] { RunRemoval(store, record, nullptr, false, false, [&] { store.DeleteRecord(record); }); });
    throw;
  }
}

void DeleteLinkPasses(ILinkPasses* links, const CRecordBuffer& record, bool crossOut) {
  if (links) RunLinkPass(*links, kLocationDeletePasses, [&] { links->DeletePasses(record, crossOut); });
}

void ModifyLinkPasses(IRecordStore& store, ILinkPasses* links, CRecordBuffer& old, CRecordBuffer& record,
                      bool oldWasActive) {
  if (!links) return;
  try {
    RunLinkPass(*links, kLocationModifyPasses, [&] { links->ModifyPasses(old, record); });
  } catch (...) {
    // The old image goes back: the new keys out, the old image written,
    // its words and keys back, each step that writes only while the ones
    // before it succeeded.
    bool undone = bUndo([&] { store.RemoveKeys(record, &old); });
    record.ClearFlag10();
    if (oldWasActive) old.SetFlag10();
    undone = undone && bUndo([&] { store.ModifyRecord(record, old); });
    if (oldWasActive) {
      undone = undone && bUndo([&] { store.UpdateFullText(record, old); });
      if (undone) bUndo([&] { store.InsertKeys(&record, old); });
    } else if (undone) {
      bUndo([&] { store.RemoveFullText(record); });
    }
    throw;
  }
}

void RunAddSequence(IRecordStore& store, CRecordBuffer& record, uint32_t options, ILinkPasses* links) {
  store.CheckUniqueKeys(record, nullptr);
  WriteAndInsertKeys(store, record, [&] { store.AddRecord(record, options); });
  AddLinkPass(store, links, record);
}

void RunReAddSequence(IRecordStore& store, CRecordBuffer& old, CRecordBuffer& record, ILinkPasses* links) {
  store.CheckUniqueKeys(record, &old);
  WriteAndInsertKeys(store, record, [&] { store.ModifyRecord(old, record); });
  AddLinkPass(store, links, record);
}

void RunModifySequence(IRecordStore& store, CRecordBuffer& old, CRecordBuffer& record, ILinkPasses* links) {
  store.CheckUniqueKeys(record, &old);
  const bool wasActive = old.bIsFlag10();
  if (wasActive) {
    store.RemoveKeys(old, &record);
    old.ClearFlag10();
  }
  // Puts the old image's keys back where the new image's differ.
  const auto restoreOldKeys = [&] { store.InsertKeys(&record, old); };
  record.SetFlag10();
  try {
    store.ModifyRecord(old, record);
  } catch (...) {
    record.ClearFlag10();
    if (wasActive) {
      old.SetFlag10();
      bUndo(restoreOldKeys);
    }
    throw;
  }
  try {
    store.InsertKeys(wasActive ? &old : nullptr, record);
  } catch (...) {
    record.ClearFlag10();
    if (wasActive) old.SetFlag10();
    if (bUndo([&] { store.ModifyRecord(record, old); }) && wasActive) bUndo(restoreOldKeys);
    throw;
  }
  try {
    if (wasActive) store.UpdateFullText(old, record);
    else store.AddFullText(record);
  } catch (...) {
    const bool keysOut = bUndo([&] { store.RemoveKeys(record, &old); });
    record.ClearFlag10();
    if (wasActive) old.SetFlag10();
    if (keysOut && bUndo([&] { store.ModifyRecord(record, old); }) && wasActive) bUndo(restoreOldKeys);
    throw;
  }
  ModifyLinkPasses(store, links, old, record, wasActive);
}

void RunDeleteSequence(IRecordStore& store, CRecordBuffer& record, ILinkPasses* links, const CRecordBuffer* stamps) {
  RunRemoval(store, record, links, false, true, [&] { store.DeleteRecord(record); }, stamps);
}

void RunCrossOutSequence(IRecordStore& store, CRecordBuffer& record, ILinkPasses* links,
                         const CRecordBuffer* stamps) {
  RunRemoval(store, record, links, true, true, [&] { store.CrossOutRecord(record); }, stamps);
}
