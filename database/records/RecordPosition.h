#pragma once
// CRecordPosition: a position in a data source reached through one of its
// keys: the data source, the key number and where the walk on that key
// stands in its index (the cursor: the record number and key value reached,
// with the page they lie on), and whether it stands on an entry. Search
// states, query nodes and record views share it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "database/localfile/KeyCursor.h"

class CCloneMap;

// What a position needs of its data source (the data sources themselves
// are the query layer's).
class IPositionSource {
 public:
  virtual uint32_t nGetPhysicalKind() const noexcept = 0;
  virtual const std::u16string& FileName() const noexcept = 0;
  // A copy for a deep copy of a graph of objects.
  virtual IPositionSource* pCloneSource(CCloneMap& map) = 0;

 protected:
  ~IPositionSource() = default;
};

// What EnumerateReferences reports.
enum PositionReference : uint32_t {
  kReferenceDataSource = 0,
  kReferenceIndex = 1,
  kReferenceKeyNumber = 4,
};

class CRecordPosition {
 public:
  virtual ~CRecordPosition() = default;

  IPositionSource* pSource() const noexcept { return m_source; }
  void SetSource(IPositionSource* source) noexcept { m_source = source; }
  int64_t llGetRecordNumber() const noexcept { return m_cursor.recordNumber; }
  // Stores the record number and marks the position changed.
  void SetRecordNumber(int64_t number) noexcept;
  int32_t nKeyNumber() const noexcept { return m_keyNumber; }
  void SetKeyNumber(int32_t key) noexcept { m_keyNumber = key; }
  const std::vector<uint8_t>& KeyValue() const noexcept { return m_cursor.key; }
  void SetKeyValue(const uint8_t* bytes, uint32_t length) { m_cursor.key.assign(bytes, bytes + length); }
  // Where the walk on the key stands; the index moves it in place.
  CKeyCursor& Cursor() noexcept { return m_cursor; }
  const CKeyCursor& Cursor() const noexcept { return m_cursor; }
  // Whether the walk stands on an entry, so that a next or previous step
  // goes on from the cursor.
  bool bPositioned() const noexcept { return m_positioned; }
  void SetPositioned(bool positioned) noexcept { m_positioned = positioned; }
  bool bIsPositionChanged() const noexcept { return m_changed; }
  void ClearCachedPosition() noexcept { m_changed = false; }

  // Marks this position changed; true when both have a data source of the
  // same physical kind, the same file name and the same record number.
  bool bSamePosition(const CRecordPosition& other) noexcept;
  void CopyPosition(const CRecordPosition& other);
  // The same with the data source cloned once through the map.
  void ClonePositionFrom(const CRecordPosition& source, CCloneMap& map);
  // CopyPosition with the data source handed to the resolver, which answers
  // the one to keep; the copy is marked resolved (it owns nothing).
  void CopyResolve(const CRecordPosition& other,
                   const std::function<IPositionSource*(uint32_t kind, IPositionSource* object)>& resolve);
  bool bIsResolved() const noexcept { return m_resolved; }
  // Reports the data source and, when one is set, the key number.
  void EnumerateReferences(const std::function<void(uint32_t kind, uintptr_t value)>& report) const;
  // No data source, no record, no place in the index.
  void ResetPosition() noexcept;

 private:
  IPositionSource* m_source = nullptr;
  CKeyCursor m_cursor;
  bool m_positioned = false;
  int32_t m_keyNumber = -1;
  bool m_changed = false;
  bool m_resolved = false;
};
