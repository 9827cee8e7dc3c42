// The run-time compiler's first preparation and its lexer, each beside
// Lua 5.4 in the same run: making and preparing a compiler object against
// making a Lua state with its libraries, and lexing 1 MiB of mixed source
// against luaL_loadbuffer on 1 MiB of Lua source of the same shape.
#include <benchmark/benchmark.h>

#include <string>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include "common/text/Utf8.h"
#include "compiler/frontend/component/CompilerObject.h"
#include "compiler/frontend/keywords/KeywordTables.h"
#include "compiler/frontend/lexer/Scanner.h"
#include "compiler/frontend/lexer/Tokens.h"
#include "compiler/messages/CompileMessageList.h"
#include "compiler/source/SourceInput.h"

namespace {

// Two pairs of benchmarks time start-up and source reading, each for this compiler and for Lua.
// The source texts are made once by Repeat and kept in function statics, so building them falls
// outside the timed loops. Each lexer pass makes a new scanner and input and draws tokens until
// the end of input, while each Lua pass makes a state, loads the buffer and closes the state.
// luaL_loadbuffer also parses and generates code, so its time covers more than lexing.
constexpr size_t kSourceBytes = 1 << 20;

// The source as the lexer reads it: UTF-8 behind the start word's line.
class CUtf8Input final : public CSourceInput {
 public:
  explicit CUtf8Input(const std::string& text) : m_text(text) {}
  // Hands out the next piece of the text, at most size bytes, and returns 0 once all is read. With
  // 10 bytes left and a size of 4, the calls return 4, 4, 2 and 0.
  int32_t nRead(char* buffer, int32_t size) noexcept override {
    size_t count = m_text.size() - m_at < size_t(size) ? m_text.size() - m_at : size_t(size);
    m_text.copy(buffer, count, m_at);
    m_at += count;
    return int32_t(count);
  }

 private:
  // A reference, not a copy: the string must outlive the input.
  const std::string& m_text;
  size_t m_at = 0;
};

// Adds whole blocks only, so the text ends at or a little past 1 MiB. A cut at the exact size
// could leave the last Lua function without its end, and the load would fail.
std::string Repeat(const char* block) {
  std::string text;
  while (text.size() < kSourceBytes) text += block;
  return text;
}

const std::string& KelscriptSource() {
  static const std::string text = Repeat(
      "PROCEDURE Calcul(nValeur est un entier)\n"
      "// compteur des lignes et des totaux\n"
      "nTotal est un entier = 0\n"
      "POUR i = 1 A nValeur\n"
      "\tnTotal += i * 2 + 0x1F - 3.25\n"
      "\tsTexte = \"ligne \" + i + \" fin\"\n"
      "FIN\n"
      "SI nTotal > 1000 ALORS RENVOYER nTotal\n");
  return text;
}

const std::string& LuaSource() {
  static const std::string text = Repeat(
      "function Calcul(nValeur)\n"
      "-- compteur des lignes et des totaux\n"
      "local nTotal = 0\n"
      "for i = 1, nValeur do\n"
      "\tnTotal = nTotal + i * 2 + 0x1F - 3.25\n"
      "\tsTexte = \"ligne \" .. i .. \" fin\"\n"
      "end\n"
      "if nTotal > 1000 then return nTotal end\n"
      "end\n");
  return text;
}

void BM_CompilerFirstPreparation(benchmark::State& state) {
  for (auto _ : state) {
    auto* compiler = new CCompiler;
    benchmark::DoNotOptimize(compiler->bPrepareMode(nullptr, nullptr, 6, nullptr));
    compiler->Release();
  }
}
BENCHMARK(BM_CompilerFirstPreparation)->Unit(benchmark::kMicrosecond);

void BM_LuaNewStateWithLibraries(benchmark::State& state) {
  for (auto _ : state) {
    lua_State* lua = luaL_newstate();
    luaL_openlibs(lua);
    lua_close(lua);
  }
}
BENCHMARK(BM_LuaNewStateWithLibraries)->Unit(benchmark::kMicrosecond);

void BM_LexerMixedSource(benchmark::State& state) {
  CKeywordTables tables;
  // The tables are built once and shared by all passes, so their cost is not in the lexing time.
  tables.bBuild();
  std::string source = Utf16ToUtf8(pszStartWord(KW_START_DYNAMIC)) + "\r\n" + KelscriptSource();
  size_t tokens = 0;
  for (auto _ : state) {
    CCompileMessageList messages;
    CScanner scanner(&tables, &messages);
    CNod* value = nullptr;
    CTokenLocation location{};
    scanner.pTokenValue = &value;
    scanner.pTokenLocation = &location;
    // Each pass needs a new input, since m_at only moves forward and a used one would give no more
    // bytes.
    scanner.SetInput(new CUtf8Input(source));
    while (scanner.LexNextToken() != END_OF_INPUT) ++tokens;
  }
  benchmark::DoNotOptimize(tokens);
  // Counts the repeated source only and leaves out the few bytes of the start word's line.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(KelscriptSource().size()));
}
BENCHMARK(BM_LexerMixedSource)->Unit(benchmark::kMillisecond);

void BM_LuaLoadBuffer(benchmark::State& state) {
  const std::string& source = LuaSource();
  for (auto _ : state) {
    lua_State* lua = luaL_newstate();
    if (luaL_loadbuffer(lua, source.data(), source.size(), "bench") != LUA_OK) state.SkipWithError("no load");
    lua_close(lua);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(source.size()));
}
BENCHMARK(BM_LuaLoadBuffer)->Unit(benchmark::kMillisecond);

}  // namespace
