/*
 * Answers components' questions about the running project through one shared object. The
 * description is looked up again on each call, so answers follow the project running at that
 * moment, with fallbacks when there is none. Texts that must be built or copied stay in members of
 * the object, and a returned pointer to one lasts only until that member is next changed. The text
 * handed over for the standard functions goes a second way: it is kept first, then passed to them
 * on the main context's stack.
 */
#include "vm/startup/components/ProjectInterface.h"

#include <mutex>
#include <string>
#include <vector>

#include "vm/interpreter/elements/ElementCallRecords.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/code/project/ProjectDescription.h"
#include "vm/startup/components/ComponentManager.h"
#include "vm/startup/components/ProjectFileText.h"
#include "vm/startup/identity/ApplicationIdentity.h"
#include "vm/startup/identity/ProjectElementWalk.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/run/RunIdentity.h"
#include "vm/startup/run/RunProject.h"
#include "vm/startup/run/RunRoad.h"

namespace {

const CProjectDescription* pDescription() noexcept { return pRunningDescription(); }

// The standard functions' component and its language function that takes
// the text handed over by the project interface.
constexpr uint32_t kStandardFunctions = 8;
constexpr uint32_t kElementTakeProjectText = 300;

// The main context when the standard functions are loaded; else null.
CExecContext* pStandardFunctionsContext(CVM& vm) noexcept {
  CComponentManager* manager = vm.pManager();
  if (!manager || !manager->hGetLoadedModule(kStandardFunctions)) return nullptr;
  // The main context belongs to the running project, so without one there is no stack to call on.
  return vm.Run().project ? vm.Run().project->pMainContext() : nullptr;
}

// Calls the standard functions' language function with the text as its
// one argument in the context; the call's answer, 0 when it fails.
uintptr_t nCallWithText(CExecContext& context, const char16_t* text) noexcept {
  // The depth at entry is the mark to which the stack is brought back, however far the pushes and
  // the call get.
  const uint32_t depth = context.nStackDepth();
  uintptr_t answer = 0;
  if (context.bPushEmpty(&context.m_clError) && context.bPushString(text, &context.m_clError) &&
      context.nCallElement(kStandardFunctions, kElementTakeProjectText, kSyntaxChoose, {1, 0, nullptr})) {
    const CStackEntry& result = context.m_pStackTop[-1];
    // The result is read before the stack is popped, since it is a reference into it. An entry of
    // kind 0 answers 0; a negative integer is sign-extended on widening.
    answer = result.nKind() != 0 ? uintptr_t(result.Get<int32_t>()) : 0;
  }
  context.PopN(context.nStackDepth() - depth);
  return answer;
}

class CProjectInterface final : public IVmProject {
 public:
  bool bEnumerateFiles(uintptr_t* cursor) noexcept override {
    if (!cursor) return false;
    try {
      // Only a zero cursor is told apart; the position itself is m_next, so enumerations share it
      // and a new start moves the others back. With two files the calls reach positions 0 and 1,
      // then 2, which ends the walk and leaves the cursor unchanged.
      if (*cursor == 0) Rebuild();
      else ++m_next;
      if (m_next >= m_files.size()) return false;
      *cursor = reinterpret_cast<uintptr_t>(m_files[m_next].c_str());
      return true;
    } catch (...) {
      return false;
    }
  }

  const char16_t* pszReadFileText(const char16_t* path) noexcept override {
    std::optional<std::u16string> text = ReadHeaderedFileText(path);
    if (!text) return nullptr;
    // Reached only after a successful read, so a failed one leaves the earlier text and its
    // pointer valid.
    m_fileText = std::move(*text);
    return m_fileText.c_str();
  }

  const char16_t* pszProjectName() noexcept override {
    const CProjectDescription* description = pDescription();
    return description ? description->Name().c_str() : m_applicationName.c_str();
  }

  const char16_t* pszRegistryKey() noexcept override {
    CVM* vm = CVM::pGet();
    if (!vm) return nullptr;
    try {
      // Built anew on each call, which ends the life of the pointer answered before.
      m_registryKey = kCurrentUserHive + RunRegistryKey(*vm);
      return m_registryKey.c_str();
    } catch (...) {
      return nullptr;
    }
  }

  uint32_t nDescriptionFlags() noexcept override { return Word(&SProjectSettings::storedFlags); }
  uint32_t nDatabaseWord() noexcept override { return Word(&SProjectSettings::databaseWord); }
  uint32_t nNationWord() noexcept override { return Word(&SProjectSettings::nationWord); }
  uint32_t nRunFlags() noexcept override { return Word(&SProjectSettings::runFlags); }

  const char16_t* pszInfoText() noexcept override {
    const CProjectDescription* description = pDescription();
    return description && !description->Settings().infoString.empty() ? description->Settings().infoString.c_str()
                                                                       : nullptr;
  }

  uintptr_t nSetTextAndCall(const char16_t* text) noexcept override {
    try {
      // Kept before the machine is looked up, so KeptText has it even when no call can be made;
      // null is kept as "".
      m_keptText = text ? text : u"";
    } catch (...) {
      m_keptText.clear();
    }
    CVM* vm = CVM::pGet();
    CExecContext* context = vm ? pStandardFunctionsContext(*vm) : nullptr;
    return context ? nCallWithText(*context, m_keptText.c_str()) : 0;
  }

  const std::u16string& KeptText() const noexcept { return m_keptText; }

  uintptr_t pQuery(uint32_t number, uintptr_t argument, uintptr_t) noexcept override {
    CVM* vm = CVM::pGet();
    return vm ? vm->pQuery(number, argument) : 0;
  }

  const char16_t* pszConfigurationName() noexcept override {
    const CProjectDescription* description = pDescription();
    return description && !description->ConfigurationName().empty() ? description->ConfigurationName().c_str()
                                                                      : nullptr;
  }

  const char16_t* pszConfigurationText() noexcept override {
    const CProjectDescription* description = pDescription();
    // Without a project this answers "", where the configuration's name answers null.
    return description ? description->FirstWindow().c_str() : u"";
  }

  void SetApplicationName(const char16_t* name) noexcept override {
    try {
      m_applicationName = name ? name : u"";
    } catch (...) {
      m_applicationName.clear();
    }
  }

 private:
  // Copies the paths, so the addresses given out as cursors hold until the next restart, even if
  // the description goes. An exception here is caught in bEnumerateFiles.
  void Rebuild() {
    m_files.clear();
    m_next = 0;
    if (const CProjectDescription* description = pDescription())
      for (const CProjectFileEntry& entry : description->FileEntries()) m_files.push_back(entry.path);
  }
  // Taking the field as a member pointer lets the four word queries share one check for a missing
  // project.
  static uint32_t Word(uint32_t SProjectSettings::*field) noexcept {
    const CProjectDescription* description = pDescription();
    return description ? description->Settings().*field : 0;
  }

  std::vector<std::u16string> m_files;
  size_t m_next = 0;
  std::u16string m_registryKey;
  std::u16string m_fileText;
  std::u16string m_applicationName;
  std::u16string m_keptText;
};

CProjectInterface& TheProjectInterface() noexcept {
  // Made on first use, so it does not depend on the order in which other files' statics are
  // initialized.
  static CProjectInterface project;
  return project;
}

}  // namespace

IVmProject& VmProjectInterface() noexcept { return TheProjectInterface(); }

const std::u16string& VmProjectKeptText() noexcept { return TheProjectInterface().KeptText(); }
