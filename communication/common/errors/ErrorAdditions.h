#pragma once
// The error object operations the communication library adds to the
// common ones: plain setters (used when an error is rebuilt from a remote
// reply), a system message taken from a text, a format or one of the
// library's messages, nested errors, information items, and setting an
// error by number from a given definition table.
#include <cstdarg>
#include <cstdint>

#include "common/errors/CXError.h"

void SetCode(CXError& error, uint32_t number) noexcept;
// Level 1 resets the whole object; the current level changes nothing.
void SetLevel(CXError& error, int32_t level) noexcept;
void SetFlags(CXError& error, uint32_t flags) noexcept;
void SetValue(CXError& error, int32_t value) noexcept;
void SetContextText1(CXError& error, const char16_t* text) noexcept;
void SetContextText2(CXError& error, const char16_t* text) noexcept;
const char16_t* pGetMessage(const CXError& error) noexcept;
// The text and CR LF in front of the message.
void PrependLine(CXError& error, const char16_t* text) noexcept;
// The text as system message, the system error code cleared.
void SetSystemMessage(CXError& error, const char16_t* text) noexcept;
// The format is the caller's own literal, never outside data.
void SetSystemMessageFormat(CXError& error, const char16_t* format, ...) noexcept;
// The library's message of that number with its inserts; when the library
// has none, or it is empty, a trace that says so.
void SetSystemMessageResource(CXError& error, uint32_t message, va_list arguments) noexcept;
void SetSystemMessageResourceArgs(CXError& error, uint32_t message, ...) noexcept;
// A copy of the other error as a nested error; the first nested error's
// message joins this one's.
void AddNested(CXError& error, CXError& other) noexcept;
// The same, the other's content moved out (it is left without error).
void AdoptNested(CXError& error, CXError& other) noexcept;
bool nFindInfoItem(const CXError& error, int32_t identifier, uint32_t* index) noexcept;
// The number minus the entry's: 0 when the entry defines the number.
int32_t nCompareErrorDef(uint32_t number, const gstErrorDef& entry) noexcept;
// Sets the error from the first entry of the table that defines the number
// (the module's identity replaced); an unknown number leaves level 3 and a
// trace line, and stores no number.
void SetErrorV(CXError& error, const ModuleInfo* module, const gstErrorDef* table, uint32_t count, uint32_t number,
               va_list arguments) noexcept;
