// Procedure calls of assembled code beside Lua 5.4 running the same
// programs in the same run: recursive Fibonacci of 27, and ten million calls
// of a procedure with two arguments and a result.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include "tests/vm/Source/ProcedureProject.h"
#include "vm/Source/RunningCode.h"
#include "vm/code/codemodules/AcceptedCode.h"
#include "vm/variables/model/Variable.h"

namespace {

using sourcetest::CallText;

constexpr uint32_t kFib = 1;
constexpr uint32_t kStep = 2;
constexpr int kFibArgument = 27;
constexpr int kCalls = 10000000;
const fixture::CodeBytes kInt = {8, 0};

std::string FibonacciText() {
  return "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 2\nOP_LT_INT_JUMP_IF_FALSE @recurse\n"
         "OP_PUSH_LOCAL_INT32 0\nOP_RETURN_VALUE\nrecurse:\n" +
         CallText("OP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 1\nOP_SUB_INT\n", 1, kFib) +
         CallText("OP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 2\nOP_SUB_INT\n", 1, kFib) + "OP_ADD_INT\nOP_RETURN_VALUE\n";
}

// Main code: local 0 counts the calls, local 1 carries Step(i, s) = i - s + 1.
std::string LoopText() {
  return "OP_PUSH_INT32 0\nOP_STORE_LOCAL 0\nOP_PUSH_INT32 0\nOP_STORE_LOCAL 1\nloop:\n"
         "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 " + std::to_string(kCalls) + "\nOP_LT_INT_JUMP_IF_FALSE @done\n" +
         CallText("OP_PUSH_LOCAL_INT32 0\nOP_PUSH_LOCAL_INT32 1\n", 2, kStep) +
         "OP_STORE_LOCAL 1\nOP_INC_LOCAL_INT32 0\nOP_JUMP @loop\ndone:\nOP_PUSH_LOCAL_INT32 1\nOP_RETURN_VALUE\n";
}

// A context over the two procedures, running main code with two locals.
struct SMachine {
  SMachine() {
    sourcetest::SProcedureSpec fib;
    fib.name = u"Fib";
    fib.nObjectLow = kFib;
    fib.nMandatory = fib.nDeclared = 1;
    fib.locals = {kInt};
    fib.text = FibonacciText();
    sourcetest::SProcedureSpec step;
    step.name = u"Step";
    step.nObjectLow = kStep;
    step.nMandatory = step.nDeclared = 2;
    step.locals = {kInt, kInt};
    step.text = "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_LOCAL_INT32 1\nOP_SUB_INT\nOP_PUSH_INT32 1\nOP_ADD_INT\nOP_RETURN_VALUE\n";
    project.Add(fib);
    project.Add(step);
    bReady = context.bReserveStack() && project.bBuild();
    project.Attach(context);
    for (auto& local : locals) {
      local.p = pAllocVariable(CValueType(8, 0), local.storage, nullptr, 0);
      CXError error;
      local.p->bInitVariable(0, nullptr, &error);
    }
  }
  ~SMachine() {
    for (auto& local : locals) {
      local.p->FreeVariableStorage();
      local.p->Release();
    }
  }
  // Runs the text as main code; its result.
  int32_t nRun(const std::string& text) {
    SAssembledCode assembled;
    std::string error;
    if (!bReady || !bAssemble(text, 600, &assembled, &error)) return -1;
    const std::unique_ptr<uint8_t[]> pAccepted = pAcceptCode(assembled.bytes.data(), assembled.nCodeSize);
    SCodeBlock block;
    block.pCode = pAccepted.get();
    block.nSize = assembled.nCodeSize;
    block.nCodeVersion = 600;
    CRunningCode code(&block, 2);
    for (uint32_t i = 0; i < 2; ++i) code.SetLocal(i, locals[i].p);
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

void BM_VmTenMillionCalls(benchmark::State& state) {
  SMachine machine;
  const std::string text = LoopText();
  for (auto _ : state) benchmark::DoNotOptimize(machine.nRun(text));
}
BENCHMARK(BM_VmTenMillionCalls)->Unit(benchmark::kMillisecond);

// The same programs in Lua.
constexpr const char* kLuaPrograms =
    "local function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end\n"
    "local function step(i, s) return i - s + 1 end\n"
    "function runFib(n) return fib(n) end\n"
    "function runCalls(n) local s = 0 for i = 0, n - 1 do s = step(i, s) end return s end\n";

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

}  // namespace
