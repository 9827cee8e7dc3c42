#pragma once
// The critical sections of the language: named ones, kept by the machine
// in a list by folded name (case and accents ignored), and one automatic
// section without a name. A thread may enter a section it holds again;
// each entry is left once. Every section keeps, for the debugger, the
// threads that wait for it and those that hold it with their counts.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class CXError;
struct SProcessLocks;

enum : uint32_t {
  kErrSectionNotEntered = 2910,
  kErrSectionUnknown = 2911,
  kAutomaticSectionMessage = 4563,
};
inline constexpr char16_t kAutomaticSectionName[] = u"Section critique automatique";

class CLangCriticalSection {
 public:
  CLangCriticalSection(std::u16string displayName, std::u16string foldedName)
      : name(std::move(displayName)), folded(std::move(foldedName)) {}

  void AddRef() noexcept;
  void Release() noexcept;  // the last reference deletes

  const std::u16string name;
  const std::u16string folded;
  int32_t lockCount = 0;  // entries not left yet, waits included
  std::recursive_mutex mutex;
  // Threads (system identifiers) waiting for it, and holding it with their
  // entry counts.
  std::vector<uint32_t> waiting;
  std::vector<std::pair<uint32_t, int32_t>> owners;

 private:
  std::atomic<int32_t> m_refCount{1};
};

// The machine's critical sections; every operation runs its look-up
// under the process's main lock.
class CLangSectionList {
 public:
  explicit CLangSectionList(SProcessLocks& locks) noexcept : m_locks(locks) {}
  ~CLangSectionList();
  CLangSectionList(const CLangSectionList&) = delete;
  CLangSectionList& operator=(const CLangSectionList&) = delete;

  // Enters the section of the name (null: the automatic one), made when
  // unknown; false (error 1063) only when it cannot be made.
  bool bEnter(const char16_t* name, CXError* error) noexcept;
  // Leaves it: false with error 2911 when unknown, 2910 when the calling
  // thread does not hold it.
  bool bLeave(const char16_t* name, CXError* error) noexcept;

 private:
  // Under the main lock: the section, made (and kept) when create is set.
  CLangCriticalSection* pFind(const char16_t* name, bool create, CXError* error) noexcept;

  SProcessLocks& m_locks;
  std::vector<CLangCriticalSection*> m_sections;  // one reference each
  CLangCriticalSection* m_automatic = nullptr;
};
