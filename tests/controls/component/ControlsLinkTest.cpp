// The element check of the link object: it finds the positioned-value type
// by its descriptor in the machine's type registry and keeps it.
#include <gtest/gtest.h>

#include <string>

#include "common/component/ComponentGlue.h"
#include "controls/objectmodel/component/ControlsLink.h"

namespace {

class CFakeRegistry final : public ITypeRegistry {
 public:
  uintptr_t CheckMode(uintptr_t, uintptr_t) noexcept override { return 2; }
  void* Reserved1() noexcept override { return nullptr; }
  void* Companion(void*) noexcept override { return nullptr; }
  void* Reserved3() noexcept override { return nullptr; }
  void* FindOrCreateType(const char16_t* descriptor, uintptr_t) noexcept override {
    asked = descriptor;
    return known ? &type : nullptr;
  }
  std::u16string asked;
  bool known = true;
  int type = 0;
};

TEST(ControlsLink, ElementCheckKeepsThePositionType) {
  CFakeRegistry registry;
  EXPECT_TRUE(bBindGeoPositionType(&registry));
  EXPECT_EQ(registry.asked, u"+:010:13:COM:g\u00E9oPosition");
  EXPECT_EQ(pPositionType(), &registry.type);
  registry.known = false;
  EXPECT_FALSE(bBindGeoPositionType(&registry));  // the machine then refuses the component
  EXPECT_EQ(pPositionType(), nullptr);
  EXPECT_FALSE(bBindGeoPositionType(nullptr));
}

}  // namespace
