#pragma once
// Errors for compiled code that this engine cannot run because of its code
// version, with the version lines the user sees.
#include <cstdint>

class CXError;

// The engine runs code versions up to this one, and back to the compatible one.
constexpr uint32_t kEngineCodeVersion = 600;
constexpr uint32_t kCompatibleCodeVersion = 100;

// Code older than the compatible version: error 1051, "Code trop ancien" and
// the version lines.
void ReportCodeTooOld(CXError* pError, uint32_t nCodeVersion) noexcept;
// Code built for a newer engine: error 1050 and the line of the kind (0 code
// too recent, 1 new feature, 4 new property, 5 new accessor),
// the version lines for kinds 0-2, and "UEL = %d".
void ReportCodeTooRecent(CXError* pError, uint32_t nKind, uint32_t nCodeVersion, uint32_t nUel) noexcept;
