/*
 * Turns a message number into a filled message: the definition is looked up, its text expanded
 * with the inserts, a message obtained from the list and then given position, texts and stamps.
 * pMakeMessage does this work, and nMakeAndKeepMessage adds the choice between a caller's slot and
 * the list. The context's public fields (procedure, startLineOffset, currentElement and the words)
 * are read during the call, so they must be set first. A memory shortage while formatting ends in
 * no message or an unchanged one, not in an exception.
 */
#include "compiler/messages/CompileEnvironment.h"

#include <new>

#include "compiler/frontend/keywords/KeywordTables.h"
#include "compiler/messages/CompileErrors.h"
#include "compiler/messages/CompileMessageList.h"

namespace {

constexpr int32_t kUnknown = -1;
// The origin word with which the environment hands messages to the list.
constexpr uintptr_t kOriginEnvironment = 1;

// The text with each %n replaced by the n-th insert (1 to 9).
std::u16string FormatText(const char16_t* text, MessageArguments arguments) {
  std::u16string out;
  for (const char16_t* c = text; *c; ++c) {
    if (c[0] == u'%' && c[1] >= u'1' && c[1] <= u'9') {
      size_t index = size_t(c[1] - u'1');
      if (index < arguments.size() && arguments.begin()[index]) out += arguments.begin()[index];
      ++c;
    } else {
      out += *c;
    }
  }
  return out;
}

std::u16string LineText(int32_t zeroBasedLine) {
  std::string digits = std::to_string(zeroBasedLine + 1);
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace

const CompileMessageDefinition* CCompileEnvironmentBase::pFindMessageDefinition(int32_t number) const noexcept {
  return number ? pFindCompileMessage(number) : nullptr;
}

std::optional<std::u16string> CCompileEnvironment::pFormatMessageText(int32_t textNumber,
                                                                      MessageArguments arguments) const noexcept {
  const CompileMessageDefinition* text = pFindCompileMessage(textNumber);
  if (!text) return std::nullopt;
  try {
    // Only the French column takes text[0]; the other columns, Chinese included, take text[1].
    return FormatText(text->text[nMessageLanguageColumn() == kColumnFrench ? 0 : 1], arguments);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

CompilePosition CCompileEnvironment::SpanToPosition(const CSourceSpan* span, int32_t positionKind) noexcept {
  if (!span || (positionKind != kPositionLine && positionKind != kPositionLineColumn))
    return {kUnknown, kUnknown, kUnknown, kUnknown};
  if (positionKind == kPositionLine) return {kUnknown, span->firstLine, kUnknown, span->lastLine};
  return {span->firstColumn, span->firstLine, span->lastColumn, span->lastLine};
}

void CCompileEnvironment::StampElement(ICompileMessage* message, const CompileOrigin* element) const noexcept {
  if (!element) return;
  message->SetLocationWord2(element->locationWord2);
  message->SetLocationWord1(element->locationWord1);
}

ICompileMessage* CCompileEnvironment::pMakeMessage(int32_t number, const char16_t* subject, bool suppress,
                                                   int32_t positionKind, const CSourceSpan* span,
                                                   MessageArguments arguments) noexcept {
  (void)suppress;  // the text word is not used by these messages' texts
  const CompileMessageDefinition* definition = pFindMessageDefinition(number);
  if (!definition || !m_messages) return nullptr;
  // Formatted before CreateMessage, so a failure leaves no message to dispose of.
  std::optional<std::u16string> text = pFormatMessageText(definition->number, arguments);
  if (!text) return nullptr;
  CompilePosition position = SpanToPosition(span, positionKind);
  ICompileMessage* message = nullptr;
  if (procedure.name) {
    std::optional<std::u16string> prefix;
    try {
      // The temporary string of LineText lives to the end of this statement, so its pointer holds
      // during the call.
      prefix = pFormatMessageText(kMsgInProcedure, {procedure.name, LineText(position.firstLine).c_str()});
    } catch (const std::bad_alloc&) {
    }
    if (!prefix || !(message = m_messages->CreateMessage())) return nullptr;
    // The message is placed on the procedure's span; its own line goes into the mark and the
    // prefix. No position kind is set on this path.
    CompilePosition place = SpanToPosition(&procedure.span, kPositionLineColumn);
    message->SetPositionMarked(place.firstColumn, place.firstLine, place.lastColumn, place.lastLine,
                               position.firstLine);
    message->SetNumber(number);
    message->SetTextFromTwo(prefix->c_str(), text->c_str());
    message->SetDetail(u"");
  } else {
    if (!(message = m_messages->CreateMessage())) return nullptr;
    bool relative = startLineOffset != kNoStartLine && position.firstLine != kUnknown;
    int32_t shift = relative ? startLineOffset : 0;
    message->SetPosition(position.firstColumn, position.firstLine - shift, position.lastColumn,
                         position.lastLine - shift);
    if (startLineOffset == kNoStartLine)
      message->SetPositionKind(positionKind);
    else
      message->SetPositionKind(positionKind == kPositionLine ? kPositionRelative7 : kPositionRelative8);
    message->SetNumber(number);
    message->SetTextFromOne(text->c_str());
    message->SetDetail(startLineOffset == kNoStartLine ? u"" : detailText.c_str());
  }
  if (subject) message->SetSubject(subject);
  message->SetCategoryWord(definition->categoryWord, 0);
  message->SetValueWord2(valueWord2);
  message->SetExtraWord(extraWord);
  if (currentElement) message->SetValue64(nCurrentElementIds());
  StampElement(message, currentElement);
  return message;
}

int32_t CCompileEnvironment::nMakeAndKeepMessage(int32_t number, const char16_t* subject, bool suppress,
                                                 int32_t positionKind, const CSourceSpan* span,
                                                 MessageArguments arguments, ICompileMessage** slot) noexcept {
  ICompileMessage* message = pMakeMessage(number, subject, suppress, positionKind, span, arguments);
  if (!message) return kUnknown;
  // Read now, because the Release below may free the message.
  int32_t category = message->nCategory();
  // The slot gets the message without a reference taken; when no message was made it is left
  // untouched.
  if (slot) {
    *slot = message;
    return category;
  }
  // A new message starts at count 0: this reference holds it during the hand-over, and Release
  // frees it if the list kept none.
  message->AddRef();
  m_messages->AddMessage(message, kOriginEnvironment);
  message->Release();
  return category;
}

int64_t CCompileEnvironment::nCurrentElementIds() const noexcept {
  if (!currentElement) return kUnknown;
  // identifier1 5 and identifier2 2 give 0x200000005. The cast to uint32_t keeps a negative
  // identifier1 from filling the upper half with ones.
  return int64_t(uint32_t(currentElement->identifier1)) | (int64_t(currentElement->identifier2) << 32);
}

// Each call adds a prefix, so a message that pMakeMessage already placed in the procedure must not
// come here.
void CCompileEnvironment::PlaceMessageInProcedure(ICompileMessage* message) noexcept {
  if (!message || !procedure.name) return;
  CompilePosition position;
  message->pGetPosition(&position);
  std::optional<std::u16string> prefix;
  try {
    prefix = pFormatMessageText(kMsgInProcedure, {procedure.name, LineText(position.firstLine).c_str()});
    if (!prefix) return;
    // A copy is needed: SetTextFromTwo frees the message's text before it joins the new one. The
    // strings that can throw are built before the first setter, so a bad_alloc leaves the message
    // as it was.
    std::u16string former = message->pszText() ? message->pszText() : u"";
    CompilePosition place = SpanToPosition(&procedure.span, kPositionLineColumn);
    message->SetPositionMarked(place.firstColumn, place.firstLine, place.lastColumn, place.lastLine,
                               position.firstLine);
    message->SetTextFromTwo(prefix->c_str(), former.c_str());
  } catch (const std::bad_alloc&) {
  }
}

void CCompileEnvironment::KeepMessage(ICompileMessage* message) noexcept {
  if (!message || !m_messages) return;
  // The overriding element wins; with neither set, the message keeps its own stamps.
  const CompileOrigin* element = overridingElement ? overridingElement : currentElement;
  if (element) {
    StampElement(message, element);
    message->SetValueWord2(valueWord2);
  }
  message->AddRef();
  m_messages->AddMessage(message, kOriginEnvironment);
  message->Release();
}
