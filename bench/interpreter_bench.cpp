// The interpreter's execution loop beside Lua 5.4 running the same
// programs (bench/lua/*.lua, run by /usr/bin/lua5.4 in the same run):
// an empty counted loop, an integer while-loop, double arithmetic, and
// string building with comparison, members of a class instance read and
// written by name and by offset (Lua: a table's field), class instances
// made by name and released (Lua: tables with a field and a class table),
// an array of integers filled and summed (Lua: a table's array part), and
// an associative array filled and read at text keys (Lua: a table's hash part).
// Report: the ratio of each pair. The FOR EACH over the parts of a text runs beside the same
// split done with the standard library, reading each part or storing it
// into the loop variable as compiled code does.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench/HundredKilobytes.h"
#include "common/errors/CXError.h"
#include "common/values/TypeCodes.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "tests/vm/types/valuetypes/EmptyTypeContext.h"
#include "tools/fixturekit/Assembler.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/code/codemodules/AcceptedCode.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/valuetypes/DefaultTypeContext.h"
#include "vm/types/values/BindOwnValueOperations.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/assocarrays/AssociativeArray.h"
#include "vm/variables/assocarrays/AssociativeStorage.h"
#include "vm/types/variablemodel/Variable.h"

extern char** environ;

namespace {

std::string LuaFolder() { return KP_BENCH_LUA_FOLDER; }

void RunLua(benchmark::State& state, const char* pszScript) {
  const std::string script = LuaFolder() + pszScript;
  for (auto _ : state) {
    char* argv[] = {const_cast<char*>("lua5.4"), const_cast<char*>(script.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, "/usr/bin/lua5.4", nullptr, nullptr, argv, environ) != 0) {
      state.SkipWithError("lua5.4 cannot be started");
      return;
    }
    int nStatus = 0;
    waitpid(pid, &nStatus, 0);
    if (!WIFEXITED(nStatus) || WEXITSTATUS(nStatus) != 0) state.SkipWithError("the Lua program failed");
  }
}

// One program with its locals, run in a context of its own.
class CProgram {
 public:
  CProgram(const char* pszText, std::vector<uint16_t> locals) {
    std::string error;
    if (!bAssemble(pszText, 600, &m_code, &error)) return;
    m_code.Relocate();
    m_accepted = pAcceptCode(m_code.bytes.data(), m_code.nCodeSize);
    m_block.pCode = m_accepted.get();
    m_block.nSize = m_code.nCodeSize;
    m_block.texts[0] = {m_code.bytes.data() + m_code.nCodeSize, uint32_t(m_code.bytes.size() - m_code.nCodeSize)};
    m_block.nCodeVersion = m_code.nCodeVersion;
    for (uint16_t nCode : locals) AddTypedLocal(CValueType(nCode, 0));
    m_context.bReserveStack();
    m_bReady = true;
  }
  ~CProgram() {
    for (size_t i = 0; i < m_variables.size(); ++i) {
      if (m_owned[i]) m_variables[i]->FreeVariableStorage();
      m_variables[i]->Release();
    }
  }
  // Adds a local of the type after the others, made as its declaration
  // makes it (the variable takes its own reference on the type).
  void AddTypedLocal(const CValueType& type) {
    auto& storage = m_storage.emplace_back(std::make_unique<std::array<uint8_t, 32>>());
    CVariable* pVariable = pAllocVariable(type, storage->data(), nullptr, 0);
    CXError initError;
    pVariable->bInitVariable(0, nullptr, &initError);
    m_variables.push_back(pVariable);
    m_owned.push_back(true);
  }
  // Adds a local after the others whose storage holds an object the caller
  // keeps: the program never frees it.
  void AddObjectLocal(uint16_t nCode, void* pObject) {
    auto& storage = m_storage.emplace_back(std::make_unique<std::array<uint8_t, 32>>());
    std::memcpy(storage->data(), &pObject, sizeof pObject);
    m_variables.push_back(pAllocVariable(CValueType(nCode, 0), storage->data(), nullptr, 0));
    m_owned.push_back(false);
  }
  // Runs the program; a 64-bit integer it answers goes to *pnAnswer.
  bool bRun(int64_t* pnAnswer = nullptr) {
    if (!m_bReady) return false;
    CRunningCode code(&m_block, uint32_t(m_variables.size()));
    for (uint32_t i = 0; i < m_variables.size(); ++i) code.SetLocal(i, m_variables[i]);
    CStackEntry result{};
    const bool bDone = m_context.bRunInstance(&code, nullptr, &result, false);
    if (pnAnswer && result.nCode() == kTypeInt64) *pnAnswer = result.Get<int64_t>();
    if (result.m_nOwns) result.Clear(&m_context);
    return bDone;
  }

 private:
  SAssembledCode m_code;
  std::unique_ptr<uint8_t[]> m_accepted;  // the code as it runs
  SCodeBlock m_block;
  std::vector<std::unique_ptr<std::array<uint8_t, 32>>> m_storage;
  std::vector<CVariable*> m_variables;
  std::vector<bool> m_owned;  // whether the program frees the local's storage
  CExecContext m_context;
  bool m_bReady = false;
};

void RunProgram(benchmark::State& state, CProgram& program) {
  for (auto _ : state)
    if (!program.bRun()) state.SkipWithError("the program failed");
}

constexpr const char* kEmptyLoop = R"(
    OP_PUSH_INT32 100000000
    OP_FOR_START b:1 b:1 b:1 j:@done
  pass:
    OP_FOR_STEP_INT @pass
  done:
    OP_RETURN)";

constexpr const char* kIntWhile = R"(
    OP_PUSH_INT32 0
    OP_STORE_LOCAL 0
    OP_PUSH_INT32 0
    OP_STORE_LOCAL 1
  top:
    OP_PUSH_LOCAL_INT32 0
    OP_PUSH_INT32 10000000
    OP_LT_INT_JUMP_IF_FALSE @done
    OP_PUSH_LOCAL 1
    OP_PUSH_LOCAL_INT32 0
    OP_ADD
    OP_STORE_LOCAL 1
    OP_INC_LOCAL_INT32 0
    OP_JUMP @top
  done:
    OP_PUSH_LOCAL 1
    OP_RETURN_VALUE)";

constexpr const char* kDoubleMath = R"(
    OP_PUSH_TYPED_CONST w:12 w:2 f64:0
    OP_STORE_LOCAL 0
    OP_PUSH_INT32 10000000
    OP_FOR_START b:1 b:1 b:1 j:@done
  pass:
    OP_PUSH_LOCAL_REAL8 0
    OP_PUSH_TYPED_CONST w:12 w:2 f64:0.999999
    OP_MUL_REAL
    OP_PUSH_TYPED_CONST w:12 w:2 f64:0.5
    OP_ADD_REAL
    OP_STORE_LOCAL 0
    OP_FOR_STEP_INT @pass
  done:
    OP_PUSH_LOCAL_REAL8 0
    OP_RETURN_VALUE)";

constexpr const char* kStringBuild = R"(
    OP_PUSH_TEXT t:"" d:0
    OP_STORE_LOCAL 0
    OP_PUSH_INT32 0
    OP_STORE_LOCAL 1
    OP_PUSH_INT32 20000
    OP_FOR_START b:1 b:1 b:1 j:@done
  pass:
    OP_PUSH_LOCAL_STRING 0
    OP_PUSH_TEXT t:"x" d:0
    OP_ADD_STR
    OP_STORE_LOCAL 0
    OP_PUSH_LOCAL_STRING 0
    OP_PUSH_TEXT t:"xxxxxxxxxx" d:0
    OP_EQ_STR_JUMP_IF_FALSE @next
    OP_INC_LOCAL_INT32 1
  next:
    OP_FOR_STEP_INT @pass
  done:
    OP_PUSH_LOCAL_INT32 1
    OP_RETURN_VALUE)";

void BM_Interpreter_EmptyLoop(benchmark::State& state) {
  CProgram program(kEmptyLoop, {});
  RunProgram(state, program);
}
void BM_Lua_EmptyLoop(benchmark::State& state) { RunLua(state, "empty_loop.lua"); }

void BM_Interpreter_IntWhile(benchmark::State& state) {
  CProgram program(kIntWhile, {kTypeInt32, kTypeInt64});
  RunProgram(state, program);
}
void BM_Lua_IntWhile(benchmark::State& state) { RunLua(state, "int_while.lua"); }

void BM_Interpreter_DoubleMath(benchmark::State& state) {
  CProgram program(kDoubleMath, {kTypeReal64});
  RunProgram(state, program);
}
void BM_Lua_DoubleMath(benchmark::State& state) { RunLua(state, "double_math.lua"); }

void BM_Interpreter_StringBuild(benchmark::State& state) {
  CProgram program(kStringBuild, {kTypeString, kTypeInt32});
  RunProgram(state, program);
}
void BM_Lua_StringBuild(benchmark::State& state) { RunLua(state, "string_build.lua"); }

// The class "Point" with its integer member x, known to the project's
// types by its name while the benchmark runs.
class CPointClass final : public testtypes::CEmptyTypeContext {
 public:
  CPointClass() : m_pSaved(pDefaultTypeContext()) {
    testclasses::AddVariable(m_pPoint, u"x", 0);
    testclasses::Finish(m_pPoint);
    SetDefaultTypeContext(this);
  }
  ~CPointClass() {
    SetDefaultTypeContext(m_pSaved);
    testclasses::Free({m_pPoint});
  }
  IValueTypeDescription* pFindClass(const char16_t* pszName) noexcept override {
    return m_pPoint->Name() == pszName ? m_pPoint : nullptr;
  }
  int32_t nStringMode() noexcept override { return 3; }
  CClassDescription* pPoint() const { return m_pPoint; }

 private:
  CClassDescription* m_pPoint = testclasses::NewClass(u"Point");
  IValueTypeContext* m_pSaved;
};

constexpr int32_t kMemberPasses = 10000000;

// x = x + 1 on the instance in local 0, 10^7 times: a member read and a
// member write by name per pass, as compiled code reaches a member.
constexpr const char* kMemberAccess = R"(
    OP_PUSH_INT32 10000000
    OP_FOR_START b:1 b:1 b:1 j:@done
  pass:
    OP_LOCAL_TO_CURRENT_OBJECT 0
    OP_PUSH_MEMBER_BY_NAME_64 t:"x" d:0
    OP_PUSH_INT32 1
    OP_ADD
    OP_LOCAL_TO_CURRENT_OBJECT 0
    OP_MEMBER_BY_NAME_64 t:"x" d:0
    OP_ASSIGN_REF
    OP_FOR_STEP_INT @pass
  done:
    OP_RETURN)";

// The same through the offset and type the compiler writes when it knows
// the class (the fast path of compiled object code).
constexpr const char* kMemberAccessByOffset = R"(
    OP_PUSH_INT32 10000000
    OP_FOR_START b:1 b:1 b:1 j:@done
  pass:
    OP_LOCAL_TO_CURRENT_OBJECT 0
    93 b:1 d:0 w:8 d:0 d:0
    OP_PUSH_INT32 1
    OP_ADD
    OP_LOCAL_TO_CURRENT_OBJECT 0
    94 b:1 d:0 w:8 d:0 d:0
    OP_FOR_STEP_INT @pass
  done:
    OP_RETURN)";

// 10^6 instances of Point made by name (no constructor) and released.
constexpr const char* kInstanceCreation = R"(
    OP_PUSH_INT32 1000000
    OP_FOR_START b:1 b:1 b:1 j:@done
  pass:
    225 w:0x25 t:"Point" d:0
    OP_POP
    OP_FOR_STEP_INT @pass
  done:
    OP_RETURN)";

void RunMemberAccess(benchmark::State& state, const char* pszProgram) {
  CPointClass point;
  CInstance* pInstance = CInstance::pNew(point.pPoint());
  {
    CProgram program(pszProgram, {});
    program.AddObjectLocal(111, pInstance);
    int64_t nPasses = 0;
    for (auto _ : state) {
      if (!program.bRun()) state.SkipWithError("the program failed");
      nPasses += kMemberPasses;
    }
    int32_t nX = 0;
    std::memcpy(&nX, pInstance->pDataBase() + point.pPoint()->nDataDisplacement(), sizeof nX);
    if (nX != int32_t(nPasses)) state.SkipWithError("the member was not written on every pass");
  }
  CInstance::Release(pInstance, 0, nullptr, nullptr);
}
void BM_Interpreter_MemberAccess(benchmark::State& state) { RunMemberAccess(state, kMemberAccess); }
void BM_Interpreter_MemberAccessByOffset(benchmark::State& state) { RunMemberAccess(state, kMemberAccessByOffset); }
void BM_Lua_MemberAccess(benchmark::State& state) { RunLua(state, "member_access.lua"); }

void BM_Interpreter_InstanceCreation(benchmark::State& state) {
  CPointClass point;
  CProgram program(kInstanceCreation, {});
  RunProgram(state, program);
}
void BM_Lua_InstanceCreation(benchmark::State& state) { RunLua(state, "instance_creation.lua"); }

// Locals 0 (i) and 1 (s, 64 bits) over the array in local 2: for i from 1
// to the limit the element at the key of i is written with i, then for i
// from 1 to the limit s adds the element at that key; the program answers
// s. The key is i itself, or the text "k" & i.
constexpr const char* kIndexKey = "OP_PUSH_LOCAL_INT32 0\n";
constexpr const char* kTextKey = "OP_PUSH_TEXT t:\"k\" d:0\nOP_PUSH_LOCAL_INT32 0\nOP_CONVERT_TOP w:16\nOP_ADD_STR\n";
std::string FillAndSumText(int32_t nLimit, const std::string& key) {
  const std::string limit = "OP_PUSH_INT32 " + std::to_string(nLimit) + "\n";
  return "OP_PUSH_INT32 1\nOP_STORE_LOCAL 0\n"
         "fill:\nOP_PUSH_LOCAL_INT32 0\n" + limit + "OP_LE_INT_JUMP_IF_FALSE @filled\n"
         "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_LOCAL 2\n" + key + "OP_INDEX_ASSIGN b:1\n"
         "OP_INC_LOCAL_INT32 0\nOP_JUMP @fill\n"
         "filled:\nOP_PUSH_INT32 1\nOP_STORE_LOCAL 0\nOP_PUSH_INT32 0\nOP_STORE_LOCAL 1\n"
         "sum:\nOP_PUSH_LOCAL_INT32 0\n" + limit + "OP_LE_INT_JUMP_IF_FALSE @done\n"
         "OP_PUSH_LOCAL 1\nOP_PUSH_LOCAL 2\n" + key + "OP_INDEX_READ b:1\nOP_ADD\nOP_STORE_LOCAL 1\n"
         "OP_INC_LOCAL_INT32 0\nOP_JUMP @sum\n"
         "done:\nOP_PUSH_LOCAL 1\nOP_RETURN_VALUE\n";
}

constexpr int32_t kArrayElements = 1000000;

void BM_Interpreter_ArraySum(benchmark::State& state) {
  CExecContext context;
  CArray* pArray = pNewArray(kArrayWorkingCopy, CValueType(kTypeInt32, 0));
  CXError error;
  if (!pArray->bInitDimensions(1, &kArrayElements, kArrayWorkingCopy, nullptr, &context, &error))
    state.SkipWithError("the array cannot be made");
  {
    CProgram program(FillAndSumText(kArrayElements, kIndexKey).c_str(), {kTypeInt32, kTypeInt64});
    program.AddObjectLocal(kVtDynamicArray, pArray);
    for (auto _ : state) {
      int64_t nSum = 0;
      if (!program.bRun(&nSum) || nSum != int64_t(kArrayElements) * (kArrayElements + 1) / 2)
        state.SkipWithError("the program failed");
    }
  }
  pArray->Release(&context);
}
void BM_Lua_ArraySum(benchmark::State& state) { RunLua(state, "array_sum.lua"); }

constexpr int32_t kTextKeys = 100000;

// The associative array of integers by text keys in local 2, declared as
// compiled code declares it.
void BM_Interpreter_TextKeys(benchmark::State& state) {
  BindOwnValueOperations();
  auto* pDeclared = new CAssociativeArray(CValueType(kTypeInt32, 0), kTypeString, 0, 0);
  CValueType type;
  if (!bMakeAssociativeType(pDeclared, &type)) {
    state.SkipWithError("the array's type cannot be made");
    return;
  }
  {
    CProgram program(FillAndSumText(kTextKeys, kTextKey).c_str(), {kTypeInt32, kTypeInt64});
    program.AddTypedLocal(type);
    for (auto _ : state) {
      int64_t nSum = 0;
      if (!program.bRun(&nSum) || nSum != int64_t(kTextKeys) * (kTextKeys + 1) / 2)
        state.SkipWithError("the program failed");
    }
  }
  type.Release();
}
void BM_Lua_TextKeys(benchmark::State& state) { RunLua(state, "text_keys.lua"); }

// 20000 parts of three letters, separated by commas.
std::string SeparatedText() {
  std::string text;
  for (int i = 0; i < 20000; ++i) text += i ? ",abc" : "abc";
  return text;
}

// Counts the parts of the text with a FOR EACH over them; each part is read.
void BM_Interpreter_TextParts(benchmark::State& state) {
  const std::string text = "OP_PUSH_INT32 0\nOP_STORE_LOCAL 0\nOP_PUSH_TEXT t:\"" + SeparatedText() + R"(" d:0
    OP_PUSH_TEXT t:"," d:0
    OP_PUSH_INT32 0
    OP_FOREACH_START b:2 w:1 d:0 d:0 d:0 d:0 d:0 d:0 j:@done
  pass:
    OP_LOOP_ELEMENT 0
    OP_POP
    OP_INC_LOCAL_INT32 0
    OP_FOREACH_NEXT 1 @pass
  done:
    OP_PUSH_LOCAL_INT32 0
    OP_RETURN_VALUE)";
  CProgram program(text.c_str(), {kTypeInt32});
  RunProgram(state, program);
}
void BM_Std_TextParts(benchmark::State& state) {
  const std::string narrow = SeparatedText();
  const std::u16string text(narrow.begin(), narrow.end());
  for (auto _ : state) {
    int32_t nParts = 0;
    std::u16string_view rest(text);
    for (;;) {
      const size_t nComma = rest.find(u',');
      std::u16string part(rest.substr(0, nComma));
      benchmark::DoNotOptimize(part);
      ++nParts;
      if (nComma == std::u16string_view::npos) break;
      rest.remove_prefix(nComma + 1);
    }
    benchmark::DoNotOptimize(nParts);
  }
}

// The parts of the text walked with views only: the FOR EACH's peer.
void WalkViews(benchmark::State& state, std::u16string_view text, char16_t separator) {
  for (auto _ : state) {
    int32_t nParts = 0;
    std::u16string_view rest(text);
    for (;;) {
      const size_t nAt = rest.find(separator);
      benchmark::DoNotOptimize(rest.substr(0, nAt).data());
      ++nParts;
      if (nAt == std::u16string_view::npos) break;
      rest.remove_prefix(nAt + 1);
    }
    benchmark::DoNotOptimize(nParts);
  }
}

void BM_View_TextParts(benchmark::State& state) {
  const std::string narrow = SeparatedText();
  WalkViews(state, std::u16string(narrow.begin(), narrow.end()), u',');
}

// The 100 KB text's parts, each stored into the loop variable (local 1).
void BM_Interpreter_StoredParts(benchmark::State& state) {
  const std::u16string wide = HundredKilobytes();
  const std::string text = "OP_PUSH_INT32 0\nOP_STORE_LOCAL 0\nOP_PUSH_TEXT t:\"" +
                           std::string(wide.begin(), wide.end()) + R"(" d:0
    OP_PUSH_TEXT t:";" d:0
    OP_PUSH_INT32 0
    OP_FOREACH_START b:2 w:1 d:0 d:0 d:0 d:0 d:0 d:0 j:@done
  pass:
    OP_LOOP_ELEMENT 0
    OP_STORE_LOCAL 1
    OP_INC_LOCAL_INT32 0
    OP_FOREACH_NEXT 1 @pass
  done:
    OP_PUSH_LOCAL_INT32 0
    OP_RETURN_VALUE)";
  CProgram program(text.c_str(), {kTypeInt32, kTypeString});
  RunProgram(state, program);
}
void BM_View_StoredParts(benchmark::State& state) { WalkViews(state, HundredKilobytes(), u';'); }

}  // namespace

BENCHMARK(BM_Interpreter_EmptyLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lua_EmptyLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Interpreter_IntWhile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lua_IntWhile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Interpreter_DoubleMath)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lua_DoubleMath)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Interpreter_StringBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lua_StringBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Interpreter_MemberAccess)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Interpreter_MemberAccessByOffset)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lua_MemberAccess)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Interpreter_InstanceCreation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lua_InstanceCreation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Interpreter_ArraySum)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lua_ArraySum)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Interpreter_TextKeys)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lua_TextKeys)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Interpreter_TextParts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Std_TextParts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_View_TextParts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Interpreter_StoredParts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_View_StoredParts)->Unit(benchmark::kMillisecond);
