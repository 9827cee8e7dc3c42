/*
 * Checks nCheckAndCopy, which copies data between two class instances once their classes are found
 * to allow it. The fixture builds a base class and two classes derived from it, each adding one
 * integer, and the tests fill instances with known integers, copy, and read the target back by
 * byte offset. The member table or base node passed with each instance selects the part to copy.
 * Refused pairs are recognised by kCopyClassesDiffer together with an error code or the name of a
 * class.
 */
#include "vm/types/instances/InstanceCopy.h"

#include <gtest/gtest.h>

#include <cstring>

#include "common/errors/CXError.h"
#include "tests/vm/types/instances/InstanceInts.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/types/classes/Instance.h"

using namespace testclasses;

namespace {

class InstanceCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vehicle = NewClass(u"Vehicle");
    AddVariable(vehicle, u"Wheels", 0);
    Finish(vehicle);
    car = NewClass(u"Car", {vehicle});
    AddVariable(car, u"Doors", 0);
    Finish(car);
    truck = NewClass(u"Truck", {vehicle});
    AddVariable(truck, u"Axles", 0);
    Finish(truck);
  }
  // Instances are released before the descriptions they were made from, and derived classes are
  // listed ahead of their base.
  void TearDown() override {
    for (CInstance* i : instances) CInstance::Release(i, 0, nullptr, nullptr);
    Free({car, truck, vehicle});
  }

  // An instance whose two integers hold the given values.
  CInstance* Make(CClassDescription* d, int32_t first, int32_t second) {
    // The list takes charge of the instance, so a test that releases one early must also remove it
    // from the list.
    return instances.emplace_back(NewWithInts(d, first, second));
  }

  CClassDescription* vehicle = nullptr;
  CClassDescription* car = nullptr;
  CClassDescription* truck = nullptr;
  std::vector<CInstance*> instances;
};

TEST_F(InstanceCopyTest, SameClassCopiesTheWholeData) {
  CInstance* target = Make(car, 0, 0);
  CInstance* source = Make(car, 4, 5);
  EXPECT_EQ(nCheckAndCopy(target, &car->MemberTable(), source, &car->MemberTable(), nullptr, nullptr, nullptr),
            kCopyDone);
  EXPECT_EQ(IntAt(target, 0), 4);
  EXPECT_EQ(IntAt(target, 4), 5);
}

TEST_F(InstanceCopyTest, BaseNodesCopyOnlyTheBasePart) {
  CInstance* target = Make(truck, 0, 9);
  CInstance* source = Make(car, 4, 5);
  EXPECT_EQ(nCheckAndCopy(target, truck->MemberTable().pFindNode(vehicle), source,
                          car->MemberTable().pFindNode(vehicle), nullptr, nullptr, nullptr),
            kCopyDone);
  // Truck {0, 9} receives Wheels = 4 from car {4, 5}; its own Axles at offset 4 keeps 9.
  EXPECT_EQ(IntAt(target, 0), 4);
  EXPECT_EQ(IntAt(target, 4), 9);

  // A base part behind another base lies at its link offset.
  CClassDescription* boat = NewClass(u"Boat");
  AddVariable(boat, u"Hull", 0);
  Finish(boat);
  CClassDescription* amphibian = NewClass(u"Amphibian", {boat, vehicle});
  Finish(amphibian);
  CInstance* both = Make(amphibian, 7, 8);
  EXPECT_EQ(nCheckAndCopy(both, amphibian->MemberTable().pFindNode(vehicle), source,
                          car->MemberTable().pFindNode(vehicle), nullptr, nullptr, nullptr),
            kCopyDone);
  EXPECT_EQ(IntAt(both, 0), 7);
  // Boat's Hull fills offset 0, so the vehicle part starts at 4: {7, 8} becomes {7, 4}. Copying to
  // offset 0 would overwrite Hull.
  EXPECT_EQ(IntAt(both, 4), 4);
  // This instance must go before its class is freed just below. It was made last, so pop_back
  // removes exactly its entry and TearDown does not release it again.
  CInstance::Release(both, 0, nullptr, nullptr);
  instances.pop_back();
  Free({amphibian, boat});
}

TEST_F(InstanceCopyTest, AnInstanceOfADerivedClassGivesItsBasePart) {
  CInstance* target = instances.emplace_back(CInstance::pNew(vehicle));
  CInstance* source = Make(car, 4, 5);
  EXPECT_EQ(nCheckAndCopy(target, &vehicle->MemberTable(), source, &car->MemberTable(), nullptr, nullptr, nullptr),
            kCopyDone);
  EXPECT_EQ(IntAt(target, 0), 4);
  // A base instance is no instance of the derived class.
  CXError error;
  // The same pair with the roles swapped: a vehicle has no Doors to give, so the copy is refused.
  EXPECT_EQ(nCheckAndCopy(source, &car->MemberTable(), target, &vehicle->MemberTable(), nullptr, &error, nullptr),
            kCopyClassesDiffer);
  EXPECT_EQ(error.nCode, 2406);
}

TEST_F(InstanceCopyTest, UnrelatedClassesAreReported) {
  CInstance* target = Make(truck, 1, 2);
  CInstance* source = Make(car, 4, 5);
  CXError error;
  EXPECT_EQ(nCheckAndCopy(target, &truck->MemberTable(), source, &car->MemberTable(), nullptr, &error, nullptr),
            kCopyClassesDiffer);
  EXPECT_EQ(error.nCode, 2406);
  std::u16string name;
  // With a name string in place of the error, the caller learns the source's class, Car.
  EXPECT_EQ(nCheckAndCopy(target, &truck->MemberTable(), source, &car->MemberTable(), nullptr, nullptr, &name),
            kCopyClassesDiffer);
  EXPECT_EQ(name, u"Car");
  // Neither refused call may have touched the target.
  EXPECT_EQ(IntAt(target, 0), 1);
}

}  // namespace
