#pragma once
// CSyncObjectInfo: what a synchronisation object of the language tells the
// debugger about itself: its kind and name, its two numbers of state, and
// the threads that use it (those that hold it and those that wait for it).
#include <cstdint>
#include <string>
#include <vector>

// Kinds of synchronisation objects.
enum : uint32_t {
  kSyncKindSignal = 1,
  kSyncKindSemaphore = 2,
  kSyncKindMutex = 4,
};

// The answer of the state and entry queries.
struct SSyncStateAnswer {
  uint32_t nKind = 0;
  std::u16string name;
  int32_t nFirst = 0;
  int32_t nSecond = 0;
};

// The platform's 8-byte state of a synchronisation object (w0, w1), or
// false when it has none to give.
using SyncStateQuery = bool (*)(void* pObject, uint32_t* pnWord0, uint32_t* pnWord1) noexcept;
void SetSyncStateQuery(SyncStateQuery pfnQuery) noexcept;

class CSyncObjectInfo {
 public:
  struct SThreadEntry {
    std::u16string threadName;
    int32_t nWord = 0;
  };

  CSyncObjectInfo(uint32_t nKind, const char16_t* pszName, void* pObject);

  // Holders and waiters.
  std::vector<SThreadEntry>& FirstList() noexcept { return m_first; }
  std::vector<SThreadEntry>& SecondList() noexcept { return m_second; }

  int32_t nCount() const noexcept { return int32_t(m_first.size() + m_second.size()); }
  // For an index below the count: the entry's thread name, whether it comes
  // from the second list, and its word; answers -1. Else the count, the
  // answer untouched.
  int32_t nEntry(SSyncStateAnswer* pAnswer, int32_t nIndex) const;
  // Kind, name and the two numbers of the object's state (both 0 when the
  // platform gives none).
  void State(SSyncStateAnswer* pAnswer) const;

 private:
  uint32_t m_nKind;
  std::u16string m_name;
  void* m_pObject;
  std::vector<SThreadEntry> m_first;
  std::vector<SThreadEntry> m_second;
};
