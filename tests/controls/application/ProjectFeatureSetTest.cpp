// What the application takes from the outside into its disabled-feature
// set and its character set: the project's feature block through the
// machine interface (once per library life), the window host's switched-off
// features, and the string order mode under which character sets are
// stored.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "common/component/MachineInterface.h"
#include "common/errors/CXError.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/errors/ControlsError.h"

namespace {

// A project description holding one block as its element 6.
class CDescription final : public IProjectDescriptionBlocks {
 public:
  uint32_t nElementCount() noexcept override { return count; }
  SProjectBlock Element(uint32_t n) noexcept override {
    asked.push_back(n);
    return n == kFeatureSetElement ? SProjectBlock{block.data(), uint32_t(block.size())} : SProjectBlock{nullptr, 0};
  }
  uint32_t count = 7;
  std::vector<uint8_t> block;
  std::vector<uint32_t> asked;
};

// The machine interface as the library sees it: a table whose operations
// 210 and 238 answer the description and the string order mode.
struct SMachine {
  void* const* table;
  CDescription* description = nullptr;
  uint32_t stringOrderMode = 0;
  int projectItemCalls = 0;
  uintptr_t lastWord = 99;
};

void* FindProjectItem(void* self, uintptr_t a, uintptr_t b) {
  auto* machine = static_cast<SMachine*>(self);
  ++machine->projectItemCalls;
  machine->lastWord = a;
  return a == 0 && b == 0 ? static_cast<IProjectDescriptionBlocks*>(machine->description) : nullptr;
}
uint32_t StringOrderMode(void* self) { return static_cast<SMachine*>(self)->stringOrderMode; }

const std::array<void*, 239>& MachineTable() {
  static const std::array<void*, 239> table = [] {
    std::array<void*, 239> t{};
    t[kMachineProjectItem] = reinterpret_cast<void*>(&FindProjectItem);
    t[kMachineStringOrderMode] = reinterpret_cast<void*>(&StringOrderMode);
    return t;
  }();
  return table;
}

// A window host whose operation 33 answers takeOver.
struct SWindowHost {
  void* const* table;
  uintptr_t takeOver;
};
uintptr_t TakesOverWindows(void* self) { return static_cast<SWindowHost*>(self)->takeOver; }
const std::array<void*, 34>& WindowHostTable() {
  static const std::array<void*, 34> table = [] {
    std::array<void*, 34> t{};
    t[33] = reinterpret_cast<void*>(&TakesOverWindows);
    return t;
  }();
  return table;
}

std::vector<uint8_t> FeatureBlock(std::vector<uint8_t> bits) {
  CFeatureSet set;
  for (uint8_t bit : bits) set.SwitchOff(bit, true);
  return set.Write();
}

class ProjectFeatureSet : public ::testing::Test {
 protected:
  void SetUp() override { application = new CApplication; }
  void TearDown() override { application->nReleaseReference(); }
  void GiveMachine() { application->Host().vmInterface = &machine; }
  CApplication* application = nullptr;
  CDescription description;
  SMachine machine{MachineTable().data(), &description};
};

// The read is library-wide and happens once: the whole rule in one test.
TEST_F(ProjectFeatureSet, IsReadOncePerLibraryLifeAndOnlyWithAMachine) {
  description.block = FeatureBlock({0, 31, 32, 127});
  application->LoadProjectFeatureSet();
  EXPECT_EQ(machine.projectItemCalls, 0) << "no machine: nothing asked, the read still to come";
  EXPECT_TRUE(application->DisabledFeatures().bIsOn(0));

  GiveMachine();
  application->LoadProjectFeatureSet();
  EXPECT_EQ(machine.projectItemCalls, 1);
  EXPECT_EQ(machine.lastWord, 0u);
  EXPECT_EQ(description.asked, std::vector<uint32_t>{kFeatureSetElement});
  const CFlagSet& words = application->DisabledFeatures().Words();
  EXPECT_EQ(words.words[0], 0x80000001u);
  EXPECT_EQ(words.words[1], 0x00000001u);
  EXPECT_EQ(words.words[2], 0u);
  EXPECT_EQ(words.words[3], 0x80000000u);

  description.block = FeatureBlock({5});
  auto* second = new CApplication;
  second->Host().vmInterface = &machine;
  second->LoadProjectFeatureSet();
  application->LoadProjectFeatureSet();
  EXPECT_EQ(machine.projectItemCalls, 1) << "a second read, even by another application, asks nothing";
  EXPECT_TRUE(second->DisabledFeatures().bIsOn(5));
  EXPECT_FALSE(application->DisabledFeatures().bIsOn(127));
  second->nReleaseReference();
}

TEST_F(ProjectFeatureSet, AWindowHostThatTakesOverSwitchesOffTheMaskedFeatures) {
  struct Row {
    bool withHost;
    uintptr_t takeOver;
    CFlagSet expected;
  };
  const CFlagSet before = {{0x2, 0, 0, 0}};
  const Row rows[] = {
      {false, 0, before},
      {true, 0, before},
      // word 0 without bits 0-2 and 15-18 (bit 1 was off before), word 1
      // without bits 13-20, words 2 and 3 whole
      {true, 1, {{0xFFF87FFAu, 0xFFE01FFFu, 0xFFFFFFFFu, 0xFFFFFFFFu}}},
      {true, 7, {{0xFFF87FFAu, 0xFFE01FFFu, 0xFFFFFFFFu, 0xFFFFFFFFu}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.takeOver);
    auto* app = new CApplication;
    app->DisabledFeatures().SwitchOff(1, true);
    SWindowHost host{WindowHostTable().data(), row.takeOver};
    app->SetWindowHost(row.withHost ? &host : nullptr);
    EXPECT_EQ(app->Host().windowHost, row.withHost ? &host : nullptr);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(app->DisabledFeatures().Words().words[i], row.expected.words[i]) << i;
    app->nReleaseReference();
  }
}

TEST_F(ProjectFeatureSet, TheExtendedStringOrderKeepsTheCharsetByte) {
  struct Row {
    uint32_t mode;
    uint32_t first, second;
    uint8_t byte;
    uint32_t codePage;
  };
  const Row rows[] = {
      {0, 238, 204, 204, 1251},     // the plain mode stores each number
      {2, 238, 65001, 127, 65001},  // as does any mode but 3
      {3, 204, 238, 127, 1250},     // the byte stays (none from the start), the code page follows
      {3, 65001, 204, 127, 1251},   // UTF-8 does not change it either
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.mode);
    auto* app = new CApplication;
    SMachine modeMachine{MachineTable().data(), nullptr, row.mode};
    app->Host().vmInterface = &modeMachine;
    CXError* error = pNewControlsError();
    EXPECT_EQ(app->nSetCharset(row.first, error), 127);
    EXPECT_NE(app->nSetCharset(row.second, error), -1);
    EXPECT_EQ(app->nCharsetByte(), row.byte);
    EXPECT_EQ(app->nCodePage(), row.codePage);
    error->Release();
    app->nReleaseReference();
  }
}

TEST_F(ProjectFeatureSet, TheExtendedStringOrderStoresA134ByteAsUtf8) {
  SMachine modeMachine{MachineTable().data(), nullptr, 0};
  application->Host().vmInterface = &modeMachine;
  CXError* error = pNewControlsError();
  application->nSetCharset(134, error);
  modeMachine.stringOrderMode = kStringOrderExtended;
  EXPECT_EQ(application->nSetCharset(204, error), 134);
  EXPECT_EQ(application->nCharsetByte(), 127);
  EXPECT_EQ(application->nCodePage(), 1251u);
  error->Release();
}

}  // namespace
