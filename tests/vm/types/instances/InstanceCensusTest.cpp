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
