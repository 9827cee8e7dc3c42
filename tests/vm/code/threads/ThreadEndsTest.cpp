#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/errors/CXError.h"
#include "vm/code/threads/ThreadEnds.h"

namespace {

// A thread that ends after a given wait (or never) and records what was done.
struct FakeThread final : ILanguageThread {
  uint32_t nEndsAfterMs;  // UINT32_MAX: never ends by itself
  int32_t nAnswer = 7;
  int nRefs = 1;
  uint32_t nWaited = 0;
  bool bTerminated = false;

  explicit FakeThread(uint32_t nEnds) : nEndsAfterMs(nEnds) {}
  void Release() noexcept override { --nRefs; }
  bool bWaitEnd(uint32_t nMs) noexcept override {
    nWaited += nMs;
    return bTerminated || nWaited >= nEndsAfterMs;
  }
  void Terminate() noexcept override { bTerminated = true; }
  int32_t nAct(CXError*) noexcept override { return nAnswer; }
};

struct FakeManager final : IThreadManager {
  std::vector<std::pair<std::u16string, FakeThread*>> threads;
  std::u16string current = u"worker";
  bool bLock = true;
  int nLockDepth = 0;
  bool bFoundUnderLock = false;

  bool bHasLock() noexcept override { return bLock; }
  void Lock() noexcept override { ++nLockDepth; }
  void Unlock() noexcept override { --nLockDepth; }
  void LockTermination() noexcept override {}
  void UnlockTermination() noexcept override {}
  std::vector<SThreadListEntry> OtherThreads() noexcept override {
    std::vector<SThreadListEntry> list;
    for (auto& [name, pThread] : threads) list.push_back({pThread, name});
    return list;
  }
  ILanguageThread* pFindThread(const char16_t* pName) noexcept override {
    bFoundUnderLock = nLockDepth > 0;
    for (auto& [name, pThread] : threads)
      if (name == pName) {
        ++pThread->nRefs;
        return pThread;
      }
    return nullptr;
  }
  bool bIsCurrentThreadName(const char16_t* pName) noexcept override { return current == pName; }
};

struct Messages final : IThreadMessages {
  std::vector<std::pair<uint32_t, std::u16string>> shown;
  void Show(uint32_t nError, const std::u16string& name) noexcept override { shown.emplace_back(nError, name); }
};

TEST(ThreadEnds, OtherThreadsGetASecondThenAreTerminated) {
  FakeThread quick(400), slow(UINT32_MAX), late(1000);
  FakeManager manager;
  manager.threads = {{u"quick", &quick}, {u"slow", &slow}, {u"late", &late}};
  Messages messages;
  StopOtherThreads(manager, &messages);
  EXPECT_FALSE(quick.bTerminated);
  EXPECT_TRUE(slow.bTerminated);
  EXPECT_FALSE(late.bTerminated);  // ended exactly within the second
  const std::vector<std::pair<uint32_t, std::u16string>> expected = {
      {2932, u"quick"}, {2926, u"slow"}, {2932, u"late"}};
  EXPECT_EQ(messages.shown, expected);
  for (FakeThread* p : {&quick, &slow, &late}) EXPECT_EQ(p->nRefs, 0);  // every reference dropped
  EXPECT_EQ(manager.nLockDepth, 0);

  FakeThread again(UINT32_MAX);
  manager.threads = {{u"again", &again}};
  StopOtherThreads(manager, nullptr);  // no messages asked
  EXPECT_TRUE(again.bTerminated);
}

TEST(ThreadEnds, ActingOnAThreadByName) {
  FakeThread other(0);
  FakeManager manager;
  manager.threads = {{u"other", &other}};
  struct Case {
    const char16_t* name;
    int32_t answer;
    int32_t error;  // 0: none
  };
  for (Case c : {Case{u".", 0, 2907}, Case{u"", 0, 2906}, Case{u"worker", 0, 2906}, Case{u"nobody", 1, 0},
                 Case{u"other", 7, 0}}) {
    SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
    CXError error;
    EXPECT_EQ(nActOnThread(manager, error, c.name), c.answer);
    EXPECT_EQ(error.nCode, c.error);
    EXPECT_EQ(error.bIsError(), c.error != 0);
  }
  EXPECT_TRUE(manager.bFoundUnderLock);
  EXPECT_EQ(other.nRefs, 1);
  EXPECT_EQ(manager.nLockDepth, 0);

  manager.bLock = false;  // a manager without a critical section
  CXError error;
  EXPECT_EQ(nActOnThread(manager, error, u"other"), 7);
  EXPECT_FALSE(manager.bFoundUnderLock);
}

}  // namespace
