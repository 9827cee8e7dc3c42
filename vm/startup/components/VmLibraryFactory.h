#pragma once
// The maker of the machine's library objects (class id 60). The built-in
// layer, which owns the class, installs it when the library is loaded.
class CComponentBase;

using PFN_NewVmLibraryObject = CComponentBase* (*)() noexcept;

void SetVmLibraryObjectFactory(PFN_NewVmLibraryObject factory) noexcept;
// A new library object, null before the factory is installed or when memory
// runs out.
CComponentBase* pNewVmLibraryObject() noexcept;
