/*
 * Drives the compiler library through the host fixture and checks the objects it hands out for a
 * requested kind, their lifetimes and their services. A test usually asks for a compiler, prepares
 * it in a mode, uses its services, ends the compilation and releases it. The library keeps state
 * between requests: it holds the latest kind 15 compiler, which a kind 100 proxy then wraps, and
 * it hands out a living kind 11 compiler again. Reference counts are therefore checked exactly,
 * and tests that need another language or machine version unload the host and start it anew.
 */
#include <gtest/gtest.h>

#include "common/component/ProtocolRecords.h"
#include "compiler/frontend/editor/EditorLines.h"
#include "compiler/frontend/instances/ParserInstance.h"
#include "compiler/frontend/lexer/Tokens.h"
#include "compiler/syntax/SyntaxRecords.h"
#include "platform/MessageBox.h"
#include "tests/compiler/support/HostFixture.h"

namespace {

class CompilerComponentTest : public HostFixture {};

TEST_F(CompilerComponentTest, KindFifteenAnswersTheCompilerInterface) {
  ICompilerInterface* compiler = Compiler(15);
  ASSERT_NE(compiler, nullptr);
  EXPECT_EQ(compiler->nInterfaceKind(), 15u);
  EXPECT_EQ(compiler->nComponentNumber(), 26u);
  EXPECT_EQ(compiler->nInterfaceVersion(), 0xD0007u);
  EXPECT_EQ(compiler->nBaseVersion(), 0x20004u);
  EXPECT_EQ(compiler->nCodeVersion(), 600u);
  // The caller's reference and the library's.
  EXPECT_EQ(Count(compiler), 2);
  compiler->Release();
}

TEST_F(CompilerComponentTest, KindFifteenReleasesTheCompilerItReplaces) {
  ICompilerInterface* first = Compiler(15);
  ICompilerInterface* second = Compiler(15);
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);
  // The library gave up its reference to the first compiler when it made the second, which leaves
  // the caller's. The first stays usable until the caller releases it.
  EXPECT_EQ(Count(first), 1);
  EXPECT_EQ(Count(second), 2);
  first->Release();
  second->Release();
}

TEST_F(CompilerComponentTest, KindHundredWrapsTheLatestCompilerAndHoldsAReference) {
  // No kind 15 compiler has been made yet, so there is nothing to wrap and the request answers
  // null.
  EXPECT_EQ(Request(100), nullptr);
  ICompilerInterface* compiler = Compiler(15);
  auto* proxy = static_cast<ICompilerProxy*>(Request(100));
  ASSERT_NE(proxy, nullptr);
  EXPECT_EQ(proxy->nOperation0(), 1);
  EXPECT_EQ(proxy->nComponentNumber(), 26);
  EXPECT_EQ(proxy->pCompiler(), compiler);
  // Three holders: the caller, the library and the proxy. After the caller's release below two
  // remain, so the compiler can still be reached through the proxy.
  EXPECT_EQ(Count(compiler), 3);
  compiler->Release();
  EXPECT_EQ(Count(proxy->pCompiler()), 2);
  proxy->Delete();
}

// The proxy answers the compiler's keywords and built-in names as they
// are spelt; nothing for an empty, absent or ordinary name.
TEST_F(CompilerComponentTest, KindHundredFindsKeywordsAndBuiltinNames) {
  ICompilerInterface* compiler = Compiler(15);
  auto* proxy = static_cast<ICompilerProxy*>(Request(100));
  ASSERT_NE(proxy, nullptr);
  const char16_t* spelling = u"?";
  EXPECT_EQ(proxy->nFindKeyword(u"sinon", &spelling), proxy->nFindKeyword(u"SINON", nullptr));
  EXPECT_GT(proxy->nFindKeyword(u"sinon", &spelling), 0);
  ASSERT_NE(spelling, nullptr);
  EXPECT_EQ(std::u16string(spelling), u"SINON");
  for (const char16_t* none : {static_cast<const char16_t*>(nullptr), u"", u"nCompteur"}) {
    // The spelling is set to a marker before each call, so a null afterwards shows that the call
    // wrote it and did not merely leave it alone.
    spelling = u"?";
    EXPECT_EQ(proxy->nFindKeyword(none, &spelling), -1);
    EXPECT_EQ(spelling, nullptr);
    spelling = u"?";
    // The two searches report a miss differently: -1 for a keyword, 0 for a built-in name. Both
    // clear the spelling.
    EXPECT_EQ(proxy->nFindBuiltinName(none, &spelling), 0);
    EXPECT_EQ(spelling, nullptr);
  }
  spelling = nullptr;
  // The search ignores case, and the spelling handed back is the table's own, MySelf, not the one
  // asked for.
  EXPECT_EQ(proxy->nFindBuiltinName(u"MYSELF", &spelling), 57);
  ASSERT_NE(spelling, nullptr);
  EXPECT_EQ(std::u16string(spelling), u"MySelf");
  EXPECT_EQ(proxy->nProjectValue(), 0u);
  proxy->Delete();
  compiler->Release();
}

TEST_F(CompilerComponentTest, KindElevenIsSharedAndForgottenWhenReleased) {
  ICompilerInterface* a = Compiler(11);
  ICompilerInterface* b = Compiler(11);
  ASSERT_EQ(a, b);
  // Two callers, two references: the library takes none of its own for this kind, unlike kind 15.
  // That is why the last release destroys the compiler and the next request starts from a count of
  // 1.
  EXPECT_EQ(Count(a), 2);
  a->Release();
  b->Release();
  // The destroyed compiler is not handed out again.
  ICompilerInterface* c = Compiler(11);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(Count(c), 1);
  c->Release();
}

TEST_F(CompilerComponentTest, OtherKindsAnswerNull) { EXPECT_EQ(Request(12), nullptr); }

TEST_F(CompilerComponentTest, LanguageColumnFollowsTheMachinesLanguageCode) {
  struct Row {
    uintptr_t language;
    LanguageColumn column;
  };
  for (Row row : {Row{9, kColumnEnglish}, Row{12, kColumnFrench}, Row{4, kColumnChinese}, Row{7, kColumnEnglish}}) {
    // The host that is already running is unloaded first, so that each row starts with its own
    // language code. The last row, 7, has no column of its own here and falls back to English.
    Export<void (*)(bool)>("HostUnloadAll")(true);
    Start(row.language, 20);
    ICompilerInterface* compiler = Compiler(15);
    ASSERT_NE(compiler, nullptr);
    EXPECT_EQ(Column(compiler), row.column) << "language " << row.language;
    compiler->Release();
  }
}

TEST_F(CompilerComponentTest, PreparedCompilerKnowsItsReservedWords) {
  ICompilerInterface* compiler = Compiler(15);
  ASSERT_TRUE(compiler->bPrepareMode(nullptr, nullptr, 6, u"Product"));
  EXPECT_EQ(compiler->bIsReservedWord(u"sinon"), 1);
  EXPECT_EQ(compiler->bIsReservedWord(u"MoiMeme"), 1);
  EXPECT_EQ(compiler->bIsReservedWord(u"MaFenetreFille"), 1);  // second dictionary
  EXPECT_EQ(compiler->bIsReservedWord(u""), 0);
  // Null counts as reserved while the empty text does not, so a caller cannot treat the two alike.
  EXPECT_EQ(compiler->bIsReservedWord(nullptr), 1);
  EXPECT_EQ(compiler->bIsReservedWord(u"compteur"), 0);
  EXPECT_FALSE(static_cast<CCompiler*>(compiler)->bLanguageLevel());  // machine version 20
  uintptr_t record[7] = {};
  // GetTables fills the caller's record of seven words and answers the compiler itself. The last
  // three words are set once the compiler is prepared.
  EXPECT_EQ(compiler->GetTables(record), compiler);
  EXPECT_NE(record[4], 0u);
  EXPECT_NE(record[5], 0u);
  EXPECT_NE(record[6], 0u);
  compiler->EndCompilation();
  compiler->Release();
}

// Each preparation gives the one compile service the kind and flag of its
// mode, so a compiler prepared again in another mode does not keep the old.
TEST_F(CompilerComponentTest, EachPreparationConfiguresTheCompileServiceForItsMode) {
  struct Row {
    uint32_t mode;
    int32_t kind;
    uint32_t flags;
  };
  // Mode 6 comes first and last with other modes between, and mode 30 follows the one row that has
  // a flag. A kind or flag left over from an earlier preparation would show up as a mismatch.
  const Row rows[] = {{6, 3, 0}, {20, 1, kServiceProductTwenty}, {30, 4, 0}, {0, 1, 0}, {6, 3, 0}};
  ICompilerInterface* compiler = Compiler(15);
  ASSERT_NE(compiler, nullptr);
  void* first = nullptr;
  for (const Row& row : rows) {
    ASSERT_TRUE(compiler->bPrepareMode(nullptr, nullptr, row.mode, u"Product"));
    void* service = compiler->pGetInterface(5);
    if (!first) first = service;
    // The service is made once and configured again: each later preparation must answer the same
    // pointer as the first.
    EXPECT_EQ(service, first) << "mode " << row.mode;
    const CTargetConfig& config = static_cast<CCompiler*>(compiler)->pService()->Config();
    EXPECT_EQ(config.compileKind, row.kind) << "mode " << row.mode;
    EXPECT_EQ(config.flags, row.flags) << "mode " << row.mode;
  }
  compiler->EndCompilation();
  compiler->Release();
}

// Through the loaded library, as the machine drives it: the compile service
// exists once the compiler is prepared, and parser instances at any time.
TEST_F(CompilerComponentTest, TheCompileServiceAndParserInstancesAreHandedOut) {
  ICompilerInterface* compiler = Compiler(15);
  // Before any preparation the compile service is absent and the answer is null.
  EXPECT_EQ(compiler->pGetInterface(5), nullptr);
  ASSERT_TRUE(compiler->bPrepareMode(nullptr, nullptr, 6, u"Product"));
  auto* service = static_cast<ICompileService*>(compiler->pGetInterface(5));
  ASSERT_NE(service, nullptr);
  CompileRequest request{64, u"E", u"", u"x = = 1", kCompileWatch, 0, nullptr, 0, 0, 0, 0, 0, nullptr, {}};
  EXPECT_EQ(service->Compile(&request, 0), 0);
  std::u16string text = service->GetErrorText();
  // The position is appended to the message as line and column. In "x = = 1" the second equals
  // sign is the fifth character, hence (1,5).
  EXPECT_EQ(text.substr(text.size() - 6), u" (1,5)");
  // A text that parses reaches the code generator over the library's
  // buffers, which writes its module.
  request.source = u"x + 1";
  EXPECT_EQ(service->Compile(&request, 0), 1);
  ASSERT_NE(request.result, nullptr);
  EXPECT_GT(request.result->length, 92u);
  // The compiled code is given back to the service that made it, before the request is used again.
  service->FreeCompiledCode(request.result);
  // A construct the generator refuses is reported at its position.
  request.source = u"1+Null[2]";
  // The old result has been freed. Clearing the pointer lets the check below show that a refused
  // text leaves no result.
  request.result = nullptr;
  EXPECT_EQ(service->Compile(&request, 0), 0);
  EXPECT_EQ(request.result, nullptr);
  text = service->GetErrorText();
  // The length is checked first because size() - 6 would wrap around on a shorter text and substr
  // would throw.
  ASSERT_GT(text.size(), 6u);
  EXPECT_EQ(text.substr(text.size() - 6), u" (1,8)");  // at the index
  for (void* instance : {compiler->pGetInterface(51), compiler->pGetInterface(52), compiler->pNewEditorParser(),
                         compiler->pNewParser()}) {
    ASSERT_NE(instance, nullptr);
    // The instances arrive as untyped pointers, so each is first read as an ISourceParser and then
    // converted to the base that has Destroy. Going straight from void* to the base would skip any
    // address adjustment between the two.
    static_cast<IParserInstanceBase*>(static_cast<ISourceParser*>(instance))->Destroy();
  }
  compiler->EndCompilation();
  compiler->Release();
}

TEST_F(CompilerComponentTest, LanguageLevelFollowsTheMachineVersion) {
  Export<void (*)(bool)>("HostUnloadAll")(true);
  // Machine version 21 turns the language level on; with version 20, in the test of reserved words
  // above, it is off.
  Start(12, 21);
  ICompilerInterface* compiler = Compiler(15);
  ASSERT_TRUE(compiler->bPrepare(nullptr, nullptr));
  EXPECT_TRUE(static_cast<CCompiler*>(compiler)->bLanguageLevel());
  compiler->Release();
}

// Takes the place of the message box: it writes the caption, a bar and the text into the string
// passed as context, and answers as if OK had been pressed, so that no window waits for a user.
int32_t CaptureBox(void* context, uint32_t, std::u16string_view text, std::u16string_view caption, uint32_t) {
  *static_cast<std::u16string*>(context) = std::u16string(caption) + u"|" + std::u16string(text);
  return platform::kMessageBoxResultOk;
}

TEST_F(CompilerComponentTest, StatisticsAreShownAndCountingStops) {
  std::u16string shown;
  // The hook holds the address of a local string, so the previous hook is kept and put back before
  // the test ends. The checks between are EXPECTs, which do not leave the test early and skip that
  // step.
  platform::MessageBoxHook previous = platform::InstallMessageBoxHook({CaptureBox, &shown});
  ICompilerInterface* compiler = Compiler(15);
  compiler->ShowCompileStatistics();
  // A count of -1 means that nothing is being counted. The comparison stops at the first carriage
  // return, so the lines after the first are not checked.
  EXPECT_EQ(shown.substr(0, shown.find(u'\r')), u"Statistiques de compilation|Nombre de compilations : -1");
  compiler->ResetCompileStatistics();
  compiler->ShowCompileStatistics();
  EXPECT_EQ(shown.substr(0, shown.find(u'\r')), u"Statistiques de compilation|Nombre de compilations : 0");
  compiler->ShowCompileStatistics();
  // Showing the figures also stops the counting: the reset gave 0, the first display reported it,
  // and the second is back at -1.
  EXPECT_EQ(shown.substr(0, shown.find(u'\r')), u"Statistiques de compilation|Nombre de compilations : -1");
  platform::InstallMessageBoxHook(previous);
  compiler->Release();
}

TEST_F(CompilerComponentTest, UnloadingWhileAttachedTellsTheMachine) {
  ICompilerInterface* compiler = Compiler(15);
  compiler->Release();
  Export<void (*)(bool)>("HostUnloadAll")(false);
  // The log is read after the unload, since the notice to the machine is written during it and
  // must be the last entry.
  std::vector<uint32_t> log = Log();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), kExecLibraryUnloaded);
}

}  // namespace
