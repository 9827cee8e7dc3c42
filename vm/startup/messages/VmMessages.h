#pragma once
// The message texts of the virtual machine: its own message table, the
// translation file that replaces its texts and those of every component for
// the nation of the run, the three message commands of its
// CommandeComposante and the message callback it hands to components.
// Process-wide; changed only on the project's thread.
#include <cstdarg>
#include <cstdint>
#include <string>

#include "common/component/MessageTable.h"

class CRefString;

// The machine's own table (built at first use).
const CMessageTable& VmMessageTable() noexcept;
// Installs the machine's descriptor with its message lookup, so that its
// error objects find their texts.
void InstallVmMessages() noexcept;

// A message number as text: the translation file first, then the table. At
// most length - 1 characters and a terminator; the characters written.
uint32_t nVmMessageText(uint32_t number, char16_t* buffer, uint32_t length) noexcept;
// The same into a heap text; false when the number is found nowhere.
bool bVmMessageText(uint32_t number, std::u16string& text);
// The same into a reference-counted string.
bool bVmMessageText(uint32_t number, CRefString* text) noexcept;
// The message used as a format with numbered inserts (%1, %2!d! ...), one
// word per insert; false when the number is found nowhere.
bool bFormatVmMessage(uint32_t number, std::u16string* text, ...) noexcept;
bool bFormatVmMessageV(uint32_t number, std::u16string& text, va_list inserts) noexcept;
// A given text formatted the same way; its length in characters.
int32_t nFormatText(const char16_t* format, std::u16string& text, va_list inserts) noexcept;

// The translation file of the machine's own texts (CommandeComposante 1):
// the open reader is dropped; null or "" clears the path.
void SetVmTranslationPath(const char16_t* path) noexcept;
const std::u16string& VmTranslationPath() noexcept;
// Closes the reader (it is opened again on the next text asked for).
void CloseVmTranslation() noexcept;

// CommandeComposante of the machine: 1 the translation path, 3 a text query
// block, 4 a message's kind; 0 for every other command (the machine keeps no
// message callback of its own, so 2 is refused).
int32_t nVmComponentCommand(uint32_t command, uintptr_t argument) noexcept;

// The callback handed to components with command 2: the text of the number
// from the manager's translation file, its stored length; 0 when there is
// no file or no such number.
int32_t nVmMessageCallback(uint32_t number, char16_t* buffer, uint32_t length, void* slot) noexcept;

// Frees the reader and the path (library stop).
void ReleaseVmMessages() noexcept;
