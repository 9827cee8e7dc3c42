#pragma once
// What the application's identity is made from in a run: the machine's test
// mode, its product text, the program's path, the launcher's data folder and
// the running project's description.
#include "vm/startup/identity/ApplicationIdentity.h"

class CVM;

SIdentitySource RunIdentitySource(CVM& vm);
