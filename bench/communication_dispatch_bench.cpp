// Ten million calls of a function of the communication component through
// the machine's element call (kp200com.so loaded by the machine's own
// component manager; element 155, one integer in, an integer out), beside
// ten million calls of the same shape of a function the machine's element
// table reaches in process.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <memory>

#include "common/text/Utf8.h"
#include "platform/Modules.h"
#include "tests/vm/interpreter/support/ElementCallFixture.h"
#include "vm/startup/components/ComponentManager.h"
#include "vm/startup/library/VirtualMachine.h"

namespace {

using namespace elementcalls;

// Two benchmarks time the same round trip through bOneCall and differ in where the called function
// lives. One starts a virtual machine, takes the component's library from its manager and wraps it
// in a CLoadedSource, which serves the element table of an interpreter context; the other
// registers a lambda in a test harness. The result of a call, raised by one, becomes the argument
// of the next, so the calls form a chain.
constexpr uint32_t kCommunication = 10, kGiveZero = 155;
constexpr int64_t kCalls = 10000000;

// Answers every request with the one library it was built with, whatever component number is asked
// for, and takes the function count and the record array from that library's InfoComposante. It
// only borrows the library, which must stay loaded while a table uses this source.
class CLoadedSource final : public IComponentElementSource {
 public:
  CLoadedSource(CComponentBase* library, InfoComposanteFn info) : m_library(library), m_info(info) {}
  bool bLoadComponentElementTables(int32_t, uint32_t, void*, SComponentEntry* entry, CXError*) noexcept override {
    entry->pLibrary = m_library;
    entry->nFunctionCount = uint32_t(m_info(34, 0));
    entry->pFunctions = reinterpret_cast<const SElementRecord*>(m_info(33, 0));
    return true;
  }
  const char16_t* pszComponentName(int32_t) noexcept override { return u"kp200com"; }
  CComponentBase* pManagerLibraryObject(int32_t) noexcept override { return m_library; }
  int32_t nPlatformCode() noexcept override { return 0; }
  const char16_t* pszPlatformName() noexcept override { return u""; }

 private:
  CComponentBase* m_library;
  InfoComposanteFn m_info;
};

// One call of the stack protocol: result slot, argument, call, pop.
bool bOneCall(CExecContext& context, uint32_t component, uint32_t element, uint32_t syntax, int32_t* value) {
  context.m_pStackTop->SetEmpty();
  ++context.m_pStackTop;
  context.m_pStackTop->SetInt32(*value);
  ++context.m_pStackTop;
  int32_t n = 1;
  // The result is expected two slots below the top and the argument one below, and PopN(2) removes
  // both. A failed call returns before the pop and leaves its slots on the stack; both benchmarks
  // stop at that point.
  if (!context.SendElementCall(component, element, syntax, &n, 0)) return false;
  *value = context.m_pStackTop[-2].Get<int32_t>() + 1;
  context.PopN(2);
  return true;
}

void BM_CommunicationFunction(benchmark::State& state) {
  void* vmModule = dlopen(KP_FRAMEWORK_DIR "/kp200vm.so", RTLD_NOW | RTLD_LOCAL);
  auto vm = std::make_unique<CVM>(vmModule);
  CXError error;
  CComponentManager* manager =
      vm->pCreateComponentManager(kManagerForLauncher, nullptr, 0, Utf8ToUtf16(KP_FRAMEWORK_DIR).c_str(), &error);
  manager->SetFolders(Utf8ToUtf16(KP_FRAMEWORK_DIR), u"", u"");
  auto* library = static_cast<CComponentBase*>(manager->pclGetLibrary(kCommunication, false, 0, &error));
  if (!library) return state.SkipWithError("kp200com.so could not be loaded");
  auto info = reinterpret_cast<InfoComposanteFn>(
      platform::GetModuleExport(manager->hGetLoadedModule(kCommunication), "InfoComposante"));
  CLoadedSource source(library, info);
  CComponentElementTable table(source, nullptr, 0);
  CInterpreterHarness h;
  h.context.m_pElementTable = &table;
  int32_t value = 0;
  for (auto _ : state)
    for (int64_t i = 0; i < kCalls; ++i)
      if (!bOneCall(h.context, kCommunication, kGiveZero, 0, &value)) return state.SkipWithError("the call failed");
  benchmark::DoNotOptimize(value);
  // vm goes before the harness and the table, which live until the function ends, so the context
  // is detached from the table first.
  h.context.m_pElementTable = nullptr;
  vm.reset();
}
// One iteration already holds ten million calls, so a time of 1,000 ms means 100 ns a call.
BENCHMARK(BM_CommunicationFunction)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_InProcessFunction(benchmark::State& state) {
  SElementCallHarness run;
  // The lambda writes 0 to the result slot, so bOneCall leaves value at 1 and every call after the
  // first passes 1.
  const uint32_t element = run.component.Add(
      {{{8, 8}, 1}}, [](CElementCallRecord* call, CComponentBase*, void**) { ResultSlot(call).SetInt32(0); });
  int32_t value = 0;
  for (auto _ : state)
    for (int64_t i = 0; i < kCalls; ++i)
      if (!bOneCall(run.h.context, kTestComponent, element, 0, &value)) return state.SkipWithError("the call failed");
  benchmark::DoNotOptimize(value);
}
BENCHMARK(BM_InProcessFunction)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
