#include "common/bytebuffer/GrowBuffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/bytebuffer/LittleEndian.h"
#include "common/text/CodePages.h"
#include "common/text/Utf8.h"

CGrowBuffer::CGrowBuffer(uint32_t capacity, bool growable) : m_growable(growable)
{
    m_data = static_cast<uint8_t*>(std::malloc(capacity != 0 ? capacity : 1));
    m_capacity = m_data != nullptr ? capacity : 0;
}

CGrowBuffer::~CGrowBuffer()
{
    std::free(m_data);
}

bool CGrowBuffer::bGrow(uint32_t n)
{
    if (!m_growable)
        return false;
    uint64_t capacity = m_capacity != 0 ? m_capacity : 1;
    while (capacity < n)
        capacity *= 2;
    if (capacity > UINT32_MAX)
        return false;
    void* block = std::realloc(m_data, static_cast<size_t>(capacity));
    if (block == nullptr)
        return false;
    m_data = static_cast<uint8_t*>(block);
    m_capacity = static_cast<uint32_t>(capacity);
    return true;
}

// Room for n more bytes and the spare byte after them.
bool CGrowBuffer::bReserve(uint32_t n)
{
    uint64_t needed = uint64_t{m_length} + n;
    if (needed < m_capacity)
        return true;
    return needed < UINT32_MAX && bGrow(static_cast<uint32_t>(needed + 1));
}

bool CGrowBuffer::bAppend(const void* bytes, uint32_t n)
{
    if (!bReserve(n))
        return false;
    if (n != 0)
        std::memcpy(m_data + m_length, bytes, n);
    m_length += n;
    return true;
}

void CGrowBuffer::AppendByte(uint8_t value)
{
    bAppend(&value, 1);
}

void CGrowBuffer::AppendInt16(uint16_t value)
{
    uint8_t bytes[2];
    StoreU16(bytes, value);
    bAppend(bytes, 2);
}

void CGrowBuffer::AppendInt32(uint32_t value)
{
    uint8_t bytes[4];
    StoreU32(bytes, value);
    bAppend(bytes, 4);
}

// Appends n bytes of text and a terminator that is not counted.
bool CGrowBuffer::bAppendText(const char* text, uint32_t n)
{
    if (!bAppend(text, n))
        return false;
    m_data[m_length] = 0;
    return true;
}

bool CGrowBuffer::bAppendWideAsAnsi(std::u16string_view text)
{
    int32_t count = static_cast<int32_t>(text.size());
    std::string ansi(text.size(), '\0');
    if (count != 0)
        ansi.resize(std::max(0, nWideToMultiByte(kCodePageSystem, text.data(), count, ansi.data(), count)));
    return bAppendText(ansi.data(), static_cast<uint32_t>(ansi.size()));
}

bool CGrowBuffer::bAppendUtf8WithLength(std::u16string_view text)
{
    std::string utf8 = Utf16ToUtf8(text);
    uint32_t n = static_cast<uint32_t>(utf8.size());
    // Grow once for the whole append so a refusal leaves the content as it was.
    if (!bReserve(4 + n))
        return false;
    AppendInt32(n);
    return bAppendText(utf8.data(), n);
}
