#pragma once
#include <cstdint>

// Loads the text of a message of the virtual machine into a buffer of nSize
// characters (terminated); answers its length, 0 when there is none. The
// library's tables take it from their caller, since only the virtual machine
// holds the message table.
using PFN_nLoadMessageText = uint32_t (*)(uint32_t nMessage, char16_t* pBuffer, uint32_t nSize);
