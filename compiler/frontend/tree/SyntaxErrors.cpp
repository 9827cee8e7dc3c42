#include "compiler/frontend/tree/SyntaxErrors.h"

#include <cstring>
#include <string>

#include "common/text/Utf8.h"
#include "compiler/messages/CompileMessage.h"
#include "compiler/frontend/lexer/Tokens.h"
#include "compiler/messages/CompileErrors.h"
#include "compiler/messages/CompileMessageTexts.h"

namespace {

constexpr size_t kMarkerNameOffset = 18;
constexpr int32_t kErrorLevel = 2;

struct LexerMessage {
  const char* text;
  int32_t number;
};
constexpr LexerMessage kLexerMessages[] = {
    {kMsgIsolatedSingleQuote, kErrIsolatedSingleQuote},
    {kMsgIsolatedDoubleQuote, kErrIsolatedDoubleQuote},
    {kMsgUnterminatedQuotedId, kErrUnterminatedQuotedName},
    {kMsgUnterminatedStringId, kErrUnterminatedQuotedName},
    {kMsgUnterminatedString, kErrUnterminatedString},
    {kMsgUnterminatedMultiLine, kErrUnterminatedString},
    {kMsgUnknownCharacter, kErrUnexpectedCharacter},
    {kMsgSourceUnreadable, kErrSourceUnreadable},
    {kMsgTokenTooLong, kErrTokenTooLong},
    {kMsgStackOverflow, kErrParserStackOverflow},
};

int32_t nLexerMessageNumber(const char* message) noexcept {
  for (const LexerMessage& entry : kLexerMessages)
    if (std::strcmp(entry.text, message) == 0) return entry.number;
  return 0;
}

}  // namespace

std::u16string ErrorTokenText(const CScanner& state) {
  std::u16string text = Utf8ToUtf16(std::string_view(state.pTokenText(), size_t(state.nTokenLength())));
  if (text.size() >= 2 && text[0] == u'\b' && text[1] == u'v') {
    text.erase(0, text.size() < kMarkerNameOffset ? text.size() : kMarkerNameOffset);
    text = text.substr(0, text.find(u'\b'));
  }
  text = text.substr(0, text.find(u'\r'));
  return text.substr(0, text.find(u'\n'));
}

ICompileMessage* ReportSyntaxError(CScanner& state, const char* message) noexcept {
  if (!state.messages) return nullptr;
  try {
    std::u16string text = ErrorTokenText(state);
    CSourceSpan position = state.tokenRecord.span;
    int32_t number = nLexerMessageNumber(message);
    if (number == 0) {
      // A parse error: at a line end, a comment or a marker item it stands at
      // the start of the line.
      number = kErrBadStatement;
      int32_t token = state.tokenRecord.kind;
      if (token == TK_COLON_NAME || token == TK_DOUBLE_COLON_NAME) number = kErrUnterminatedNameLiteral;
      if (token == TK_NEWLINE || token == TK_COMMENT || token == TK_MARKER) {
        position.firstColumn = 0;
        number = kErrUnexpectedEndOfLine;
      }
    }
    return pNewCompileError(*state.messages, number, kErrorLevel, position, text.c_str());
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

int32_t nDeliverError(CScanner& state, ICompileMessage* error) noexcept {
  if (!error) return 0;
  error->SetValueWord1(state.nPpTarget);
  error->AddRef();
  int32_t answer = state.errorSink ? state.errorSink->nTakeMessage(error) : 1;
  error->Release();
  return answer;
}

int32_t nReportCompileError(CScanner& state, int32_t number, const char16_t* argument) noexcept {
  state.errorFlag = 1;
  if (!state.errorSink) return 1;
  if (!state.messages) return 0;
  return nDeliverError(state, pNewCompileError(*state.messages, number, kErrorLevel, state.tokenRecord.span, argument));
}
