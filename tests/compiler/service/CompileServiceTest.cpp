#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstring>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "common/text/Utf8.h"
#include "common/values/TypeCodes.h"
#include "compiler/codebuffers/CompilerWorkBuffers.h"
#include "compiler/frontend/component/CompilerLibrary.h"
#include "compiler/frontend/component/CompilerObject.h"
#include "compiler/service/CompileService.h"
#include "compiler/statements/StatementMessages.h"
#include "compiler/syntax/SyntaxRecords.h"

namespace {

class CompileServiceTest : public ::testing::Test {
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

  int32_t Compile(const char16_t* source, uint32_t mode, uint32_t flags = 0) {
    request = CompileRequest{64, u"Element", u"", source, mode, flags, nullptr, 0, 1, 2, 3, 0, nullptr, {}};
    return service->Compile(&request, 0);
  }
  std::u16string ErrorText() { return service->GetErrorText(); }
  // The element's compiled code (mode 0); empty when it does not compile.
  // With running globals, the request carries them (the size given).
  std::vector<uint8_t> Code(const char16_t* element, const char16_t* source, uint32_t flags = 0,
                            const std::vector<SRunningGlobal>* running = nullptr, uint32_t size = 64) {
    CompileRequest one{64, element, u"", source, kCompileDynamic, flags, nullptr, 0, 1, 2, 3, 0, nullptr, nullptr, {}};
    if (running) {
      one.size = size;
      one.runningGlobals = running->data();
      one.runningGlobalCount = uint32_t(running->size());
    }
    if (!service->Compile(&one, 0) || !one.result) return {};
    std::vector<uint8_t> code(one.result->data, one.result->data + one.result->length);
    service->FreeCompiledCode(one.result);
    return code;
  }

  CCompiler* compiler = nullptr;
  ICompileService* service = nullptr;
  CompileRequest request{};
};

bool bEndsWith(const std::u16string& text, const std::u16string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST_F(CompileServiceTest, ASyntaxErrorFailsWithItsLineAndColumn) {
  EXPECT_EQ(Compile(u"x = 1\r\ny = = 2", kCompileDynamic), 0);
  EXPECT_EQ(request.result, nullptr);
  EXPECT_TRUE(bEndsWith(ErrorText(), u" (2,5)")) << std::string(ErrorText().begin(), ErrorText().end());
  // The next compilation starts with an empty list.
  EXPECT_EQ(Compile(u"x = = 1", kCompileWatch), 0);
  EXPECT_TRUE(bEndsWith(ErrorText(), u" (1,5)"));
}

// One compilation through the service counts once, however many times its
// records are released on the way out.
TEST_F(CompileServiceTest, ACompilationCountsOnceInTheStatistics) {
  CompileStatistics& statistics = CompilerStatistics();
  const CompileStatistics saved = statistics;
  statistics = CompileStatistics{0, 0, 0, 0, 0, 0};
  Compile(u"x = 1", kCompileDynamic);
  EXPECT_EQ(statistics.compilations, 1);
  service->FreeCompiledCode(request.result);
  Compile(u"x + 1", kCompileWatch);
  EXPECT_EQ(statistics.compilations, 2);
  service->FreeCompiledCode(request.result);
  statistics = saved;
}

// Every mode compiles into a module; statement families not generated yet
// say so.
TEST_F(CompileServiceTest, EveryModeParsesAndGivesAModule) {
  struct Row {
    const char16_t* source;
    uint32_t mode;
    bool compiles;
  };
  // A dynamic text without a final line break compiles as if one ended it.
  const Row rows[] = {{u"x = 1", kCompileDynamic, true},
                      {u"x + 1", kCompileWatch, true},
                      {u"x += 1", kCompileExternal, true},
                      {u"x + 1", kCompileWatchFlagged, true},
                      {u"POUR TOUTE POSITION p DE x DANS y SUR z\r\nFIN", kCompileDynamic, false}};
  for (const Row& row : rows) {
    EXPECT_EQ(Compile(row.source, row.mode), row.compiles ? 1 : 0) << row.mode;
    EXPECT_EQ(request.result != nullptr, row.compiles) << row.mode;
    if (request.result) service->FreeCompiledCode(request.result);
    if (row.compiles) {
      EXPECT_EQ(compiler->pMessages()->nHeldCount(), 0u) << row.mode;
    } else {
      ASSERT_EQ(compiler->pMessages()->nHeldCount(), 1u) << row.mode;
      EXPECT_EQ(compiler->pMessages()->pHeld(0)->nNumber(), kErrUnexpectedLoopOption) << row.mode;
    }
    EXPECT_EQ(compiler->pOrigin(), nullptr);
  }
}

// The text parsed, so a generator was built over the previous module: the
// code buffer holds the new module alone; a failed parse builds none.
TEST_F(CompileServiceTest, AParsedTextGetsAGeneratorOverEmptiedBuffers) {
  CGrowBuffer& code = pLibraryWorkBuffers()->code;
  const uint8_t previous[] = {7, 34, 1, 2};
  code.Append(previous, sizeof previous);
  EXPECT_EQ(Compile(u"x = = 1", kCompileWatch), 0);
  EXPECT_EQ(code.nLength(), sizeof previous);
  EXPECT_EQ(Compile(u"x + 1", kCompileWatch), 1);
  const uint8_t moduleStart[] = {0xB1, 0x0C, 0x58, 0x02};  // magic, version 600
  ASSERT_GE(code.nLength(), sizeof moduleStart);
  EXPECT_EQ(std::memcmp(code.pData(), moduleStart, sizeof moduleStart), 0);
  ASSERT_NE(request.result, nullptr);
  EXPECT_EQ(request.result->length, code.nLength());
  service->FreeCompiledCode(request.result);
}

TEST_F(CompileServiceTest, AnUnknownModeFailsWithAMessage) {
  EXPECT_EQ(Compile(u"x = 1", 7), 0);
  ASSERT_EQ(compiler->pMessages()->nHeldCount(), 1u);
  EXPECT_EQ(compiler->pMessages()->pHeld(0)->nNumber(), kErrUnknownCompileMode);
  EXPECT_TRUE(bEndsWith(ErrorText(), u"7"));
}

TEST_F(CompileServiceTest, RequestFlagsAndContextOverrideLastOneCompilation) {
  CTargetConfig& config = static_cast<CCompileService*>(service)->Config();
  EXPECT_EQ(config.compileKind, 3);  // product code 6
  int context = 0, other = 0;
  service->SetContextObject(&context);
  request = CompileRequest{64, u"E", u"", u"x = = 1", kCompileDynamic, kRequestFlagged, nullptr, 0, 0, 0, 0, 0, &other, {}};
  EXPECT_EQ(service->Compile(&request, 0), 0);
  EXPECT_EQ(config.flags, 0u);
  EXPECT_EQ(config.contextObject, &context);
}

TEST_F(CompileServiceTest, FreeingNothingDoesNothing) {
  service->FreeCompiledCode(nullptr);
  service->FreeMemory(nullptr);
  SUCCEED();
}

TEST_F(CompileServiceTest, AnUnknownVariableIsDescribedByItsMessage) {
  VariableQuery query{};
  query.name = u"inconnue";
  query.indexByte = 7;
  EXPECT_EQ(service->DescribeVariable(&query), 0);
  ASSERT_NE(query.errorText, nullptr);
  EXPECT_TRUE(bEndsWith(query.errorText, u"inconnue"));
  EXPECT_EQ(query.indexByte, 7);  // untouched on failure
  service->FreeMemory(query.errorText);
}

TEST(ExternalTypeCodeTest, TheTableMapsCodesToThemselvesButItsExceptions) {
  struct Row {
    uint32_t typeWord;
    bool ansi;
    uint16_t code;
  };
  const Row rows[] = {
      {8, false, 8},           {86, true, 86},          {86, false, 80},     {121, false, 16},
      {122, false, 110},       {122, true, 18},         {60, true, 0},       {0x0305, false, 0x0305},  // high byte kept
      {132 | (6 << 16), false, 45}, {132 | (1 << 16), false, 132},
  };
  for (const Row& row : rows) EXPECT_EQ(nExternalTypeCode(row.typeWord, row.ansi), row.code) << row.typeWord;
}

// Two compilers compile at once on two threads: each one's error text is
// its own or, while the other compiles, the refusal's; never the other's.
TEST(CompileConcurrencyTest, TwoCompilationsAtOnceAreNeverMixed) {
  auto worker = [](const char16_t* source, const std::u16string& own, int* mixed) {
    CCompiler* compiler = new CCompiler;
    compiler->bPrepareMode(nullptr, nullptr, 6, nullptr);
    auto* service = static_cast<ICompileService*>(compiler->pGetInterface(5));
    for (int i = 0; i < 200; ++i) {
      CompileRequest request{64, u"E", u"", source, kCompileDynamic, 0, nullptr, 0, 0, 0, 0, 0, nullptr, {}};
      service->Compile(&request, 0);
      std::u16string text = service->GetErrorText();
      bool ownText = text.size() >= own.size() && text.compare(text.size() - own.size(), own.size(), own) == 0;
      if (!ownText && text != u"A compilation is already under way" && !text.empty()) ++*mixed;
    }
    compiler->Release();
  };
  int mixed[2] = {0, 0};
  std::thread first(worker, u"x = = 1\r\n", u" (1,5)", &mixed[0]);
  std::thread second(worker, u"\r\n\r\ny = ) 2\r\n", u" (3,5)", &mixed[1]);
  first.join();
  second.join();
  EXPECT_EQ(mixed[0] + mixed[1], 0);
}

// Two threads share one compiler: the compilations that overlap are
// refused, so the shared message list is never emptied under a compilation
// that fills it, and every error text is one of the two whole texts.
TEST(CompileConcurrencyTest, OneCompilerOnTwoThreadsKeepsItsMessagesWhole) {
  CCompiler* compiler = new CCompiler;
  ASSERT_EQ(compiler->bPrepareMode(nullptr, nullptr, 6, nullptr), 1);
  auto* service = static_cast<ICompileService*>(compiler->pGetInterface(5));
  auto worker = [service](const char16_t* source) {
    for (int i = 0; i < 300; ++i) {
      CompileRequest request{64, u"E", u"", source, kCompileDynamic, 0, nullptr, 0, 0, 0, 0, 0, nullptr, {}};
      service->Compile(&request, 0);
    }
  };
  std::thread first(worker, u"x = = 1\r\n");
  std::thread second(worker, u"\r\n\r\ny = ) 2\r\n");
  first.join();
  second.join();
  std::u16string text = service->GetErrorText();
  EXPECT_TRUE(bEndsWith(text, u" (1,5)") || bEndsWith(text, u" (3,5)"));
  ASSERT_EQ(compiler->pMessages()->nHeldCount(), 1u);
  compiler->Release();
}

const std::u16string kRefusal = u"A compilation is already under way";

// Makes the request of the service while another thread compiles a long
// text with busy (watched tells when that compilation is under way), and
// answers what the request answered once that compilation has ended.
int32_t nCompileBesideALongCompilation(ICompileService* busy, ICompileService* watched, ICompileService* service,
                                       CompileRequest* request) {
  std::u16string longText;
  for (int i = 0; i < 5000; ++i) longText += u"x = = 1\r\n";
  std::atomic<bool> done{false};
  std::thread compiling([&] {
    CompileRequest other{64, u"E", u"", longText.c_str(), kCompileDynamic, 0, nullptr, 0, 0, 0, 0, 0, nullptr, {}};
    busy->Compile(&other, 0);
    done = true;
  });
  while (!done && watched->GetErrorText() != kRefusal) std::this_thread::yield();
  const int32_t answer = service->Compile(request, 0);
  compiling.join();
  return answer;
}

// A request refused because a compilation is under way on another thread
// answers with the refusal's text, also once that compilation has ended,
// whether it ran on another compiler or on the same one (whose message list
// then holds the other thread's error); its own next compilation answers
// with its own error again.
TEST(CompileConcurrencyTest, ARefusedRequestIsToldWhy) {
  for (const bool sameCompiler : {false, true}) {
    CCompiler* busy = new CCompiler;
    CCompiler* other = new CCompiler;
    ASSERT_EQ(busy->bPrepareMode(nullptr, nullptr, 6, nullptr), 1);
    ASSERT_EQ(other->bPrepareMode(nullptr, nullptr, 6, nullptr), 1);
    auto* busyService = static_cast<ICompileService*>(busy->pGetInterface(5));
    auto* otherService = static_cast<ICompileService*>(other->pGetInterface(5));
    ICompileService* service = sameCompiler ? busyService : otherService;
    CompileRequest request{64, u"E", u"", u"yy = ) 2", kCompileWatch, 0, nullptr, 0, 0, 0, 0, 0, nullptr, {}};
    // The other compiler tells when the compilation is under way.
    EXPECT_EQ(nCompileBesideALongCompilation(busyService, otherService, service, &request), 0);
    // Accepted only when the other compilation had just ended; never the
    // other thread's (1,5).
    std::u16string text = service->GetErrorText();
    EXPECT_TRUE(text == kRefusal || bEndsWith(text, u" (1,6)")) << sameCompiler << std::string(text.begin(), text.end());
    EXPECT_EQ(service->Compile(&request, 0), 0);
    EXPECT_TRUE(bEndsWith(service->GetErrorText(), u" (1,6)")) << sameCompiler;
    busy->Release();
    other->Release();
  }
}

// A refusal is the refused service's own: a service made later where a
// refused one was, once that one is gone, starts without it.
TEST(CompileConcurrencyTest, ALaterServiceInTheRefusedOnesPlaceIsNotRefused) {
  CCompiler* busy = new CCompiler;
  CCompiler* other = new CCompiler;
  ASSERT_EQ(busy->bPrepareMode(nullptr, nullptr, 6, nullptr), 1);
  ASSERT_EQ(other->bPrepareMode(nullptr, nullptr, 6, nullptr), 1);
  auto* busyService = static_cast<ICompileService*>(busy->pGetInterface(5));
  alignas(CCompileService) unsigned char place[sizeof(CCompileService)];
  bool refused = false;
  for (int attempt = 0; attempt < 20 && !refused; ++attempt) {
    auto* service = new (place) CCompileService(*other, 6);
    CompileRequest request{64, u"E", u"", u"yy = ) 2", kCompileWatch, 0, nullptr, 0, 0, 0, 0, 0, nullptr, {}};
    nCompileBesideALongCompilation(busyService, service, service, &request);
    refused = service->GetErrorText() == kRefusal;
    service->~CCompileService();
  }
  ASSERT_TRUE(refused) << "no request was refused";
  auto* later = new (place) CCompileService(*other, 6);
  EXPECT_NE(later->GetErrorText(), kRefusal);
  later->~CCompileService();
  busy->Release();
  other->Release();
}

// Compilations through one service, as a project is packed: the globals an
// element declares are known to the compilations that see them.
constexpr const char16_t* kProjectCode = u"GLOBAL\r\ngS est une chaîne\r\ngN est un entier\r\ngV est un variant\r\n";

// Which compilations know a global's declared type: "<=" of a text into a
// plain global it knows compiles as "=" (the share or copy store a plain
// variable refuses otherwise).
TEST_F(CompileServiceTest, AGlobalsTypeIsKnownWhereItsElementIsSeen) {
  struct Row {
    const char* what;
    const char16_t* declaring;  // element declaring the globals
    uint32_t flags;             // of the declaring compilation
    const char16_t* element;    // element compiled after it
    const char16_t* store;      // its assignment
    const char16_t* plain;      // the same with "="
    bool known;
  };
  const Row rows[] = {
      {"the project's code, seen by a procedure", u"Projet", kRequestProjectCode, u"Remplir", u"gS <= \"x\"",
       u"gS = \"x\"", true},
      {"names fold case and accents", u"Projet", kRequestProjectCode, u"Remplir", u"GS <= \"x\"", u"GS = \"x\"",
       true},
      {"an integer given a variable", u"Projet", kRequestProjectCode, u"Remplir", u"v est un variant = 1\r\ngN <- v",
       u"v est un variant = 1\r\ngN = v", true},
      {"a variant global keeps the copy", u"Projet", kRequestProjectCode, u"Remplir", u"gV <= \"x\"", u"gV = \"x\"",
       false},
      {"another element's code is not seen", u"Autre", 0, u"Remplir", u"gS <= \"x\"", u"gS = \"x\"", false},
      {"an element sees its own earlier code", u"Fenetre", 0, u"Fenetre", u"gS <= \"x\"", u"gS = \"x\"", true},
      {"one byte short of the name", u"Projet", kRequestProjectCode, u"Remplir", u"g <= \"x\"", u"g = \"x\"", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TearDown();
    SetUp();
    ASSERT_FALSE(Code(row.declaring, kProjectCode, row.flags).empty());
    const std::vector<uint8_t> stored = Code(row.element, row.store);
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(stored == Code(row.element, row.plain), row.known);
  }
}

// A compilation made while the application runs is given the globals of
// the running project's code and knows their types as the packed elements
// did.
TEST_F(CompileServiceTest, ARunTimeCompilationSeesTheRunningProjectsGlobals) {
  const std::vector<SRunningGlobal> running = {
      {u"gS", kTypeString}, {nullptr, kTypeString}, {u"", kTypeString}, {u"gN", kTypeInt32}, {u"gV", kTypeVariant}};
  constexpr uint32_t kShortSize = offsetof(CompileRequest, runningGlobalCount) + sizeof(uint32_t) - 1;
  struct Row {
    const char* what;
    const char16_t* store;
    const char16_t* plain;
    uint32_t size;
    bool known;
  };
  const Row rows[] = {
      {"a text global", u"gs <= \"x\"", u"gs = \"x\"", 64, true},
      {"an integer given a variant", u"v est un variant = 1\r\ngN <- v", u"v est un variant = 1\r\ngN = v", 64,
       true},
      {"a variant global keeps the copy", u"gV <= \"x\"", u"gV = \"x\"", 64, false},
      {"a name not given", u"gT <= \"x\"", u"gT = \"x\"", 64, false},
      {"a request one byte short of the count", u"gS <= \"x\"", u"gS = \"x\"", kShortSize, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TearDown();
    SetUp();
    const std::vector<uint8_t> stored = Code(u"Bloc", row.store, 0, &running, row.size);
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(stored == Code(u"Bloc", row.plain), row.known);
    // The globals came with that request only: a later one without them
    // does not know their types.
    EXPECT_NE(Code(u"Autre", u"gS <= \"x\""), Code(u"Autre", u"gS = \"x\""));
  }
}

// A name the element declares again takes its new type; one that does not
// compile keeps nothing.
TEST_F(CompileServiceTest, TheNewestDeclarationOfAnElementCounts) {
  ASSERT_FALSE(Code(u"Fenetre", u"GLOBAL\r\ngS est un variant\r\n").empty());
  ASSERT_FALSE(Code(u"Fenetre", u"GLOBAL\r\ngS est une chaîne\r\n").empty());
  EXPECT_EQ(Code(u"Fenetre", u"gS <= \"x\""), Code(u"Fenetre", u"gS = \"x\""));
  EXPECT_TRUE(Code(u"Fenetre", u"GLOBAL\r\ngT est une chaîne\r\nx = = 1").empty());
  EXPECT_NE(Code(u"Fenetre", u"gT <= \"x\""), Code(u"Fenetre", u"gT = \"x\""));
}

// The host's product decides what its targets cannot have: a site no
// Automation object, a device of 8-bit texts (with texts 8-bit by the
// request) no ANSI string written out.
TEST_F(CompileServiceTest, WhatTheTargetsCannotHaveIsRefused) {
  constexpr uint32_t kSiteProduct = 30;
  constexpr uint32_t kDeviceProduct = 6;
  constexpr uint32_t kEightBitTexts = 0x4;
  const struct {
    uint32_t product;
    uint32_t generatorFlags;
    const char16_t* source;
    int32_t message;  // 0: compiles
  } rows[] = {
      {kSiteProduct, 0, u"o est un objet Automation dynamique", 142},
      {kSiteProduct, 0, u"o est un objet Automation \"Word.Application\"", 142},
      {kDeviceProduct, 0, u"o est un objet Automation dynamique", 0},
      {kDeviceProduct, kEightBitTexts, u"c est une chaîne ANSI", 156},
      {kDeviceProduct, kEightBitTexts, u"c est une chaîne", 0},
      {kDeviceProduct, 0, u"c est une chaîne ANSI", 0},
      {kSiteProduct, kEightBitTexts, u"c est une chaîne ANSI", 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.product << " " << row.generatorFlags);
    ASSERT_EQ(compiler->bPrepareMode(nullptr, nullptr, row.product, nullptr), 1);
    CompileRequest one{64, u"Element", u"", row.source, kCompileDynamic, 0, nullptr, 0, 1, 2, 3,
                       row.generatorFlags, nullptr, nullptr, nullptr, 0};
    const int32_t compiled = service->Compile(&one, 0);
    if (one.result) service->FreeCompiledCode(one.result);
    EXPECT_EQ(compiled, row.message ? 0 : 1) << Utf16ToUtf8(ErrorText());
    if (row.message) {
      ASSERT_GE(compiler->pMessages()->nHeldCount(), 1u);
      EXPECT_EQ(compiler->pMessages()->pHeld(0)->nNumber(), row.message);
    }
  }
}

// The routine tables give the globals' count and the storage the machine
// gives their values: a decimal by its digits, a sized text by its length.
TEST_F(CompileServiceTest, TheGlobalsStorageIsTheMachinesSizeOfTheirValues) {
  const struct {
    const char16_t* source;
    uint16_t count;
    uint32_t storage;
  } rows[] = {
      {u"GLOBAL\r\ng est un entier", 1, 4},
      {u"GLOBAL\r\nd est un numérique", 1, 16},
      {u"GLOBAL\r\nd est un numérique (10,2)", 1, 6},
      {u"GLOBAL\r\ns est une chaîne sur 20", 1, 42},
      {u"GLOBAL\r\ng est un entier\r\nv est un variant", 2, 36},
      {u"x est un entier", 0, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    const std::vector<uint8_t> code = Code(u"Element", row.source);
    ASSERT_GE(code.size(), 8u);
    // The code block (slot 1) ends where its size word says; the tables
    // follow: marker, locals, routine word, globals, their storage.
    uint32_t block = 0;
    uint32_t size = 0;
    std::memcpy(&block, code.data() + 4, 4);
    ASSERT_LE(uint64_t(block) + 6, code.size());
    std::memcpy(&size, code.data() + block + 2, 4);
    ASSERT_LE(uint64_t(block) + size + 14, code.size());
    const uint8_t* tables = code.data() + block + size;
    uint16_t marker = 0;
    uint16_t count = 0;
    uint32_t storage = 0;
    std::memcpy(&marker, tables, 2);
    std::memcpy(&count, tables + 8, 2);
    std::memcpy(&storage, tables + 10, 4);
    EXPECT_EQ(marker, 0xFAFA);
    EXPECT_EQ(count, row.count);
    EXPECT_EQ(storage, row.storage);
  }
}

}  // namespace
