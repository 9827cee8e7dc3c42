// The launcher's numbered parameters that reach the component manager and
// the interpreter, called as the launcher calls the export.
#include <gtest/gtest.h>

#include <cstdint>

#include "common/errors/CXError.h"
#include "vm/interpreter/errors/InterpreterHooks.h"
#include "vm/startup/components/ComponentManager.h"
#include "vm/startup/components/TypeRegistryService.h"
#include "vm/types/state/VmServices.h"
#include "vm/startup/library/VirtualMachine.h"

// The value is one machine word that carries either a number or the address of a text, depending
// on the code.
extern "C" uintptr_t KS_SetParam(uint32_t code, uintptr_t value) noexcept;

namespace {

uintptr_t TextValue(const char16_t* text) { return reinterpret_cast<uintptr_t>(text); }

// The answer is 1 in every case, even when nothing was taken, so only the manager's text tells
// whether the call had an effect. The early "21.5" is not kept for later: the new manager starts
// with "20.0".
TEST(LauncherParameters, TheManagersTextsAreTakenOnlyOnceItExists) {
  CVM vm(nullptr);
  CVM::Publish(&vm);
  EXPECT_EQ(KS_SetParam(1011, TextValue(u"21.5")), 1u) << "no manager yet: nothing to set";
  CXError error;
  CComponentManager* manager = vm.pCreateComponentManager(kManagerForLauncher, nullptr, 0, nullptr, &error);
  ASSERT_NE(manager, nullptr) << error.nCode;
  EXPECT_EQ(manager->VersionText(), u"20.0");
  EXPECT_EQ(KS_SetParam(1011, TextValue(u"21.5")), 1u);
  EXPECT_EQ(manager->VersionText(), u"21.5");
  // A zero value is a null text and leaves the earlier one in place.
  EXPECT_EQ(KS_SetParam(1011, 0), 1u) << "no text";
  EXPECT_EQ(manager->VersionText(), u"21.5");
  CVM::Publish(nullptr);
}

// The version level only rises; above the machine's own level (20) the
// type registry learns that the application comes from a newer version.
TEST(LauncherParameters, AHigherVersionLevelMarksTheTypeRegistry) {
  CVM vm(nullptr);
  CVM::Publish(&vm);
  auto* registry = reinterpret_cast<CTypeRegistry*>(nGetVmService(kVmServiceTypeRegistry));
  ASSERT_NE(registry, nullptr);
  const uintptr_t before = nGetVmService(kVmServiceVersion);
  // The rows run in order on one machine. 19 and 20 leave the starting level alone, 21 raises it
  // and sets the mark, and the final 20 lowers neither: the level stays 21 and the mark stays set.
  const struct {
    uintptr_t value;
    uintptr_t level;
    bool newer;
  } rows[] = {{19, before, false}, {20, before, false}, {21, 21, true}, {20, 21, true}};
  for (const auto& row : rows) {
    EXPECT_EQ(KS_SetParam(1028, row.value), 1u);
    EXPECT_EQ(nGetVmService(kVmServiceVersion), row.level) << row.value;
    EXPECT_EQ(registry->bNewerVersion(), row.newer) << row.value;
  }
  SetVmService(kVmServiceVersion, before);
  CVM::Publish(nullptr);
}

// Any value but zero sets the flag, as 2 shows, and unlike the version level it can be cleared
// again.
TEST(LauncherParameters, TheEmbeddedErrorHandlingFlagFollowsItsValue) {
  const bool before = InterpreterHooks().bHandleEmbeddedErrors;
  const struct {
    uintptr_t value;
    bool set;
  } rows[] = {{1, true}, {0, false}, {2, true}, {0, false}};
  for (const auto& row : rows) {
    EXPECT_EQ(KS_SetParam(1015, row.value), 1u);
    EXPECT_EQ(InterpreterHooks().bHandleEmbeddedErrors, row.set) << row.value;
  }
  // The hooks outlive this test, so the flag goes back to what it was.
  InterpreterHooks().bHandleEmbeddedErrors = before;
}

}  // namespace
