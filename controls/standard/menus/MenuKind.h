#pragma once
// Installs the creator of control type 55 in the control factory: a menu
// with no parent, an empty caption and popup flag 1.
void InstallMenuKind() noexcept;
