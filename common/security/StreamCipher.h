#pragma once
// The library's own length-preserving scrambler of byte-buffer streams, with
// a 16-byte key and the derivation of keys from pass phrases. See Secrets.h
// for what it is (and is not) good for.
#include <atomic>
#include <cstdint>

class CStreamCipher {
public:
    static constexpr uint32_t kKeySize = 16;

    CStreamCipher();
    virtual ~CStreamCipher() = default;
    // Drops one reference; deletes the object at 0. Answers the new count.
    virtual int32_t Release();
    void AddRef() { m_refCount.fetch_add(1, std::memory_order_relaxed); }

    void SetKey(const uint8_t key[kKeySize]);
    // Up to 16 bytes, zero-padded.
    void SetKeyBytes(const uint8_t* bytes, uint32_t n);
    // Keys from pass phrases (null: empty input). A wide pass phrase is taken
    // in code page 1252, or as its UTF-16 bytes when 1252 lacks a character.
    void DeriveKey(const char16_t* password, uint8_t out[kKeySize]) const;
    void DeriveKeyAnsi(const char* text, uint8_t out[kKeySize]) const;
    void DeriveOwnKey(const char16_t* password) { DeriveKey(password, m_key); }
    void DeriveOwnKeyAnsi(const char* text) { DeriveKeyAnsi(text, m_key); }
    void DeriveKeyFromBytes(const uint8_t* bytes, uint32_t n, uint8_t out[kKeySize]) const;

    // In place; a null key uses the object's own key.
    void Encipher(uint8_t* data, uint32_t n, const uint8_t* key) const;
    void Decipher(uint8_t* data, uint32_t n, const uint8_t* key) const;

    const uint8_t* pKey() const { return m_key; }
    // Derivation enciphers with the key being derived instead of the
    // built-in one.
    void SetUseRunningKey(bool value) { m_useRunningKey = value; }

private:
    std::atomic<int32_t> m_refCount{1};
    uint8_t m_key[kKeySize] = {};
    bool m_useRunningKey = false;
};
