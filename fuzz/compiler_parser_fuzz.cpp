// The parser over arbitrary source bytes behind the start word of a mode
// (the first byte chooses it among the eight): every input ends with a
// result, the errors it reports are made and released, and the tree and
// its records are given back.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "compiler/frontend/keywords/KeywordTables.h"
#include "compiler/frontend/lexer/Scanner.h"
#include "compiler/frontend/lexer/Tokens.h"
#include "compiler/frontend/parser/Parser.h"
#include "compiler/messages/CompileMessageList.h"
#include "compiler/source/SourceInput.h"

namespace {

constexpr int32_t kStartTokens[] = {KW_START_DYNAMIC, KW_START_EDITOR, KW_START_WATCH, KW_START_VALUE,
                                    KW_START_EXTERNAL_LANGUAGE, KW_START_LINES_I, KW_START_DECLARATION,
                                    KW_START_LINE};

// The start word, then the bytes as they are.
class CBytesInput final : public CSourceInput {
 public:
  CBytesInput(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
  int32_t nRead(char* buffer, int32_t size) noexcept override {
    if (int32_t start = nDeliverStartToken(buffer, size)) return start;
    size_t count = m_size - m_at;
    if (count > size_t(size)) count = size_t(size);
    std::memcpy(buffer, m_data + m_at, count);
    m_at += count;
    return int32_t(count);
  }

 private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_at = 0;
};

class HoldingSink final : public ICompileMessageSink {
 public:
  explicit HoldingSink(CCompileMessageList& list) : m_list(list) {}
  int32_t nTakeMessage(ICompileMessage* message) noexcept override {
    m_list.AddMessage(message, 1);
    m_list.FirstErrorText();
    return 1;
  }

 private:
  CCompileMessageList& m_list;
};

const CKeywordTables& Tables() {
  static CKeywordTables* tables = [] {
    auto* built = new CKeywordTables;
    built->EnableIdeographicKeywords();
    built->bBuild();
    return built;
  }();
  return *tables;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  int32_t start = kStartTokens[data[0] % (sizeof kStartTokens / sizeof kStartTokens[0])];
  CCompileMessageList messages;
  HoldingSink sink(messages);
  CScanner scanner(&Tables(), &messages);
  auto* input = new CBytesInput(data + 1, size - 1);
  input->bSetStartToken(pszStartWord(start));
  scanner.SetInput(input);
  scanner.SetErrorSink(&sink);
  ParseSource(scanner);
  return 0;
}
