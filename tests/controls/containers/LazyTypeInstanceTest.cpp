#include "controls/objectmodel/containers/LazyTypeInstance.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What the stand-in registry and its instances were asked, in order.
struct Journal {
  std::vector<std::string> calls;
  int liveInstances = 0;
};

class CTestInstance final : public ITypeInstance {
 public:
  explicit CTestInstance(Journal& journal) : m_journal(journal) { ++journal.liveInstances; }
  ~CTestInstance() { --m_journal.liveInstances; }
  void Release() noexcept override {
    m_journal.calls.push_back("release");
    delete this;
  }
  void End(void* data) noexcept override { m_journal.calls.push_back("end " + *static_cast<std::string*>(data)); }
  const char16_t* pszText(void*) noexcept override { return u"instance"; }
  int32_t nOperation(uint32_t operation, void* data, uintptr_t argument) noexcept override {
    m_journal.calls.push_back("op " + std::to_string(operation) + " " + *static_cast<std::string*>(data));
    return int32_t(argument * 10);
  }

 private:
  Journal& m_journal;
};

class CTestRegistry final : public ITypeInstanceRegistry {
 public:
  explicit CTestRegistry(Journal& journal) : m_journal(journal) {}
  ITypeInstance* pCreateInstance(CLazyTypeInstance&, uintptr_t argument) noexcept override {
    m_journal.calls.push_back("create " + std::to_string(argument));
    return refuses ? nullptr : new CTestInstance(m_journal);
  }
  int32_t nKindOf(const void* object) noexcept override { return *static_cast<const int32_t*>(object); }
  const char16_t* GetText(const void*) noexcept override { return u"registry"; }
  bool refuses = false;

 private:
  Journal& m_journal;
};

// The first operation makes the instance with its argument; later ones use
// it; every one gets the record's data. Releasing ends and releases it,
// and the next operation makes a new one.
TEST(LazyTypeInstanceTest, TheInstanceIsMadeOnFirstUseAndEndedOnRelease) {
  Journal journal;
  CTestRegistry registry(journal);
  std::string data = "d";
  {
    CLazyTypeInstance record(&registry, &data);
    EXPECT_EQ(record.pInstance(), nullptr);
    EXPECT_EQ(record.nForward(0, 4), 40);
    EXPECT_EQ(record.nForward(2, 5), 50);
    EXPECT_EQ(journal.liveInstances, 1);
    record.Release();
    EXPECT_EQ(record.pInstance(), nullptr);
    EXPECT_EQ(journal.liveInstances, 0);
    record.Release();  // nothing to release
    EXPECT_EQ(record.nForward(1, 6), 60);
  }  // the record's end releases its instance
  EXPECT_EQ(journal.liveInstances, 0);
  const std::vector<std::string> expected = {"create 4", "op 0 d", "op 2 d", "end d", "release",
                                             "create 6", "op 1 d", "end d", "release"};
  EXPECT_EQ(journal.calls, expected);
}

// Without a registry, or when it makes no instance, the forwarded
// operations answer 1 and the text is empty; a refused instance is asked
// for again next time.
TEST(LazyTypeInstanceTest, WithoutAnInstanceTheOperationsAnswerOne) {
  std::string data = "d";
  CLazyTypeInstance alone(nullptr, &data);
  const int32_t kind = 3;
  EXPECT_EQ(alone.nForward(0, 4), 1);
  EXPECT_EQ(std::u16string(alone.pszText(&kind, 0)), u"");

  Journal journal;
  CTestRegistry registry(journal);
  registry.refuses = true;
  CLazyTypeInstance record(&registry, &data);
  EXPECT_EQ(record.nForward(1, 4), 1);
  EXPECT_EQ(record.nForward(1, 5), 1);
  const std::vector<std::string> expected = {"create 4", "create 5"};
  EXPECT_EQ(journal.calls, expected);
}

// The text of an object the registry answers above 2 for is the
// registry's, without making an instance; at 2 and below it is the
// instance's.
TEST(LazyTypeInstanceTest, TheTextIsTheRegistrysAboveKindTwo) {
  struct Row {
    int32_t kind;
    const char16_t* text;
    bool instanceMade;
  };
  for (Row row : {Row{3, u"registry", false}, Row{100, u"registry", false}, Row{2, u"instance", true},
                  Row{0, u"instance", true}}) {
    Journal journal;
    CTestRegistry registry(journal);
    std::string data = "d";
    CLazyTypeInstance record(&registry, &data);
    EXPECT_EQ(std::u16string(record.pszText(&row.kind, 7)), row.text) << row.kind;
    EXPECT_EQ(record.pInstance() != nullptr, row.instanceMade) << row.kind;
  }
}

}  // namespace
