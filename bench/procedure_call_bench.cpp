// Procedure calls of assembled code beside Lua 5.4 running the same
// programs in the same run: recursive Fibonacci of 27, and ten million calls
// of a procedure with two arguments and a result from a loop in a
// procedure (as in the Lua program) and from a loop in main code, and the
// same procedure as a method of an object called by name from a loop in
// main code (Lua: a method of a table called with o:step).
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include "tests/vm/interpreter/support/ProcedureProject.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/interpreter/procedures/ProcedureCalls.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/code/codemodules/AcceptedCode.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/variablemodel/Variable.h"

namespace {

using sourcetest::CallText;
using sourcetest::ProcedureOf;
using sourcetest::SProcedureSpec;

constexpr uint32_t kFib = 1;
constexpr uint32_t kStep = 2;
constexpr uint32_t kCallsProcedure = 3;
constexpr uint32_t kCounterElement = 50;  // the class Counter, whose method Step is Step's code
constexpr uint16_t kObjectReference = 111;
constexpr int kFibArgument = 27;
constexpr int kCalls = 10000000;
const fixture::CodeBytes& kInt = sourcetest::kInt32Local;
constexpr const char* kStepText =
    "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_LOCAL_INT32 1\nOP_SUB_INT\nOP_PUSH_INT32 1\nOP_ADD_INT\nOP_RETURN_VALUE\n";

std::string FibonacciText() {
  return "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 2\nOP_LT_INT_JUMP_IF_FALSE @recurse\n"
         "OP_PUSH_LOCAL_INT32 0\nOP_RETURN_VALUE\nrecurse:\n" +
         CallText("OP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 1\nOP_SUB_INT\n", 1, kFib) +
         CallText("OP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 2\nOP_SUB_INT\n", 1, kFib) + "OP_ADD_INT\nOP_RETURN_VALUE\n";
}

// Step called with the arguments as the method of the object in the local,
// by its name through the late-bound method call.
std::string MethodCallText(int nObjectLocal, const std::string& arguments) {
  return "OP_LOCAL_TO_CURRENT_OBJECT " + std::to_string(nObjectLocal) + "\nOP_PUSH_EMPTY\n" + arguments +
         "OP_PUSH_INT32 2\nOP_CALL_METHOD_BY_NAME_64 t:\"Step\" d:0 d:0 d:2\n";
}

// The loop of Step(i, s) = i - s + 1 for i below the limit pushed by the
// text given, over the locals i and s; it answers s. The call is the
// procedure's, or that of the method of the object in the local given.
std::string LoopText(uint16_t i, uint16_t s, const std::string& limit, int nObjectLocal = -1) {
  const std::string pushI = "OP_PUSH_LOCAL_INT32 " + std::to_string(i) + "\n";
  const std::string pushS = "OP_PUSH_LOCAL_INT32 " + std::to_string(s) + "\n";
  return "OP_PUSH_INT32 0\nOP_STORE_LOCAL " + std::to_string(i) + "\nOP_PUSH_INT32 0\nOP_STORE_LOCAL " +
         std::to_string(s) + "\nloop:\n" + pushI + limit + "OP_LT_INT_JUMP_IF_FALSE @done\n" +
         (nObjectLocal < 0 ? CallText(pushI + pushS, 2, kStep) : MethodCallText(nObjectLocal, pushI + pushS)) +
         "OP_STORE_LOCAL " + std::to_string(s) + "\nOP_INC_LOCAL_INT32 " + std::to_string(i) +
         "\nOP_JUMP @loop\ndone:\n" + pushS + "OP_RETURN_VALUE\n";
}

// A context over the three procedures and the method, running main code
// with two integer locals and a third holding an instance of Counter.
struct SMachine {
  SMachine() {
    InstallInstanceProcedures();
    SProcedureSpec method;
    method.name = u"Step";
    method.nObjectLow = kCounterElement;
    method.nCodeId = kStep;
    method.nMandatory = method.nDeclared = 2;
    method.locals = {kInt, kInt};
    method.text = kStepText;
    project.Add(method);
    project.Add(ProcedureOf(u"Fib", kFib, {kInt}, 1, FibonacciText()));
    project.Add(ProcedureOf(u"Step", kStep, {kInt, kInt}, 2, kStepText));
    // Calls(n): the loop over its locals i and s, below n.
    project.Add(
        ProcedureOf(u"Calls", kCallsProcedure, {kInt, kInt, kInt}, 1, LoopText(1, 2, "OP_PUSH_LOCAL_INT32 0\n")));
    bReady = context.bReserveStack() && project.bBuild();
    project.Attach(context);
    for (auto& local : locals) {
      local.p = pAllocVariable(CValueType(8, 0), local.storage, nullptr, 0);
      CXError error;
      local.p->bInitVariable(0, nullptr, &error);
    }
    counter->m_nCodeId = kCounterElement;
    testclasses::AddMethod(counter, u"Step", kStep);
    testclasses::Finish(counter);
    pCounter = CInstance::pNew(counter);
    std::memcpy(objectLocal.storage, &pCounter, sizeof pCounter);
    objectLocal.p = pAllocVariable(CValueType(kObjectReference, 0), objectLocal.storage, nullptr, 0);
  }
  ~SMachine() {
    for (auto& local : locals) {
      local.p->FreeVariableStorage();
      local.p->Release();
    }
    objectLocal.p->Release();
    if (pCounter) CInstance::Release(pCounter, 0, nullptr, &context);
    testclasses::Free({counter});
  }
  // Runs the text as main code; its result.
  int32_t nRun(const std::string& text) {
    SAssembledCode assembled;
    std::string error;
    if (!bReady || !bAssemble(text, 600, &assembled, &error)) return -1;
    assembled.Relocate();
    const std::unique_ptr<uint8_t[]> pAccepted = pAcceptCode(assembled.bytes.data(), assembled.nCodeSize);
    SCodeBlock block;
    block.pCode = pAccepted.get();
    block.nSize = assembled.nCodeSize;
    block.nCodeVersion = 600;
    // The texts the code names (the method's name) follow the code.
    block.texts[0] = {assembled.bytes.data() + assembled.nCodeSize,
                      uint32_t(assembled.bytes.size() - assembled.nCodeSize)};
    CRunningCode code(&block, 3);
    for (uint32_t i = 0; i < 2; ++i) code.SetLocal(i, locals[i].p);
    code.SetLocal(2, objectLocal.p);
    CStackEntry result{};
    result.SetEmpty();
    if (!context.bRunInstance(&code, nullptr, &result, false)) return -1;
    return result.Get<int32_t>();
  }
  struct SLocal {
    alignas(8) uint8_t storage[64] = {};
    CVariable* p = nullptr;
  };
  CExecContext context;
  sourcetest::CProcedureProject project;
  SLocal locals[2];
  CClassDescription* counter = testclasses::NewClass(u"Counter");
  CInstance* pCounter = nullptr;
  SLocal objectLocal;  // the instance's reference, which the machine keeps
  bool bReady = false;
};

void BM_VmFibonacci27(benchmark::State& state) {
  SMachine machine;
  const std::string text = CallText("OP_PUSH_INT32 " + std::to_string(kFibArgument) + "\n", 1, kFib) +
                           "OP_RETURN_VALUE\n";
  for (auto _ : state) benchmark::DoNotOptimize(machine.nRun(text));
  if (machine.nRun(text) != 196418) state.SkipWithError("wrong result");
}
BENCHMARK(BM_VmFibonacci27)->Unit(benchmark::kMillisecond);

// Step(i, s) ten million times from the loop: its answer.
constexpr int32_t kStepsAnswer = 5000000;

void BM_VmTenMillionCalls(benchmark::State& state) {
  SMachine machine;
  const std::string text =
      CallText("OP_PUSH_INT32 " + std::to_string(kCalls) + "\n", 1, kCallsProcedure) + "OP_RETURN_VALUE\n";
  for (auto _ : state) benchmark::DoNotOptimize(machine.nRun(text));
  if (machine.nRun(text) != kStepsAnswer) state.SkipWithError("wrong result");
}
BENCHMARK(BM_VmTenMillionCalls)->Unit(benchmark::kMillisecond);

// The same loop in main code, whose two locals are variables.
void BM_VmTenMillionCallsFromMainCode(benchmark::State& state) {
  SMachine machine;
  const std::string text = LoopText(0, 1, "OP_PUSH_INT32 " + std::to_string(kCalls) + "\n");
  for (auto _ : state) benchmark::DoNotOptimize(machine.nRun(text));
  if (machine.nRun(text) != kStepsAnswer) state.SkipWithError("wrong result");
}
BENCHMARK(BM_VmTenMillionCallsFromMainCode)->Unit(benchmark::kMillisecond);

// The same loop in main code calling Step as the object's method.
void BM_VmTenMillionMethodCalls(benchmark::State& state) {
  SMachine machine;
  const std::string text = LoopText(0, 1, "OP_PUSH_INT32 " + std::to_string(kCalls) + "\n", 2);
  for (auto _ : state) benchmark::DoNotOptimize(machine.nRun(text));
  if (machine.nRun(text) != kStepsAnswer) state.SkipWithError("wrong result");
}
BENCHMARK(BM_VmTenMillionMethodCalls)->Unit(benchmark::kMillisecond);

// The same programs in Lua.
constexpr const char* kLuaPrograms =
    "local function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end\n"
    "local function step(i, s) return i - s + 1 end\n"
    "function runFib(n) return fib(n) end\n"
    "function runCalls(n) local s = 0 for i = 0, n - 1 do s = step(i, s) end return s end\n"
    "local counter = {step = function(self, i, s) return i - s + 1 end}\n"
    "function runMethodCalls(n) local s = 0 for i = 0, n - 1 do s = counter:step(i, s) end return s end\n";

struct SLua {
  SLua() : L(luaL_newstate()) {
    luaL_openlibs(L);
    luaL_dostring(L, kLuaPrograms);
  }
  ~SLua() { lua_close(L); }
  lua_Integer nCall(const char* pszFunction, lua_Integer n) {
    lua_getglobal(L, pszFunction);
    lua_pushinteger(L, n);
    lua_call(L, 1, 1);
    const lua_Integer nResult = lua_tointeger(L, -1);
    lua_pop(L, 1);
    return nResult;
  }
  lua_State* L;
};

void BM_LuaFibonacci27(benchmark::State& state) {
  SLua lua;
  for (auto _ : state) benchmark::DoNotOptimize(lua.nCall("runFib", kFibArgument));
}
BENCHMARK(BM_LuaFibonacci27)->Unit(benchmark::kMillisecond);

void BM_LuaTenMillionCalls(benchmark::State& state) {
  SLua lua;
  for (auto _ : state) benchmark::DoNotOptimize(lua.nCall("runCalls", kCalls));
}
BENCHMARK(BM_LuaTenMillionCalls)->Unit(benchmark::kMillisecond);

void BM_LuaTenMillionMethodCalls(benchmark::State& state) {
  SLua lua;
  for (auto _ : state) benchmark::DoNotOptimize(lua.nCall("runMethodCalls", kCalls));
}
BENCHMARK(BM_LuaTenMillionMethodCalls)->Unit(benchmark::kMillisecond);

}  // namespace
