#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "tests/vm/types/instances/TestClasses.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/InstanceList.h"

using namespace testclasses;

namespace {

TEST(InstanceCensus, CountsLiveInstancesPerClass) {
  CClassDescription* car = NewClass(u"Car");
  Finish(car);
  CClassDescription* truck = NewClass(u"Truck");
  Finish(truck);
  CInstance* instances[] = {CInstance::pNew(car), CInstance::pNew(truck), CInstance::pNew(car),
                            CInstance::pNew(nullptr)};

  std::u16string census;
  InstanceCensus(&census);
  // The set keeps no order of its own: check the lines, not their sequence.
  for (const char16_t* line : {u"Car : 2", u"Truck : 1", u"<libere> : 1"})
    EXPECT_NE(census.find(line), std::u16string::npos) << census.size();
  EXPECT_EQ(std::count(census.begin(), census.end(), u'\n'), 2);

  for (CInstance* i : instances) CInstance::Release(i, 0, nullptr, nullptr);
  census.clear();
  InstanceCensus(&census);
  EXPECT_EQ(census, u"");
  Free({car, truck});
}

// Instances leave the list from its front, its middle or its end; the
// others stay counted, and the list ends empty.
TEST(InstanceCensus, AnInstanceLeavesFromAnyPlaceInTheList) {
  CClassDescription* car = NewClass(u"Car");
  Finish(car);
  const int kOrders[][3] = {{0, 1, 2}, {1, 0, 2}, {2, 1, 0}, {1, 2, 0}, {0, 2, 1}};
  for (const auto& order : kOrders) {
    CInstance* instances[] = {CInstance::pNew(car), CInstance::pNew(car), CInstance::pNew(car)};
    for (int released = 0; released < 3; ++released) {
      CInstance::Release(instances[order[released]], 0, nullptr, nullptr);
      std::u16string census;
      InstanceCensus(&census);
      const std::u16string expected = released == 2 ? u"" : released == 1 ? u"Car : 1" : u"Car : 2";
      EXPECT_EQ(census, expected) << order[0] << order[1] << order[2] << " after " << released + 1;
    }
  }
  Free({car});
}

// The census holds the list's lock, so instances linked and unlinked by
// another thread meanwhile never tear the walk (run under a sanitizer).
TEST(InstanceCensus, RunsBesideThreadsThatChangeTheList) {
  CClassDescription* car = NewClass(u"Car");
  Finish(car);
  std::thread worker([car] {
    for (int n = 0; n < 2000; ++n) {
      CInstance* i = CInstance::pNew(car);
      CInstance::Release(i, 0, nullptr, nullptr);
    }
  });
  for (int n = 0; n < 200; ++n) {
    std::u16string census;
    InstanceCensus(&census);
    EXPECT_TRUE(census.empty() || census == u"Car : 1");
  }
  worker.join();
  Free({car});
}

// A class's live count changes under the list's lock: threads making and
// dropping instances of one class at once lose none of its changes.
TEST(InstanceCensus, LiveCountsStayExactWhileThreadsMakeAndDropInstances) {
  CClassDescription* car = NewClass(u"Car");
  Finish(car);
  constexpr int kThreads = 4;
  constexpr int kKept = 3;
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t)
    workers.emplace_back([car] {
      CInstance* kept[kKept] = {};
      for (int n = 0; n < 3000; ++n) {
        CInstance*& slot = kept[n % kKept];
        if (slot) CInstance::Release(slot, 0, nullptr, nullptr);
        slot = CInstance::pNew(car);
      }
      for (CInstance* i : kept) CInstance::Release(i, 0, nullptr, nullptr);
    });
  for (std::thread& worker : workers) worker.join();
  EXPECT_EQ(car->m_nLiveInstances.load(), 0);
  Free({car});
}

// An instance held on two threads goes with the last of the two releases,
// whichever thread gives it (run under a sanitizer: a second free or a lost
// instance is reported).
TEST(InstanceCensus, AnInstanceHeldOnTwoThreadsGoesWithTheLastRelease) {
  CClassDescription* car = NewClass(u"Car");
  Finish(car);
  for (int n = 0; n < 500; ++n) {
    CInstance* shared = CInstance::pNew(car);
    shared->AddRef();
    std::thread other([shared] { CInstance::Release(shared, 0, nullptr, nullptr); });
    CInstance::Release(shared, 0, nullptr, nullptr);
    other.join();
    ASSERT_EQ(car->m_nLiveInstances.load(), 0) << "pass " << n;
  }
  Free({car});
}

}  // namespace
