/*
 * Supplies the names of the image functions and constants as one sealed block of bytes, made from
 * a numbered list on first request. The numbers tie each name to an entry in the element tables,
 * so the list and those tables have to change together.
 */
#include "images/language/ImageNames.h"

#include <vector>

#include "common/component/NamesBlockWriter.h"

namespace {

// Numbers 1 to 17 follow the function rows, and a constant's number is its index plus 18. Number
// 19, for example, belongs to index 1, the value 0x8298. Adding a function would therefore shift
// the numbers of all constants.
constexpr CNumberedName kNames[] = {
    // Functions, in the order of the function table.
    {1, u"imgFlip"}, {2, u"imgMirror"}, {3, u"imgRotate"}, {4, u"imgAdjust"}, {5, u"imgResize"},
    {6, u"imgTagValue"}, {7, u"imgTagText"}, {8, u"imgTagRelease"}, {9, u"imgAdjustValues"},
    {10, u"imgAdjustFirst"}, {11, u"imgAdjustSecond"}, {12, u"imgAdjustThird"}, {13, u"imgTagCount"},
    {14, u"imgTagQuery"}, {15, u"imgDocumentPageSize"}, {16, u"imgDocumentPageCount"},
    {17, u"imgDocumentIsValid"},
    // The picture tags.
    {18, u"imgTagNone"}, {19, u"imgTagCopyright"}, {20, u"imgTagMake"}, {21, u"imgTagDescription"},
    {22, u"imgTagModel"}, {23, u"imgTagOrientation"}, {24, u"imgTagXResolution"}, {25, u"imgTagYResolution"},
    {26, u"imgTagResolutionUnit"}, {27, u"imgTagDateTaken"}, {28, u"imgTagExposureTime"},
    {29, u"imgTagFNumber"}, {30, u"imgTagVersion"}, {31, u"imgTagCompressedBits"}, {32, u"imgTagShutterSpeed"},
    {33, u"imgTagAperture"}, {34, u"imgTagBrightness"}, {35, u"imgTagExposureBias"},
    {36, u"imgTagMaxAperture"}, {37, u"imgTagSubjectDistance"}, {38, u"imgTagMeteringMode"},
    {39, u"imgTagLightSource"}, {40, u"imgTagFlash"}, {41, u"imgTagFocalLength"}, {42, u"imgTagUserComment"},
    {43, u"imgTagPixelWidth"}, {44, u"imgTagPixelHeight"}, {45, u"imgTagSoftware"},
    {46, u"imgTagExposureProgram"}, {47, u"imgTagMakerNote"},
    // The other constants.
    {48, u"imgValue1"}, {49, u"imgValue3"}, {50, u"imgValue4"}, {51, u"imgValue9"}, {52, u"imgValue2"},
    {53, u"imgValue10"}, {54, u"imgValue5"}, {55, u"imgValue7"}, {56, u"imgValue8"}, {57, u"imgValue16"},
};

}  // namespace

std::span<const uint8_t> ImageNamesBlock() noexcept {
  // The static vector is initialised once, even when several threads ask at the same time. The
  // returned span refers to its bytes, so the vector must not be a plain local.
  static const std::vector<uint8_t> sealed = CNamesBlockWriter::SealSameInEveryColumn(kImageNameCount, kNames);
  return sealed;
}
