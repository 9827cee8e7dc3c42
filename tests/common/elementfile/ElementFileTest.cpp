/*
 * Checks how CEltProjetFile writes, opens and reads element files, using files built byte by byte
 * in memory. Block makes one version block, Chain links several by distance, and ElementFile puts
 * the header and format word in front. ElementFileOver hands the bytes to a CEltProjetFile through
 * a memory stream, and a test calls Open before it looks at parts, names or variants. Refusals are
 * checked through the object's error: message numbers, level and debug text. Many expected offsets
 * and sizes are literal numbers, so a change to a helper's layout shifts them too.
 */
#include "common/elementfile/ElementFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/streams/MemoryStream.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kShare = FILE_SHARE_READ | FILE_SHARE_WRITE;
constexpr uint32_t kReadWrite = GENERIC_READ | GENERIC_WRITE;

// Little-endian pieces of hand-made files.
void Put(Bytes& out, uint64_t value, int size)
{
    // The lowest byte goes first: Put(out, 0x0104, 2) appends 04 01. A size below 8 keeps only the
    // low bytes.
    for (int i = 0; i < size; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}
void PutText(Bytes& out, const std::string& text) { out.insert(out.end(), text.begin(), text.end()); }

// Gives the 20 bytes in front of the format word: 8 fixed, 4 of type, 2 of sub-version and 6
// fixed. Offsets in the tests, such as block = 24, rest on this length plus the 4 bytes of the
// format word.
Bytes FileHeader(uint32_t type, uint16_t subVersion = 0)
{
    Bytes out = {'M', 'R', 'V', 0, 20, 0, 0, 0};
    Put(out, type, 4);
    Put(out, subVersion, 2);
    out.insert(out.end(), {20, 6, 0, 0, 0x0C, 0x04});
    return out;
}

// The length of data also becomes the size in the part table, so table and content agree until a
// test cuts or patches the bytes.
struct Part {
    uint8_t kind;
    Bytes data;
};

// One version block: major 1 has its part table at B+32 and no version
// fields; others carry them and put the part table at B+57. namesAt is the
// names table offset from B (0: none).
Bytes Block(uint16_t major, uint16_t minor, const std::vector<Part>& parts, uint64_t distance, uint64_t namesAt = 0,
            uint32_t oldestReader = 0xE8000)
{
    // Versions 0.0, 1.0 and 2.0 go without the extra fields; 3.0 has them, and 1.1 would too
    // because of its minor.
    const bool fields = !(major <= 2 && minor == 0);
    const uint32_t n = static_cast<uint32_t>(parts.size());
    // A count of 4 bytes, 5 per part and, above major 9, 8 reserved bytes more per part. One part
    // takes 9 bytes in version 3.0 and 17 in version 12.0.
    const uint32_t tables = 4 + 5 * n + (major > 9 ? 8 * n : 0);
    Bytes out;
    Put(out, distance, 8);
    // F counts from B+8, itself included, to the end of the tables: 57 - 8 = 49 with the fields,
    // 32 - 8 = 24 without. Version 3.0 with one part gives 49 + 9 = 58.
    Put(out, (fields ? 49 : 24) + tables, 4);  // F
    // The major fills the high 16 bits, so 15.0 is stored as 0x000F0000.
    Put(out, uint32_t{major} << 16 | minor, 4);
    Put(out, fields ? 57 : 0, 8);  // a major-1 reader ignores it
    Put(out, namesAt, 8);
    // These 4 + 10 + 11 = 25 bytes move the part count from B+32 to B+57.
    if (fields) {
        Put(out, oldestReader, 4);
        for (uint64_t v : {20, 0, 146, 0, 0})
            Put(out, v, 2);
        // The length of 11 takes in the closing zero byte, which a std::string made from the bare
        // literal would leave out.
        PutText(out, std::string("06F200051m", 11));
    }
    Put(out, n, 4);
    // An entry holds a kind and a size but no position, so the data below must follow in table
    // order.
    for (const Part& part : parts) {
        out.push_back(part.kind);
        Put(out, part.data.size(), 4);
    }
    if (major > 9)
        out.resize(out.size() + 8 * n, 0);
    for (const Part& part : parts)
        out.insert(out.end(), part.data.begin(), part.data.end());
    return out;
}

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// An element file: header, format word 1 and the blocks, newest first.
Bytes ElementFile(const std::vector<Bytes>& blocks, uint16_t subVersion = 0)
{
    Bytes out = FileHeader(1, subVersion);
    Put(out, 1, 4);
    for (const Bytes& block : blocks)
        out.insert(out.end(), block.begin(), block.end());
    return out;
}

// Blocks of the chain with their distances filled in.
std::vector<Bytes> Chain(std::vector<std::vector<Part>> versions)
{
    std::vector<Bytes> blocks;
    for (size_t i = 0; i < versions.size(); ++i) {
        Bytes block = Block(1, 0, versions[i], 0);
        // A block's distance is its own size, as the next older block follows directly; the last
        // keeps 0, which ends the chain. The second build has the same size as the first because
        // the distance always takes 8 bytes. With a 6-letter part a block is 32 + 4 + 5 + 6 = 47
        // bytes, so three of them start at 24, 71 and 118.
        if (i + 1 < versions.size()) {
            Bytes sized = block;
            block = Block(1, 0, versions[i], sized.size());
        }
        blocks.push_back(block);
    }
    return blocks;
}

// Keeps the bytes and the file object together for one test. The bytes are a member so that the
// memory given to bAttach lasts until the destructor has deleted file.
class ElementFileOver {
public:
    explicit ElementFileOver(Bytes bytes, uint32_t requestedType = 1) : m_bytes(std::move(bytes))
    {
        auto* memory = new CMemoryStream();
        memory->bAttach(m_bytes.data(), static_cast<uint32_t>(m_bytes.size()));
        file = new CEltProjetFile(memory, requestedType);
        // Gives up the test's own reference; the stream lives on through the one that file holds.
        memory->Release();
    }
    ~ElementFileOver() { delete file; }
    bool Open(uint32_t version = 0)
    {
        // The version must be set before bOpen, which picks the block. 0 asks for the newest.
        file->SetRequestedVersion(version);
        return file->bOpen(u"\\App\\w.kvw", kReadWrite, kShare, OPEN_EXISTING, 0);
    }
    // Keeps the order in which the error holds the numbers, so comparing with a vector checks
    // order and count as well.
    std::vector<uint32_t> Messages()
    {
        std::vector<uint32_t> ids;
        for (uint32_t i = 0; i < file->pGetError()->nMessageIdCount(); ++i)
            ids.push_back(file->pGetError()->nMessageId(i));
        return ids;
    }
    bool HasDebugLine(const std::u16string& line)
    {
        // pszDebug can be null when nothing was traced, and a string must not be built from null.
        const char16_t* debug = file->pGetError()->pszDebug;
        return debug && std::u16string(debug).find(line) != std::u16string::npos;
    }
    // A failed read comes back as the text <failed>, so one comparison covers both outcomes. No
    // part in these tests holds that text.
    std::string PartText(uint32_t index, int32_t language = 0, int32_t mode = 0)
    {
        Bytes holder;
        if (!file->bReadPart(index, holder, language, nullptr, mode))
            return "<failed>";
        return std::string(holder.begin(), holder.end());
    }

    Bytes m_bytes;
    CEltProjetFile* file;
};

TEST(ElementFile, WritesTheSkeletonOfANewFile)
{
    auto* memory = new CMemoryStream();
    CEltProjetFile file(memory, 1);
    memory->Release();
    // The count comes before bOpen because the skeleton written there already has a table entry
    // and a reserved word for each part.
    file.SetPartCount(2);
    ASSERT_TRUE(file.bOpen(u"\\App\\new.kvp", kReadWrite, kShare, CREATE_ALWAYS, 0));
    const Bytes golden = {
        'M', 'R', 'V', 0, 20, 0, 0, 0, 1, 0, 0, 0, 0, 0, 20, 6, 0, 0, 0x09, 0x04,  // header
        1, 0, 0, 0,                                                               // format word
        0, 0, 0, 0, 0, 0, 0, 0,                                                   // no older version
        79, 0, 0, 0,                                                              // F = 53 + 13 * 2
        0, 0, 0x0F, 0,                                                            // header version 15.0
        57, 0, 0, 0, 0, 0, 0, 0,                                                  // part table offset
        0, 0, 0, 0, 0, 0, 0, 0,                                                   // no names
        0, 0x80, 0x0E, 0,                                                         // oldest reader 14.32768
        20, 0, 0, 0, 146, 0, 0, 0, 0, 0,                                          // writer versions
        '0', '6', 'F', '2', '0', '0', '0', '5', '1', 'm', 0,                      // writer text
        2, 0, 0, 0,                                                               // part count
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                                             // 2 entries of 5
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                           // 2 reserved words
    };
    // 111 bytes: 20 of header, 4 of format word and 87 of block, which is the 8-byte distance plus
    // F = 79.
    ASSERT_EQ(memory->nGetLength(), static_cast<int64_t>(golden.size()));
    EXPECT_EQ(Bytes(memory->pBlock(), memory->pBlock() + golden.size()), golden);
    EXPECT_EQ(file.nPartPosition(0), static_cast<int64_t>(golden.size()));
    // The marker for an unwritten part exists in the object only. The table entries in the bytes
    // are zero, which is why the reader below sees a size of 0.
    const uint32_t unwritten = file.Part(1).size;
    EXPECT_EQ(unwritten, 0xFFFFFFFFu);  // still to be written

    // Read back, the skeleton has two empty parts and the writer's version.
    ElementFileOver reader(golden);
    ASSERT_TRUE(reader.Open());
    EXPECT_EQ(reader.file->nPartCount(), 2u);
    EXPECT_EQ(reader.file->nHeaderMajor(), 15);
    EXPECT_EQ(reader.file->pWriterVersion()[2], 146);
    EXPECT_EQ(std::u16string(reader.file->pszWriterText()), u"06F200051m");
    EXPECT_EQ(reader.file->nPartSize(1, 0), 0);
}

TEST(ElementFile, PicksVersionsOfTheChain)
{
    Bytes bytes = ElementFile(Chain({{{1, Text("newest")}}, {{1, Text("middle")}}, {{1, Text("oldest")}}}));
    struct Case {
        uint32_t version;
        const char* text;
    };
    // Versions count from the oldest, starting at 1, whereas the blocks lie newest first. So 1
    // selects the last block of the file, and 3 the first, the same one as 0.
    for (const Case& c : {Case{0, "newest"}, Case{1, "oldest"}, Case{2, "middle"}, Case{3, "newest"}}) {
        SCOPED_TRACE(c.version);
        ElementFileOver element(bytes);
        ASSERT_TRUE(element.Open(c.version));
        EXPECT_EQ(element.file->nVersionCount(), 3u);
        EXPECT_EQ(element.PartText(0), c.text);
        // A version 1.0 block has its part table at B+32.
        EXPECT_EQ(element.file->nHeaderMajor(), 1);
        EXPECT_EQ(element.file->pWriterVersion()[0], 0);
    }
    ElementFileOver tooNew(bytes);
    // The chain has 3 versions; asking for a fourth is refused rather than answered with the
    // newest.
    EXPECT_FALSE(tooNew.Open(4));
    EXPECT_EQ(tooNew.Messages(), std::vector<uint32_t>{28428});
    EXPECT_EQ(tooNew.file->pGetError()->nLevel, 2);
    EXPECT_TRUE(tooNew.HasDebugLine(u"##(CEltProjetFile)-Version demandee=<4>, version max=<3>##"));
}

TEST(ElementFile, FindsPartsAndLanguageVariants)
{
    // A variant part: u32 0, u16 2, {2, 5}, {4, 4}, then "hello" and "gute".
    Bytes variants;
    // The variant table takes 4 + 2 + 2 * 6 = 18 bytes and the texts 5 + 4, which makes the 27
    // bytes that nPartSize reports for language 0. Each entry pairs a language with a size, and
    // the texts follow in entry order.
    Put(variants, 0, 4);
    Put(variants, 2, 2);
    Put(variants, 2, 2);
    Put(variants, 5, 4);
    Put(variants, 4, 2);
    Put(variants, 4, 4);
    PutText(variants, "hellogute");
    ElementFileOver element(ElementFile({Block(3, 0, {{1, Text("code")}, {0x13, variants}}, 0)}));
    ASSERT_TRUE(element.Open());
    EXPECT_EQ(element.file->nFindPart(3), 1);
    EXPECT_EQ(element.file->nFindPart(0x23), 1);  // only the low 4 bits count
    EXPECT_EQ(element.file->nFindPart(7), -1);
    EXPECT_EQ(element.file->nPartSize(1, 0), 27);
    EXPECT_EQ(element.file->nPartSize(1, 4), 4);
    // An index without a part has size 0. A part whose variant cannot be read gives -1, as
    // RefusesPartsBeyondTheData shows.
    EXPECT_EQ(element.file->nPartSize(9, 4), 0);

    struct Case {
        int32_t language, mode;
        const char* text;
        int32_t entry;
    };
    // Exact mode takes the first entry when the language is missing, so 9 gives "hello". Fallback
    // tries the language's row in turn: for 6 it passes over 1, which is absent, and stops at 4.
    // Of the negative values, -2 gives entry 0 and -3 entry 1, while -9 reaches past the two
    // entries and gives the last.
    const Case cases[] = {
        {2, kVariantExact, "hello", 0},    {4, kVariantExact, "gute", 1},
        {9, kVariantExact, "hello", 0},    {6, kVariantFallback, "gute", 1},  // row 6: 1, 4, 2
        {9, kVariantFallback, "hello", 0}, {-1, kVariantExact, "hello", 0},
        {-2, kVariantExact, "hello", 0},   {-3, kVariantExact, "gute", 1},
        {-9, kVariantExact, "gute", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        Bytes holder;
        // -5 is no valid entry, so a call that leaves entry unwritten fails the comparison.
        int32_t entry = -5;
        ASSERT_TRUE(element.file->bReadPart(1, holder, c.language, &entry, c.mode));
        EXPECT_EQ(std::string(holder.begin(), holder.end()), c.text);
        EXPECT_EQ(entry, c.entry);
    }
    EXPECT_EQ(element.PartText(0, 2), "code");  // a part without variants is itself

    CBinaryStream first;
    ASSERT_TRUE(element.file->bReadFirstPart(first, 2));
    EXPECT_EQ(first.nRewind(), 4u);
    EXPECT_EQ(std::string(first.pData(), first.pData() + 4), "code");
}

// Names table entries of the short (8-bit) or long (UTF-16) form.
Bytes NamesTable(bool longForm, const std::vector<std::pair<std::u16string, uint64_t>>& entries)
{
    Bytes out;
    Put(out, 0, 4);
    Put(out, entries.size(), 4);
    for (const auto& [name, offset] : entries) {
        Put(out, offset, 8);
        Put(out, 7, 4);
        Put(out, 8, 4);
        for (uint32_t i = 0; i < kElementNameChars; ++i) {
            char16_t c = i < name.size() ? name[i] : 0;
            Put(out, c, longForm ? 2 : 1);
        }
    }
    return out;
}

TEST(ElementFile, OpensEmbeddedElementFiles)
{
    const Bytes inner = ElementFile({Block(1, 0, {{1, Text("inner code")}}, 0)});
    struct Case {
        uint16_t minor;
        uint32_t entrySize;
    };
    for (const Case& c : {Case{0, 277}, Case{1, 538}}) {
        SCOPED_TRACE(c.minor);
        const bool longForm = c.minor != 0;
        // Built once to learn where the names table will start, 57 + 4 + 5 + 8 + 5 = 79, then
        // again with that offset. The size stays the same because namesAt always takes 8 bytes.
        Bytes block = Block(12, c.minor, {{1, Text("outer")}}, 0);
        const uint64_t namesAt = block.size();
        block = Block(12, c.minor, {{1, Text("outer")}}, 0, namesAt);
        // Entry 0 starts right after the table; entry 1 points at text.
        const uint64_t afterTable = 8 + 2 * c.entrySize;
        // An offset of 0 finds the data right behind the table, while entry 1 counts from the
        // table's start: in the short form 8 + 2 * 277 = 562, plus the 75 bytes of inner, so 637.
        Bytes names = NamesTable(longForm, {{u"Fen\u00EAtre", 0}, {u"Notes", afterTable + inner.size()}});
        block.insert(block.end(), names.begin(), names.end());
        block.insert(block.end(), inner.begin(), inner.end());
        PutText(block, "plain text, no element file here");

        ElementFileOver outer(ElementFile({block}));
        ASSERT_TRUE(outer.Open());
        ASSERT_EQ(outer.file->nNameCount(), 2u);
        EXPECT_EQ(outer.file->Name(1).word2, 8u);
        EXPECT_EQ(outer.file->nFindName(u"FENETRE"), 0);  // case and accents ignored
        EXPECT_EQ(outer.file->nFindName(u"notes"), 1);
        EXPECT_EQ(outer.file->nFindName(u"Other"), -1);

        CEltProjetFile* embedded = nullptr;
        // On success the caller owns the returned object and has to delete it.
        ASSERT_TRUE(outer.file->bOpenEmbedded(0, &embedded));
        ASSERT_NE(embedded, nullptr);
        Bytes holder;
        ASSERT_TRUE(embedded->bReadPart(0, holder, 0, nullptr, 0));
        EXPECT_EQ(std::string(holder.begin(), holder.end()), "inner code");
        delete embedded;
        EXPECT_EQ(outer.PartText(0), "outer");  // the outer file reads on

        // Finding nothing is not a failure: the call returns true and sets the pointer to null, so
        // a caller has to test both.
        EXPECT_TRUE(outer.file->bOpenEmbedded(1, &embedded));  // no signature there
        EXPECT_EQ(embedded, nullptr);
        EXPECT_TRUE(outer.file->bOpenEmbedded(5, &embedded));  // no such entry
        EXPECT_EQ(embedded, nullptr);
    }
}

TEST(ElementFile, RefusesMalformedFiles)
{
    // 94 bytes: 24 up to the block, then a version 3.0 block of 57 + 4 + 5 + 4.
    const Bytes good = ElementFile({Block(3, 0, {{1, Text("code")}}, 0)});
    const size_t block = 24;  // the newest block follows the header and the format word
    auto patched = [&](size_t offset, uint64_t value, int size) {
        Bytes bytes = good;
        for (int i = 0; i < size; ++i)
            bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
        return bytes;
    };
    Bytes noFormat = FileHeader(1);
    noFormat.push_back(1);
    Bytes formatOneShort = FileHeader(1);
    formatOneShort.insert(formatOneShort.end(), {1, 0, 0});
    Bytes cutTable = good;
    // Leaves the count whole and 2 bytes of the first 5-byte entry.
    cutTable.resize(block + 57 + 4 + 2);
    Bytes tableOneShort = good;
    tableOneShort.resize(block + 57 + 4 + 4);
    Bytes countOneShort = good;
    countOneShort.resize(block + 57 + 3);
    struct Case {
        const char* name;
        Bytes bytes;
        std::vector<uint32_t> messages;
        const char16_t* debugLine;
    };
    // A broken format word gives 28010 and a broken distance 28240. Trouble inside the block gives
    // 28238 followed by 28901, or by 28902 when the header carries sub-version 3. A count of
    // 0x40000000 would need 5 * 2^30 bytes, more than 32 bits hold, and the debug line shows the
    // size capped at 4294967295.
    const Case cases[] = {
        {"no format word", noFormat, {28010}, u"Octet attendu=<4>, octet lu=<1>"},
        {"format word one byte short", formatOneShort, {28010}, u"Octet attendu=<4>, octet lu=<3>"},
        {"distance one byte short", Bytes(good.begin(), good.begin() + block + 7), {28240},
         u"Octet attendu=<8>, octet lu=<7>"},
        {"distance past the end", patched(block, 5000, 8), {28240}, u"octet lu=<"},
        {"no block at all", Bytes(good.begin(), good.begin() + block + 3), {28240}, u"Octet attendu=<8>, octet lu=<3>"},
        {"major 0", patched(block + 12, 0x0000, 4), {28238, 28901}, u"Version entete majeure lu=<0>"},
        {"oldest reader too new", patched(block + 32, 0x100000, 4), {28238, 28901}, u"majeure lu=<16>"},
        {"part count beyond the data", patched(block + 57, 0x40000000, 4), {28238, 28901},
         u"Octet attendu=<4294967295>"},
        {"part table cut", cutTable, {28238, 28901}, u"Octet attendu=<5>, octet lu=<2>"},
        {"part table one byte short", tableOneShort, {28238, 28901}, u"Octet attendu=<5>, octet lu=<4>"},
        {"part count one byte short", countOneShort, {28238, 28901}, u"Octet attendu=<4>, octet lu=<3>"},
        {"names beyond the data", patched(block + 24, 1u << 30, 8), {28238, 28901}, u"Octet attendu="},
        {"sub-version names it", ElementFile({Block(0, 0, {}, 0)}, 3), {28238, 28902}, u"majeure"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ElementFileOver element(c.bytes);
        EXPECT_FALSE(element.Open());
        EXPECT_EQ(element.Messages(), c.messages);
        EXPECT_TRUE(element.HasDebugLine(c.debugLine));
        CXError* error = element.file->pGetError();
        EXPECT_EQ(error->nLevel, 2);
        // A refused file is still named in the error, and it leaves no parts behind.
        const char16_t* source = nullptr;
        ASSERT_TRUE(error->bGetInfoItem(EIT_SRCFILE, &source));
        EXPECT_EQ(std::u16string(source), u"\\App\\w.kvw");
        EXPECT_EQ(element.file->nPartCount(), 0u);
    }
}

TEST(ElementFile, RefusesPartsBeyondTheData)
{
    Bytes badVariant;
    Put(badVariant, 1, 4);  // the first word must be 0
    Put(badVariant, 0, 2);
    Bytes bytes = ElementFile({Block(3, 0, {{1, Text("code")}, {0x12, badVariant}}, 0)});
    // Takes off 8 bytes: the 6 of part 1 and the last 2 of part 0. The tables stay whole, so Open
    // succeeds and the loss shows only when a part is read.
    bytes.resize(bytes.size() - badVariant.size() - 2);  // part 0 loses its last 2 bytes
    ElementFileOver element(bytes);
    ASSERT_TRUE(element.Open());
    EXPECT_EQ(element.PartText(0), "<failed>");
    EXPECT_EQ(element.Messages(), std::vector<uint32_t>{28239});
    EXPECT_TRUE(element.HasDebugLine(u"##(CEltProjetFile)-Octet attendu=<4>, octet lu=<2>##"));
    EXPECT_EQ(element.file->pGetError()->nLevel, 2);
    EXPECT_EQ(element.PartText(1, 2), "<failed>");
    EXPECT_EQ(element.PartText(7), "<failed>");
    EXPECT_EQ(element.file->nPartSize(1, 2), -1);
}

} // namespace
