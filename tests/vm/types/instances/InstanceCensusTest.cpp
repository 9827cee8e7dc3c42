#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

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

}  // namespace
