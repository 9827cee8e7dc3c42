/*
 * Fills in an error object field by field, from message resources or from a definition table. The
 * system message variants all end in SetSystemMessage, so the system error code is cleared in one
 * place. PrependLine and SetSystemMessageResource build their text before they assign it, and an
 * exception while building leaves the earlier message as it was.
 */
#include "communication/common/errors/ErrorAdditions.h"

#include <string>

#include "common/errors/MessageFormat.h"
#include "common/heapstrings/HeapString.h"
#include "common/component/ComponentGlue.h"
#include "common/errors/ModuleMessages.h"
#include "platform/LastError.h"

void SetCode(CXError& error, uint32_t number) noexcept { error.nCode = int32_t(number); }

void SetLevel(CXError& error, int32_t level) noexcept {
  // When the level is already kErrorLevelNone this returns before Reset, so other fields set
  // earlier stay.
  if (level == error.nLevel) return;
  if (level == kErrorLevelNone) return error.Reset();
  error.nLevel = level;
}

void SetFlags(CXError& error, uint32_t flags) noexcept { error.nExtra = int32_t(flags); }
void SetValue(CXError& error, int32_t value) noexcept { error.nShownCode = value; }

void SetContextText1(CXError& error, const char16_t* text) noexcept {
  // The old text is given up before the new one is copied, so text must not point into it.
  error.FreeText(&error.pszPosition);
  error.DuplicateText(&error.pszPosition, text);
}

void SetContextText2(CXError& error, const char16_t* text) noexcept {
  error.FreeText(&error.pszPositionOwner);
  error.DuplicateText(&error.pszPositionOwner, text);
}

// Never null; the pointer is the error's own text, so use it before the message changes.
const char16_t* pGetMessage(const CXError& error) noexcept { return error.pszMessage ? error.pszMessage : u""; }

void PrependLine(CXError& error, const char16_t* text) noexcept {
  if (!text) return;
  // With no message yet the text stands alone, without a line break.
  if (!error.pszMessage || !*error.pszMessage) return error.AssignText(&error.pszMessage, text);
  try {
    // Joined in a separate string, so AssignText is not handed a pointer into the message it
    // replaces.
    const std::u16string joined = std::u16string(text) + u"\r\n" + error.pszMessage;
    error.AssignText(&error.pszMessage, joined.c_str());
  } catch (...) {
  }
}

void SetSystemMessage(CXError& error, const char16_t* text) noexcept {
  error.nSystemError = 0;
  error.AssignText(&error.pszSystemMessage, text ? text : u"");
}

void SetSystemMessageFormat(CXError& error, const char16_t* format, ...) noexcept {
  char16_t* text = nullptr;
  va_list arguments;
  va_start(arguments, format);
  HStrFormatV(&text, format, arguments);
  va_end(arguments);
  // If formatting leaves text null, an empty system message is set.
  SetSystemMessage(error, text);
  HStrFree(&text);
}

void SetSystemMessageResource(CXError& error, uint32_t message, va_list arguments) noexcept {
  try {
    std::u16string text;
    const ComponentDescription* library = component::Description();
    // The description is tested before its module is read; a missing description and a missing
    // message give the same trace.
    if (!library || !bGetModuleMessage(library->module, message, text))
      return SetSystemMessageFormat(error, u"##(CXError)-Ressource <%u> non chargée##", message);
    if (text.empty())
      return SetSystemMessageFormat(error, u"##(CXError)-Ressource <%u> vide. LastError = <%u>##", message,
                                    platform::GetLastError());
    SetSystemMessage(error, FormatMessageInserts(text, arguments).c_str());
  } catch (...) {
  }
}

void SetSystemMessageResourceArgs(CXError& error, uint32_t message, ...) noexcept {
  va_list arguments;
  va_start(arguments, message);
  // The callee uses up the list, but va_end belongs here, where it was started.
  SetSystemMessageResource(error, message, arguments);
  va_end(arguments);
}

// The second argument chooses between copying the other error (false) and moving its content
// (true).
void AddNested(CXError& error, CXError& other) noexcept { error.AddInnerError(&other, false, false); }
void AdoptNested(CXError& error, CXError& other) noexcept { error.AddInnerError(&other, true, false); }

// Finds the first item with the identifier. index may be null, and is left untouched when nothing
// matches.
bool nFindInfoItem(const CXError& error, int32_t identifier, uint32_t* index) noexcept {
  for (uint32_t i = 0; i < error.nInfoCount(); ++i) {
    int32_t id = 0;
    uint8_t value[8];
    error.GetInfoItemAt(i, &id, value);
    if (id != identifier) continue;
    if (index) *index = i;
    return true;
  }
  return false;
}

int32_t nCompareErrorDef(uint32_t number, const gstErrorDef& entry) noexcept {
  // Subtracted unsigned, then cast: 5 against an entry of 7 gives -2.
  return int32_t(number - entry.id);
}

void SetErrorV(CXError& error, const ModuleInfo* module, const gstErrorDef* table, uint32_t count, uint32_t number,
               va_list arguments) noexcept {
  // Set before the search, so an unknown number also carries the module.
  error.SetModule(module, true);
  const gstErrorDef* found = nullptr;
  // A null table counts as empty, and the first matching entry ends the loop.
  for (uint32_t i = 0; i < count && table && !found; ++i)
    if (nCompareErrorDef(number, table[i]) == 0) found = &table[i];
  if (!found) {
    SetLevel(error, kErrorLevelError);
    error.AddFormattedText(u"##(CXError)-Pas de definition d'erreur dans gstErrorDef pour l'identifiant <%u>##",
                           number);
    return;
  }
  error.nCode = int32_t(found->id);
  error.PrependResourceErrorV(module, found->message, arguments);
  error.nShownCode = int32_t(found->shownCode);
  // The level comes last: an entry with kErrorLevelNone, applied to an error at another level,
  // resets all that was stored above.
  SetLevel(error, int32_t(found->level));
}
