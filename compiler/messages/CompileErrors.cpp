/*
 * Makes one compile error through a short-lived environment and reads the run's language column
 * from the settings.
 */
#include "compiler/messages/CompileErrors.h"

#include "common/component/ComponentGlue.h"
#include "compiler/frontend/keywords/KeywordTables.h"
#include "compiler/messages/CompileEnvironment.h"

uint8_t nMessageLanguageColumn() noexcept {
  return ColumnOfLanguageCode(component::Settings()[kSettingLanguage]);
}

ICompileMessage* pNewCompileError(CCompileMessageList& list, int32_t number, int32_t level,
                                  const CSourceSpan& position, const char16_t* argument) noexcept {
  (void)level;
  // A fresh environment has no procedure, start line or element, so the message gets no prefix.
  CCompileEnvironment environment(&list);
  return environment.pMakeMessageAt(number, kPositionLineColumn, &position, {argument});
}
