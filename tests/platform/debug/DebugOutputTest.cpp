/*
 * Checks that debug texts reach the installed listener, and that a memory query finds the page and
 * module of an address.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/DebugOutput.h"
#include "platform/memory/MemoryRegions.h"

namespace {

// A global, as the listener is a plain function pointer and can carry no state.
std::u16string gHeard;

void Listen(const char16_t* text) { gHeard += text; }

TEST(DebugOutput, TextsGoToTheInstalledListener) {
  gHeard.clear();
  EXPECT_EQ(platform::SetDebugOutputListener(Listen), nullptr);
  platform::OutputDebugStringW(u"first\n");
  // A null text is accepted and adds nothing.
  platform::OutputDebugStringW(nullptr);
  platform::OutputDebugStringW(u"second\n");
  EXPECT_EQ(platform::SetDebugOutputListener(nullptr), &Listen);
  platform::OutputDebugStringW(u"unheard\n");
  EXPECT_EQ(gHeard, u"first\nsecond\n");
}

int gStatic = 0;

TEST(MemoryRegions, RegionOfCodeAndOfStaticData) {
  platform::MemoryRegionInfo code, data;
  ASSERT_TRUE(platform::VirtualQuery(reinterpret_cast<const void*>(&Listen), &code));
  ASSERT_TRUE(platform::VirtualQuery(&gStatic, &data));
  // The base is the start of the 4096 byte page around the address: 0x5123 would give 0x5000.
  EXPECT_EQ(code.BaseAddress % 4096, 0u);
  EXPECT_LE(code.BaseAddress, uintptr_t(&Listen));
  EXPECT_GT(code.BaseAddress + 4096, uintptr_t(&Listen));
  EXPECT_LE(code.AllocationBase, code.BaseAddress);
  EXPECT_EQ(code.AllocationBase, data.AllocationBase);  // one module
}

TEST(MemoryRegions, NullAddressClearsTheRecord) {
  // Starts with values other than 0, so that the clearing shows.
  platform::MemoryRegionInfo info{1, 2};
  EXPECT_FALSE(platform::VirtualQuery(nullptr, &info));
  EXPECT_EQ(info.BaseAddress, 0u);
  EXPECT_EQ(info.AllocationBase, 0u);
  EXPECT_FALSE(platform::VirtualQuery(&gStatic, nullptr));
}

}  // namespace
