// The lexer over arbitrary bytes (invalid UTF-8 included), delivered in
// small pieces so that tokens cross refills: it ends, never reads past its
// buffer, and every literal token converts. The first byte chooses the
// scanner's flags and whether the ideographic keywords are on.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "compiler/frontend/keywords/KeywordTables.h"
#include "compiler/frontend/lexer/Scanner.h"
#include "compiler/frontend/lexer/Tokens.h"
#include "compiler/frontend/literals/LiteralValues.h"
#include "compiler/messages/CompileMessageList.h"
#include "compiler/source/SourceInput.h"

namespace {

class CBytesInput final : public CSourceInput {
 public:
  CBytesInput(const uint8_t* data, size_t size, size_t piece) : m_data(data), m_size(size), m_piece(piece) {}
  // Hands over the smallest of three amounts: the bytes left, the piece size and the room in the
  // buffer. With 250 bytes and a piece of 98, a roomy buffer gets 98, 98, 54 and then 0 on each
  // later call, since m_at stops at m_size.
  int32_t nRead(char* buffer, int32_t size) noexcept override {
    size_t count = m_size - m_at;
    if (count > m_piece) count = m_piece;
    if (count > size_t(size)) count = size_t(size);
    std::memcpy(buffer, m_data + m_at, count);
    m_at += count;
    return int32_t(count);
  }

 private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_piece;
  size_t m_at = 0;
};

class CountingSink final : public ICompileMessageSink {
 public:
  explicit CountingSink(CCompileMessageList& list) : m_list(list) {}
  int32_t nTakeMessage(ICompileMessage* message) noexcept override {
    m_list.AddMessage(message, 1);
    // The returned text is dropped; the call is there so that asking for the error text runs on
    // each message too.
    m_list.FirstErrorText();
    return 1;
  }

 private:
  CCompileMessageList& m_list;
};

// Takes a reference before releasing, so the release has one of its own to give back. A converter
// that yields null is accepted.
void Free(CAny* value) {
  if (!value) return;
  ++value->nRefCount;
  ReleaseValue(value);
}

// Must run before the next LexNextToken, because the converters get the scanner itself and not a
// copy of the token.
void ConvertLiteral(CScanner& scanner, int32_t token) {
  switch (token) {
    case TK_INTEGER: Free(pDecimalLiteral(scanner)); break;
    case TK_HEX_INTEGER: Free(pHexLiteral(scanner)); break;
    case TK_NUMBER_C: Free(pCharCodeLiteral(scanner)); break;
    case TK_NUMBER_CX: Free(pHexCharCodeLiteral(scanner)); break;
    case TK_NUMBER_M: Free(pCurrencyLiteral(scanner)); break;
    case TK_NUMBER_R: Free(pPrefixedRealLiteral(scanner)); break;
    case TK_REAL_EXPONENT: Free(pRealExponentLiteral(scanner)); break;
    case TK_REAL: pRealLiteral(scanner); break;
    case TK_STRING: Free(pQuotedStringLiteral(scanner, false)); break;
    case TK_STRING_CURLY: Free(pQuotedStringLiteral(scanner, true)); break;
    default: break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static CKeywordTables plain, ideographic;
  // Both tables are built once per process and shared by later inputs; the ideographic words are
  // switched on before their table is built.
  static bool built = [] {
    ideographic.EnableIdeographicKeywords();
    return plain.bBuild() && ideographic.bBuild();
  }();
  (void)built;
  // Bits 0 to 3 are switches and bits 4 to 7 set the piece size. For 0x25, multi-line quotes and
  // the ideographic table are on, and pieces are 1 + 2 * 97 = 195 bytes.
  uint8_t flags = data[0];
  CCompileMessageList messages;
  CScanner scanner((flags & 4) ? &ideographic : &plain, &messages);
  CountingSink sink(messages);
  CNod* value = nullptr;
  CTokenLocation location{};
  scanner.pTokenValue = &value;
  scanner.pTokenLocation = &location;
  scanner.SetErrorSink(&sink);
  scanner.bMultiLineQuotes = flags & 1;
  scanner.bColonNames = (flags >> 1) & 1;
  scanner.bNamedArgEnd = (flags >> 3) & 1;
  scanner.maxBufferSize = 1 << 20;
  scanner.SetInput(new CBytesInput(data + 1, size - 1, 1 + (flags >> 4) * 97));
  // The bound grows with the input, so running out of turns means the lexer is stuck: 10 bytes
  // allow 57 calls before the trap.
  for (size_t tokens = 0; tokens <= 4 * size + 16; ++tokens) {
    int32_t token = scanner.LexNextToken();
    if (token == END_OF_INPUT) return 0;
    ConvertLiteral(scanner, token);
  }
  __builtin_trap();  // the lexer did not end
}
