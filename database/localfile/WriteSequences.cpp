#include "database/localfile/WriteSequences.h"

#include <functional>

#include "database/records/RecordBuffer.h"

namespace {

// Runs an undo step; false when it failed.
bool bUndo(const std::function<void()>& step) noexcept {
  try {
    step();
    return true;
  } catch (...) {
    return false;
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

void RunRemoval(IRecordStore& store, CRecordBuffer& record, const std::function<void()>& remove) {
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
    remove();
  } catch (...) {
    undo(true);
    throw;
  }
}

}  // namespace

void RunAddSequence(IRecordStore& store, CRecordBuffer& record, uint32_t options) {
  store.CheckUniqueKeys(record, nullptr);
  WriteAndInsertKeys(store, record, [&] { store.AddRecord(record, options); });
}

void RunReAddSequence(IRecordStore& store, CRecordBuffer& old, CRecordBuffer& record) {
  store.CheckUniqueKeys(record, &old);
  WriteAndInsertKeys(store, record, [&] { store.ModifyRecord(old, record); });
}

void RunModifySequence(IRecordStore& store, CRecordBuffer& old, CRecordBuffer& record) {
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
}

void RunDeleteSequence(IRecordStore& store, CRecordBuffer& record) {
  RunRemoval(store, record, [&] { store.DeleteRecord(record); });
}

void RunCrossOutSequence(IRecordStore& store, CRecordBuffer& record) {
  RunRemoval(store, record, [&] { store.CrossOutRecord(record); });
}
