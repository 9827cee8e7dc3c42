/*
 * Compiles Kelscript source text by running the machine library's compiler inside this process.
 * bStart loads the library, makes a component manager and ties a compiler link to it; bCompile
 * then sends each source through that one link and copies the resulting module out. bStart must
 * have succeeded first, as bCompile uses the machine without checking for it.
 */
#include "tools/kpack/SourceCompiler.h"

#include <dlfcn.h>

#include <charconv>
#include <cstdlib>

#include "common/errors/CXError.h"
#include "common/text/Utf8.h"
#include "vm/builtins/codecalls/CompilerLink.h"
#include "vm/startup/components/ComponentManager.h"
#include "vm/startup/library/VirtualMachine.h"

namespace kpack {

struct CSourceCompiler::Machine {
  void* module = nullptr;
  std::unique_ptr<CVM> vm;
  CXError error;
  std::unique_ptr<CCompilerLink> link;

  // The order matters: the link uses objects of the machine, and both depend on the loaded
  // library, so the library is closed last. Left to the members' own destruction, they would go
  // after dlclose, when their code may be unloaded.
  ~Machine() {
    link.reset();
    vm.reset();
    if (module) dlclose(module);
  }
};

CSourceCompiler::CSourceCompiler(std::string frameworkFolder) : m_folder(std::move(frameworkFolder)) {}
CSourceCompiler::~CSourceCompiler() = default;

bool CSourceCompiler::bStart(std::string* error) {
  auto machine = std::make_unique<Machine>();
  const std::string library = m_folder + "/kp200vm.so";
  machine->module = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!machine->module) {
    *error = "cannot load the machine " + library + ": " + dlerror();
    return false;
  }
  machine->vm = std::make_unique<CVM>(machine->module);
  const std::u16string folder = Utf8ToUtf16(m_folder);
  CComponentManager* manager =
      machine->vm->pCreateComponentManager(kManagerForLauncher, nullptr, 0, folder.c_str(), &machine->error);
  if (!manager) {
    *error = "the machine of " + m_folder + " makes no component manager";
    return false;
  }
  manager->SetFolders(folder, folder, u"");
  machine->link = std::make_unique<CCompilerLink>(manager, machine->vm->pDictionary());
  if (machine->link->nEnsureCompiler(&machine->error) != kCompilerReady) {
    *error = "the run-time compiler kp200cpl.so of " + m_folder + " cannot be loaded";
    return false;
  }
  // Kept only once everything has loaded; on the earlier returns the local Machine undoes what was
  // built.
  m_machine = std::move(machine);
  return true;
}

bool CSourceCompiler::bCompile(const std::string& elementName, const std::string& source,
                               std::vector<uint8_t>* module, SourceError* error, bool projectCode) {
  std::u16string message;
  CompiledCodeBuffer* block = nullptr;
  m_machine->error.Reset();
  m_machine->link->nCompileCode(Utf8ToUtf16(elementName), Utf8ToUtf16(source), nullptr, message, &block, false,
                                &m_machine->error, projectCode ? kRequestProjectCode : 0);
  // Success is judged by the block, not by the call's return value.
  if (!block) {
    *error = SplitCompileMessage(Utf16ToUtf8(message.empty() ? u"the source does not compile" : message));
    return false;
  }
  module->assign(block->data, block->data + block->length);
  m_machine->link->ReleaseBlock(block);
  return true;
}

SourceError SplitCompileMessage(const std::string& message) {
  SourceError split{0, 0, message};
  const size_t open = message.rfind('(');
  const size_t comma = message.find(',', open == std::string::npos ? 0 : open);
  if (open == std::string::npos || comma == std::string::npos || message.empty() || message.back() != ')')
    return split;
  uint32_t line = 0, column = 0;
  const char* first = message.data();
  const auto lineRead = std::from_chars(first + open + 1, first + comma, line);
  const auto columnRead = std::from_chars(first + comma + 1, first + message.size() - 1, column);
  if (lineRead.ec != std::errc() || lineRead.ptr != first + comma || columnRead.ec != std::errc() ||
      columnRead.ptr != first + message.size() - 1)
    return split;
  size_t end = open;
  while (end > 0 && message[end - 1] == ' ') --end;
  return {line, column, message.substr(0, end)};
}

}  // namespace kpack
