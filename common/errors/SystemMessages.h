#pragma once
// The system text of a device error number (platform/LastError.h), as the
// device's system message table gives it.
#include <cstdint>
#include <string>

std::u16string SystemErrorText(uint32_t code);
