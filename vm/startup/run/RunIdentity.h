#pragma once
// What the application's identity is made from in a run: the machine's test
// mode, its product text, the program's path, the launcher's data folder and
// the running project's description.
#include <string>

#include "vm/startup/identity/ApplicationIdentity.h"

class CVM;

SIdentitySource RunIdentitySource(CVM& vm);

// The application's registry key: computed on the first request and kept
// until a project is loaded, since a test run's key names the project.
std::u16string RunRegistryKey(CVM& vm);
void ForgetRunRegistryKey(CVM& vm) noexcept;
