/*
 * Checks the cipher on its own: a key is derived from a password, data is enciphered in place with
 * it, and deciphering with the same key restores it. Both calls keep the length.
 */
#include "common/security/StreamCipher.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

TEST(StreamCipher, DeciphersWhatItEnciphered)
{
    CStreamCipher cipher;
    uint8_t key[16];
    cipher.DeriveKey(u"pass", key);
    // The sizes lie around the 16 bytes of the key, plus none and a long run.
    for (uint32_t n : {0u, 1u, 2u, 3u, 15u, 16u, 17u, 33u, 1000u}) {
        SCOPED_TRACE(n);
        std::vector<uint8_t> plain(n);
        for (uint32_t i = 0; i < n; ++i)
            plain[i] = static_cast<uint8_t>(i * 7);
        std::vector<uint8_t> data = plain;
        cipher.Encipher(data.data(), n, key);
        // An empty buffer can't differ, but a single byte must.
        if (n >= 1)
            EXPECT_NE(data, plain);
        cipher.Decipher(data.data(), n, key);
        EXPECT_EQ(data, plain);
    }
}

TEST(StreamCipher, KeysDependOnEveryInputByte)
{
    CStreamCipher cipher;
    uint8_t a[16], b[16], c[16], d[16], e[16];
    cipher.DeriveKey(u"password", a);
    cipher.DeriveKey(u"passwore", b);
    cipher.DeriveKey(u"\u65E5\u672C", c); // not in 1252: its UTF-16 bytes
    cipher.DeriveKey(u"??", d);
    cipher.DeriveKeyAnsi("password", e);
    EXPECT_NE(std::memcmp(a, b, 16), 0);
    // If characters outside 1252 became question marks, these two passwords would share a key.
    EXPECT_NE(std::memcmp(c, d, 16), 0);
    // For text within 1252 the wide and the 8-bit form give the same key.
    EXPECT_EQ(std::memcmp(a, e, 16), 0);

    uint8_t running[16];
    cipher.SetUseRunningKey(true);
    cipher.DeriveKey(u"password", running);
    EXPECT_NE(std::memcmp(a, running, 16), 0);
}

} // namespace
