/*
 * Runs eight threads against one dictionary, mixing lookups by name, reads of member names and
 * creation of types. Sealing, registration and the name index are finished on the main thread
 * before the first worker starts. Workers count mismatches in an atomic, and the main thread
 * judges the total after joining them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "tests/vm/types/dictionary/DictionaryFixture.h"

namespace {

using namespace dictionary_test;

// Language threads look names up while others create types from
// descriptors and complete member names on first need.
TEST(ConcurrentLookupTest, LookupsAndLazyCreationFromManyThreads) {
  FakeComponent vm{0}, other{2};
  constexpr int kFunctions = 500;
  std::vector<std::u16string> names;
  for (int i = 0; i < kFunctions; ++i) {
    // Two varying letters keep the 500 names distinct even when case is ignored: i = 27 gives
    // FonctionBb, i = 499 gives FonctionFt.
    names.push_back(u"Fonction" + std::u16string(1, char16_t(u'A' + i % 26)) + std::u16string(1, char16_t(u'a' + i / 26)));
    other.AddFunction(other.Names(names.back(), names.back() + u"E"));
  }
  other.Seal();
  for (int i = 0; i < 50; ++i) vm.AddProperty(vm.Names(names[size_t(i)], u"P" + names[size_t(i)]), uint32_t(i), {8});
  vm.Seal();
  CLanguageDictionary dictionary;
  FakeLoader loader;
  ASSERT_TRUE(dictionary.bRegisterComponent(other, true, nullptr));
  ASSERT_TRUE(dictionary.bRegisterComponent(vm, false, nullptr));  // member names come lazily
  ASSERT_TRUE(dictionary.bRegisterAllComponents(loader));

  constexpr int kThreads = 8;
  std::atomic<int> failures{0};
  std::vector<const CValueType*> shared(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 3; ++round) {
        // Threads 0, 3 and 6 walk the same indices from different starts, so they compete for the
        // same names.
        for (int i = t; i < kFunctions; i += 3) {
          const SElementRecord* record = nullptr;
          if (!dictionary.bFindFunction((names[size_t(i)] + u"E").c_str(), &record, nullptr) ||
              record != &other.functions[size_t(i)])
            ++failures;
          if (!dictionary.pFindNameRecord(names[size_t(i)].c_str())) ++failures;
          if (std::u16string(dictionary.pszFunctionName(record, 0)) != names[size_t(i)]) ++failures;
        }
        for (int i = 0; i < 50; ++i)
          if (std::u16string(dictionary.pszComponentMemberName(0, i, 1)) != u"P" + names[size_t(i)]) ++failures;
        // Thread 3 asks for "+:090:3", which no other thread uses; the second call must return the
        // type the first one made.
        std::u16string own = u"+:090:" + std::u16string(1, char16_t(u'0' + t));
        const CValueType* created = dictionary.pFindOrCreateType(own.c_str());
        if (!created || dictionary.pFindOrCreateType(own.c_str()) != created) ++failures;
        // All threads request this same descriptor, so racing creations must end in a single
        // object. Each thread writes its own slot, which needs no lock.
        shared[size_t(t)] = dictionary.pFindOrCreateType(u"+:091:0:X:Commun");
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
  for (const CValueType* type : shared) EXPECT_EQ(type, shared[0]);
}

}  // namespace
