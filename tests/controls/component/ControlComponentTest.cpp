// The control library's library object: its numbered settings as the
// machine reaches them in a call's context, and its ending step.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "common/values/CTypedValue.h"
#include "controls/objectmodel/component/ControlComponent.h"
#include "platform/Threads.h"

namespace {

struct LibraryObject {
  LibraryObject() : object(static_cast<CControlComponent*>(CControlComponent::pCreate())) {}
  ~LibraryObject() {
    if (object) object->Release();
  }
  // The address the machine gets for setting n, asked in a call's context.
  uintptr_t Address(uint32_t n) {
    ComponentCall call{0, 1, n, 0};
    return object->nCallInContext(&call);
  }
  CControlComponent* object;
};

TEST(ControlComponent, EachSettingHasItsOwnAddressAndItsInitialValue) {
  LibraryObject library;
  ASSERT_NE(library.object, nullptr);
  ASSERT_NE(library.object->pGetError(), nullptr);
  EXPECT_EQ(library.object->nOwningProcess(), platform::CurrentProcessId());
  std::set<uintptr_t> seen;
  for (uint32_t n = 0; n < CControlComponent::kSettingCount; ++n) {
    const uintptr_t address = library.Address(n);
    ASSERT_NE(address, 0u) << n;
    EXPECT_TRUE(seen.insert(address).second) << "setting " << n << " shares an address";
  }
  for (uint32_t n : {0u, 2u, 3u, 4u, 5u, 6u, 7u, 10u, 12u, 13u, 16u, 17u, 18u})
    EXPECT_EQ(*reinterpret_cast<const uint32_t*>(library.Address(n)), 0u) << n;
  for (uint32_t n : {1u, 8u, 9u, 11u})
    EXPECT_EQ(**reinterpret_cast<const char16_t* const*>(library.Address(n)), u'\0') << n;
  EXPECT_TRUE(reinterpret_cast<const CRefString*>(library.Address(15))->bIsNull());
}

TEST(ControlComponent, TheTypedSettingIsMadeEmptyAtItsFirstRequestAndKept) {
  LibraryObject library;
  auto* typed = reinterpret_cast<CTypedValue*>(library.Address(14));
  ASSERT_NE(typed, nullptr);
  EXPECT_EQ(typed->nType(), 0u);
  typed->SetInt32(7);
  EXPECT_EQ(reinterpret_cast<CTypedValue*>(library.Address(14)), typed);
  EXPECT_NE(typed->nType(), 0u) << "the value set stays";
}

TEST(ControlComponent, ANumberPastTheSettingsHasNoAddress) {
  LibraryObject library;
  for (uint32_t n : {19u, 20u, 0xFFFFu}) EXPECT_EQ(library.Address(n), 0u) << n;
}

struct Owned : IComponentOwnedObject {
  explicit Owned(int* deleted) : deleted(deleted) {}
  ~Owned() override { ++*deleted; }
  int* deleted;
};

struct WindowObject : IComponentWindowObject {
  void OnLibraryEnd(uintptr_t a, uintptr_t b) noexcept override { calls.push_back(int(a * 10 + b)); }
  void Close() noexcept override { calls.push_back(-1); }
  std::vector<int> calls;
};

TEST(ControlComponent, TheEndingStepTellsTheWindowObjectThenDeletesTheOwnedObjectOnce) {
  LibraryObject library;
  int deleted = 0;
  WindowObject window;
  library.object->AttachWindowObject(&window, 0);
  library.object->SetOwnedObject(new Owned(&deleted));
  library.object->Term(3, 4);
  EXPECT_EQ(window.calls, (std::vector<int>{34, -1}));
  EXPECT_EQ(deleted, 1);
  library.object->Term(3, 4);
  EXPECT_EQ(window.calls.size(), 2u) << "the window object was let go";
  EXPECT_EQ(deleted, 1);
}

TEST(ControlComponent, TheEndingStepWithNothingAttachedDoesNothing) {
  LibraryObject library;
  library.object->Term(0, 0);
  int deleted = 0;
  library.object->SetOwnedObject(new Owned(&deleted));
  library.object->Term(0, 0);
  EXPECT_EQ(deleted, 1);
}

}  // namespace
