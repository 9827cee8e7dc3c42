#include "controls/objectmodel/containers/PositionedValue.h"

#include <gtest/gtest.h>

#include <string>

#include "common/component/ComponentGlue.h"
#include "common/values/TypeCodes.h"
#include "controls/objectmodel/component/ControlsLink.h"

namespace {

// A counted position that knows its coordinates; the live count shows that
// every position made is released once.
int gLivePositions = 0;
void* gTypeAsked = nullptr;
bool gMakerFails = false;

class CTestPosition final : public IGeoPosition {
 public:
  CTestPosition() { ++gLivePositions; }
  ~CTestPosition() { --gLivePositions; }
  void Release() noexcept override { delete this; }
  void CopyCoordinates(const IGeoPosition& source) noexcept override {
    const auto& other = static_cast<const CTestPosition&>(source);
    latitude = other.latitude;
    longitude = other.longitude;
  }
  double latitude = 0;
  double longitude = 0;
};

IGeoPosition* MakePosition(void* type) noexcept {
  gTypeAsked = type;
  return gMakerFails ? nullptr : new CTestPosition;
}

CTestPosition* At(double latitude, double longitude) {
  auto* position = new CTestPosition;
  position->latitude = latitude;
  position->longitude = longitude;
  return position;
}

const CTestPosition* PositionOf(const CPositionedValue& value) {
  return static_cast<const CTestPosition*>(value.pPosition());
}

// The machine's registry as the link object's element check asks it: it
// knows the position type.
class CPositionRegistry final : public ITypeRegistry {
 public:
  uintptr_t CheckMode(uintptr_t, uintptr_t) noexcept override { return 2; }
  void* Reserved1() noexcept override { return nullptr; }
  void* Companion(void*) noexcept override { return nullptr; }
  void* Reserved3() noexcept override { return nullptr; }
  void* FindOrCreateType(const char16_t*, uintptr_t) noexcept override { return &type; }
  int type = 0;
};
// It outlives every test: the element check keeps its type.
CPositionRegistry registry;

class PositionedValueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gMakerFails = false;
    gTypeAsked = nullptr;
    ASSERT_TRUE(bBindGeoPositionType(&registry));
  }
  void TearDown() override { EXPECT_EQ(gLivePositions, 0); }
};

// A new value is named by its own address in decimal and holds an empty
// text without the null and marker flags, and no position.
TEST_F(PositionedValueTest, ANewValueIsNamedByItsAddress) {
  CPositionedValue value;
  EXPECT_EQ(std::u16string(value.name.pszGet()),
            [&] {
              std::string digits = std::to_string(reinterpret_cast<uintptr_t>(&value));
              return std::u16string(digits.begin(), digits.end());
            }());
  EXPECT_EQ(value.value.nType(), kTypeString);
  EXPECT_EQ(value.pPosition(), nullptr);
  CPositionedValue other;
  EXPECT_NE(std::u16string(other.name.pszGet()), std::u16string(value.name.pszGet()));
}

// The copy takes the name, the texts and the value, and by the source's
// and the target's positions: a new position with the source's
// coordinates, a reset to an empty position, or nothing to do. A position
// that cannot be made leaves the target without one; the copy then fails
// only when the source had a position.
TEST_F(PositionedValueTest, TheCopyTakesEverythingAndMakesItsOwnPosition) {
  struct Row {
    bool sourceHasPosition;
    bool targetHasPosition;
    bool makerFails;
    bool answer;
    bool targetEndsWithPosition;
    double latitude;
  };
  const Row rows[] = {
      {true, false, false, true, true, 45.5},   {true, true, false, true, true, 45.5},
      {false, true, false, true, true, 0},      {false, false, false, true, false, 0},
      {true, false, true, false, false, 0},     {true, true, true, false, false, 0},
      {false, true, true, true, false, 0},
  };
  for (const Row& row : rows) {
    gMakerFails = row.makerFails;
    CPositionedValue source, target;
    source.firstText.nAssignWideZ(u"premier");
    source.secondText.nAssignWideZ(u"second");
    source.value.SetInt32(12);
    if (row.sourceHasPosition) source.SetPosition(At(45.5, 4.8));
    if (row.targetHasPosition) target.SetPosition(At(-3, 7));
    const IGeoPosition* sourcePosition = source.pPosition();

    EXPECT_EQ(target.bCopyFrom(source, &MakePosition), row.answer);
    EXPECT_EQ(std::u16string(target.name.pszGet()), std::u16string(source.name.pszGet()));
    EXPECT_EQ(std::u16string(target.firstText.pszGet()), u"premier");
    EXPECT_EQ(std::u16string(target.secondText.pszGet()), u"second");
    int32_t number = 0;
    EXPECT_EQ(target.value.nGetInt32(&number), 0);
    EXPECT_EQ(number, 12);
    ASSERT_EQ(target.pPosition() != nullptr, row.targetEndsWithPosition);
    if (row.targetEndsWithPosition) {
      EXPECT_NE(target.pPosition(), sourcePosition);  // its own object
      EXPECT_EQ(PositionOf(target)->latitude, row.latitude);
    }
    if (row.sourceHasPosition || row.targetHasPosition) {
      EXPECT_EQ(gTypeAsked, &registry.type);  // the type the element check found
    }
    EXPECT_EQ(source.pPosition(), sourcePosition);
  }
}

// Without a maker no position can be made: the copy of a value with a
// position fails and leaves the target without one.
TEST_F(PositionedValueTest, WithoutAMakerNoPositionIsMade) {
  CPositionedValue source, target;
  source.SetPosition(At(1, 2));
  EXPECT_FALSE(target.bCopyFrom(source, nullptr));
  EXPECT_EQ(target.pPosition(), nullptr);
}

}  // namespace
