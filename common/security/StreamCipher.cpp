#include "common/security/StreamCipher.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/bytebuffer/LittleEndian.h"
#include "common/security/Secrets.h"
#include "common/text/CodePages.h"

namespace {

constexpr uint32_t kKeyMask = CStreamCipher::kKeySize - 1;

uint8_t nSingleByteMask(const uint8_t* key)
{
    uint32_t sum = secrets::kSingleByteAddend;
    for (int word = 0; word < 4; ++word)
        sum += LoadU32(key + 4 * word);
    return static_cast<uint8_t>(sum ^ (sum >> 8) ^ (sum >> 16) ^ (sum >> 24));
}

uint8_t nPredecessor(const uint8_t* data, uint32_t i)
{
    return i == 0 ? secrets::kFirstPredecessor : data[i - 1];
}

// Step t works on the front byte t and the back byte n - 1 - t, with key
// bytes running forwards and backwards through the key.
void ForwardStep(uint8_t* data, uint32_t n, uint32_t t, const uint8_t* key)
{
    uint32_t front = t;
    uint32_t back = n - 1 - t;
    uint8_t kf = key[t & kKeyMask];
    uint8_t kb = key[(kKeyMask - t) & kKeyMask];
    data[front] = static_cast<uint8_t>((data[front] ^ kf) + nPredecessor(data, front) + data[back] + kb);
    data[back] = static_cast<uint8_t>((data[back] ^ kb) + data[back - 1] + data[front] + kf);
}

void BackwardStep(uint8_t* data, uint32_t n, uint32_t t, const uint8_t* key)
{
    uint32_t front = t;
    uint32_t back = n - 1 - t;
    uint8_t kf = key[t & kKeyMask];
    uint8_t kb = key[(kKeyMask - t) & kKeyMask];
    data[back] = static_cast<uint8_t>((data[back] - data[back - 1] - data[front] - kf) ^ kb);
    data[front] = static_cast<uint8_t>((data[front] - nPredecessor(data, front) - data[back] - kb) ^ kf);
}

void Scramble(uint8_t* data, uint32_t n, const uint8_t* key)
{
    if (n == 1) {
        data[0] ^= nSingleByteMask(key);
        return;
    }
    for (uint32_t t = 0; t < n / 2; ++t)
        ForwardStep(data, n, t, key);
    if (n % 2 != 0)
        data[n / 2] = static_cast<uint8_t>(data[n / 2] + secrets::kMeetAddend);
}

void Unscramble(uint8_t* data, uint32_t n, const uint8_t* key)
{
    if (n == 1) {
        data[0] ^= nSingleByteMask(key);
        return;
    }
    if (n % 2 != 0)
        data[n / 2] = static_cast<uint8_t>(data[n / 2] - secrets::kMeetAddend);
    for (uint32_t t = n / 2; t-- > 0;)
        BackwardStep(data, n, t, key);
}

} // namespace

CStreamCipher::CStreamCipher() = default;

int32_t CStreamCipher::Release()
{
    int32_t count = m_refCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (count == 0)
        delete this;
    return count;
}

void CStreamCipher::SetKey(const uint8_t key[kKeySize])
{
    std::memcpy(m_key, key, kKeySize);
}

void CStreamCipher::SetKeyBytes(const uint8_t* bytes, uint32_t n)
{
    std::memset(m_key, 0, kKeySize);
    std::memcpy(m_key, bytes, std::min(n, kKeySize));
}

void CStreamCipher::Encipher(uint8_t* data, uint32_t n, const uint8_t* key) const
{
    Scramble(data, n, key != nullptr ? key : m_key);
}

void CStreamCipher::Decipher(uint8_t* data, uint32_t n, const uint8_t* key) const
{
    Unscramble(data, n, key != nullptr ? key : m_key);
}

void CStreamCipher::DeriveKeyFromBytes(const uint8_t* bytes, uint32_t n, uint8_t out[kKeySize]) const
{
    uint8_t key[kKeySize];
    std::memcpy(key, secrets::kDeriveStart, kKeySize);
    std::vector<uint8_t> chained(bytes, bytes + n);
    for (uint32_t i = 0; i < n; ++i) {
        chained[i] = i == 0 ? static_cast<uint8_t>(bytes[0] % secrets::kChainModulus)
                            : static_cast<uint8_t>((bytes[i] ^ (chained[i - 1] * 31u)) + secrets::kChainAddend);
    }
    Scramble(chained.data(), n, m_useRunningKey ? key : secrets::kDeriveKey);
    uint32_t accumulator = 0;
    for (uint32_t step = 0; step < std::max(kKeySize, n); ++step) {
        accumulator = accumulator * 33 + (n != 0 ? chained[step % n] : 0) + step;
        key[step & kKeyMask] = static_cast<uint8_t>(key[step & kKeyMask] + (accumulator ^ (accumulator >> 11)));
    }
    std::memcpy(out, key, kKeySize);
}

void CStreamCipher::DeriveKeyAnsi(const char* text, uint8_t out[kKeySize]) const
{
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(text);
    DeriveKeyFromBytes(bytes, text != nullptr ? static_cast<uint32_t>(std::strlen(text)) : 0, out);
}

void CStreamCipher::DeriveKey(const char16_t* password, uint8_t out[kKeySize]) const
{
    std::vector<uint8_t> bytes;
    bool lossless = true;
    for (const char16_t* p = password; p != nullptr && *p != 0; ++p) {
        uint8_t byte = 0;
        lossless = lossless && bWideCharTo1252(*p, &byte);
        bytes.push_back(byte);
    }
    if (!lossless) {
        bytes.clear();
        for (const char16_t* p = password; *p != 0; ++p) {
            bytes.push_back(static_cast<uint8_t>(*p));
            bytes.push_back(static_cast<uint8_t>(*p >> 8));
        }
    }
    DeriveKeyFromBytes(bytes.data(), static_cast<uint32_t>(bytes.size()), out);
}
