#include "compiler/messages/CompileErrors.h"

#include <string>

#include "common/component/ComponentGlue.h"
#include "compiler/frontend/keywords/KeywordTables.h"
#include "compiler/messages/CompileMessageList.h"
#include "compiler/messages/CompileMessageTexts.h"

namespace {

// The text with each %1 replaced by the insert.
std::u16string FormatText(const char16_t* text, const char16_t* argument) {
  std::u16string out;
  for (const char16_t* c = text; *c; ++c) {
    if (c[0] == u'%' && c[1] == u'1') {
      if (argument) out += argument;
      ++c;
    } else {
      out += *c;
    }
  }
  return out;
}

}  // namespace

uint8_t nMessageLanguageColumn() noexcept {
  return ColumnOfLanguageCode(component::Settings()[kSettingLanguage]);
}

ICompileMessage* pNewCompileError(CCompileMessageList& list, int32_t number, int32_t level,
                                  const CSourceSpan& position, const char16_t* argument) noexcept {
  const CompileMessageDefinition* definition = pFindCompileMessage(number);
  if (!definition) return nullptr;
  ICompileMessage* message = list.CreateMessage();
  if (!message) return nullptr;
  uint8_t column = nMessageLanguageColumn();
  const char16_t* text = definition->text[column == kColumnFrench ? 0 : 1];
  try {
    message->SetTextFromOne(FormatText(text, argument).c_str());
  } catch (const std::bad_alloc&) {
    message->SetTextFromOne(nullptr);
  }
  message->SetNumber(number);
  message->SetCategoryWord(definition->categoryWord, 0);
  message->SetPosition(position.firstColumn, position.firstLine, position.lastColumn, position.lastLine);
  message->SetPositionKind(kPositionLineColumn);
  return message;
}
