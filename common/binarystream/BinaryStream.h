#pragma once
// CBinaryStream: the growable byte buffer with a read/write cursor through
// which the system writes and reads its descriptions. Numbers are
// little-endian, written byte by byte. The buffer may carry a stored form:
// after a clear prefix, the rest packed (LZW block) and/or enciphered. Reads
// and writes always see the plain form; the first access past the prefix
// turns a stored form back into the plain form.
//
// Also the stored pieces every writer uses:
//   string record: u32 tag 0xF188CEFF, u32 length L = UTF-8 bytes + 13,
//                  the UTF-8 text and a 0 byte, u32 end tag 0xE198EDFE;
//                  an empty text is the single byte 0;
//   chunk header:  u32 header size (12), u32 version, u32 oldest reader;
//   sized block:   u32 size counting itself and the content, the content.
#include <atomic>
#include <cstdint>
#include <cstring>
#include <string_view>

class CStreamCipher;
class CRefString;
class CStreamProxy;

// String kinds of the readers and writers.
enum : int32_t {
    kStringRecordOrAnsi = 0, // record or 0 byte; old data: 8-bit text, 0-terminated
    kStringRecord = 1,       // record or 0 byte
    kStringAnsiZ = 2,        // 8-bit text in code page 1252, 0-terminated
    kStringRecordAlways = 3, // record, also for an empty text
    kStringUtf8Z = 4,        // UTF-8 text, 0-terminated
};

inline constexpr uint32_t kStringRecordTag = 0xF188CEFF;
inline constexpr uint32_t kStringRecordEndTag = 0xE198EDFE;
inline constexpr uint32_t kStringRecordOverhead = 13;
inline constexpr uint32_t kChunkHeaderSize = 12;

// Results of nReadChunkHeader.
enum : int32_t {
    kChunkAccepted = 0,
    kChunkShort = 1,         // fewer than 12 bytes, or the header reaches the end
    kChunkBadSize = 2,       // header size below 12
    kChunkTooNew = -1,       // the oldest reader is newer than we are
    kChunkTooOld = -2,       // older than the lowest version accepted
};

// Receiver of a wide text of a known length (bReadStringInto).
class IWideTextBuffer {
public:
    // A buffer of n characters, or null.
    virtual char16_t* pGetBuffer(uint32_t n) = 0;

protected:
    ~IWideTextBuffer() = default;
};

class CBinaryStream {
public:
    static constexpr uint32_t kDefaultGrowthStep = 4096;
    static constexpr uint32_t kSmallGrowthStep = 100;
    static constexpr uint32_t kKeySize = 16;

    CBinaryStream() : CBinaryStream(kDefaultGrowthStep) {}
    explicit CBinaryStream(uint32_t growthStep);
    virtual ~CBinaryStream();
    CBinaryStream(const CBinaryStream&) = delete;
    CBinaryStream& operator=(const CBinaryStream&) = delete;
    // Reference count (1 at construction); Release deletes at 0.
    virtual int32_t Release();
    void AddRef() { m_refCount.fetch_add(1, std::memory_order_relaxed); }

    // Modes. cipherMode 0 plain, 1 enciphered stored form; packMode 0 none,
    // any other value packs the stored form.
    bool Init(uint32_t cipherMode, uint32_t packMode, uint32_t initialSize, uint32_t growthStep,
              const uint8_t* key);
    // Cipher mode: a password derives the key, else a 16-byte key is taken,
    // else the key of the stream pass phrase. Plain mode drops the cipher.
    bool SetKeyFromPassword(const char16_t* password, const uint8_t* key);
    bool SetPassword(const char16_t* password);
    bool SetCipherKey(const uint8_t key[kKeySize]);
    bool EnableCipher();
    // Takes the bytes after the prefix as enciphered with the pass phrase key.
    bool MarkEnciphered();
    bool bSetPackMode(uint32_t mode);
    void InitPacker(uint32_t mode);
    void SetPlainPrefix(uint32_t n) { m_plainPrefix = n; }

    // Buffer.
    bool SetSize(uint32_t n);
    void Clear();
    void FreeBuffer();
    // Decodes when encoded, cursor to the start; answers the size (0 when the
    // decoding failed).
    uint32_t nRewind();
    // Encodes when plain, cursor to the start; answers the stored size.
    uint32_t nGetEncoded();
    bool Encode();
    bool bDecode();
    // Unpacks in place the packed block that starts at the cursor (the
    // bytes after the block are dropped); the cursor stays. False, with
    // nothing changed, for a damaged block or one that would unpack past
    // its bound.
    bool bUnpackFromCursor();
    // Reads n stored-form bytes at the position of the source (fewer at its
    // end) as this buffer's content, cursor at the start. False when the
    // read fails (the buffer is then empty).
    bool bLoadEncoded(CStreamProxy& source, uint32_t n, int64_t position, uint32_t* count);
    // Appends n stored-form bytes read from the source's position at the
    // cursor; false when fewer are there.
    bool bAppendEncodedFrom(CStreamProxy& source, uint32_t n);

    uint8_t* pData() { return m_data; }
    const uint8_t* pData() const { return m_data; }
    uint32_t nSize() const { return m_size; }
    uint32_t nCapacity() const { return m_capacity; }
    uint32_t nPosition() const { return m_cursor; }
    uint32_t nRemaining() const { return m_size - m_cursor; }
    // Moves the cursor (at most to the size).
    bool bSetPosition(uint32_t offset);
    bool bIsEncoded() const { return m_encoded; }
    uint32_t nCipherMode() const { return m_cipherMode; }
    uint32_t nPackMode() const { return m_packMode; }
    const uint8_t* pKey() const { return m_key; }
    // Set once a fixed-size read found fewer bytes than it reads (it then
    // answered 0 and left the cursor).
    bool bReadPastEnd() const { return m_readPastEnd; }

    // Primitives at the cursor. Writers grow the buffer; false when out of
    // memory or when a stored form cannot be decoded.
    bool WriteByte(uint8_t value) { return WriteBytes(&value, 1); }
    bool WriteInt16(uint16_t value)
    {
        uint8_t bytes[2];
        PutLittleEndian(bytes, value, 2);
        return WriteBytes(bytes, 2);
    }
    bool WriteInt32(uint32_t value)
    {
        uint8_t bytes[4];
        PutLittleEndian(bytes, value, 4);
        return WriteBytes(bytes, 4);
    }
    bool WriteInt64(uint64_t value)
    {
        uint8_t bytes[8];
        PutLittleEndian(bytes, value, 8);
        return WriteBytes(bytes, 8);
    }
    uint8_t ReadByte()
    {
        uint8_t value;
        bFixedRead(&value, 1);
        return value;
    }
    uint16_t ReadInt16()
    {
        uint8_t bytes[2];
        bFixedRead(bytes, 2);
        return static_cast<uint16_t>(GetLittleEndian(bytes, 2));
    }
    uint32_t ReadInt32()
    {
        uint8_t bytes[4];
        bFixedRead(bytes, 4);
        return static_cast<uint32_t>(GetLittleEndian(bytes, 4));
    }
    uint64_t ReadInt64()
    {
        uint8_t bytes[8];
        bFixedRead(bytes, 8);
        return GetLittleEndian(bytes, 8);
    }
    // A plain buffer with room for the bytes takes them in place; anything
    // else (growth, a stored form) goes the long way.
    bool WriteBytes(const void* data, uint32_t n)
    {
        if (m_encoded || n > m_capacity - m_cursor)
            return bWriteBytesSlow(data, n);
        if (n != 0)
            std::memcpy(m_data + m_cursor, data, n);
        m_cursor += n;
        if (m_cursor > m_size)
            m_size = m_cursor;
        return true;
    }
    // Copies only when n bytes remain; else copies nothing, keeps the cursor.
    bool ReadBytes(void* buffer, uint32_t n)
    {
        if (m_encoded || n > m_size - m_cursor)
            return bReadBytesSlow(buffer, n);
        if (n != 0)
            std::memcpy(buffer, m_data + m_cursor, n);
        m_cursor += n;
        return true;
    }
    uint32_t nReadUpTo4(void* buffer);
    // Writes into the stored form (encodes a plain buffer first when the
    // write passes the prefix).
    bool WriteEncodedBytes(const void* data, uint32_t n);
    bool CopyFrom(CBinaryStream& other, uint32_t n);
    bool AssignFrom(CBinaryStream& other);

    bool WriteChunkHeader(uint32_t version, uint32_t oldestReader);
    int32_t nReadChunkHeader(uint32_t highestUnderstood, uint32_t lowestAccepted, uint32_t* version);
    // Writes a 0 placeholder; answers its offset.
    uint32_t nBeginSizedBlock();
    // Stores at the offset the bytes from it to the cursor; answers them.
    uint32_t nEndSizedBlock(uint32_t offset);
    // Reads a block size; answers the offset of the block's end, -1 when the
    // size is below 4 or the block ends beyond the data.
    int64_t nReadInt32Checked(uint32_t* size);

    // Strings. Texts end at their first 0 character.
    bool WriteStringRecord(std::u16string_view text);
    bool WriteHStrUtf8(char16_t* const* holder);
    bool WriteStringAs(std::u16string_view text, int32_t kind);
    bool WriteAnsiZ(std::u16string_view text);
    bool WriteUtf8Z(std::u16string_view text);
    // Whether a string record (or, with allowEmpty, the 0 byte) stands at the
    // cursor; gives its UTF-8 text and length. The cursor does not move.
    bool bCheckStringRecord(const char** text, uint32_t* length, bool allowEmpty);
    // Reads a text into buffer (terminated at capacity - 1); answers the
    // characters with the terminator, -1 when no text of the kind stands at
    // the cursor. Capacity -1 only measures and keeps the cursor.
    int32_t nReadWide(char16_t* buffer, int32_t capacity, int32_t kind, uint32_t codePage);
    int32_t nReadAnsi(char16_t* buffer, int32_t capacity, uint32_t codePage);
    bool bSkipString(int32_t kind);
    bool bReadHStr(char16_t** holder, int32_t kind, uint32_t codePage);
    bool bReadRefString(CRefString& text);
    bool bReadStringInto(IWideTextBuffer& target);

private:
    struct TextSpan;
    bool bSync(uint32_t offset, uint32_t n);
    bool bEnsureWrite(uint32_t n);
    bool bWriteBytesSlow(const void* data, uint32_t n);
    bool bReadBytesSlow(void* buffer, uint32_t n);
    // Little-endian numbers of n bytes, byte by byte.
    static void PutLittleEndian(uint8_t* bytes, uint64_t value, int n)
    {
        for (int i = 0; i < n; ++i)
            bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    }
    static uint64_t GetLittleEndian(const uint8_t* bytes, int n)
    {
        uint64_t value = 0;
        for (int i = 0; i < n; ++i)
            value |= uint64_t{bytes[i]} << (8 * i);
        return value;
    }
    // A fixed-size read; past the end it answers zeros and marks the stream.
    bool bFixedRead(void* out, uint32_t n)
    {
        return ReadBytes(out, n) || bReadPastEndZeros(out, n);
    }
    bool bReadPastEndZeros(void* out, uint32_t n);
    bool bWriteRecord(std::u16string_view text, bool always);
    bool bWriteZeroTerminated(const char* text, uint32_t n);
    bool bLocateText(int32_t kind, uint32_t codePage, TextSpan& span);
    bool bReservePackerOutput(uint64_t n);
    bool bPack();
    bool bUnpack();
    void Cipher(bool encipher);
    void DeleteCipher();

    std::atomic<int32_t> m_refCount{1};
    uint32_t m_cipherMode = 0;
    uint32_t m_packMode = 0;
    bool m_enciphered = false;
    bool m_packed = false;
    bool m_encoded = false;
    bool m_readPastEnd = false;
    uint32_t m_capacity = 0;
    uint32_t m_size = 0;
    uint32_t m_plainPrefix = 0;
    uint32_t m_growthStep = kDefaultGrowthStep;
    uint8_t* m_data = nullptr;
    uint32_t m_cursor = 0;
    uint8_t* m_packerOutput = nullptr;
    uint32_t m_packerRoom = 0;
    CStreamCipher* m_cipher = nullptr;
    uint8_t m_key[kKeySize] = {};
};
