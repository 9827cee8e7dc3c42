#pragma once
// Adaptive LZW coder for byte blocks (9 to 16-bit codes, least significant
// bit first). A packed block starts with a kind byte:
//   kind 0 (stored): u32 data length, then the data (5 + length bytes);
//   kind 2 or 4 (packed): u32 payload length, u32 unpacked length,
//   u16 reserved 0, then the LZW payload (11 + payload bytes).
// This coder writes kind 4 and reads kind 4; kind 2 is recognised by the
// header readers only.
#include <cstdint>
#include <mutex>
#include <vector>

class CLzwPacker {
public:
    static constexpr uint8_t kKindStored = 0;
    static constexpr uint8_t kKindPacked2 = 2;
    static constexpr uint8_t kKindPacked = 4;
    static constexpr uint32_t kStoredHeaderSize = 5;
    static constexpr uint32_t kPackedHeaderSize = 11;
    // Inputs shorter than this are always stored.
    static constexpr uint32_t kMinPackedInput = 20;

    CLzwPacker() = default;
    CLzwPacker(const CLzwPacker&) = delete;
    CLzwPacker& operator=(const CLzwPacker&) = delete;

    // Whole block size from a header, -1 for an unknown kind or when fewer
    // than the header's bytes are available.
    static int64_t nBlockSize(const uint8_t* header, uint32_t available);
    // Unpacked length from a header, -1 as above.
    static int64_t nUnpackedLength(const uint8_t* header, uint32_t available);
    // Output room needed to pack n bytes.
    static uint32_t nPackRoom(uint32_t n) { return n + 7; }
    // Writes a header: kind 0 takes the data length in place of the payload
    // length and ignores unpacked; needs 5 (kind 0) or 11 bytes.
    static void WriteHeader(uint8_t* out, uint8_t kind, uint32_t length, uint32_t unpacked);

    // Packs n bytes into out (room at least nPackRoom(n)); answers the block
    // size, -1 when the room is too small for even a stored block.
    int64_t nPack(const uint8_t* in, uint32_t n, uint8_t* out, uint32_t room);
    // Unpacks a block of blockSize bytes into out; answers the unpacked
    // length, 0 for a block that is too large for the room or of another
    // kind, -1 for a malformed payload.
    int64_t nUnpack(const uint8_t* block, uint32_t blockSize, uint8_t* out, uint32_t room);

    // Callers hold this while they use the shared packer.
    std::mutex& CriticalSection() { return m_lock; }

private:
    struct Entry {
        uint16_t prefix;
        uint8_t byte;
    };

    void StartDictionary();
    void FreeTables();
    uint32_t nSlotOf(uint32_t prefix, uint8_t byte) const;
    int32_t nFind(uint32_t prefix, uint8_t byte) const;
    void PutByte(uint8_t value);
    void EmitCode(uint32_t code);
    void Restart();
    void JudgeSaving();
    void AddPair(uint32_t prefix, uint8_t byte);
    int64_t nStore(const uint8_t* in, uint32_t n, uint8_t* out);
    uint32_t nReadCode();
    void AddEntry(uint32_t prefix, uint8_t byte);
    uint8_t WriteString(uint32_t code);
    void WriteByte(uint8_t value);
    bool bDecodeCodes();

    std::mutex m_lock;
    const uint8_t* m_in = nullptr;
    uint32_t m_inLength = 0;
    uint8_t* m_out = nullptr;
    uint32_t m_outRoom = 0;
    uint32_t m_width = 9;
    uint32_t m_threshold = 512;
    uint32_t m_nextCode = 258;
    std::vector<uint16_t> m_hash;
    std::vector<Entry> m_dictionary;
    uint32_t m_bits = 0;
    uint32_t m_bitCount = 0;
    uint32_t m_outPos = 0;
    uint32_t m_inPos = 0;
    bool m_overflow = false;
    double m_bytesRead = 0;
    double m_bestSaving = 0;
};

// The packer shared by every stream of this library copy.
CLzwPacker& SharedPacker();
