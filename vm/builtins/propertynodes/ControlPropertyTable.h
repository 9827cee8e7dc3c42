#pragma once
// The property table of the controls and windows (the gate family): each
// property's declared type and its availability per control type, as the
// control library publishes them through its InfoComposante.
#include <cstdint>

#include "common/component/ProtocolRecords.h"

// Builds the table from the library's published records and installs it
// for the gate family, once: false (nothing installed) while the library
// publishes none. Later calls answer true at once.
bool bInstallControlPropertyTable(InfoComposanteFn info) noexcept;
// The same with the control library of the running machine (component 1).
bool bEnsureControlPropertyTable() noexcept;
