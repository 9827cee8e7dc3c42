// Golden blocks written by hand from the documented layout pin the writer,
// so that the reader's tests, which use the writer, cannot share its mistakes.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "tools/fixturekit/CodeModuleWriter.h"

namespace {

fixture::CodeBytes Hex(const std::string& text)
{
    fixture::CodeBytes out;
    std::string digits;
    for (char c : text)
        if (std::isxdigit(static_cast<unsigned char>(c)))
            digits += c;
    for (size_t i = 0; i + 1 < digits.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
    return out;
}

fixture::CodeModuleSpec Bare(uint16_t version)
{
    fixture::CodeModuleSpec spec;
    spec.version = version;
    spec.byteCode = {0x01};
    spec.withNames = false;
    spec.opaque = false;
    spec.elementRefs = -1;
    spec.callTargets = -1;
    return spec;
}

TEST(CodeModuleWriter, WritesGoldenBlockWithFourByteSlotsAndAnsiStrings)
{
    fixture::CodeModuleSpec spec = Bare(399);
    spec.headerName = u"P";
    const fixture::CodeBytes golden = Hex(
        "B10C 8F01 50000000 00000000 6E000000 00000000 00000000 7A000000"  // magic, version, offsets
        "00000000"                                                         // header name slot: end of chain
        "8877665544332211 01000B00 FFFFFFFFFFFFFFFF"                       // object id, code id, 64-bit value
        "00000000 00000000 00000000 00000000 00000000 00000000 00000000"   // call targets .. value list slots
        "C0DE 07000000 01"                                                 // code section, one byte of code
        "FAFA 0000 00000000 0000 00000000 00 00 00 AEAE ADAD"              // descriptor without variables
        "ED0C"
        "DADA 0200 1C000000 5000 ADAD"                                     // "P" in code page 1252, chain head 28
        "C01B");
    EXPECT_EQ(fixture::WriteCodeModule(spec), golden);
}

TEST(CodeModuleWriter, WritesGoldenBlockWithEightByteSlotsAndSharedChain)
{
    fixture::CodeModuleSpec spec = Bare(600);
    spec.declared = 1;
    spec.locals = {{u"X", u"", 0, 0, {8, 0}}};
    const fixture::CodeBytes golden = Hex(
        "B10C 5802 5C000000 00000000 A6000000 00000000 00000000 BA000000"
        "0000000000000000"                                                 // empty header name slot
        "8877665544332211 01000B00 FFFFFFFFFFFFFFFF"
        "00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000"
        "C0DE 07000000 01"
        "FAFA 0100 00000000 0000 00000000 00 01 00 AEAE"
        "0000000000000000 7600000000000000 00000000 0000"                  // name slot ends the chain, folded slot -> 118
        "0F000000 00000000 00 0800 04000000 00000000"                      // declaration: type 8, empty attributes
        "ADAD ED0C 000000"
        "DADA 04000020 7E000000 58000000 000000FF ADAD"                    // UTF-16 "X", chain head 126
        "C01B");
    EXPECT_EQ(fixture::WriteCodeModule(spec), golden);
}

TEST(CodeModuleWriter, PlacesHeaderFieldsByVersion)
{
    const fixture::CodeHeaderLayout old = fixture::CodeHeaderFor(399);
    const fixture::CodeHeaderLayout wide = fixture::CodeHeaderFor(400);
    EXPECT_EQ(old.slot, 4u);
    EXPECT_EQ(wide.slot, 8u);
    EXPECT_EQ(old.headerValue, 44u);
    EXPECT_EQ(wide.headerValue, 48u);
    EXPECT_EQ(old.nested, 72u);
    EXPECT_EQ(wide.nested, 76u);
    EXPECT_EQ(old.size, 80u);
    EXPECT_EQ(wide.size, 92u);
}

} // namespace
