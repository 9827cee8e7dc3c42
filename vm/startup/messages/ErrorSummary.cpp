#include "vm/startup/messages/ErrorSummary.h"

#include <cstdio>

#include "common/errors/CXError.h"
#include "vm/startup/messages/VmMessages.h"

namespace {

enum : uint32_t {
  kMsgErrorIn = 28395,
  kMsgErrorAtLine = 28396,
  kMsgComponentAside = 25569,
  kMsgComponentLine = 25568,
  kMsgFile = 28391,
  kMsgSystemMessage = 28394,
};
constexpr uint16_t kNoLine = 0xFFFF;
constexpr char16_t kLineBreak[] = u"\r\n";

std::u16string InfoText(const CXError& error, int32_t id) {
  const char16_t* text = nullptr;
  return error.bGetInfoItem(id, &text) && text ? std::u16string(text) : std::u16string();
}

void AppendLocation(const CXError& error, std::u16string& out) {
  const std::u16string component = InfoText(error, EIT_COMPOSANT);
  std::u16string line;
  if (error.pszPosition && *error.pszPosition) {
    if (error.wLine == kNoLine) bFormatVmMessage(kMsgErrorIn, &line, error.pszPosition);
    else bFormatVmMessage(kMsgErrorAtLine, &line, int(error.wLine), error.pszPosition);
    out += line;
    std::u16string aside;
    if (!component.empty() && bFormatVmMessage(kMsgComponentAside, &aside, component.c_str())) out += u" " + aside;
    out += u".";
    out += kLineBreak;
  } else if (!component.empty() && bFormatVmMessage(kMsgComponentLine, &line, component.c_str())) {
    out += line + kLineBreak;
  }
}

void AppendSystemMessage(const CXError& error, std::u16string& out) {
  if (!error.pszSystemMessage || !*error.pszSystemMessage) return;
  out += kLineBreak;
  std::u16string heading;
  if (bVmMessageText(kMsgSystemMessage, heading) && !heading.empty()) out += heading + kLineBreak;
  out += kLineBreak;
  out += error.pszSystemMessage;
  if (error.nSystemError != 0) {
    char code[16];
    std::snprintf(code, sizeof code, " (%u)", unsigned(error.nSystemError));
    for (const char* c = code; *c; ++c) out += char16_t(*c);
  }
  out += kLineBreak;
}

}  // namespace

std::u16string ErrorSummaryText(const CXError& error) {
  std::u16string out;
  AppendLocation(error, out);
  const std::u16string file = InfoText(error, EIT_SRCFILE);
  std::u16string fileLine;
  if (!file.empty() && bFormatVmMessage(kMsgFile, &fileLine, file.c_str())) out += fileLine + kLineBreak;
  out += error.pszMessage ? error.pszMessage : u"";
  out += kLineBreak;
  AppendSystemMessage(error, out);
  out.resize(out.size() - 2);  // the last line break
  return out;
}
