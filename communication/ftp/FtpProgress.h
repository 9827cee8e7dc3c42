#pragma once
// How a transfer reports its progress to its caller.
#include <cstdint>

namespace ftp {

// Receives (bytes done, bytes in total, user value); 0 stops the transfer.
using FtpProgress = int32_t (*)(uint32_t done, uint32_t total, void* user);

}  // namespace ftp
