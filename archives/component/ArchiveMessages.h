#pragma once
// The archive component's messages: the message of each archive result
// code, their texts, the component's module descriptor and the recording of
// a result on an error object.
#include <cstdint>
#include <string>

#include "common/component/MessageTable.h"

struct ModuleInfo;
class CXError;

// The message of a result code; 0 for a code that has none (0 included).
uint32_t nArchiveErrorMessage(int32_t code) noexcept;
// The language's text of a result code (a text of its own for any code
// without one), at most 250 characters.
std::u16string ArchiveErrorText(int32_t code);
// Sets the code's message on the error object (none, or no message: nothing)
// and keeps the platform's last error in it. Answers the code.
int32_t nReportArchiveError(CXError* error, int32_t code) noexcept;

const ModuleInfo* ArchiveModuleInfo() noexcept;
const CMessageTable& ArchiveMessageTable() noexcept;
bool bLookUpArchiveMessage(MessageLookup* request) noexcept;
