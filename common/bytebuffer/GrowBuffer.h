#pragma once
// Append-only byte buffer that doubles its block when full; serialisers of
// composite values fill it before handing the bytes on. It always keeps one
// spare byte, so text appends can place a terminator without counting it.
#include <cstdint>
#include <string_view>

class CGrowBuffer {
public:
    // capacity must be above 0 before the first append.
    explicit CGrowBuffer(uint32_t capacity = 256, bool growable = true);
    ~CGrowBuffer();
    CGrowBuffer(const CGrowBuffer&) = delete;
    CGrowBuffer& operator=(const CGrowBuffer&) = delete;

    // Doubles the capacity until it is at least n; false when not growable
    // or out of memory (content unchanged).
    bool bGrow(uint32_t n);
    // false when the bytes do not fit and the block cannot grow.
    bool bAppend(const void* bytes, uint32_t n);
    // Unchecked forms: a buffer that cannot grow drops the bytes.
    void Append(const void* bytes, uint32_t n) { bAppend(bytes, n); }
    void AppendByte(uint8_t value);
    void AppendInt16(uint16_t value);
    void AppendInt32(uint32_t value);
    // Empties the buffer; its block and capacity stay for the next appends.
    void Clear() { m_length = 0; }
    // Text in the system code page; the terminator is written, not counted.
    bool bAppendWideAsAnsi(std::u16string_view text);
    // u32 UTF-8 byte count, then the UTF-8 bytes (terminator written, not
    // counted).
    bool bAppendUtf8WithLength(std::u16string_view text);

    const uint8_t* pData() const { return m_data; }
    uint32_t nLength() const { return m_length; }
    uint32_t nCapacity() const { return m_capacity; }

private:
    bool bReserve(uint32_t n);
    bool bAppendText(const char* text, uint32_t n);

    uint8_t* m_data = nullptr;
    uint32_t m_length = 0;
    uint32_t m_capacity = 0;
    bool m_growable = true;
};
