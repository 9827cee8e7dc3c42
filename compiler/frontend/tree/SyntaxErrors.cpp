#include "compiler/frontend/tree/SyntaxErrors.h"

#include <cstring>
#include <string>

#include "common/text/Utf8.h"
#include "compiler/messages/CompileMessage.h"
#include "compiler/frontend/lexer/Tokens.h"
#include "compiler/frontend/tree/ParseErrorChoice.h"
#include "compiler/messages/CompileEnvironment.h"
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

// A compile error of the parse: made by the compilation's language context
// when the parse has one (positioned and stamped for the element being
// compiled), else plainly from the message list.
ICompileMessage* pMakeError(CScanner& state, int32_t number, const CSourceSpan& position,
                            const char16_t* argument) noexcept {
  if (state.environment) return state.environment->pMakeMessageAt(number, kPositionLineColumn, &position, {argument});
  if (!state.messages) return nullptr;
  return pNewCompileError(*state.messages, number, kErrorLevel, position, argument);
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
  try {
    std::u16string text = ErrorTokenText(state);
    CSourceSpan position = state.tokenRecord.span;
    int32_t number = nLexerMessageNumber(message);
    if (number == 0) {
      ParseErrorChoice choice = ChooseParseError(state, text);
      number = choice.number;
      position = choice.position;
      text = choice.insert;
    }
    return pMakeError(state, number, position, text.c_str());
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
  return nDeliverError(state, pMakeError(state, number, state.tokenRecord.span, argument));
}
