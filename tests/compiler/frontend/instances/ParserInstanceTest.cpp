/*
 * Drives the parser instances that a compiler object hands out: a source is set from text or
 * opened from a file, parsed, and its tree compared with a written dump. The order is fixed:
 * source, parse, then root, and Destroy at the end. Each instance holds a reference to the
 * compiler, so the tests also follow who keeps it alive.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "compiler/frontend/component/CompilerObject.h"
#include "compiler/frontend/instances/ParserInstance.h"
#include "platform/DevicePaths.h"
#include "tests/compiler/support/TreeDump.h"

namespace {

// A compiler object in the test's process, and a temporary device root.
class ParserInstanceTest : public ::testing::Test {
 protected:
  // The folder carries the test's name, so tests running side by side do not share files. Folder
  // names such as \one are then resolved under this device root.
  void SetUp() override {
    root = std::filesystem::temp_directory_path() /
           ("kpcpl-instance-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(root / "one");
    std::filesystem::create_directories(root / "two");
    platform::SetDeviceRoot(root.string());
    compiler = new CCompiler;
  }
  // Gives back the fixture's own reference; tests destroy their instances first, as each of these
  // holds another one. The device root is reset before its folder is deleted.
  void TearDown() override {
    compiler->Release();
    platform::SetDeviceRoot({});
    std::filesystem::remove_all(root);
  }
  // Binary mode keeps zero bytes and line ends as given, which the encoding test depends on. The
  // temporary stream closes the file at the end of the statement, before a parser opens it.
  void Write(const char* path, const std::string& bytes) { std::ofstream(root / path, std::ios::binary) << bytes; }
  ISourceParser* Parser() { return static_cast<ISourceParser*>(compiler->pGetInterface(52)); }
  IEditorParser* EditorParser() { return static_cast<IEditorParser*>(compiler->pGetInterface(51)); }

  std::filesystem::path root;
  CCompiler* compiler = nullptr;
};

// Counts the errors handed to it.
struct CountingSink : ICompileMessageSink {
  // Counts the message and answers 1 through the comma operator.
  int32_t nTakeMessage(ICompileMessage*) noexcept override { return ++count, 1; }
  int32_t count = 0;
};

TEST_F(ParserInstanceTest, TheTwoKindsAnswerTheirInterfaceKinds) {
  ISourceParser* parser = Parser();
  IEditorParser* editor = EditorParser();
  ASSERT_TRUE(parser && editor);
  EXPECT_EQ(parser->nInterfaceKind(), 3);
  EXPECT_EQ(editor->nInterfaceKind(), 4);
  EXPECT_EQ(parser->nComponentNumber(), 26);
  // One reference from the fixture and one from each of the two instances; destroying both brings
  // it back to 1.
  EXPECT_EQ(compiler->nRefCount(), 3);  // each instance holds the compiler
  parser->Destroy();
  editor->Destroy();
  EXPECT_EQ(compiler->nRefCount(), 1);
}

TEST_F(ParserInstanceTest, EachModeOfATextParsesIntoItsTree) {
  struct Row {
    int32_t mode;
    const char16_t* text;
    const char* tree;
  };
  // The mode decides the shape of the tree, not the text alone: the same kind of short text gives
  // a value, a declaration or a statement. An empty editor text is accepted too and still has a
  // root.
  const Row rows[] = {
      {kSourceEditor, u"", "N(0; L, L)"},
      {kSourceWatch, u"2", "N(K402; N(K401; K267=2))"},
      {kSourceIfLines, u"SI c ALORS x()", "N(K322; N(K402; N(K400; N(K400; N(K264; K264'c', L), L))), N(K405; N(N(K400; "
                                         "N(K400; N(K264; K264'x', L), N(K271; L, L))); L), L))"},
      {kSourceValue, u"v", "N(K400; N(K264; K264'v', L), L)"},
      {kSourceDeclaration, u"v est un booléen", "N(N(K330; L))"},
      {kSourceLine, u"v = 1", "N(N(K305; N(K400; N(K264; K264'v', L), L), N(K402; N(K401; K267=1))))"},
  };
  for (const Row& row : rows) {
    ISourceParser* parser = Parser();
    ASSERT_EQ(parser->bSetSource(row.text, row.mode), 1);
    EXPECT_EQ(parser->bParse(), kParseAccepted) << row.mode;
    EXPECT_EQ(TreeText(parser->pSyntaxRoot()), row.tree) << row.mode;
    parser->Destroy();
  }
}

TEST_F(ParserInstanceTest, AnUnknownModeLeavesTheInstanceWithoutSource) {
  ISourceParser* parser = Parser();
  // Mode 6 is refused, and the refusal lasts: the parse that follows is abandoned and there is no
  // root to read.
  EXPECT_EQ(parser->bSetSource(u"x", 6), 0);
  EXPECT_EQ(parser->bParse(), kParseAbandoned);
  EXPECT_EQ(parser->pSyntaxRoot(), nullptr);
  parser->Destroy();
}

TEST_F(ParserInstanceTest, ReportingParsesTellWhetherAnErrorReachedTheSink) {
  struct Row {
    const char16_t* text;
    int32_t answer;
    int32_t errors;
  };
  // The answer is 1 for two errors as well, so it is no count; the sink has that.
  const Row rows[] = {{u"x = 1\r\n", 0, 0}, {u"x = = 1\r\ny = ) )\r\n", 1, 2}};
  for (const Row& row : rows) {
    ISourceParser* parser = Parser();
    CountingSink sink;
    parser->bSetSource(row.text, kSourceEditor);
    EXPECT_EQ(parser->bParseReporting(&sink), row.answer);
    EXPECT_EQ(sink.count, row.errors);
    parser->Destroy();
  }
}

// The explicit length of 20 is needed because the UTF-16 text holds zero bytes, at which a plain
// literal would end. The literal is split before the digit 1, since the hex escape would otherwise
// take that digit in.
TEST_F(ParserInstanceTest, Utf16And1252FilesGiveTheSameTree) {
  // "été = 1" in both encodings; the 1252 file is found in the second folder.
  Write("one/a.txt", std::string("\xFF\xFE\xE9\x00t\x00\xE9\x00 \x00=\x00 \x00" "1\x00\r\x00\n\x00", 20));
  Write("two/b.txt", "\xE9t\xE9 = 1\r\n");
  std::string trees[2];
  const char16_t* names[2] = {u"a.txt", u"b.txt"};
  for (int i = 0; i < 2; ++i) {
    CCompiler* own = new CCompiler;
    IEditorParser* editor = static_cast<IEditorParser*>(own->pGetInterface(51));
    // The editor's own reference now keeps this compiler alive, until Destroy below.
    own->Release();
    // The second name exists only under \two, so opening it shows that the second folder is tried
    // after the first.
    ASSERT_EQ(editor->bOpenSourceFile(names[i], u"\\one", u"\\two"), 1);
    EXPECT_EQ(editor->bParse(), kParseAccepted);
    // The statement of the first line.
    CNod* root = editor->pSyntaxRoot();
    trees[i] = root && root->child[2] ? TreeText(root->child[2]->child[0]) : "none";
    editor->Destroy();
  }
  EXPECT_EQ(trees[0], trees[1]);
  // Needed beside the comparison above, which would also hold if both trees were "none".
  EXPECT_EQ(trees[0], "N(K305; N(K400; N(K264; K264'été', L), L), N(K402; N(K401; K267=1)))");
}

TEST_F(ParserInstanceTest, AMissingFileOrAFolderIsRefused) {
  IEditorParser* editor = EditorParser();
  // Three refusals: an empty name, a name found in neither folder, and a name that is itself a
  // folder. None leaves a source behind, so the parse is abandoned.
  EXPECT_EQ(editor->bOpenSourceFile(u"", u"\\one", nullptr), 0);
  EXPECT_EQ(editor->bOpenSourceFile(u"none.txt", u"\\one", u"\\two"), 0);
  EXPECT_EQ(editor->bOpenSourceFile(u"\\one", nullptr, nullptr), 0);
  EXPECT_EQ(editor->bParse(), kParseAbandoned);
  editor->Destroy();
}

TEST_F(ParserInstanceTest, TheValueHolderReadsAndSetsNodeValues) {
  ISourceParser* parser = Parser();
  parser->bSetSource(u"x", kSourceValue);
  parser->bParse();
  IValueHolder* holder = parser->pValueHolder();
  CNod* root = parser->pSyntaxRoot();
  ASSERT_TRUE(holder && root);
  CAny* value = holder->pNewValue();
  ASSERT_NE(value, nullptr);
  value->value.SetInt32(7);
  holder->SetNodeValue(root, value);
  // The same pointer comes back, not a copy of the value.
  EXPECT_EQ(holder->pNodeValue(root), value);
  EXPECT_EQ(holder->pNodeRecord(root), root->leaf);
  // A node without record gets one, and an empty value.
  CNod* name = root->child[1];
  ASSERT_NE(holder->pNodeValue(name), nullptr);
  EXPECT_EQ(holder->pNodeValue(name)->value.nLowType(), kTypeEmpty);
  // The root is a plain value and no assignment, so there is nothing to rewrite and the answer is
  // 0.
  EXPECT_EQ(holder->bRewriteAssignment(root), 0);
  parser->Destroy();
}

}  // namespace
