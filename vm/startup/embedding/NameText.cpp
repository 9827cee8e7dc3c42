#include "vm/startup/embedding/NameText.h"

#include <unicode/uchar.h>

#include <string>

#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/members/RunTimeNames.h"
#include "vm/startup/embedding/ApiState.h"
#include "vm/types/variablemodel/IVariable.h"

bool bNameLikeText(const char16_t* text) noexcept {
  for (; *text; ++text) {
    const char16_t c = *text;
    if (!u_isalpha(c) && !u_isdigit(c) && c != u' ' && c != u'_' && c != u'.') return false;
  }
  return true;
}

bool bReadNamedElement(embedding::SChannel& channel, CExecContext& context, const char16_t* name,
                       uint32_t* result) noexcept {
  IVariable* element = nullptr;
  bool found = false;
  try {
    found = context.bFindElement(name, &element, kSearchKeywordsFirst) && element;
  } catch (...) {
  }
  context.m_clError.Reset();
  if (!found) {
    if (element) element->Release();
    return false;
  }
  CStackEntry value;
  value.SetEmpty();
  // The entry takes the search's reference.
  value.SetRaw(kSlotVariableRef, &element, sizeof element, 1);
  *result = value.nDereference(0, &context, &context.m_clError) ? embedding::nGiveResult(channel, value)
                                                                 : uint32_t(embedding::kApiValueRefused);
  value.Clear(&context);
  context.m_clError.Reset();
  return true;
}
