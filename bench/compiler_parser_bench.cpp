// The run-time compiler's parser beside Lua 5.4's luaL_loadbuffer in the
// same run: procedures of 100, 1,000 and 10,000 lines (lines per second and
// the growth with the size), and deep nesting (10,000 parentheses, 200
// nested IFs) with the peak heap of one parse (scanner, tree, parser stacks)
// or one load. Lua refuses nesting beyond about 200 levels, so its nesting
// peers are as deep as it goes.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdint>
#include <string>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include "compiler/frontend/keywords/KeywordTables.h"
#include "compiler/frontend/lexer/Tokens.h"
#include "compiler/frontend/parser/Parser.h"
#include "compiler/messages/CompileMessageList.h"
#include "compiler/source/SourceInput.h"

// The heap in use is counted while a peak is measured: the allocator's entry
// points are wrapped around the C library's own.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void __libc_free(void* block);
}

namespace {

bool counting = false;
int64_t bytesInUse = 0;
int64_t peakBytes = 0;

void Count(void* block, int64_t sign) noexcept {
  if (!counting || !block) return;
  bytesInUse += sign * int64_t(malloc_usable_size(block));
  if (bytesInUse > peakBytes) peakBytes = bytesInUse;
}

// The peak heap that the call takes beyond what was in use before it.
template <class Call>
int64_t nPeakBytes(Call call) {
  bytesInUse = peakBytes = 0;
  counting = true;
  call();
  counting = false;
  return peakBytes;
}

}  // namespace

extern "C" {
void* malloc(size_t size) {
  void* block = __libc_malloc(size);
  Count(block, 1);
  return block;
}
void* calloc(size_t count, size_t size) {
  void* block = __libc_calloc(count, size);
  Count(block, 1);
  return block;
}
void* realloc(void* block, size_t size) {
  Count(block, -1);
  void* moved = __libc_realloc(block, size);
  Count(moved ? moved : block, 1);
  return moved;
}
void free(void* block) {
  Count(block, -1);
  __libc_free(block);
}
}

namespace {

constexpr int kLuaDeepest = 190;

const CKeywordTables& Tables() {
  static CKeywordTables* tables = [] {
    auto* built = new CKeywordTables;
    built->bBuild();
    return built;
  }();
  return *tables;
}

// A procedure of about n lines: a header, then blocks of eight statements.
std::u16string Procedure(int64_t lines) {
  std::u16string text = u"PROCEDURE Calcul(nValeur est un entier)\r\n";
  for (int64_t i = 0; i < lines; i += 8)
    text += u"nTotal est un entier = 0\r\n"
            u"POUR i = 1 A nValeur\r\n"
            u"\tnTotal += i * 2 + 0x1F - 3.25\r\n"
            u"\tsTexte = \"ligne \" + i + \" fin\"\r\n"
            u"FIN\r\n"
            u"SI nTotal > 1000 ALORS\r\n"
            u"\tRENVOYER nTotal\r\n"
            u"FIN\r\n";
  return text;
}

std::string LuaProcedure(int64_t lines) {
  std::string text = "function Calcul(nValeur)\n";
  for (int64_t i = 0; i < lines; i += 8)
    text +=
        "nTotal = 0\n"
        "for i = 1, nValeur do\n"
        "\tnTotal = nTotal + i * 2 + 0x1F - 3.25\n"
        "\tsTexte = \"ligne \" .. i .. \" fin\"\n"
        "end\n"
        "if nTotal > 1000 then\n"
        "\treturn nTotal\n"
        "end\n";
  return text + "end\n";
}

// Parses the text once, the tree released with the scanner.
void Parse(benchmark::State& state, int32_t startToken, const std::u16string& text) {
  CCompileMessageList messages;
  CScanner scanner(&Tables(), &messages);
  SetSourceInput(scanner, text.data(), int32_t(text.size()), pszStartWord(startToken));
  if (ParseSource(scanner) != kParseAccepted || scanner.errorFlag) state.SkipWithError("not parsed");
  benchmark::DoNotOptimize(scanner.pSyntaxRoot);
}

void LuaLoad(benchmark::State& state, const std::string& text) {
  lua_State* lua = luaL_newstate();
  if (luaL_loadbuffer(lua, text.data(), text.size(), "bench") != LUA_OK) state.SkipWithError("not loaded");
  lua_close(lua);
}

void BM_ParseProcedure(benchmark::State& state) {
  std::u16string text = Procedure(state.range(0));
  for (auto _ : state) Parse(state, KW_START_DYNAMIC, text);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseProcedure)->Arg(100)->Arg(1000)->Arg(10000)->Complexity()->Unit(benchmark::kMicrosecond);

void BM_LuaLoadProcedure(benchmark::State& state) {
  std::string text = LuaProcedure(state.range(0));
  for (auto _ : state) LuaLoad(state, text);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LuaLoadProcedure)->Arg(100)->Arg(1000)->Arg(10000)->Complexity()->Unit(benchmark::kMicrosecond);

std::u16string Parentheses(int64_t depth) {
  return std::u16string(size_t(depth), u'(') + u"1" + std::u16string(size_t(depth), u')');
}

std::u16string NestedIfs(int64_t depth) {
  std::u16string text;
  for (int64_t i = 0; i < depth; ++i) text += u"SI x > 1 ALORS\r\n";
  text += u"x = 2\r\n";
  for (int64_t i = 0; i < depth; ++i) text += u"FIN\r\n";
  return text;
}

void BM_ParseNestedParentheses(benchmark::State& state) {
  std::u16string text = Parentheses(state.range(0));
  for (auto _ : state) Parse(state, KW_START_WATCH, text);
  state.counters["peak_kb"] = double(nPeakBytes([&] { Parse(state, KW_START_WATCH, text); })) / 1024;
}
BENCHMARK(BM_ParseNestedParentheses)->Arg(kLuaDeepest)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_LuaLoadNestedParentheses(benchmark::State& state) {
  std::string text = "return " + std::string(size_t(state.range(0)), '(') + "1" + std::string(size_t(state.range(0)), ')');
  for (auto _ : state) LuaLoad(state, text);
  state.counters["peak_kb"] = double(nPeakBytes([&] { LuaLoad(state, text); })) / 1024;
}
BENCHMARK(BM_LuaLoadNestedParentheses)->Arg(kLuaDeepest)->Unit(benchmark::kMicrosecond);

void BM_ParseNestedIfs(benchmark::State& state) {
  std::u16string text = NestedIfs(state.range(0));
  for (auto _ : state) Parse(state, KW_START_DYNAMIC, text);
  state.counters["peak_kb"] = double(nPeakBytes([&] { Parse(state, KW_START_DYNAMIC, text); })) / 1024;
}
BENCHMARK(BM_ParseNestedIfs)->Arg(kLuaDeepest)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_LuaLoadNestedIfs(benchmark::State& state) {
  std::string text;
  for (int64_t i = 0; i < state.range(0); ++i) text += "if x > 1 then\n";
  text += "x = 2\n";
  for (int64_t i = 0; i < state.range(0); ++i) text += "end\n";
  for (auto _ : state) LuaLoad(state, text);
  state.counters["peak_kb"] = double(nPeakBytes([&] { LuaLoad(state, text); })) / 1024;
}
BENCHMARK(BM_LuaLoadNestedIfs)->Arg(kLuaDeepest)->Unit(benchmark::kMicrosecond);

}  // namespace
