#pragma once
// The standard control kinds the control factory makes from library start.
void InstallStandardKinds() noexcept;
