#pragma once
// What the variable object model installs at library start for the layers
// that reach it through interfaces: the storage of the composite codes
// (CompositeStorage.h), the equality of element references (108), which
// compare through their elements, and what the parameter checks ask of
// arrays, structure references and enumeration values.
void InstallVariableModelServices() noexcept;
