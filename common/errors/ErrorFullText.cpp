#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/errors/CXError.h"
#include "common/errors/InfoItemKinds.h"
#include "common/errors/MessageFormat.h"
#include "common/errors/ModuleMessages.h"
#include "common/heapstrings/HeapString.h"

namespace {

// Texts of the full-text messages, used when the virtual machine's message
// table does not provide them.
struct FullTextMessage {
  uint32_t number;
  const char16_t* text;
};

constexpr FullTextMessage kDefaults[] = {
    {25311, u"Level: handled by the application"},
    {25770, u"Element: %1%2, column %3!u!"},
    {28842, u"Module: %1 (%2)"},
    {28843, u"Module: none"},
    {28844, u"Position of the error:"},
    {28845, u"Element: %1%2, line %3!u!, column %4!u!"},
    {28846, u"Function: %1 (%2!u!)"},
    {28847, u"Level: no error"},
    {28848, u"Level: warning"},
    {28849, u"Level: error"},
    {28850, u"Level: %1!d!"},
    {28851, u"Error code: %1!d!"},
    {28852, u"Extra number: %1!d!"},
    {28853, u"System error code: %1!d!"},
    {28854, u"System error code: none"},
    {28855, u"System message:"},
    {28856, u"System message: none"},
    {28857, u"Message:"},
    {28858, u"Message: none"},
    {28859, u"Debug information:"},
    {28860, u"Debug information: none"},
    {28861, u"Information items:"},
    {28862, u"Information items: none"},
    {28863, u"Shown error number: %1!d!"},
    {28864, u"Shown error number: none"},
    {28865, u"Nested error %1!u!"},
};

std::u16string MessageText(uint32_t number, ...) {
  std::u16string text;
  if (!bGetModuleMessage(VmModuleInfo(), number, text) || text.empty()) {
    for (const auto& entry : kDefaults)
      if (entry.number == number) text = entry.text;
  }
  va_list arguments;
  va_start(arguments, number);
  std::u16string formatted = FormatMessageInserts(text, arguments);
  va_end(arguments);
  return formatted;
}

bool bEmpty(const char16_t* text) { return !text || !*text; }

// Message arguments are one word each.
uintptr_t Word(int32_t value) { return static_cast<uintptr_t>(static_cast<uint32_t>(value)); }

enum Group { kPosition, kMessage, kCodeLevel, kSystem, kModule, kInfo, kInner };

// Appends lines, putting a blank line before the first line of a group when
// an earlier group wrote something (the info items follow the module group
// directly).
class FullTextWriter {
 public:
  explicit FullTextWriter(char16_t** out) : out_(out) {}

  void Line(Group group, const std::u16string& text) {
    Begin(group);
    Raw(text);
    Raw(u"\r\n");
  }
  void Begin(Group group) {
    if (group == current_ && started_) return;
    bool blank = anyWritten_ && !(group == kInfo && lastGroup_ == kModule);
    if (blank) Raw(u"\r\n");
    current_ = group;
    lastGroup_ = group;
    started_ = true;
    anyWritten_ = true;
  }
  void Raw(const std::u16string& text) { HStrAppendN(out_, text.c_str(), static_cast<int32_t>(text.size())); }

 private:
  char16_t** out_;
  Group current_ = kPosition;
  Group lastGroup_ = kPosition;
  bool started_ = false;
  bool anyWritten_ = false;
};

std::u16string LevelLine(int32_t level) {
  switch (level) {
    case kErrorLevelNone: return MessageText(28847);
    case kErrorLevelWarning: return MessageText(28848);
    case kErrorLevelError:
    case kErrorLevelMachine0:
    case kErrorLevelMachine1: return MessageText(28849);
    default:
      if ((level >= kErrorLevelHandledFirst && level <= kErrorLevelHandledLast) || level == kErrorLevelHandled2)
        return MessageText(25311);
      return MessageText(28850, Word(level));
  }
}

void AppendUnsigned(std::u16string& out, uint64_t value, bool isSigned, uint32_t width = 0, bool hex = false) {
  char buffer[32];
  if (hex) std::snprintf(buffer, sizeof buffer, "%0*llX", static_cast<int>(width), static_cast<unsigned long long>(value));
  else if (isSigned) std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(value));
  else std::snprintf(buffer, sizeof buffer, "%llu", static_cast<unsigned long long>(value));
  for (const char* c = buffer; *c; ++c) out += static_cast<char16_t>(*c);
}

}  // namespace

void CXError::FormatInfoItem(int32_t id, const void* value, char16_t** out, bool bShowEmpty) const noexcept {
  HStrFree(out);
  InfoKey key = InfoKeyOf(id);
  if (!key.prefix) return;
  try {
    std::u16string line = key.prefix;
    switch (InfoKindOf(id)) {
      case InfoKind::kText: {
        const auto* text = static_cast<const char16_t*>(value);
        if (bEmpty(text) && !bShowEmpty) return;
        if (text) line += text;
        break;
      }
      case InfoKind::kInt32: {
        int32_t number = 0;
        if (value) std::memcpy(&number, value, sizeof number);
        AppendUnsigned(line, static_cast<uint64_t>(static_cast<int64_t>(number)), true);
        break;
      }
      case InfoKind::kInt64: {
        int64_t number = 0;
        if (value) std::memcpy(&number, value, sizeof number);
        AppendUnsigned(line, static_cast<uint64_t>(number), true);
        break;
      }
      case InfoKind::kCountedObject:
        AppendUnsigned(line, reinterpret_cast<uintptr_t>(value), false, 2 * sizeof(void*), true);
        break;
      case InfoKind::kExceptionObject: break;
      default: return;
    }
    line += key.suffix;
    HStrAssign(out, line.c_str());
  } catch (...) {
    HStrFree(out);
  }
}

void CXError::BuildFullText(char16_t** out, uint32_t flags) const noexcept {
  try {
    const bool content = (flags & kFullTextOnlyContent) != 0;
    FullTextWriter writer(out);
    if ((flags & kFullTextPosition) && (!bEmpty(pszFunction) || !bEmpty(pszPosition))) {
      writer.Line(kPosition, MessageText(28844));
      if (!bEmpty(pszPosition)) {
        std::u16string owner = bEmpty(pszPositionOwner) ? u"" : u" (" + std::u16string(pszPositionOwner) + u")";
        if (wLine == 0xFFFF) writer.Line(kPosition, MessageText(25770, pszPosition, owner.c_str(), uintptr_t{wColumn}));
        else writer.Line(kPosition, MessageText(28845, pszPosition, owner.c_str(), uintptr_t{wLine}, uintptr_t{wColumn}));
      }
      if (!bEmpty(pszFunction)) writer.Line(kPosition, MessageText(28846, pszFunction, uintptr_t{nFunctionKind}));
    }
    if (flags & kFullTextMessage) {
      if (!bEmpty(pszMessage)) {
        if (!(flags & kFullTextNoMessageHeading)) writer.Line(kMessage, MessageText(28857));
        writer.Line(kMessage, pszMessage);
      } else if (!content) {
        writer.Line(kMessage, MessageText(28858));
      }
    }
    if (flags & kFullTextCode) writer.Line(kCodeLevel, MessageText(28851, Word(nCode)));
    if (flags & kFullTextLevel) writer.Line(kCodeLevel, LevelLine(nLevel));
    if ((flags & kFullTextExtra) && (nExtra != 0 || !content)) writer.Line(kCodeLevel, MessageText(28852, Word(nExtra)));
    if (flags & kFullTextSystemCode) {
      if (nSystemError != 0) writer.Line(kSystem, MessageText(28853, Word(nSystemError)));
      else if (!content) writer.Line(kSystem, MessageText(28854));
    }
    if (flags & kFullTextSystemMessage) {
      if (!bEmpty(pszSystemMessage)) {
        writer.Line(kSystem, MessageText(28855));
        writer.Line(kSystem, pszSystemMessage);
      } else if (!content) {
        writer.Line(kSystem, MessageText(28856));
      }
    }
    if (flags & kFullTextModule) {
      if (!bEmpty(pszModule)) {
        writer.Line(kModule, MessageText(28842, pszModule, bEmpty(pszModuleVersion) ? u"" : pszModuleVersion));
      } else if (!content) {
        writer.Line(kModule, MessageText(28843));
      }
    }
    if (flags & kFullTextShownCode) {
      if (nShownCode != 0) writer.Line(kModule, MessageText(28863, Word(nShownCode)));
      else if (!content) writer.Line(kModule, MessageText(28864));
    }
    if (flags & kFullTextDebug) {
      if (!bEmpty(pszDebug)) {
        writer.Line(kModule, MessageText(28859));
        writer.Line(kModule, pszDebug);
      } else if (!content) {
        writer.Line(kModule, MessageText(28860));
      }
    }
    if (flags & kFullTextInfo) {
      std::u16string lines;
      for (uint32_t i = 0; i < tabInfo.nCount(); ++i) {
        const auto* item = static_cast<const STInfoItem*>(tabInfo.pAt(i));
        uint64_t number = static_cast<uint32_t>(item->value) | (static_cast<uint64_t>(item->valueHigh) << 32);
        InfoKind kind = InfoKindOf(item->nId);
        const void* value = (kind == InfoKind::kInt32 || kind == InfoKind::kInt64)
                                ? static_cast<const void*>(&number)
                                : reinterpret_cast<const void*>(item->value);
        char16_t* line = nullptr;
        FormatInfoItem(item->nId, value, &line, false);
        if (line) lines += line + std::u16string(u"\r\n");
        HStrFree(&line);
      }
      if (!lines.empty()) {
        writer.Line(kInfo, MessageText(28861));
        writer.Raw(lines);
      } else if (!content) {
        writer.Line(kInfo, MessageText(28862));
      }
    }
    if (flags & kFullTextInner) {
      for (uint32_t i = 0; i < nInnerCount(); ++i) {
        writer.Begin(kInner);
        writer.Raw(u"\r\n----- " + MessageText(28865, uintptr_t{i + 1}) + u" -----\r\n\r\n");
        pInner(i)->BuildFullText(out, flags);
        writer.Raw(u"\r\n");
      }
    }
  } catch (...) {
    // Out of memory: what was appended stays.
  }
}
