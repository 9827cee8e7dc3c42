#pragma once
// The types interface of the running machine's dictionary, published with
// the machine's type registry (service 9): compiled code finds through it
// the types that its value types name (the machine's and the components'
// object types, "COMObjet", "RendezVous"). None while no machine runs.
class IDictionaryTypes;

IDictionaryTypes* pMachineTypes() noexcept;
void SetMachineTypes(IDictionaryTypes* pTypes) noexcept;
