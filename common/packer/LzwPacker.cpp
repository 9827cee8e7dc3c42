#include "common/packer/LzwPacker.h"

#include <algorithm>
#include <cstring>

#include "common/bytebuffer/LittleEndian.h"

namespace {

constexpr uint32_t kClearCode = 0;
constexpr uint32_t kEndCode = 257;
constexpr uint32_t kFirstCode = 258;
constexpr uint32_t kCodeLimit = 65536;
constexpr uint32_t kHashSlots = 131072;
constexpr uint32_t kMaxProbes = 10;
constexpr uint32_t kNoSlot = 0xFFFFFFFF;
// Byte added after the last match, when the input is exhausted.
constexpr uint8_t kEndPairByte = 15;

} // namespace

int64_t CLzwPacker::nBlockSize(const uint8_t* header, uint32_t available)
{
    if (available < kStoredHeaderSize)
        return -1;
    uint32_t length = LoadU32(header + 1);
    switch (header[0]) {
    case kKindStored:
        return int64_t{kStoredHeaderSize} + length;
    case kKindPacked2:
    case kKindPacked:
        return int64_t{kPackedHeaderSize} + length;
    default:
        return -1;
    }
}

int64_t CLzwPacker::nUnpackedLength(const uint8_t* header, uint32_t available)
{
    if (available < kStoredHeaderSize)
        return -1;
    switch (header[0]) {
    case kKindStored:
        return LoadU32(header + 1);
    case kKindPacked2:
    case kKindPacked:
        return available < 9 ? -1 : int64_t{LoadU32(header + 5)};
    default:
        return -1;
    }
}

void CLzwPacker::WriteHeader(uint8_t* out, uint8_t kind, uint32_t length, uint32_t unpacked)
{
    out[0] = kind;
    StoreU32(out + 1, length);
    if (kind == kKindStored)
        return;
    StoreU32(out + 5, unpacked);
    StoreU16(out + 9, 0);
}

void CLzwPacker::StartDictionary()
{
    m_width = 9;
    m_threshold = 512;
    m_nextCode = kFirstCode;
    m_dictionary.resize(kFirstCode);
    for (uint32_t code = 1; code <= 256; ++code)
        m_dictionary[code] = Entry{0, static_cast<uint8_t>(code - 1)};
    if (!m_hash.empty())
        std::fill(m_hash.begin(), m_hash.end(), 0);
}

// Walks the probe sequence of a pair: the slot holding it, else the first
// free slot, else kNoSlot after more than kMaxProbes probes.
uint32_t CLzwPacker::nSlotOf(uint32_t prefix, uint8_t byte) const
{
    uint32_t slot = (2 * (prefix + 256 * uint32_t{byte}) + 1) & (kHashSlots - 1);
    for (uint32_t probes = 0;; ++probes) {
        uint16_t code = m_hash[slot];
        if (code == 0 || (m_dictionary[code].prefix == prefix && m_dictionary[code].byte == byte))
            return slot;
        if (probes == kMaxProbes)
            return kNoSlot;
        slot = 2 * ((slot + probes + 1019) & 0xFFFF);
    }
}

int32_t CLzwPacker::nFind(uint32_t prefix, uint8_t byte) const
{
    uint32_t slot = nSlotOf(prefix, byte);
    return slot == kNoSlot || m_hash[slot] == 0 ? -1 : m_hash[slot];
}

void CLzwPacker::PutByte(uint8_t value)
{
    if (m_outPos < m_outRoom)
        m_out[m_outPos] = value;
    else
        m_overflow = true;
    ++m_outPos;
}

void CLzwPacker::EmitCode(uint32_t code)
{
    m_bits |= code << m_bitCount;
    m_bitCount += m_width;
    while (m_bitCount >= 8) {
        PutByte(static_cast<uint8_t>(m_bits));
        m_bits >>= 8;
        m_bitCount -= 8;
    }
}

void CLzwPacker::Restart()
{
    EmitCode(kClearCode);
    StartDictionary();
    m_bestSaving = 0;
}

// Once the dictionary is full, starts again when the saving has fallen
// behind the best seen (with some tolerance for very good savings).
void CLzwPacker::JudgeSaving()
{
    double written = m_outPos - kPackedHeaderSize;
    double saving = (1 - written / m_bytesRead) * 100;
    if (saving > m_bestSaving)
        m_bestSaving = saving;
    double tolerance = 1 - m_bestSaving / 100 < 0.2 ? 0.2 : 0;
    if (m_bestSaving > saving + tolerance)
        Restart();
}

void CLzwPacker::AddPair(uint32_t prefix, uint8_t byte)
{
    if (m_nextCode >= kCodeLimit) {
        JudgeSaving();
        return;
    }
    uint32_t slot = nSlotOf(prefix, byte);
    if (slot == kNoSlot) {
        // The unpacker has already widened for this code: match it.
        if (m_width < 16 && m_nextCode == m_threshold)
            ++m_width;
        Restart();
        return;
    }
    // The pair after the last match may exist already; it still takes a code.
    if (m_hash[slot] == 0)
        m_hash[slot] = static_cast<uint16_t>(m_nextCode);
    m_dictionary.push_back(Entry{static_cast<uint16_t>(prefix), byte});
    ++m_nextCode;
    if (m_width <= 15 && m_nextCode > m_threshold) {
        m_threshold *= 2;
        ++m_width;
    }
}

int64_t CLzwPacker::nStore(const uint8_t* in, uint32_t n, uint8_t* out)
{
    WriteHeader(out, kKindStored, n, 0);
    if (n != 0)
        std::memcpy(out + kStoredHeaderSize, in, n);
    return int64_t{n} + kStoredHeaderSize;
}

int64_t CLzwPacker::nPack(const uint8_t* in, uint32_t n, uint8_t* out, uint32_t room)
{
    if (int64_t{room} < int64_t{n} + kStoredHeaderSize)
        return -1;
    if (n < kMinPackedInput)
        return nStore(in, n, out);

    m_out = out;
    m_outRoom = room;
    m_outPos = kPackedHeaderSize;
    m_overflow = false;
    m_bits = 0;
    m_bitCount = 0;
    m_bytesRead = 0;
    m_bestSaving = 0;
    m_hash.assign(kHashSlots, 0);
    m_dictionary.reserve(512);
    StartDictionary();

    // Give up once the packed block would not save at least 3 bytes.
    const int64_t limit = int64_t{n} + 3;
    bool stored = false;
    uint32_t pos = 0;
    while (pos < n) {
        if (m_outPos >= limit) {
            stored = true;
            break;
        }
        uint32_t code = in[pos++] + 1u;
        for (int32_t longer; pos < n && (longer = nFind(code, in[pos])) >= 0; ++pos)
            code = static_cast<uint32_t>(longer);
        m_bytesRead = pos;
        EmitCode(code);
        AddPair(code, pos < n ? in[pos] : kEndPairByte);
    }
    if (!stored) {
        EmitCode(kEndCode);
        if (m_bitCount > 0)
            PutByte(static_cast<uint8_t>(m_bits));
    }
    FreeTables();
    if (stored || m_overflow || m_outPos >= limit)
        return nStore(in, n, out);
    WriteHeader(out, kKindPacked, m_outPos - kPackedHeaderSize, n);
    return m_outPos;
}

void CLzwPacker::FreeTables()
{
    std::vector<uint16_t>().swap(m_hash);
    std::vector<Entry>().swap(m_dictionary);
}

uint32_t CLzwPacker::nReadCode()
{
    while (m_bitCount < 24 && m_inPos < m_inLength) {
        m_bits |= uint32_t{m_in[m_inPos++]} << m_bitCount;
        m_bitCount += 8;
    }
    if (m_bitCount == 0)
        return kEndCode;
    uint32_t code = m_bits & ((1u << m_width) - 1);
    if (m_bitCount < m_width) {
        m_bits = 0;
        m_bitCount = 0;
    } else {
        m_bits >>= m_width;
        m_bitCount -= m_width;
    }
    return code;
}

void CLzwPacker::AddEntry(uint32_t prefix, uint8_t byte)
{
    if (m_nextCode >= kCodeLimit)
        return;
    m_dictionary.push_back(Entry{static_cast<uint16_t>(prefix), byte});
    ++m_nextCode;
    // One code earlier than the packer, which is one code ahead.
    if (m_width < 16 && m_nextCode == m_threshold) {
        m_threshold *= 2;
        ++m_width;
    }
}

// Writes the string of a code (cut at the output room); answers its first
// byte.
uint8_t CLzwPacker::WriteString(uint32_t code)
{
    uint32_t length = 1;
    for (uint32_t c = code; c > 256; c = m_dictionary[c].prefix)
        ++length;
    uint32_t end = m_outPos + length;
    uint32_t at = end;
    for (; code > 256; code = m_dictionary[code].prefix) {
        if (--at < m_outRoom)
            m_out[at] = m_dictionary[code].byte;
    }
    uint8_t first = static_cast<uint8_t>(code - 1);
    if (--at < m_outRoom)
        m_out[at] = first;
    m_outPos = std::min(end, m_outRoom);
    return first;
}

void CLzwPacker::WriteByte(uint8_t value)
{
    if (m_outPos < m_outRoom)
        m_out[m_outPos++] = value;
}

int64_t CLzwPacker::nUnpack(const uint8_t* block, uint32_t blockSize, uint8_t* out, uint32_t room)
{
    int64_t unpacked = nUnpackedLength(block, blockSize);
    if (unpacked < 0 || (block[0] != kKindStored && block[0] != kKindPacked))
        return 0;
    if (unpacked > room)
        return 0;
    int64_t size = nBlockSize(block, blockSize);
    if (size > blockSize || (block[0] == kKindPacked && blockSize < kPackedHeaderSize))
        return -1;
    if (block[0] == kKindStored) {
        if (unpacked != 0)
            std::memcpy(out, block + kStoredHeaderSize, static_cast<size_t>(unpacked));
        return unpacked;
    }

    m_in = block + kPackedHeaderSize;
    m_inLength = static_cast<uint32_t>(size) - kPackedHeaderSize;
    m_inPos = 0;
    m_bits = 0;
    m_bitCount = 0;
    m_out = out;
    m_outRoom = static_cast<uint32_t>(unpacked);
    m_outPos = 0;
    m_dictionary.reserve(512);
    StartDictionary();
    bool ok = bDecodeCodes();
    FreeTables();
    return ok && m_outPos == unpacked ? unpacked : -1;
}

// Decodes the payload; false for a code that no packer writes.
bool CLzwPacker::bDecodeCodes()
{
    uint32_t previous = nReadCode();
    if (previous == kEndCode)
        return true;
    if (previous == kClearCode || previous > 256)
        return false;
    WriteByte(static_cast<uint8_t>(previous - 1));
    while (m_outPos < m_outRoom) {
        uint32_t code = nReadCode();
        if (code == kEndCode)
            return true;
        if (code == kClearCode) {
            StartDictionary();
            code = nReadCode();
            if (code == kEndCode)
                return true;
            if (code == kClearCode || code >= m_nextCode)
                return false;
            WriteByte(static_cast<uint8_t>(code - 1));
        } else if (code > m_nextCode) {
            return false;
        } else if (code == m_nextCode) {
            uint8_t first = WriteString(previous);
            WriteByte(first);
            AddEntry(previous, first);
        } else {
            AddEntry(previous, WriteString(code));
        }
        previous = code;
    }
    return true;
}

CLzwPacker& SharedPacker()
{
    static CLzwPacker packer;
    return packer;
}
