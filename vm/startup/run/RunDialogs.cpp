// The questions the machine puts to the user in the main context: through
// the control library's and the standard functions' own dialogs when the
// control library is loaded, else through the message box, which a
// non-interactive run answers with its default.
#include <optional>
#include <vector>

#include "common/strings/CRefString.h"
#include "platform/MessageBox.h"
#include "vm/interpreter/elements/ElementCallRecords.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/state/CurrentExecContext.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/messages/VmMessages.h"
#include "vm/startup/run/RunRoad.h"

namespace {

constexpr uint32_t kControlLibrary = 1;
constexpr uint32_t kStandardFunctions = 8;
constexpr uint32_t kElementShowInfo = 0;
constexpr uint32_t kElementAskYesNo = 6;
constexpr uint32_t kElementAskFileName = 186;
constexpr uint32_t kMsgAskAudit = 6404;
constexpr uint32_t kMsgAuditInfo = 6379;
// An answer shorter than this is no file name.
constexpr size_t kShortestFileName = 2;

std::u16string MessageText(uint32_t number) {
  std::u16string text;
  bVmMessageText(number, text);
  return text;
}

// One argument of a dialog element.
struct SDialogArgument {
  std::u16string text;
  std::optional<int32_t> number;
};

// Calls the element with the arguments in the context; the result slot,
// read before it is popped, when the call succeeded.
struct SDialogResult {
  bool done = false;
  int32_t number = 0;
  std::u16string text;
};

SDialogResult CallDialog(CExecContext& context, uint32_t component, uint32_t element,
                         const std::vector<SDialogArgument>& arguments) {
  SDialogResult result;
  const uint32_t depth = context.nStackDepth();
  bool pushed = context.bPushEmpty(&context.m_clError);
  for (const SDialogArgument& argument : arguments) {
    if (!pushed) break;
    pushed = argument.number ? context.bPushInt32(*argument.number, &context.m_clError)
                             : context.bPushString(argument.text.c_str(), &context.m_clError);
  }
  if (pushed && context.nCallElement(component, element, kSyntaxChoose, {uint32_t(arguments.size()), 0, nullptr})) {
    const CStackEntry& answer = context.m_pStackTop[-1];
    result.done = true;
    result.number = answer.nKind() != 0 ? answer.Get<int32_t>() : 0;
    CRefString text;
    if (answer.nToRefString(&text, 0) == 0 && text.pszGet()) result.text = text.pszGet();
  }
  context.PopN(context.nStackDepth() - depth);
  return result;
}

// The main context when the control library is loaded; else null.
CExecContext* pDialogContext(CComponentManager* manager) noexcept {
  if (!manager || !manager->hGetLoadedModule(kControlLibrary)) return nullptr;
  return pGetCurrentExecContext(nullptr);
}

}  // namespace

bool CVM::bAskYesNo(bool* answer) noexcept {
  try {
    const std::u16string question = MessageText(kMsgAskAudit);
    if (CExecContext* context = pDialogContext(m_manager.get())) {
      const SDialogResult result = CallDialog(*context, kControlLibrary, kElementAskYesNo, {{question, {}}});
      if (!result.done) {
        Error().CopyFrom(context->m_clError);
        return false;
      }
      *answer = result.number != 0;
      return true;
    }
    *answer = platform::ShowMessageBox(0, question, Run().programName,
                                       platform::kMessageBoxYesNo | platform::kMessageBoxIconQuestion) ==
              platform::kMessageBoxResultYes;
    return true;
  } catch (...) {
    return false;
  }
}

void CVM::ShowInfo() noexcept {
  try {
    const std::u16string text = MessageText(kMsgAuditInfo);
    if (CExecContext* context = pDialogContext(m_manager.get())) {
      CallDialog(*context, kControlLibrary, kElementShowInfo, {{text, {}}});
      return;
    }
    platform::ShowMessageBox(0, text, Run().programName, platform::kMessageBoxOk);
  } catch (...) {
  }
}

int32_t CVM::nAskFileName(uint32_t messageA, uint32_t messageB, std::u16string& fileName,
                          const char16_t* extension) noexcept {
  try {
    const std::u16string textA = MessageText(messageA);
    const std::u16string textB = MessageText(messageB);
    std::u16string answer;
    if (CExecContext* context = pDialogContext(m_manager.get())) {
      const SDialogResult result =
          CallDialog(*context, kStandardFunctions, kElementAskFileName,
                     {{Run().programFolder, {}}, {fileName, {}}, {textA, {}}, {textB, {}}, {extension, {}}, {{}, 1}});
      if (!result.done) {
        Error().CopyFrom(context->m_clError);
        return kFileNameFailed;
      }
      answer = result.text;
    } else {
      // Without the dialog the proposed name is confirmed or refused.
      const int32_t button = platform::ShowMessageBox(0, textA + u"\r\n" + textB + u"\r\n" + fileName,
                                                      Run().programName,
                                                      platform::kMessageBoxOkCancel | platform::kMessageBoxIconQuestion);
      if (button == platform::kMessageBoxResultOk) answer = fileName;
    }
    if (answer.size() < kShortestFileName) return kFileNameEmpty;
    fileName = answer;
    return kFileNameChosen;
  } catch (...) {
    return kFileNameFailed;
  }
}
