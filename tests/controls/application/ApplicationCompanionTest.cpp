// The companion the machine talks to the application through: its fixed
// positions and what its operations reach.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/application/ApplicationCompanion.h"
#include "common/component/MachineInterface.h"
#include "platform/DebugOutput.h"

namespace {

// Relies on the Itanium C++ ABI as used on x86, where a pointer to a virtual member function holds
// 1 plus the byte offset of its entry in the table. With 8-byte pointers slot 5 is stored as 41,
// and (41 - 1) / 8 gives 5 again. For a function that is not virtual the result means nothing.
template <class Pointer>
size_t SlotOf(Pointer operation) {
  uintptr_t word;
  std::memcpy(&word, &operation, sizeof word);
  return (word - 1) / sizeof(void*);
}

TEST(ApplicationCompanion, OperationsSitAtTheirFixedPositions) {
  EXPECT_EQ(SlotOf(&CApplicationCompanion::SetHostText), 5u);
  EXPECT_EQ(SlotOf(&CApplicationCompanion::nAddSystemTimer), 12u);
  EXPECT_EQ(SlotOf(&CApplicationCompanion::nAddTickTimer), 21u);
  EXPECT_EQ(SlotOf(&CApplicationCompanion::BeginBusy), 41u);
  EXPECT_EQ(SlotOf(&CApplicationCompanion::nSetCharset), 70u);
  EXPECT_EQ(SlotOf(&CApplicationCompanion::pCurrentWindowCompanion), 72u);
  EXPECT_EQ(SlotOf(&CApplicationCompanion::nCurrentWindowHandle), 73u);
  EXPECT_EQ(SlotOf(&CApplicationCompanion::DeleteThis), 86u);
}

TEST(ApplicationCompanion, IsMadeOnceAndActsOnTheApplication) {
  auto* application = new CApplication;
  auto* companion = static_cast<CApplicationCompanion*>(application->pGetCompanion());
  ASSERT_NE(companion, nullptr);
  EXPECT_EQ(application->pGetCompanion(), companion);
  // One reference from new and one from each of the two pGetCompanion calls, although both
  // answered the same companion.
  EXPECT_EQ(application->nReferenceCount(), 3u);
  EXPECT_EQ(companion->pApplication(), application);
  companion->SetHostText(u"host");
  EXPECT_TRUE(application->Host().hostTextChanged);
  companion->SetHostWindowAndFlag(7);
  // The flag is looked at after both calls, so it must be off once the plain call has set window
  // 0.
  companion->SetHostWindow(0);
  EXPECT_FALSE(application->Host().hostWindowFlag);
  companion->SetTimerSuspension(1);
  EXPECT_EQ(application->nTimerSuspension(), 1u);
  EXPECT_EQ(companion->Reserved44(0, 5), 1u);
  // The companion counts on the application itself: 3 goes to 2 here, to 1 with the next call, and
  // the application's own release ends both.
  EXPECT_EQ(companion->nReleaseReference(), 2u);
  companion->nReleaseReference();
  application->nReleaseReference();  // LeakSanitizer checks the companion and its texts
}

// A machine interface whose operation 108 answers keyOption for query 1.
struct SMachine {
  // Must stay the first member. The interface is called through the table its first word points
  // to, as with an object that has virtual functions.
  void* const* table;
  bool keyOption = false;
  uint32_t asked = 0;
};
// Has the signature of an operation called by number, with the object as its first argument. The
// query is kept so that the test can check which one was asked.
bool KeyOption(void* self, uint32_t query) {
  auto* machine = static_cast<SMachine*>(self);
  machine->asked = query;
  return query == 1 && machine->keyOption;
}
// 109 entries make 108 the last index. The others stay null, so a call to any operation but the
// key option would crash the test instead of passing unnoticed.
const std::array<void*, 109>& MachineTable() {
  static const std::array<void*, 109> table = [] {
    std::array<void*, 109> t{};
    t[kMachineKeyOptions] = reinterpret_cast<void*>(&KeyOption);
    return t;
  }();
  return table;
}

TEST(ApplicationCompanion, AMachineInterfaceGivenHasItsKeyOptionKept) {
  auto* application = new CApplication;
  auto* companion = static_cast<CApplicationCompanion*>(application->pGetCompanion());
  SMachine machine{MachineTable().data(), true};
  companion->SetVmInterface(&machine);
  EXPECT_EQ(machine.asked, 1u);
  EXPECT_TRUE(application->Host().vmKeyOption);
  companion->SetVmInterface(nullptr);  // no interface: nothing asked, the answer kept
  EXPECT_EQ(application->Host().vmInterface, nullptr);
  EXPECT_TRUE(application->Host().vmKeyOption);
  // A second machine with the opposite answer shows that the kept option is replaced with each
  // interface given, not only set once.
  SMachine plain{MachineTable().data(), false};
  companion->SetVmInterface(&plain);
  EXPECT_FALSE(application->Host().vmKeyOption);
  companion->nReleaseReference();
  application->nReleaseReference();
}

// The listener is a plain function without a context argument, so what it hears has to be
// collected at file level.
std::u16string gDebugText;
void HearDebugText(const char16_t* text) { gDebugText += text; }

TEST(ApplicationCompanion, DebugTextIsWrittenOnlyWithAMachineInterface) {
  auto* application = new CApplication;
  auto* companion = static_cast<CApplicationCompanion*>(application->pGetCompanion());
  gDebugText.clear();
  platform::DebugOutputListener previous = platform::SetDebugOutputListener(HearDebugText);
  // Refused with 0, and the text must not reach the listener either: the final comparison finds
  // only the later one.
  EXPECT_EQ(companion->bWriteDebugText(u"before"), 0u);
  SMachine machine{MachineTable().data()};
  companion->SetVmInterface(&machine);
  EXPECT_EQ(companion->bWriteDebugText(u"after"), 1u);
  // The earlier listener goes back before the check, so other tests do not write into this text.
  platform::SetDebugOutputListener(previous);
  EXPECT_EQ(gDebugText, u"after");
  companion->nReleaseReference();
  application->nReleaseReference();
}

}  // namespace
