// The language's timers on the real control library: the machine's timer
// table creates them through the application object (operation 12 a
// system timer, 21 a timer of the message loops), a timer that fires runs
// its procedure in its context, and a stop gives the timer back.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

#include "common/component/ApplicationCompanion.h"
#include "common/component/ObjGate.h"
#include "common/errors/CXError.h"
#include "common/text/Utf8.h"
#include "common/values/TypeCodes.h"
#include "controls/objectmodel/application/Application.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "tests/support/DeadlockWatch.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/ProcedureProject.h"
#include "tests/vm/startup/support/StartupBytes.h"
#include "vm/interpreter/calls/DeferredCalls.h"
#include "vm/interpreter/errors/InterpreterHooks.h"
#include "vm/startup/components/ComponentManager.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/run/ApplicationTimers.h"
#include "vm/startup/threads/ProcessLocks.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/variables/timers/TimerTable.h"

namespace {

constexpr uint32_t kStep = 1;

// Step(x by reference, k): x = x * 10 + k.
sourcetest::SProcedureSpec Step() {
  sourcetest::SProcedureSpec spec;
  spec.name = u"Step";
  spec.nObjectLow = kStep;
  spec.nMandatory = spec.nDeclared = 2;
  spec.locals = {{8, 0}, {8, 0}};
  spec.byReference = {0};
  spec.text = "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 10\nOP_MUL_INT\nOP_PUSH_LOCAL_INT32 1\nOP_ADD_INT\n"
              "OP_STORE_LOCAL 0\nOP_RETURN\n";
  return spec;
}

class ApplicationTimers : public ::testing::Test {
 protected:
  void SetUp() override {
    m_vmModule = dlopen(KP_FRAMEWORK_DIR "/kp200vm.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(m_vmModule, nullptr) << dlerror();
    m_vm = std::make_unique<CVM>(m_vmModule);
    CVM::Publish(m_vm.get());
    auto block = DllListBlock({{1, "kp200xml.dll", 4, 4}});
    CXError error;
    CComponentManager* manager = m_vm->pCreateComponentManager(kManagerForLauncher, block.data(), block.size(),
                                                               Utf8ToUtf16(KP_FRAMEWORK_DIR).c_str(), &error);
    ASSERT_NE(manager, nullptr);
    manager->SetFolders(Utf8ToUtf16(KP_FRAMEWORK_DIR), u"", u"");
    project.Add(Step());
    ASSERT_TRUE(project.bBuild());
    project.Attach(h.context);
    counter = h.AddLocal(kTypeInt32);
  }
  void TearDown() override {
    if (h.context.m_pTimers) h.context.m_pTimers->StopAll();
    m_vm.reset();
    CVM::Publish(nullptr);
    ReleaseObjGate();
    if (m_vmModule) dlclose(m_vmModule);
  }

  // Starts Step(counter, k) on a timer of the period (hundredths).
  int32_t nStartStep(int32_t k, int32_t period) {
    EXPECT_TRUE(h.context.bPushEmpty(nullptr));
    SetVariableSlot(h.context.m_pStackTop++, counter, kSlotVariableRef);
    EXPECT_TRUE(h.context.bPushInt32(k, nullptr));
    EXPECT_TRUE(h.context.bPushInt32(2, nullptr));
    return h.context.nStartTimerProcedure(nullptr, project.pEntry(kStep), 0, 2, period, nullptr);
  }
  // Serves the thread's messages (system timers) until the condition holds
  // or the time is up; a timer of period 0 is always due, so one message a
  // pass. Answers the condition.
  template <class Condition>
  static bool bPumpUntil(Condition condition, std::chrono::milliseconds time) {
    const auto end = std::chrono::steady_clock::now() + time;
    platform::ui::Message message{};
    while (!condition() && std::chrono::steady_clock::now() < end) {
      if (platform::ui::PeekMessage(&message, 0, 0, 0, platform::ui::PM_REMOVE))
        platform::ui::DispatchMessage(message);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return condition();
  }
  static void PumpFor(std::chrono::milliseconds time) {
    bPumpUntil([] { return false; }, time);
  }
  // Serves the thread's messages for the time, one a pass as above;
  // answers how many were timer messages.
  static int nTimerMessagesIn(std::chrono::milliseconds time) {
    int count = 0;
    const auto end = std::chrono::steady_clock::now() + time;
    platform::ui::Message message{};
    while (std::chrono::steady_clock::now() < end) {
      if (platform::ui::PeekMessage(&message, 0, 0, 0, platform::ui::PM_REMOVE)) {
        count += message.message == platform::ui::WM_TIMER;
        platform::ui::DispatchMessage(message);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return count;
  }
  // Another thread holds the machine's main lock from the return for the
  // time.
  static std::thread HoldMainLock(std::chrono::milliseconds time) {
    std::promise<void> held;
    std::future<void> taken = held.get_future();
    std::thread holder([&held, time] {
      const std::lock_guard<std::recursive_mutex> lock(CVM::InitLocks().main);
      held.set_value();
      std::this_thread::sleep_for(time);
    });
    taken.wait();
    return holder;
  }
  // The application's timers. The class lives in the control library: the
  // type check of the sanitizer has no type record of it here.
  __attribute__((no_sanitize("vptr"))) size_t nTimers() const {
    return m_vm->pApplication()->pApplication()->nTimerCount();
  }

  void* m_vmModule = nullptr;
  std::unique_ptr<CVM> m_vm;
  CInterpreterHarness h;
  sourcetest::CProcedureProject project;
  CVariable* counter = nullptr;
};

// A run with a user interface makes the application object at its main
// thread's first ask for the timer service; a run without one, or another
// thread, gets neither; a start without it fails.
TEST_F(ApplicationTimers, TheMainThreadsFirstAskMakesTheApplicationObject) {
  const struct {
    const char* label;
    uint32_t runMode;
    bool otherThread;
    bool made;
  } cases[] = {{"no user interface", kRunNoUserInterface, false, false},
               {"another thread", kRunStandard, true, false},
               {"the main thread", kRunStandard, false, true}};
  for (const auto& c : cases) {
    m_vm->nRunModes[0] = c.runMode;
    ITimerService* service = nullptr;
    if (c.otherThread) std::thread([&] { service = pApplicationTimerService(); }).join();
    else service = pApplicationTimerService();
    EXPECT_EQ(service != nullptr, c.made) << c.label;
    EXPECT_EQ(m_vm->pApplication() != nullptr, c.made) << c.label;
    if (c.runMode == kRunNoUserInterface) {
      EXPECT_EQ(nStartStep(1, 100), 0) << c.label;
      EXPECT_EQ(h.context.nStackDepth(), 0u) << "the frame goes with the failed start";
    }
  }
  EXPECT_EQ(nStartStep(1, 100), 1);
}

// A procedure's timer is a system timer of the application: it runs the
// procedure each time the window layer delivers it, and its stop removes
// it from the application.
TEST_F(ApplicationTimers, AProceduresTimerRunsWhenTheWindowLayerDeliversIt) {
  ASSERT_TRUE(m_vm->bInitControlLibrary()) << m_vm->Error().nCode;
  const size_t before = nTimers();
  ASSERT_EQ(nStartStep(7, 1), 1);
  EXPECT_EQ(nTimers(), before + 1);
  ASSERT_TRUE(bPumpUntil([&] { return h.nLocalInt32(0) != 0; }, std::chrono::seconds(5)))
      << "the procedure ran";
  PumpFor(std::chrono::milliseconds(25));
  const int32_t value = h.nLocalInt32(0);
  EXPECT_EQ(value % 10, 7) << "each run is Step(counter, 7)";
  h.context.m_pTimers->StopAll();
  EXPECT_EQ(nTimers(), before) << "the stop takes the application's timer back";
  PumpFor(std::chrono::milliseconds(25));
  EXPECT_EQ(h.nLocalInt32(0), value) << "a stopped timer runs nothing";
  EXPECT_EQ(h.context.nStackDepth(), 0u);
}

// The service's two creations: 12 makes a system timer, which runs the
// record handed to it, 21 one that the message loops run; the kill removes
// either.
TEST_F(ApplicationTimers, BothCreationsTakeTheRecordAndTheKillRemovesThem) {
  ASSERT_TRUE(m_vm->bInitControlLibrary()) << m_vm->Error().nCode;
  const int32_t number = nStartStep(3, 100);  // a second: it does not fire here
  ASSERT_EQ(number, 1);
  STimerRecord* record = pMachineTimerTable()->pFind(number);
  ASSERT_NE(record, nullptr);
  ITimerService* service = pApplicationTimerService();
  ASSERT_NE(service, nullptr);
  const size_t before = nTimers();

  const uint32_t tick = service->nCreateTimer(10, &h.context, record, nullptr);
  ASSERT_NE(tick, 0u);
  EXPECT_EQ(nTimers(), before + 1);
  service->KillTimer(tick, 1);
  EXPECT_EQ(nTimers(), before);

  const uint32_t system = service->nCreateTimerFlagged(0, &h.context, record, nullptr);
  ASSERT_NE(system, 0u);
  EXPECT_TRUE(bPumpUntil([&] { return h.nLocalInt32(0) != 0; }, std::chrono::seconds(5)))
      << "the system timer ran the record's call";
  EXPECT_EQ(h.nLocalInt32(0) % 10, 3);
  service->KillTimer(system, 1);
  EXPECT_EQ(nTimers(), before);
  service->KillTimer(system, 1);
  EXPECT_EQ(nTimers(), before) << "a second kill finds nothing";
}

// Another thread holding the main lock for a while makes a start and a stop
// wait (language threads running) or not (none): neither fails nor is
// skipped, so a stopped timer runs nothing, even once its record serves a
// new timer.
TEST_F(ApplicationTimers, StartsAndStopsReachTheApplicationWhileAnotherThreadHoldsTheMainLock) {
  ASSERT_TRUE(m_vm->bInitControlLibrary()) << m_vm->Error().nCode;
  const size_t before = nTimers();
  for (bool threaded : {false, true}) {
    InterpreterHooks().bMultiThreaded = threaded;
    std::thread holder = HoldMainLock(std::chrono::milliseconds(50));
    const int32_t started = nStartStep(3, 0);  // a period of 0: due at every pass
    holder.join();
    holder = HoldMainLock(std::chrono::milliseconds(50));
    h.context.m_pTimers->StopAll();
    holder.join();
    InterpreterHooks().bMultiThreaded = false;
    ASSERT_EQ(started, 1) << threaded;
    EXPECT_EQ(nTimers(), before) << threaded << ": the stop took the application's timer back";
    ASSERT_EQ(nStartStep(7, 100), 1) << "the same record, a timer that does not fire here";
    PumpFor(std::chrono::milliseconds(30));
    EXPECT_EQ(h.nLocalInt32(0), 0) << threaded << ": neither call ran";
    h.context.m_pTimers->StopAll();
  }
}

// A thread holding the main lock (a component's load) reaches the timer
// table while the main thread starts a timer, whose creation waits for that
// lock: the main thread takes the main lock before the table's, so the
// holder gets the table and both go on.
TEST_F(ApplicationTimers, AStartOnTheMainThreadLetsAHolderOfTheMainLockReachTheTable) {
  ASSERT_TRUE(m_vm->bInitControlLibrary()) << m_vm->Error().nCode;
  const size_t before = nTimers();
  ASSERT_EQ(nStartStep(7, 100), 1) << "the table has its service: the start below asks for none";
  h.context.m_pTimers->StopAll();
  InterpreterHooks().bMultiThreaded = true;  // the main thread waits for the main lock
  int32_t started = 0;
  {
    const CDeadlockWatch watch(std::chrono::seconds(20));
    std::promise<void> held;
    std::future<void> taken = held.get_future();
    std::thread loader([&held] {
      const std::lock_guard<std::recursive_mutex> lock(CVM::InitLocks().main);
      held.set_value();
      std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the start waits for the lock meanwhile
      pMachineTimerTable()->bStopTimerEx(99, true);
    });
    taken.wait();
    started = nStartStep(3, 100);
    loader.join();
  }
  InterpreterHooks().bMultiThreaded = false;
  EXPECT_EQ(started, 1);
  EXPECT_EQ(nTimers(), before + 1);
  h.context.m_pTimers->StopAll();
  EXPECT_EQ(nTimers(), before);
}

// A stop from another thread leaves the application's timer to the
// user-interface thread, whose timers they are: it runs nothing, goes at
// its next firing, and the window layer delivers it no more.
TEST_F(ApplicationTimers, AStopFromAnotherThreadEndsTheTimerOnTheUserInterfaceThread) {
  ASSERT_TRUE(m_vm->bInitControlLibrary()) << m_vm->Error().nCode;
  const size_t before = nTimers();
  ASSERT_EQ(nStartStep(3, 0), 1);
  std::thread([] { pMachineTimerTable()->bStopTimerEx(1, true); }).join();
  ASSERT_TRUE(bPumpUntil([&] { return nTimers() == before; }, std::chrono::seconds(5)));
  EXPECT_EQ(nTimerMessagesIn(std::chrono::milliseconds(30)), 0) << "the window layer's timer went too";
  EXPECT_EQ(h.nLocalInt32(0), 0) << "a stopped timer runs nothing";
}

}  // namespace
