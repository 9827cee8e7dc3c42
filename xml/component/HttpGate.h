#pragma once
// The gates this component asks other components for: "HTTP" (class 105
// of the communication component, 10) to fetch addresses, and "VMData"
// (class 1 of the machine) for type names.
class CXError;

inline constexpr unsigned kErrXmlNoHttpGate = 40023;

// The "HTTP" gate, or null: error 40023 on the error object when none can
// be had and nothing was recorded there.
void* pGetHttpGate(CXError* error) noexcept;
// Releases a gate through its release slot; null is accepted.
void ReleaseGate(void* gate) noexcept;
// The "VMData" object, or null (silently).
void* pGetVMDataGate() noexcept;
