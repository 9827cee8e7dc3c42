/*
 * Keeps the component's element names in one numbered table and serves it in two ways: a linear
 * search for the name of a single number, and a sealed byte block made from the whole table. Both
 * read the same rows, so a changed name reaches them together. The type records hash the member
 * names they get from the search, so renaming a member changes its hash as well.
 */
#include "archives/language/ArchiveNames.h"

#include <vector>

#include "common/component/NamesBlockWriter.h"

namespace archives {

namespace {

// Functions 1-33, constants 34-67.
constexpr CNumberedName kNames[] = {
    {1, u"zipAddFile"}, {2, u"zipAddFileList"}, {3, u"zipAddFolder"}, {4, u"zipRename"}, {5, u"zipFindFile"},
    {6, u"zipCreate"}, {7, u"zipSelfExtracting"}, {8, u"zipSplit"}, {9, u"zipIsSpanned"}, {10, u"zipFilePath"},
    {11, u"zipExtractFile"}, {12, u"zipExtractAll"}, {13, u"zipClose"}, {14, u"zipCurrentFile"}, {15, u"zipFileInfo"},
    {16, u"zipListFiles"}, {17, u"zipErrorText"}, {18, u"zipFileCount"}, {19, u"zipVolumeCount"},
    {20, u"zipSplitCount"}, {21, u"zipOpen"}, {22, u"zipJoin"}, {23, u"zipDelete"}, {24, u"zipDeleteList"},
    {25, u"zipDeleteAll"}, {26, u"zipArchiveSize"}, {27, u"zipFileSize"}, {28, u"zipPassword"},
    {29, u"zipCompressionLevel"}, {30, u"zipIsOpen"}, {31, u"zipExtractList"}, {32, u"zipAttach"}, {33, u"zipLoad"},
    {34, u"zipConstant34"}, {35, u"zipConstant35"}, {36, u"zipConstant36"}, {37, u"zipConstant37"},
    {38, u"zipConstant38"}, {39, u"zipConstant39"}, {40, u"zipConstant40"}, {41, u"zipConstant41"},
    {42, u"zipConstant42"}, {43, u"zipConstant43"}, {44, u"zipConstant44"}, {45, u"zipConstant45"},
    {46, u"zipConstant46"}, {47, u"zipConstant47"}, {48, u"zipConstant48"}, {49, u"zipConstant49"},
    {50, u"zipConstant50"}, {51, u"zipConstant51"}, {52, u"zipConstant52"}, {53, u"zipConstant53"},
    {54, u"zipConstant54"}, {55, u"zipConstant55"}, {56, u"zipConstant56"}, {57, u"zipConstant57"},
    {58, u"zipConstant58"}, {59, u"zipConstant59"}, {60, u"zipConstant60"}, {61, u"zipConstant61"},
    {62, u"zipConstant62"}, {63, u"zipConstant63"}, {64, u"zipConstant64"}, {65, u"zipConstant65"},
    {66, u"zipConstant66"}, {67, u"zipConstant67"},
    // The types and their members; 73 and 79, 74 and 80 share a name.
    {68, u"zipArchive"}, {69, u"Password"}, {70, u"FileCount"}, {71, u"VolumeCount"}, {72, u"CompressionLevel"},
    {73, u"Size"}, {74, u"CompressedSize"}, {75, u"Kind"}, {76, u"File"}, {77, u"zipFichierArchivé"},
    {78, u"Name"}, {79, u"Size"}, {80, u"CompressedSize"}, {81, u"CreationDate"}, {82, u"ModificationDate"},
    {83, u"AccessDate"}, {84, u"Attributes"}, {85, u"Encrypted"}, {86, u"Content"},
};

}  // namespace

// The result points to a string literal, so the caller must not free it and may keep it. Number 76
// gives File, while 0 or 87 matches no row.
const char16_t* pszArchiveElementName(uint32_t number) noexcept {
  for (const CNumberedName& name : kNames)
    if (name.number == number) return name.name.data();  // a literal: terminated
  // An empty text instead of null lets callers walk the result without a test.
  return u"";
}

std::span<const uint8_t> ArchiveNamesBlock() noexcept {
  // The first call builds the block and later calls share it, so the span stays valid while the
  // program runs. The count of 86 matches the rows 1 to 86; both must grow together.
  static const std::vector<uint8_t> sealed = CNamesBlockWriter::SealSameInEveryColumn(kArchiveNameCount, kNames);
  return sealed;
}

}  // namespace archives
