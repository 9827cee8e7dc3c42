#pragma once
// The modules that error objects name, and the texts of their message numbers.
#include <cstdint>
#include <string>

#include "common/component/ModuleInfo.h"

// The virtual machine's descriptor as this deliverable's copy of the library
// sees it: its error table (VmErrorTable.h), "kp200vm.dll", "20.0.146.0" and
// the message lookup installed by SetVmModuleInfo (none by default).
const ModuleInfo* VmModuleInfo() noexcept;
// Installs the descriptor the virtual machine (or a test) provides; null
// returns to the built-in one.
void SetVmModuleInfo(const ModuleInfo* module) noexcept;

// The text of a message number of a module: false when the module has no
// lookup or the number is not found.
bool bGetModuleMessage(const ModuleInfo* module, uint32_t number, std::u16string& text);
