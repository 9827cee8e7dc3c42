#include "vm/builtins/runinfo/ComponentQueries.h"

#include <algorithm>

#include "common/component/ProtocolRecords.h"
#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "vm/builtins/runinfo/RunInformation.h"
#include "vm/startup/components/ComponentManager.h"
#include "vm/startup/library/VirtualMachine.h"

namespace {

enum : uint16_t { kTranslationFile = 46, kComponentFiles = 140, kComponentMessage = 164 };

// The start flag with which every component's file is listed, not only
// those the project uses.
constexpr uint32_t kStartListsEveryComponent = 0x10;

// The longest message text answered (longer texts are cut).
constexpr uint32_t kMessageChars = 2048;

CComponentManager* pRunManager() noexcept {
  const CVM* vm = CVM::pGet();
  return vm ? vm->pManager() : nullptr;
}

void ListComponentFiles(SBuiltinCall* call, CComponentBase*, void**) {
  const CComponentManager* manager = pRunManager();
  if (!manager) return SetEmptyTextResult(*call);
  const bool all = (CVM::pGet()->nStartFlags & kStartListsEveryComponent) != 0;
  try {
    SetWideTextResult(*call, manager->ComponentFiles(all).c_str());
  } catch (...) {
    SetEmptyTextResult(*call);
  }
}

// Names the file of translated component texts (the empty name takes it
// away): 0 named, 1 no such file, 2 not readable.
void SetComponentListFile(SBuiltinCall* call, CComponentBase*, void** arguments) {
  CComponentManager* manager = pRunManager();
  const CRefString* name = pTextArgument(arguments, 0);
  SetIntResult(*call, manager ? manager->nSetTranslationPath(name ? name->pszGet() : nullptr) : kTranslationUnreadable);
}

// The CommandeComposante the component's library was bound with, loaded
// when needed; null when the component has no library or no such export.
CommandeComposanteFn pComponentCommand(int32_t component) noexcept {
  CComponentManager* manager = pRunManager();
  CXError quiet;
  return manager && component >= 0 ? manager->pGetComponentCommand(uint32_t(component), &quiet) : nullptr;
}

// The text of the message number from the component's own table; empty
// when the component or the message is missing.
void ComponentMessage(SBuiltinCall* call, CComponentBase*, void** arguments) {
  const CommandeComposanteFn command = pComponentCommand(nIntArgument(arguments, 0));
  if (!command) return SetEmptyTextResult(*call);
  char16_t text[kMessageChars + 1] = {};
  MessageTextRequest request{sizeof(MessageTextRequest), uint32_t(nIntArgument(arguments, 1)), text,
                             kMessageChars + 1, 0};
  command(kCommandGetMessageText, reinterpret_cast<uintptr_t>(&request));
  // A translated text answers its whole length, the buffer holding its start.
  text[std::min(request.result, kMessageChars)] = 0;
  SetWideTextResult(*call, text);
}

const SBuiltinNameRow kNames[] = {
    {kTranslationFile, u"FichierTextesComposants", u"ComponentTextsFile"},
    {kComponentFiles, u"ListeFichiersComposants", u"ComponentFileList"},
    {kComponentMessage, u"MessageComposant", u"ComponentMessage"},
};

const SBuiltinSyntaxRow kSyntaxes[] = {
    {kTranslationFile, "i:t", &SetComponentListFile},
    {kComponentFiles, "t:", &ListComponentFiles},
    {kComponentMessage, "t:ii", &ComponentMessage},
};

}  // namespace

SBuiltinFamily ComponentQueryFamily() noexcept { return {kNames, kSyntaxes}; }
