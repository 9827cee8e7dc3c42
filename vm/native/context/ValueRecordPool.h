#pragma once
// A pool of typed-value records shared by the language threads: pages of
// 128 records, each page with its own free list. A record taken is a copy
// of a given record or of the default one (an empty value: the typed
// values of this machine give type 38 no operations, so it reads as
// empty); a page other than the first goes back to the heap once all its
// records are returned.
#include <cstdint>
#include <mutex>

#include "common/values/CTypedValue.h"

inline constexpr uint32_t kValueRecordsPerPage = 128;

class CValueRecordPool {
 public:
  CValueRecordPool() noexcept = default;
  CValueRecordPool(const CValueRecordPool&) = delete;
  CValueRecordPool& operator=(const CValueRecordPool&) = delete;
  ~CValueRecordPool();

  uint32_t nPageCount() const noexcept;
  uint32_t nFreeCount() const noexcept;

 private:
  friend CTypedValue* pTakeValueRecord(CValueRecordPool* pPool, const CTypedValue* pTemplate) noexcept;
  friend void ReturnValueRecord(CValueRecordPool* pPool, CTypedValue* pRecord) noexcept;

  struct SSlot {
    alignas(CTypedValue) unsigned char abRecord[sizeof(CTypedValue)];
    SSlot* pNext;
    bool bTaken;  // a slot given back twice is not freed twice
  };
  struct SPage {
    SSlot aSlots[kValueRecordsPerPage];
    SSlot* pFree = nullptr;
    SPage* pNext = nullptr;
    uint32_t nFree = kValueRecordsPerPage;
    SPage() noexcept;
  };

  SPage* pPageWithFreeRecord() noexcept;
  SPage* pPageOf(const void* pRecord) noexcept;
  void FreeEmptyPages() noexcept;

  mutable std::mutex m_lock;
  SPage* m_pFirst = nullptr;
};

// A record copied from the template (the default record when null); null
// when no memory is left.
CTypedValue* pTakeValueRecord(CValueRecordPool* pPool, const CTypedValue* pTemplate) noexcept;
// Destroys the record and puts it back on its page's free list.
void ReturnValueRecord(CValueRecordPool* pPool, CTypedValue* pRecord) noexcept;
