#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <string>
#include <thread>

#include "compiler/frontend/component/CompilerLibrary.h"
#include "compiler/frontend/component/CompilerObject.h"
#include "compiler/frontend/parser/Parser.h"
#include "compiler/messages/CompileMessageList.h"
#include "compiler/messages/CompileMessageTexts.h"
#include "compiler/service/CompileService.h"

namespace {

// Expressions nested as deep as the parser lets through are compiled; only
// the parser's own stack limit refuses a text, with its message and no
// crash.
class DeepNestingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(bStartCompilerLibrary());
    compiler = new CCompiler;
    ASSERT_EQ(compiler->bPrepareMode(nullptr, nullptr, 6, nullptr), 1);
    service = static_cast<ICompileService*>(compiler->pGetInterface(5));
    ASSERT_NE(service, nullptr);
  }
  void TearDown() override {
    compiler->Release();
    EndCompilerLibrary();
  }
  // The first message's number, 0 when the text compiled.
  int32_t nCompile(const std::u16string& source) {
    CompileRequest request{};
    request.size = 64;
    request.elementName = u"Element";
    request.displayName = u"";
    request.source = source.c_str();
    request.mode = kCompileDynamic;
    const bool compiled = service->Compile(&request, 0) != 0;
    if (request.result) service->FreeCompiledCode(request.result);
    const CCompileMessageList* messages = compiler->pMessages();
    if (compiled) return 0;
    return messages && messages->nHeldCount() ? messages->pHeld(0)->nNumber() : -1;
  }

  CCompiler* compiler = nullptr;
  ICompileService* service = nullptr;
};

std::u16string Repeated(const char16_t* part, size_t count) {
  std::u16string text;
  for (size_t i = 0; i < count; ++i) text += part;
  return text;
}

std::u16string Sum(size_t terms) { return u"x = 1" + Repeated(u" + 1", terms - 1); }
std::u16string Parenthesised(size_t depth) {
  return u"x = " + std::u16string(depth, u'(') + u"1" + std::u16string(depth, u')');
}

TEST_F(DeepNestingTest, OnlyTheParserStackLimitsNesting) {
  struct Row {
    const char* shape;
    std::u16string source;
    int32_t message;
  };
  const Row rows[] = {
      {"a flat sum past the old limit", Sum(1002), 0},
      {"a flat sum of 100,000 terms", Sum(100000), 0},
      {"parentheses past the old limit", Parenthesised(1001), 0},
      {"parentheses 20,000 deep", Parenthesised(20000), 0},
      {"a product of sums 10,000 deep", u"x = 2" + Repeated(u" * (1 + 2", 10000) + std::u16string(10000, u')'), 0},
      {"parentheses past the parser's stack", Parenthesised(size_t(kParserStackLimit)), kErrParserStackOverflow},
  };
  for (const Row& row : rows) EXPECT_EQ(nCompile(row.source), row.message) << row.shape;
}

// The mappings of the compile stack's size (512 MB) the process holds.
int nCompileStacks() {
  FILE* maps = std::fopen("/proc/self/maps", "r");
  if (!maps) return -1;
  int count = 0;
  unsigned long low = 0, high = 0;
  char line[512];
  while (std::fgets(line, sizeof line, maps))
    if (std::sscanf(line, "%lx-%lx", &low, &high) == 2 && high - low == (512ul << 20)) ++count;
  std::fclose(maps);
  return count;
}

// Each compilation, on any thread, gives its compile stack back once it is
// over: the compiler's library holds no stack between compilations.
TEST_F(DeepNestingTest, EachCompilationGivesItsCompileStackBack) {
  const int before = nCompileStacks();
  ASSERT_GE(before, 0);
  int after[3] = {};
  std::thread compiling([&] {
    for (int& seen : after) {
      EXPECT_EQ(nCompile(Parenthesised(2000)), 0);
      seen = nCompileStacks();
    }
  });
  compiling.join();
  for (int seen : after) EXPECT_EQ(seen, before);
  EXPECT_EQ(nCompile(Parenthesised(2000)), 0);
  EXPECT_EQ(nCompileStacks(), before);
}

}  // namespace
