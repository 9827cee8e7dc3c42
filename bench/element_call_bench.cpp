// Calls of a component's language function by number, as the interpreter
// makes them: the element looked up, its one integer argument converted,
// its handler run and its status read; the result slot and the argument
// pushed before and popped after each call.
#include <benchmark/benchmark.h>

#include "tests/vm/interpreter/support/ElementCallFixture.h"

namespace {

using namespace elementcalls;

void BM_ElementCall(benchmark::State& state) {
  SElementCallHarness run;
  const uint32_t nElement = run.component.Add(
      {{{0, 8}, 1}}, [](CElementCallRecord* pCall, CComponentBase*, void** ppArguments) {
        ResultSlot(pCall).SetInt32(Int32Argument(ppArguments, 0) + 1);
      });
  CExecContext& context = run.h.context;
  int32_t nValue = 0;
  for (auto _ : state) {
    context.m_pStackTop->SetEmpty();
    ++context.m_pStackTop;
    context.m_pStackTop->SetInt32(nValue);
    ++context.m_pStackTop;
    int32_t nArgs = 1;
    if (!context.SendElementCall(kTestComponent, nElement, 0, &nArgs, 0)) {
      state.SkipWithError("the call failed");
      break;
    }
    nValue = context.m_pStackTop[-2].Get<int32_t>();
    context.PopN(2);
  }
  benchmark::DoNotOptimize(nValue);
}
BENCHMARK(BM_ElementCall);

}  // namespace
