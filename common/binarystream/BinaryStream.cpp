#include "common/binarystream/BinaryStream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "common/bytebuffer/LittleEndian.h"
#include "common/heapstrings/HeapString.h"
#include "common/packer/LzwPacker.h"
#include "common/security/Secrets.h"
#include "common/security/StreamCipher.h"
#include "common/strings/CRefString.h"
#include "common/text/CodePages.h"
#include "common/text/Utf8.h"

namespace {

// A packed payload byte never stands for more than this many plain bytes
// (a 9-bit code at least, a dictionary string of at most 65535 bytes); a
// header that claims more is not trusted with an allocation.
constexpr uint64_t kMaxExpansionPerByte = 65536;

std::u16string_view UpToNul(std::u16string_view text)
{
    return text.substr(0, text.find(u'\0'));
}

} // namespace

// Where a text stands in the buffer and how it is encoded.
struct CBinaryStream::TextSpan {
    const char* text = nullptr;
    uint32_t length = 0;   // bytes of the text
    uint32_t consumed = 0; // bytes the reader moves over
    uint32_t codePage = kCodePageUtf8;

    std::u16string Widen() const
    {
        if (length == 0)
            return {};
        int32_t count = static_cast<int32_t>(length);
        if (codePage == kCodePageUtf8)
            return Utf8ToUtf16(std::string_view(text, length));
        int32_t needed = nMultiByteToWide(codePage, text, count, nullptr, 0);
        std::u16string wide(needed > 0 ? needed : 0, u'\0');
        if (needed > 0)
            wide.resize(std::max(0, nMultiByteToWide(codePage, text, count, wide.data(), needed)));
        return wide;
    }
};

CBinaryStream::CBinaryStream(uint32_t growthStep) : m_growthStep(growthStep != 0 ? growthStep : kDefaultGrowthStep) {}

CBinaryStream::~CBinaryStream()
{
    std::free(m_data);
    std::free(m_packerOutput);
    DeleteCipher();
}

int32_t CBinaryStream::Release()
{
    int32_t count = m_refCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (count == 0)
        delete this;
    return count;
}

// ---- modes ----

bool CBinaryStream::Init(uint32_t cipherMode, uint32_t packMode, uint32_t initialSize, uint32_t growthStep,
                         const uint8_t* key)
{
    FreeBuffer();
    DeleteCipher();
    m_enciphered = m_packed = m_encoded = m_readPastEnd = false;
    m_plainPrefix = 0;
    m_packMode = 0;
    m_cipherMode = cipherMode;
    m_growthStep = growthStep != 0 ? growthStep : kDefaultGrowthStep;
    std::memset(m_key, 0, kKeySize);
    SetKeyFromPassword(nullptr, key);
    InitPacker(packMode);
    if (initialSize == 0)
        return true;
    m_data = static_cast<uint8_t*>(std::calloc(initialSize, 1));
    if (m_data == nullptr)
        return false;
    m_capacity = m_size = initialSize;
    return true;
}

bool CBinaryStream::SetKeyFromPassword(const char16_t* password, const uint8_t* key)
{
    if (m_cipherMode != 1) {
        DeleteCipher();
        return true;
    }
    if (m_cipher == nullptr)
        m_cipher = new CStreamCipher;
    if (password != nullptr)
        m_cipher->DeriveKey(password, m_key);
    else if (key != nullptr)
        std::memcpy(m_key, key, kKeySize);
    else
        m_cipher->DeriveKey(secrets::StreamPassPhrase().c_str(), m_key);
    return true;
}

bool CBinaryStream::SetPassword(const char16_t* password)
{
    if (m_cipherMode != 1)
        return true;
    if (m_encoded && !bDecode())
        return false;
    return SetKeyFromPassword(password != nullptr ? password : secrets::StreamPassPhrase().c_str(), nullptr);
}

bool CBinaryStream::SetCipherKey(const uint8_t key[kKeySize])
{
    if (m_cipherMode != 1 || std::memcmp(key, m_key, kKeySize) == 0)
        return true;
    if (m_encoded && !bDecode())
        return false;
    return SetKeyFromPassword(nullptr, key);
}

bool CBinaryStream::EnableCipher()
{
    if (m_cipherMode == 1)
        return true;
    if (m_encoded && !bDecode())
        return false;
    m_cipherMode = 1;
    return SetKeyFromPassword(nullptr, nullptr);
}

bool CBinaryStream::MarkEnciphered()
{
    if (m_cipherMode == 1)
        return true;
    DeleteCipher();
    m_cipherMode = 1;
    SetKeyFromPassword(nullptr, nullptr);
    m_encoded = m_enciphered = true;
    return true;
}

bool CBinaryStream::bSetPackMode(uint32_t mode)
{
    if (mode == m_packMode)
        return true;
    if (m_encoded && !bDecode())
        return false;
    InitPacker(mode);
    return true;
}

void CBinaryStream::InitPacker(uint32_t mode)
{
    m_packMode = mode;
    if (mode == 0) {
        std::free(m_packerOutput);
        m_packerOutput = nullptr;
        m_packerRoom = 0;
    }
}

void CBinaryStream::DeleteCipher()
{
    if (m_cipher != nullptr)
        m_cipher->Release();
    m_cipher = nullptr;
}

// ---- buffer ----

bool CBinaryStream::SetSize(uint32_t n)
{
    if (n == m_size)
        return true;
    if (n == 0) {
        FreeBuffer();
        return true;
    }
    uint32_t capacity = m_capacity;
    if (n > m_capacity) {
        uint64_t stepped = uint64_t{m_capacity} + m_growthStep;
        capacity = n > stepped ? n : static_cast<uint32_t>(std::min<uint64_t>(stepped, UINT32_MAX));
    } else if (n < m_size && m_capacity - n >= m_growthStep) {
        capacity = n;
    }
    if (capacity != m_capacity) {
        void* block = std::realloc(m_data, capacity);
        if (block == nullptr) {
            // Keeping the old block loses nothing; only growth fails.
            if (n > m_capacity)
                return false;
        } else {
            m_data = static_cast<uint8_t*>(block);
            m_capacity = capacity;
        }
    }
    m_size = n;
    if (m_cursor > n)
        m_cursor = 0;
    return true;
}

void CBinaryStream::Clear()
{
    m_size = 0;
    m_cursor = 0;
    m_enciphered = m_packed = m_encoded = false;
}

void CBinaryStream::FreeBuffer()
{
    std::free(m_data);
    m_data = nullptr;
    m_capacity = m_size = m_cursor = 0;
}

bool CBinaryStream::bSetPosition(uint32_t offset)
{
    if (offset > m_size)
        return false;
    m_cursor = offset;
    return true;
}

uint32_t CBinaryStream::nRewind()
{
    m_cursor = 0;
    if (m_encoded && !bDecode())
        return 0;
    return m_size;
}

uint32_t CBinaryStream::nGetEncoded()
{
    m_cursor = 0;
    if (!m_encoded && !Encode())
        return 0;
    m_cursor = 0;
    return m_size;
}

bool CBinaryStream::bReservePackerOutput(uint64_t n)
{
    if (n > UINT32_MAX)
        return false;
    if (n <= m_packerRoom && m_packerOutput != nullptr)
        return true;
    void* block = std::realloc(m_packerOutput, n != 0 ? n : 1);
    if (block == nullptr)
        return false;
    m_packerOutput = static_cast<uint8_t*>(block);
    m_packerRoom = static_cast<uint32_t>(n);
    return true;
}

bool CBinaryStream::bPack()
{
    uint32_t n = m_size - m_plainPrefix;
    if (!bReservePackerOutput(CLzwPacker::nPackRoom(n)))
        return false;
    int64_t packed;
    {
        CLzwPacker& packer = SharedPacker();
        std::lock_guard<std::mutex> hold(packer.CriticalSection());
        packed = packer.nPack(m_data + m_plainPrefix, n, m_packerOutput, m_packerRoom);
    }
    if (packed < 0 || !SetSize(m_plainPrefix + static_cast<uint32_t>(packed)))
        return false;
    std::memcpy(m_data + m_plainPrefix, m_packerOutput, static_cast<size_t>(packed));
    m_packed = true;
    return true;
}

bool CBinaryStream::bUnpack()
{
    const uint8_t* block = m_data + m_plainPrefix;
    uint32_t n = m_size - m_plainPrefix;
    int64_t blockSize = CLzwPacker::nBlockSize(block, n);
    int64_t unpacked = CLzwPacker::nUnpackedLength(block, n);
    if (blockSize < 0 || unpacked < 0 || blockSize > n)
        return false;
    if (block[0] != CLzwPacker::kKindStored &&
        static_cast<uint64_t>(unpacked) > uint64_t(blockSize) * kMaxExpansionPerByte)
        return false;
    if (uint64_t{m_plainPrefix} + unpacked > UINT32_MAX || !bReservePackerOutput(unpacked))
        return false;
    int64_t result;
    {
        CLzwPacker& packer = SharedPacker();
        std::lock_guard<std::mutex> hold(packer.CriticalSection());
        result = packer.nUnpack(block, n, m_packerOutput, static_cast<uint32_t>(unpacked));
    }
    if (result != unpacked || !SetSize(m_plainPrefix + static_cast<uint32_t>(unpacked)))
        return false;
    // An empty result may leave no buffer at all: nothing to copy then.
    if (unpacked != 0)
        std::memcpy(m_data + m_plainPrefix, m_packerOutput, static_cast<size_t>(unpacked));
    m_packed = false;
    return true;
}

void CBinaryStream::Cipher(bool encipher)
{
    if (m_cipher == nullptr)
        m_cipher = new CStreamCipher;
    uint8_t* part = m_data + m_plainPrefix;
    uint32_t n = m_size - m_plainPrefix;
    if (encipher)
        m_cipher->Encipher(part, n, m_key);
    else
        m_cipher->Decipher(part, n, m_key);
    m_enciphered = encipher;
}

bool CBinaryStream::Encode()
{
    if (m_encoded)
        return true;
    if (m_packMode != 0 && m_plainPrefix < m_size && !bPack())
        return false;
    if (m_cipherMode == 1 && m_plainPrefix < m_size)
        Cipher(true);
    m_encoded = true;
    return true;
}

bool CBinaryStream::bDecode()
{
    if (!m_encoded)
        return true;
    bool deciphered = m_cipherMode == 1 && m_plainPrefix < m_size;
    if (deciphered)
        Cipher(false);
    if (m_packMode != 0 && m_plainPrefix < m_size && !bUnpack()) {
        // Leave the stored form as it was.
        if (deciphered)
            Cipher(true);
        return false;
    }
    m_encoded = false;
    return true;
}

bool CBinaryStream::bUnpackFromCursor()
{
    if ((m_encoded && !bDecode()) || m_cursor >= m_size)
        return false;
    const uint32_t prefix = m_plainPrefix;
    m_plainPrefix = m_cursor;
    const bool unpacked = bUnpack();
    m_plainPrefix = prefix;
    return unpacked;
}

// ---- primitives ----

// Decodes first when an access of n bytes at offset reaches past the prefix
// of a stored form.
bool CBinaryStream::bSync(uint32_t offset, uint32_t n)
{
    if (m_encoded && uint64_t{offset} + n > m_plainPrefix)
        return bDecode();
    return true;
}

bool CBinaryStream::bEnsureWrite(uint32_t n)
{
    if (!bSync(m_cursor, n))
        return false;
    uint64_t end = uint64_t{m_cursor} + n;
    if (end > UINT32_MAX)
        return false;
    return end <= m_size || SetSize(static_cast<uint32_t>(end));
}

bool CBinaryStream::bWriteBytesSlow(const void* data, uint32_t n)
{
    if (n == 0)
        return true;
    if (!bEnsureWrite(n))
        return false;
    std::memcpy(m_data + m_cursor, data, n);
    m_cursor += n;
    return true;
}

bool CBinaryStream::bReadBytesSlow(void* buffer, uint32_t n)
{
    if (!bSync(m_cursor, n) || nRemaining() < n)
        return false;
    if (n != 0)
        std::memcpy(buffer, m_data + m_cursor, n);
    m_cursor += n;
    return true;
}

bool CBinaryStream::bReadPastEndZeros(void* out, uint32_t n)
{
    m_readPastEnd = true;
    std::memset(out, 0, n);
    return false;
}

uint32_t CBinaryStream::nReadUpTo4(void* buffer)
{
    if (!bSync(m_cursor, 4))
        return 0;
    uint32_t count = std::min<uint32_t>(4, nRemaining());
    if (count != 0)
        std::memcpy(buffer, m_data + m_cursor, count);
    m_cursor += count;
    return count;
}

bool CBinaryStream::WriteEncodedBytes(const void* data, uint32_t n)
{
    if (!m_encoded && uint64_t{m_cursor} + n > m_plainPrefix && !Encode())
        return false;
    uint64_t end = uint64_t{m_cursor} + n;
    if (end > UINT32_MAX || (end > m_size && !SetSize(static_cast<uint32_t>(end))))
        return false;
    if (n != 0)
        std::memcpy(m_data + m_cursor, data, n);
    m_cursor += n;
    return true;
}

bool CBinaryStream::CopyFrom(CBinaryStream& other, uint32_t n)
{
    if (!other.bSync(other.m_cursor, n) || other.nRemaining() < n)
        return false;
    if (&other == this) {
        std::string copy(reinterpret_cast<const char*>(m_data + m_cursor), n);
        m_cursor += n;
        return WriteBytes(copy.data(), n);
    }
    if (!WriteBytes(other.m_data + other.m_cursor, n))
        return false;
    other.m_cursor += n;
    return true;
}

bool CBinaryStream::AssignFrom(CBinaryStream& other)
{
    if (&other == this)
        return nRewind() == m_size && !m_encoded;
    if (other.m_encoded && !other.bDecode())
        return false;
    Clear();
    bool ok = WriteBytes(other.m_data, other.m_size);
    m_cursor = 0;
    other.m_cursor = 0;
    return ok;
}

// ---- chunk headers and sized blocks ----

bool CBinaryStream::WriteChunkHeader(uint32_t version, uint32_t oldestReader)
{
    return WriteInt32(kChunkHeaderSize) && WriteInt32(version) && WriteInt32(oldestReader);
}

int32_t CBinaryStream::nReadChunkHeader(uint32_t highestUnderstood, uint32_t lowestAccepted, uint32_t* version)
{
    uint8_t words[3][4];
    for (auto& word : words) {
        if (nReadUpTo4(word) != 4)
            return kChunkShort;
    }
    uint32_t headerSize = LoadU32(words[0]);
    if (headerSize < kChunkHeaderSize)
        return kChunkBadSize;
    if (version != nullptr)
        *version = LoadU32(words[1]);
    if (LoadU32(words[1]) < lowestAccepted)
        return kChunkTooOld;
    if (LoadU32(words[2]) > highestUnderstood)
        return kChunkTooNew;
    uint32_t excess = headerSize - kChunkHeaderSize;
    if (excess == 0)
        return kChunkAccepted;
    if (excess >= nRemaining()) {
        m_cursor = m_size;
        return kChunkBadSize;
    }
    m_cursor += excess;
    return kChunkAccepted;
}

uint32_t CBinaryStream::nBeginSizedBlock()
{
    uint32_t offset = m_cursor;
    WriteInt32(0);
    return offset;
}

uint32_t CBinaryStream::nEndSizedBlock(uint32_t offset)
{
    if (uint64_t{offset} + 4 > m_cursor || !bSync(offset, 4))
        return 0;
    uint32_t count = m_cursor - offset;
    StoreU32(m_data + offset, count);
    return count;
}

int64_t CBinaryStream::nReadInt32Checked(uint32_t* size)
{
    uint32_t start = m_cursor;
    uint32_t value = ReadInt32();
    if (size != nullptr)
        *size = value;
    if (m_cursor != start + 4 || value < 4 || uint64_t{start} + value > m_size)
        return -1;
    return int64_t{start} + value;
}

// ---- strings ----

bool CBinaryStream::bWriteRecord(std::u16string_view text, bool always)
{
    text = UpToNul(text);
    if (text.empty() && !always)
        return WriteByte(0);
    if (text.size() > INT32_MAX / 3)
        return false;
    // The record is encoded straight into the buffer: tag, length, the
    // UTF-8 text and its 0 byte, end tag.
    const int32_t units = static_cast<int32_t>(text.size());
    const uint32_t length = static_cast<uint32_t>(nUtf16ToUtf8(text.data(), units, nullptr, 0));
    const uint32_t recordLength = length + kStringRecordOverhead;
    if (!bEnsureWrite(recordLength))
        return false;
    uint8_t* at = m_data + m_cursor;
    StoreU32(at, kStringRecordTag);
    StoreU32(at + 4, recordLength);
    nUtf16ToUtf8(text.data(), units, reinterpret_cast<char*>(at + 8), static_cast<int32_t>(length));
    at[8 + length] = 0;
    StoreU32(at + 9 + length, kStringRecordEndTag);
    m_cursor += recordLength;
    return true;
}

bool CBinaryStream::bWriteZeroTerminated(const char* text, uint32_t n)
{
    return WriteBytes(text, n) && WriteByte(0);
}

bool CBinaryStream::WriteStringRecord(std::u16string_view text)
{
    return bWriteRecord(text, false);
}

bool CBinaryStream::WriteHStrUtf8(char16_t* const* holder)
{
    return bWriteRecord(holder != nullptr && *holder != nullptr ? *holder : u"", false);
}

bool CBinaryStream::WriteAnsiZ(std::u16string_view text)
{
    text = UpToNul(text);
    int32_t count = static_cast<int32_t>(text.size());
    std::string ansi(text.size(), '\0');
    if (count != 0)
        ansi.resize(std::max(0, nWideToMultiByte(kCodePage1252, text.data(), count, ansi.data(), count)));
    return bWriteZeroTerminated(ansi.data(), static_cast<uint32_t>(ansi.size()));
}

bool CBinaryStream::WriteUtf8Z(std::u16string_view text)
{
    std::string utf8 = Utf16ToUtf8(UpToNul(text));
    return bWriteZeroTerminated(utf8.data(), static_cast<uint32_t>(utf8.size()));
}

bool CBinaryStream::WriteStringAs(std::u16string_view text, int32_t kind)
{
    switch (kind) {
    case kStringRecordOrAnsi:
    case kStringRecord:
        return bWriteRecord(text, false);
    case kStringAnsiZ:
        return WriteAnsiZ(text);
    case kStringRecordAlways:
        return bWriteRecord(text, true);
    case kStringUtf8Z:
        return WriteUtf8Z(text);
    default:
        return false;
    }
}

bool CBinaryStream::bCheckStringRecord(const char** text, uint32_t* length, bool allowEmpty)
{
    if (!bSync(m_cursor, nRemaining()))
        return false;
    const uint8_t* at = m_data + m_cursor;
    uint32_t remaining = nRemaining();
    if (allowEmpty && remaining >= 1 && at[0] == 0) {
        *text = reinterpret_cast<const char*>(at);
        *length = 0;
        return true;
    }
    if (remaining < 8 || LoadU32(at) != kStringRecordTag)
        return false;
    uint32_t recordLength = LoadU32(at + 4);
    if (recordLength < kStringRecordOverhead + (allowEmpty ? 1 : 0) || recordLength > remaining)
        return false;
    if (LoadU32(at + recordLength - 4) != kStringRecordEndTag)
        return false;
    uint32_t textLength = recordLength - kStringRecordOverhead;
    const void* nul = std::memchr(at + 8, 0, textLength + 1);
    if (nul != at + 8 + textLength)
        return false;
    *text = reinterpret_cast<const char*>(at + 8);
    *length = textLength;
    return true;
}

bool CBinaryStream::bLocateText(int32_t kind, uint32_t codePage, TextSpan& span)
{
    if (kind < kStringRecordOrAnsi || kind > kStringUtf8Z)
        return false;
    if (kind != kStringAnsiZ && kind != kStringUtf8Z) {
        bool allowEmpty = kind != kStringRecordAlways;
        if (bCheckStringRecord(&span.text, &span.length, allowEmpty)) {
            bool emptyByte = allowEmpty && m_data[m_cursor] == 0;
            span.consumed = emptyByte ? 1 : span.length + kStringRecordOverhead;
            span.codePage = kCodePageUtf8;
            return true;
        }
        if (kind != kStringRecordOrAnsi)
            return false;
    }
    if (!bSync(m_cursor, nRemaining()) || nRemaining() == 0)
        return false;
    const uint8_t* at = m_data + m_cursor;
    const void* nul = std::memchr(at, 0, nRemaining());
    if (nul == nullptr)
        return false;
    span.text = reinterpret_cast<const char*>(at);
    span.length = static_cast<uint32_t>(static_cast<const uint8_t*>(nul) - at);
    span.consumed = span.length + 1;
    span.codePage = kind == kStringUtf8Z ? kCodePageUtf8 : codePage;
    return true;
}

int32_t CBinaryStream::nReadWide(char16_t* buffer, int32_t capacity, int32_t kind, uint32_t codePage)
{
    TextSpan span;
    if (!bLocateText(kind, codePage, span))
        return -1;
    if (span.codePage == kCodePageUtf8 && span.length <= INT32_MAX) {
        // UTF-8 text that fits the buffer is decoded into it directly.
        const int32_t length = static_cast<int32_t>(span.length);
        const int32_t units = nUtf8ToUtf16(span.text, length, nullptr, 0);
        if (capacity == -1)
            return units + 1;
        if (buffer != nullptr && units < capacity) {
            nUtf8ToUtf16(span.text, length, buffer, units);
            buffer[units] = 0;
            m_cursor += span.consumed;
            return units + 1;
        }
    }
    std::u16string wide = span.Widen();
    int32_t count = static_cast<int32_t>(wide.size()) + 1;
    if (capacity == -1)
        return count;
    if (capacity > 0 && buffer != nullptr) {
        size_t copied = std::min<size_t>(wide.size(), static_cast<size_t>(capacity) - 1);
        std::memcpy(buffer, wide.data(), copied * sizeof(char16_t));
        buffer[copied] = 0;
    }
    m_cursor += span.consumed;
    return count;
}

int32_t CBinaryStream::nReadAnsi(char16_t* buffer, int32_t capacity, uint32_t codePage)
{
    return nReadWide(buffer, capacity, kStringAnsiZ, codePage);
}

bool CBinaryStream::bSkipString(int32_t kind)
{
    TextSpan span;
    if (!bLocateText(kind, kCodePage1252, span))
        return false;
    m_cursor += span.consumed;
    return true;
}

// Heap strings (HeapString.h) are owned through a holder pointer; an empty
// text leaves the holder null.
bool CBinaryStream::bReadHStr(char16_t** holder, int32_t kind, uint32_t codePage)
{
    int32_t count = nReadWide(nullptr, -1, kind, codePage);
    if (count < 0)
        return false;
    HStrFree(holder);
    if (count == 1)
        return bSkipString(kind);
    // count includes the terminator; the heap string reserves room for it.
    if (HStrReserve(holder, count - 1) != nullptr && nReadWide(*holder, count, kind, codePage) == count)
        return true;
    HStrFree(holder);
    return false;
}

bool CBinaryStream::bReadRefString(CRefString& text)
{
    TextSpan span;
    if (!bLocateText(kStringRecordOrAnsi, kCodePage1252, span))
        return false;
    std::u16string wide = span.Widen();
    if (text.nAssignWide(wide.data(), static_cast<int32_t>(wide.size())) > 99)
        return false;
    m_cursor += span.consumed;
    return true;
}

bool CBinaryStream::bReadStringInto(IWideTextBuffer& target)
{
    int32_t count = nReadWide(nullptr, -1, kStringRecordOrAnsi, kCodePage1252);
    if (count < 0)
        return false;
    char16_t* buffer = target.pGetBuffer(static_cast<uint32_t>(count));
    return buffer != nullptr && nReadWide(buffer, count, kStringRecordOrAnsi, kCodePage1252) == count;
}
