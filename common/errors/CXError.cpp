#include "common/errors/CXError.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "common/errors/MessageFormat.h"
#include "common/errors/ModuleMessages.h"
#include "common/errors/SystemMessages.h"
#include "common/heapstrings/HeapString.h"
#include "platform/LastError.h"

namespace {

constexpr uint32_t kInnerGrowthStep = 10;
const char16_t kCrLf[] = u"\r\n";

size_t nTextLength(const char16_t* text) {
  size_t n = 0;
  if (text)
    while (text[n]) ++n;
  return n;
}

bool bEmpty(const char16_t* text) { return !text || !*text; }

}  // namespace

CXError::CXError(const ModuleInfo*) noexcept {}

CXError::CXError(const CXError& source) noexcept : CKVUnknown() { CopyFrom(source); }

CXError::CXError(int32_t component, CXError* source, bool bMove) noexcept : nComponent(component) {
  if (!source) return;
  if (bMove) MoveFrom(*source);
  else CopyFrom(*source);
}

CXError::~CXError() {
  Reset();
  tabMessageId.FreeAll();
  tabInfo.FreeAll();
}

// ---- Text operations --------------------------------------------------------

void CXError::DuplicateText(char16_t** field, const char16_t* text) noexcept {
  if (!text) {
    *field = nullptr;
    return;
  }
  size_t n = nTextLength(text);
  auto* copy = static_cast<char16_t*>(std::malloc((n + 1) * sizeof(char16_t)));
  if (copy) std::memcpy(copy, text, (n + 1) * sizeof(char16_t));
  *field = copy;
}

bool CXError::bResizeText(char16_t** field, uint32_t n) noexcept {
  bool wasNull = *field == nullptr;
  auto* block = static_cast<char16_t*>(std::realloc(*field, (size_t(n) + 1) * sizeof(char16_t)));
  if (!block) return false;
  if (wasNull) block[0] = 0;
  block[n] = 0;
  *field = block;
  return true;
}

void CXError::AssignText(char16_t** field, const char16_t* text) noexcept {
  if (text == *field) return;
  char16_t* copy = nullptr;
  DuplicateText(&copy, text);
  std::free(*field);
  *field = copy;
}

void CXError::AppendText(char16_t** field, const char16_t* text) noexcept {
  size_t add = nTextLength(text);
  if (add == 0) return;
  size_t held = nTextLength(*field);
  std::u16string copy(text, add);  // the text may lie in the field's own buffer
  if (!bResizeText(field, static_cast<uint32_t>(held + add))) return;
  std::memcpy(*field + held, copy.data(), add * sizeof(char16_t));
  (*field)[held + add] = 0;
}

void CXError::FreeText(char16_t** field) noexcept {
  std::free(*field);
  *field = nullptr;
}

// ---- Nested errors and copies ----------------------------------------------

void CXError::AddInnerError(CXError* source, bool bMove, bool bQuiet) noexcept {
  if (!source) return;
  if (!ptabInner) {
    ptabInner = new (std::nothrow) CDynArray(sizeof(CXError*), kInnerGrowthStep);
    if (!ptabInner) return;
  }
  auto* inner = new (std::nothrow) CXError(nComponent, source, bMove);
  if (!inner) return;
  if (!ptabInner->bAdd(&inner)) {
    inner->Release();
    return;
  }
  if (!bQuiet && ptabInner->nCount() == 1) AppendMessage(inner->pszMessage);
}

void CXError::FreeInnerErrors() noexcept {
  if (!ptabInner) return;
  for (uint32_t i = 0; i < ptabInner->nCount(); ++i) pInner(i)->Release();
  delete ptabInner;
  ptabInner = nullptr;
}

CXError* CXError::pInner(uint32_t index) const noexcept {
  if (!ptabInner || index >= ptabInner->nCount()) return nullptr;
  CXError* inner;
  std::memcpy(&inner, ptabInner->pAt(index), sizeof inner);
  return inner;
}

uint32_t CXError::nMessageId(uint32_t index) const noexcept {
  uint32_t id = 0;
  if (index < tabMessageId.nCount()) std::memcpy(&id, tabMessageId.pAt(index), sizeof id);
  return id;
}

void CXError::Assign(CXError* source) noexcept {
  if (source && source != this) CopyFrom(*source);
}

void CXError::CopyFrom(const CXError& source) noexcept {
  if (&source == this) return;
  nLevel = source.nLevel;
  nCode = source.nCode;
  nExtra = source.nExtra;
  char16_t* CXError::*const texts[] = {&CXError::pszMessage,       &CXError::pszDebug,    &CXError::pszFunction,
                                       &CXError::pszModule,        &CXError::pszModuleVersion,
                                       &CXError::pszSystemMessage, &CXError::pszPosition, &CXError::pszPositionOwner};
  for (auto text : texts) {
    if (source.*text) AssignText(&(this->*text), source.*text);
    else FreeText(&(this->*text));
  }
  nSystemError = source.nSystemError;
  nShownCode = source.nShownCode;
  nFunctionKind = source.nFunctionKind;
  wLine = source.wLine;
  wColumn = source.wColumn;
  tabMessageId.FreeAll();
  for (uint32_t i = 0; i < source.tabMessageId.nCount(); ++i) tabMessageId.bAdd(source.tabMessageId.pAt(i));
  TakeInfoItemsFrom(source, false);
  FreeInnerErrors();
  for (uint32_t i = 0; i < source.nInnerCount(); ++i) AddInnerError(source.pInner(i), false, true);
}

void CXError::MoveFrom(CXError& source) noexcept {
  if (&source == this) return;
  nLevel = source.nLevel;
  source.nLevel = kErrorLevelNone;
  nCode = source.nCode;
  source.nCode = 0;
  nExtra = source.nExtra;
  source.nExtra = 0;
  char16_t* CXError::*const texts[] = {&CXError::pszMessage,       &CXError::pszDebug,    &CXError::pszFunction,
                                       &CXError::pszModule,        &CXError::pszModuleVersion,
                                       &CXError::pszSystemMessage, &CXError::pszPosition, &CXError::pszPositionOwner};
  for (auto text : texts) {
    FreeText(&(this->*text));
    this->*text = source.*text;
    source.*text = nullptr;
  }
  nSystemError = source.nSystemError;
  nShownCode = source.nShownCode;
  nFunctionKind = source.nFunctionKind;
  wLine = source.wLine;
  wColumn = source.wColumn;
  source.nSystemError = source.nShownCode = 0;
  source.nFunctionKind = 0;
  source.wLine = source.wColumn = 0;
  tabMessageId.FreeAll();
  for (uint32_t i = 0; i < source.tabMessageId.nCount(); ++i) tabMessageId.bAdd(source.tabMessageId.pAt(i));
  source.tabMessageId.FreeAll();
  TakeInfoItemsFrom(source, true);
  FreeInnerErrors();
  ptabInner = source.ptabInner;
  source.ptabInner = nullptr;
}

// ---- Setting errors ---------------------------------------------------------

void CXError::SetError(const ModuleInfo* module, uint32_t id, ...) noexcept {
  Reset();
  va_list arguments;
  va_start(arguments, id);
  SetErrorV(module, id, arguments);
  va_end(arguments);
}

void CXError::SetErrorKeepDetails(const ModuleInfo* module, uint32_t id, ...) noexcept {
  va_list arguments;
  va_start(arguments, id);
  SetErrorV(module, id, arguments);
  va_end(arguments);
}

void CXError::SetErrorV(const ModuleInfo* module, uint32_t id, va_list arguments) noexcept {
  SetModule(module, true);
  const gstErrorDef* row = nullptr;
  if (module && module->errorTable) {
    for (uint32_t i = 0; i < module->errorCount && !row; ++i)
      if (module->errorTable[i].id == id) row = &module->errorTable[i];
  }
  if (!row) {
    nLevel = kErrorLevelError;
    AddFormattedText(u"##(CXError)-Pas de definition d'erreur dans gstErrorDef pour l'identifiant <%u>##", id);
    return;
  }
  nCode = static_cast<int32_t>(id);
  PrependResourceErrorV(module, row->message, arguments);
  nShownCode = static_cast<int32_t>(row->shownCode);
  int32_t level = static_cast<int32_t>(row->level);
  if (level == nLevel) return;
  if (level == kErrorLevelNone) Reset();
  else nLevel = level;
}

void CXError::SetResourceError(const ModuleInfo* module, uint32_t message, ...) noexcept {
  va_list arguments;
  va_start(arguments, message);
  SetResourceErrorV(module, message, arguments);
  va_end(arguments);
}

void CXError::SetResourceErrorV(const ModuleInfo* module, uint32_t message, va_list arguments) noexcept {
  PutMessageText(module, message, arguments, false);
}

void CXError::PrependResourceError(const ModuleInfo* module, uint32_t message, ...) noexcept {
  va_list arguments;
  va_start(arguments, message);
  PrependResourceErrorV(module, message, arguments);
  va_end(arguments);
}

void CXError::PrependResourceErrorV(const ModuleInfo* module, uint32_t message, va_list arguments) noexcept {
  PutMessageText(module, message, arguments, true);
}

void CXError::PutMessageText(const ModuleInfo* module, uint32_t message, va_list arguments, bool bPrepend) noexcept {
  SetModule(module, false);
  if (bPrepend) tabMessageId.bInsertAt(&message, 0);
  else tabMessageId.bAdd(&message);
  try {
    std::u16string text;
    if (!bGetModuleMessage(module, message, text)) {
      AddFormattedText(u"##(CXError)-Ressource <%u> non charg\u00E9e##", message);
      return;
    }
    if (text.empty()) {
      AddFormattedText(u"##(CXError)-Ressource <%u> vide. LastError = <%u>##", message, platform::GetLastError());
      return;
    }
    std::u16string formatted = FormatMessageInserts(text, arguments);
    if (!bPrepend) {
      if (formatted.empty()) return;
      if (!bEmpty(pszMessage)) AppendText(&pszMessage, kCrLf);
      AppendText(&pszMessage, formatted.c_str());
      return;
    }
    if (!bEmpty(pszMessage)) {
      formatted += kCrLf;
      formatted += pszMessage;
    }
    AssignText(&pszMessage, formatted.c_str());
  } catch (...) {
    // Out of memory: the message stays as it was.
  }
}

void CXError::AppendMessage(const char16_t* text) noexcept {
  if (bEmpty(text)) return;
  if (!bEmpty(pszMessage)) AppendText(&pszMessage, kCrLf);
  AppendText(&pszMessage, text);
}

void CXError::AddText(const char16_t* text) noexcept {
  if (bEmpty(text)) return;
  if (!bEmpty(pszDebug)) AppendText(&pszDebug, kCrLf);
  AppendText(&pszDebug, text);
}

void CXError::AddFormattedText(const char16_t* format, ...) noexcept {
  char16_t* line = nullptr;
  va_list arguments;
  va_start(arguments, format);
  HStrFormatV(&line, format, arguments);
  va_end(arguments);
  AddText(line);
  HStrFree(&line);
}

void CXError::SetModule(const ModuleInfo* module, bool bForce) noexcept {
  if (!module || (!bForce && !bEmpty(pszModule))) return;
  AssignText(&pszModule, module->fileName);
  AssignText(&pszModuleVersion, module->version);
}

void CXError::SetSystemError(uint32_t code) noexcept {
  nSystemError = static_cast<int32_t>(code);
  if (code == 0) return FreeText(&pszSystemMessage);
  FormatSystemMessage();
}

void CXError::FormatSystemMessage() noexcept {
  try {
    AssignText(&pszSystemMessage, SystemErrorText(static_cast<uint32_t>(nSystemError)).c_str());
  } catch (...) {
    FreeText(&pszSystemMessage);
  }
}

void CXError::SetSystemErrorV(uint32_t code, ...) noexcept {
  nSystemError = static_cast<int32_t>(code);
  if (code == 0) return FreeText(&pszSystemMessage);
  va_list arguments;
  va_start(arguments, code);
  try {
    AssignText(&pszSystemMessage, FormatMessageInserts(SystemErrorText(code), arguments).c_str());
  } catch (...) {
    FreeText(&pszSystemMessage);
  }
  va_end(arguments);
}

void CXError::Reset() noexcept {
  char16_t** texts[] = {&pszMessage,  &pszDebug,         &pszFunction, &pszPosition,
                        &pszPositionOwner, &pszSystemMessage, &pszModule,   &pszModuleVersion};
  for (char16_t** text : texts) FreeText(text);
  tabMessageId.FreeAll();
  ClearInfoItems();
  FreeInnerErrors();
  nLevel = kErrorLevelNone;
  nCode = 0;
  nExtra = nShownCode = nSystemError = 0;
  nFunctionKind = 0;
  wLine = wColumn = 0;
}
