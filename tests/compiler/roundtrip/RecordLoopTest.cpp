// FOR EACH over the records of a data file compiled by the run-time
// compiler and read back by the machine's module reader: the file's name,
// the key's name (empty for the record order) or the condition pushed,
// the browse start that jumps to the exit when no record comes, the body,
// the next step back to the body, and the exits that drop the browse.
// The runs are in the language suite.
#include <vector>

#include "tests/compiler/roundtrip/CompiledModuleFixture.h"

namespace {

class RecordLoopTest : public CompiledModuleFixture {
 protected:
  // The code from the browse start (244) on, after the texts pushed
  // before it.
  std::vector<uint8_t> CodeFrom(const std::u16string& source) {
    std::u16string message;
    CCodeModule* module = pCompileBody(u"PROC_Records", source, message);
    EXPECT_NE(module, nullptr) << Utf16ToUtf8(message);
    if (!module) return {};
    const uint8_t* code = module->pByteCode();
    std::vector<uint8_t> all(code, code + module->nCodeLength());
    module->Release();
    // A text constant is its opcode and two words; the first, the text's
    // address once the module is loaded, may hold any byte.
    constexpr uint8_t kOpText = 9;
    constexpr size_t kTextLength = 9;
    size_t i = 0;
    while (i + kTextLength <= all.size() && all[i] == kOpText) i += kTextLength;
    if (i < all.size() && all[i] == 244) return std::vector<uint8_t>(all.begin() + long(i), all.end());
    return {};
  }
};

// The start kind says what was pushed: 0 a file and a key (empty for the
// record order), 1 a file and a condition, 2 a file, a key and a
// condition. Its offset leads past the loop's end; the next step (244 7)
// goes back to the body; the end jumps over the drop of the browse (118)
// that a BREAK takes.
TEST_F(RecordLoopTest, BrowseStartNextStepAndExits) {
  const std::vector<uint8_t> end = {244, 7, 250, 255, 255, 255, 20, 5, 0, 0, 0, 118, 0, 0, 0, 0, 240, 0, 0};
  const auto withEnd = [&](std::vector<uint8_t> start) {
    start.insert(start.end(), end.begin(), end.end());
    return start;
  };
  struct Row {
    const char16_t* source;
    std::vector<uint8_t> code;
  };
  const Row rows[] = {
      {u"POUR TOUT Contact\r\nFIN\r\nSTOP", withEnd({244, 0, 16, 0, 0, 0})},
      {u"POUR TOUT Contact SUR Age\r\nFIN\r\nSTOP", withEnd({244, 0, 16, 0, 0, 0})},
      {u"POUR TOUT Contact AVEC \"Age>3\"\r\nFIN\r\nSTOP", withEnd({244, 1, 16, 0, 0, 0})},
      // BREAK drops the browse and leaves (118, then on to STOP).
      {u"FOR EACH Contact ON Age WHERE \"Age>3\"\r\nBREAK\r\nEND\r\nSTOP",
       {244, 2, 21, 0, 0, 0, 20, 11, 0, 0, 0, 244, 7, 245, 255, 255, 255, 20, 5, 0, 0, 0, 118, 0, 0, 0, 0, 240, 0, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    EXPECT_EQ(CodeFrom(row.source), row.code);
  }
}

TEST_F(RecordLoopTest, FilesAndKeysAreWrittenByTheirNames) {
  const char16_t* const sources[] = {
      u"POUR TOUT \"Contact\"\r\nFIN",
      u"POUR TOUT Contact SUR 1 + 2\r\nFIN",
      u"POUR TOUT Contact.Age\r\nFIN",
  };
  for (const char16_t* source : sources) {
    SCOPED_TRACE(Utf16ToUtf8(source));
    std::u16string message;
    CCodeModule* module = pCompileBody(u"PROC_Records", source, message);
    EXPECT_EQ(module, nullptr);
    if (module) module->Release();
    EXPECT_NE(message.find(u"s'écrivent par leur nom (1,"), std::u16string::npos) << Utf16ToUtf8(message);
  }
}

}  // namespace
