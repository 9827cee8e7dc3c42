#pragma once
// The string and value forms inside messages:
//   ztext     the text and a 0 byte (UTF-8 with capability 106, else code
//             page 1252); an empty text is the single byte 0;
//   optztext  u8 presence, then a ztext when present;
//   ansiz     u8 presence, then the text in code page 1252 and a 0 byte;
//   string value  u8 3 and UTF-16LE with its terminator, or u8 1 and the
//             run's 8-bit text with its terminator;
//   call value    a typed value as the call buffer writes it.
#include <cstdint>
#include <string>
#include <vector>

class CBinaryStream;
class CRefString;
class CTypedValue;
class IServerPeer;

void WriteVersionedString(const IServerPeer* peer, CBinaryStream& stream, const char16_t* text);
void WriteZText(const IServerPeer* peer, CBinaryStream& stream, std::u16string_view text);
// False, the cursor kept, when no terminated text stands at the cursor.
bool bReadZText(const IServerPeer* peer, CBinaryStream& stream, std::u16string* text);
bool bReadAnsiZ(CBinaryStream& stream, std::u16string* text);
// Into a reference-counted string (an empty text releases it); 0 when no
// text could be read.
int32_t ReadVersionedString(const IServerPeer* peer, CBinaryStream& stream, CRefString& text);
// A zero-terminated text of kind 4 (UTF-8) or 2 (code page 1252) into a
// heap wide string; false when none stands at the cursor.
bool ReadVersionedHeapString(CBinaryStream& stream, char16_t** heap, int32_t kind);

void WriteOptionalString(const IServerPeer* peer, CBinaryStream& stream, const char16_t* text);
// An absent string frees the heap string and leaves it null.
bool ReadOptionalString(const IServerPeer* peer, CBinaryStream& stream, char16_t** heap);
bool bReadOptionalText(const IServerPeer* peer, CBinaryStream& stream, std::u16string* text, bool* present);
void WriteOptionalAnsiString(CBinaryStream& stream, const char16_t* text);

// The string-value form; the 8-bit form takes the run's code page.
void WriteStringValue(CBinaryStream& stream, const CRefString& text, bool wide, uint32_t codePage = 1252);
// An 8-bit copy of a wide string in the code page; a string whose flag
// bit 0 is set and whose last character is U+FFFF keeps that mark as the
// byte 0xFF (flag bit 0 set on the result) unless the code page is UTF-8.
int32_t nAssignEncoded(CRefString* target, const CRefString& wide, uint32_t codePage);

// Typed values with the string flags of the connection: 2 with capability
// 106, plus 1 for the extra word when asked and the connection has
// capability 28.
bool WriteCallValue(CBinaryStream& stream, const CTypedValue& value, const IServerPeer* peer, bool extraWord);
bool ReadCallValue(CBinaryStream& stream, CTypedValue* value, const IServerPeer* peer, bool extraWord);
bool WriteCallValueArray(CBinaryStream& stream, uint32_t count, const CTypedValue* values, const IServerPeer* peer);
