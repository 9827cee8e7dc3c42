#pragma once
// The machine's side of the execution contexts' operation table: the
// numbered operations of the machine's interface and the components'
// library objects, reached through the machine in force. Installed by the
// library start and removed by its stop; without a machine every request
// answers as for an absent one.

// Installs the machine's host for every context, and takes it back.
void InstallMachineContextHost() noexcept;
void RemoveMachineContextHost() noexcept;
