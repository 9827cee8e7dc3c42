#pragma once
// The list source a list box reads a data file through: the database
// engine's context, called by position on its public face. Reads move the
// file's current record, so the program and the list share one place in
// the file; a saved position is the record number, restored by reading
// that record (and, for a key's order, by searching the record's key value
// and walking its equal entries up to it, so the key's own place follows);
// a seek is the context's search on the key.
// What the face does not offer yet (filters, per-mille places) answers
// "not available". An item of the current record is read and written
// through the context's binding of the item; a written record buffer is
// modified or added by the context.
#include <atomic>
#include <cstdint>
#include <map>
#include <string>

#include "controls/lists/content/ListSource.h"

class CXError;
struct IDatabaseContextFace;

class CContextListSource final : public IListSource {
 public:
  // Holds a reference on the context; one reference for the caller.
  static CContextListSource* pNew(IDatabaseContextFace* context) noexcept;
  IDatabaseContextFace* pContext() const noexcept { return context_; }

  void AddRef() noexcept override { references_.fetch_add(1); }
  void Release() noexcept override;

  bool bDeclareBrowse(const char16_t* file, const char16_t* keyItem) noexcept override;
  void ReleaseBrowse(const char16_t*) noexcept override {}
  bool bOpenFile(const char16_t* file) noexcept override;
  void SetSizeHint(const char16_t*, int32_t) noexcept override {}

  bool bReadFirst(const char16_t* file, const char16_t* key, uint32_t options) noexcept override;
  bool bReadLast(const char16_t* file, const char16_t* key, uint32_t options) noexcept override;
  bool bReadNext(const char16_t* file, const char16_t* key, uint32_t options) noexcept override;
  bool bReadPrevious(const char16_t* file, const char16_t* key, uint32_t options) noexcept override;
  bool bSeekFirst(const char16_t* file, const char16_t* item, const CTypedValue& value,
                  uint32_t options) noexcept override;
  bool bSeekLast(const char16_t* file, const char16_t* item, const CTypedValue& value,
                 uint32_t options) noexcept override;
  bool bSkipCounted(const char16_t* file, const char16_t* key, int64_t* count, uint32_t options) noexcept override;
  bool bGetPerMillePosition(int32_t*, const char16_t*, const char16_t*, uint32_t) noexcept override;
  bool bGoToPerMillePosition(const char16_t*, const char16_t*, int32_t, uint32_t) noexcept override;

  bool bCanCountDirectly(const char16_t*) noexcept override { return true; }
  bool bCount(int64_t* count, const char16_t* file, uint32_t options) noexcept override;
  bool bCountNeedsIteration(bool* needed, const char16_t*, const char16_t*) noexcept override;
  bool bProgressiveCount(bool* offered, const char16_t*) noexcept override;
  void GetCountProgress(int64_t* count, bool* running, const char16_t* file) noexcept override;

  bool bFound(const char16_t* file) noexcept override;
  bool bOutOfRange(const char16_t* file) noexcept override;
  int32_t nRecordState(const char16_t*) noexcept override { return 0; }
  bool bReadItem(const char16_t* file, const char16_t* item, CTypedValue* value) noexcept override;
  bool bDeleteRecord(const char16_t* file) noexcept override;

  int32_t nSavePosition(const char16_t* file, const char16_t* key) noexcept override;
  bool bRestorePosition(int32_t position, uint32_t mode) noexcept override;
  void FreePosition(int32_t position) noexcept override;
  int32_t nDuplicatePosition(int32_t position) noexcept override;
  bool bSamePosition(int32_t first, int32_t second) noexcept override;

  bool bSetFilter(const char16_t*, const char16_t*, const CTypedValue&, const CTypedValue&) noexcept override;
  void EndFilter(const char16_t*, const char16_t*) noexcept override {}
  bool bFilterActive(const char16_t*) noexcept override { return false; }
  const char16_t* pszFilterText(const char16_t*) noexcept override { return nullptr; }
  bool bFilterKeyItem(const char16_t* file, std::u16string* key) noexcept override;

  // A property of the file's data source, read through the context.
  bool bFileProperty(const char16_t* file, int32_t property, CTypedValue* value) noexcept override;
  // The item's type in the file's description; 0 when unknown.
  int32_t nItemKind(const char16_t* file, const char16_t* item) noexcept override;
  const char16_t* pszDefaultKeyItem(const char16_t*) noexcept override { return u""; }
  // The first line of the context's list of the file's items.
  bool bFirstItemName(const char16_t* file, std::u16string* name) noexcept override;
  // Looked for in the context's list of the file's keys, ignoring case.
  bool bHasKey(const char16_t* file, const char16_t* item) noexcept override;
  // Looked for in the context's list of the file's items, ignoring case.
  bool bHasItem(const char16_t* file, const char16_t* item) noexcept;

  void DetachWindow(uintptr_t) noexcept override {}
  void ReattachWindow() noexcept override {}

  uint32_t nLastError() noexcept override;
  const char16_t* pszErrorText() noexcept override;
  void ClearError() noexcept override { unavailable_ = false; }

  // The current record's number; -1 without one.
  int64_t llCurrentRecord(const char16_t* file) noexcept;
  // The record number a saved position stands for; -1 for an unknown one.
  int64_t llRecordOfPosition(int32_t position) const noexcept;
  // Reads the record of the number; false when it is gone.
  bool bReadRecordNumber(const char16_t* file, int64_t record) noexcept;
  // Writes an item of the record buffer, then the buffer back to the
  // current record (option 64); false with the context's error kept.
  bool bWriteItem(const char16_t* file, const char16_t* item, const CTypedValue& value) noexcept;
  bool bMarkItemNull(const char16_t* file, const char16_t* item) noexcept;
  bool bModifyCurrentRecord(const char16_t* file) noexcept;
  // An empty record buffer, and the buffer added as a new record (option
  // 64), which becomes the current record.
  bool bResetRecord(const char16_t* file) noexcept;
  bool bAddRecord(const char16_t* file) noexcept;

 private:
  struct SPosition {
    std::u16string file, key;
    int64_t record;
    // The key's value of the record, when it could be read.
    CTypedValue keyValue;
    bool keyRead;
  };
  explicit CContextListSource(IDatabaseContextFace* context) noexcept;
  ~CContextListSource();
  // The context's last error, when it holds one.
  const CXError* pLastError() noexcept;
  uintptr_t nCall(uint32_t position, uintptr_t a1 = 0, uintptr_t a2 = 0, uintptr_t a3 = 0, uintptr_t a4 = 0,
                  uintptr_t a5 = 0) noexcept;
  bool bMove(uint32_t position, const char16_t* file, const char16_t* key, uint32_t options) noexcept;
  // The lines of one of the context's lists of a file (items or keys).
  bool bListLines(uint32_t position, const char16_t* file, std::u16string* lines, uintptr_t options = 0) noexcept;
  // The line of the list whose name (up to a tab) is the name, ignoring
  // case.
  bool bFindListLine(uint32_t position, const char16_t* file, const char16_t* name, uintptr_t options,
                     std::u16string* line) noexcept;
  bool bListHolds(uint32_t position, const char16_t* file, const char16_t* name) noexcept;
  bool bFlag(uint32_t position, const char16_t* file) noexcept;
  bool bSeek(uint32_t position, const char16_t* file, const char16_t* item, const CTypedValue& value,
             uint32_t options) noexcept;
  bool bUnavailable() noexcept;
  bool bRestoreOnKey(const SPosition& position) noexcept;
  bool bSearchKeyTo(const SPosition& position) noexcept;
  bool bWalkKeyTo(const SPosition& position) noexcept;

  IDatabaseContextFace* context_;
  std::atomic<int32_t> references_{1};
  std::map<int32_t, SPosition> positions_;
  int32_t nextPosition_ = 1;
  // Set by an operation the face does not offer; told as error 72326.
  bool unavailable_ = false;
};
