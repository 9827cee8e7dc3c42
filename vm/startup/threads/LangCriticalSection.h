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
struct SRememberedSection;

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

  // Enters it when it is free or held by the thread already.
  bool bTryEnter(uint32_t thread) noexcept;
  // Waits until the thread enters it.
  void WaitToEnter(uint32_t thread) noexcept;
  // Leaves one entry of its holder; false when the thread does not hold it.
  bool bLeave(uint32_t thread) noexcept;

  const std::u16string name;
  const std::u16string folded;
  // The debugger's wait record: the threads (system identifiers) waiting
  // for it, under the main lock; its owner is the holder with its count.
  std::vector<uint32_t> waiting;
  std::atomic<uint32_t> holder{0};  // 0: free
  std::atomic<int32_t> depth{0};    // entries of the holder, written by it alone

 private:
  std::atomic<int32_t> m_waiters{0};
  std::atomic<int32_t> m_refCount{1};
};

// The machine's critical sections. A look-up runs under the process's main
// lock, except that each thread remembers the last section it named: the
// sections live as long as the list, so an entry and a leave of a known
// section touch no shared lock.
class CLangSectionList {
 public:
  explicit CLangSectionList(SProcessLocks& locks) noexcept;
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
  // The section the calling thread named last under this name; null when
  // it named another one.
  CLangCriticalSection* pRemembered(const SRememberedSection& last, const char16_t* name) const noexcept;
  CLangCriticalSection* pFindAndRemember(SRememberedSection& last, const char16_t* name, bool create,
                                         CXError* error) noexcept;
  bool bWaitToEnter(CLangCriticalSection& section, uint32_t thread, CXError* error) noexcept;

  SProcessLocks& m_locks;
  std::vector<CLangCriticalSection*> m_sections;  // one reference each
  std::atomic<CLangCriticalSection*> m_automatic{nullptr};
  const uint32_t m_identity;  // never reused: what the threads' memories are kept for
};
