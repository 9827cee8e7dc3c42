#pragma once
// The numbered places of the core: the saved positions and bookmarks of
// its data sources, handed to the program by handle (slot index + 1).
// Freed slots are taken again first; the slots grow by 20 at a time.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CDataSource;
struct CFilePosition;

// A remembered place of a data source. A bookmark outlives its data
// source: it then holds none.
struct CSavedPosition {
  CDataSource* source = nullptr;
  std::shared_ptr<CFilePosition> position;
  int32_t copyCount = 0;  // the extra handles copies made
  bool newRecord = false;  // the buffer held a record not in the file yet
};

class CHandleTable {
 public:
  static constexpr size_t kGrowthStep = 20;

  // Enters the object and answers its handle (from 1).
  int32_t nAdd(std::shared_ptr<CSavedPosition> object);
  // The object of the handle, null for a handle that names nothing.
  CSavedPosition* pFind(int32_t handle) const noexcept;
  std::shared_ptr<CSavedPosition> pShared(int32_t handle) const noexcept;
  // Frees the handle's slot and lets its object go; a bad handle is
  // ignored.
  void Remove(int32_t handle) noexcept;
  // Frees every slot the test selects.
  void RemoveIf(const std::function<bool(const CSavedPosition&)>& test) noexcept;
  // Every object in use.
  void ForEach(const std::function<void(CSavedPosition&)>& visit) const;
  void Clear() noexcept;
  // The source's slots, handle for handle, each object in use replaced by
  // what copy gives for it (null leaves the slot free).
  using ObjectCopy = std::function<std::shared_ptr<CSavedPosition>(const CSavedPosition&)>;
  void CopyFrom(const CHandleTable& source, const ObjectCopy& copy);
  size_t nCapacity() const noexcept { return m_slots.capacity(); }
  size_t nUsed() const noexcept { return m_used; }

 private:
  static constexpr int32_t kInUse = -2;
  struct SSlot {
    int32_t tag = -1;  // kInUse, else the next free slot (-1: none)
    std::shared_ptr<CSavedPosition> object;
  };
  void Free(size_t index) noexcept;
  std::vector<SSlot> m_slots;
  int32_t m_firstFree = -1;
  size_t m_used = 0;
};
