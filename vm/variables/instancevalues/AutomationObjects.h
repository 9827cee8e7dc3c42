#pragma once
// The automation objects of the shared object model's objects (IObjectBase
// slots 26 and 27). The automation bridge installs a factory when it is
// loaded; an object asks it on first use and keeps what it made until it
// ends. The bridge's object has the shape of its variable proxies: counted,
// and handing out the interface automation callers use.
#include "vm/variables/model/VariableProxy.h"

class IObjectBase;

// Makes the automation object of an object (count 1), or null.
using PFN_CreateAutomationObject = IVariableProxy* (*)(IObjectBase* pObject) noexcept;

// Installs the factory (null: none; objects then have no automation object).
void SetAutomationObjectFactory(PFN_CreateAutomationObject pfnCreate) noexcept;
PFN_CreateAutomationObject pAutomationObjectFactory() noexcept;
