#pragma once
// The type context of the virtual machine's main project: the one compiled
// code is read with when it belongs to no code entry. None until the main
// project installs it.
class IValueTypeContext;

IValueTypeContext* pDefaultTypeContext() noexcept;
void SetDefaultTypeContext(IValueTypeContext* pContext) noexcept;
