#pragma once
// The machine's own language elements (component 0) entered in a language
// dictionary by name, so that the run-time compiler resolves calls of them
// through the dictionary as it does those of the components.
class CLanguageDictionary;

// Registers the machine's function, constant and variable tables once and
// sorts the name index; true when they are in the dictionary.
bool bRegisterMachineElements(CLanguageDictionary& dictionary) noexcept;
