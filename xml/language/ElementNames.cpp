/*
 * Holds the fixed table of element names and serves it in two ways: one name by its number, or all
 * the names as one sealed block. Both read the same table, so a name changed there changes in
 * both. The lookup goes straight to a row by its index and does not search, which makes the order
 * of the rows part of the contract: the row numbered n must stand at index n - 1. Names are not
 * unique (Title stands at 119, 138, 158 and 164), so only the number identifies an element.
 */
#include "xml/language/ElementNames.h"

#include <iterator>
#include <vector>

#include "common/component/NamesBlockWriter.h"

namespace {

// Functions, constants, then the types in the order of the type table,
// each followed by its properties and its members.
constexpr CNumberedName kNames[] = {
    {1, u"xmlOpenNamed"}, {2, u"xmlCloseNamed"}, {3, u"xmlElementName"}, {4, u"xmlRead"}, {5, u"xmlFirst"},
    {6, u"xmlPrevious"}, {7, u"xmlNext"}, {8, u"xmlLast"}, {9, u"xmlOutside"}, {10, u"xmlChild"},
    {11, u"xmlFind"}, {12, u"xmlParentName"}, {13, u"xmlParent"}, {14, u"xmlRoot"}, {15, u"xmlCancelFind"},
    {16, u"xmlPositionKind"}, {17, u"xmlExtractText"}, {18, u"xmlFound"}, {19, u"xmlDecodeText"},
    {20, u"xmlEncodeText"}, {21, u"xmlModify"}, {22, u"xmlRename"}, {23, u"xmlAddChild"},
    {24, u"xmlAddAttribute"}, {25, u"xmlInsertElement"}, {26, u"xmlDelete"}, {27, u"xmlCopyNamed"},
    {28, u"xmlInsertDocument"}, {29, u"xmlNodePath"}, {30, u"xmlBuildText"}, {31, u"xmlSavePosition"},
    {32, u"xmlRestorePosition"}, {33, u"xmlRunXPath"}, {34, u"xmlXPathResult"}, {35, u"xmlHasChildren"},
    {36, u"xmlNamespacePrefix"}, {37, u"xmlNamespaceUri"}, {38, u"xmlGetValue"}, {39, u"xmlSetValue"},
    {40, u"rssLoad"}, {41, u"rssBuildText"}, {42, u"rssSave"}, {43, u"rssClose"}, {44, u"xmlLoad"},
    {45, u"xmlSave"}, {46, u"xmlNamespaceOfPrefix"}, {47, u"xmlNamespaceOfUri"}, {48, u"wsNewEntity"},
    {49, u"wsCall"}, {50, u"wsSetTexts"}, {51, u"xmlValidate"}, {52, u"xmlValidateNode"}, {53, u"xmlSignWith"},
    {54, u"xmlVerify"}, {55, u"xmlSign"}, {56, u"xmlParseValidate"}, {57, u"xmlParseHtml"},
    {58, u"xmlParseEntities"}, {59, u"xmlParseOption16"}, {60, u"xmlParseOption32"}, {61, u"xmlParseOption64"},
    {62, u"xmlFindElement"}, {63, u"xmlFindAttribute"}, {64, u"xmlFindValue"}, {65, u"xmlFindExact"},
    {66, u"xmlNoNode"}, {67, u"xmlSourceAddress"}, {68, u"xmlInsertBefore"}, {69, u"xmlInsertAfter"},
    {70, u"xmlSourceAuto"}, {71, u"xmlSourceText"}, {72, u"xmlSourceFile"}, {73, u"xmlNoValidation"},
    {74, u"xmlNoDeclaration"}, {75, u"xmlIndented"}, {76, u"xmlElementNode"}, {77, u"xmlPositionAttribute"},
    {78, u"xmlPositionText"}, {79, u"xmlPositionComment"}, {80, u"xmlPositionInstruction"},
    {81, u"xmlTextNode"}, {82, u"xmlPositionDocument"}, {83, u"xmlPositionDocumentType"},
    {84, u"xmlPositionFragment"}, {85, u"xmlPositionNotation"}, {86, u"xmlPositionHtml"},
    {87, u"xmlPositionDtd"}, {88, u"xmlFindEverywhere"}, {89, u"xmlKeepPosition"}, {90, u"xmlCDataNode"},
    {91, u"xmlLastPositionKind"}, {92, u"rssNoIndent"}, {93, u"rssNoDeclaration"}, {94, u"rssIndented"},
    {95, u"wsOption4"}, {96, u"wsSoap12"}, {97, u"xmlSignature1"}, {98, u"xmlSignature2"},
    {99, u"xmlSignature3"}, {100, u"xmlSignature4"}, {101, u"xmlSignature5"}, {102, u"xmlSignature6"},
    {103, u"xmlSignature7"}, {104, u"xmlSignature8"}, {105, u"xmlSignature9"}, {106, u"xmlSignature10"},
    {107, u"xmlSignature11"}, {108, u"xmlSignature12"}, {109, u"xmlSignature13"}, {110, u"xmlSignature14"},
    {111, u"xmlSignature15"}, {112, u"xmlSignature16"}, {113, u"xmlSignature17"}, {114, u"xmlSignature18"},
    {115, u"rssFlux"}, {116, u"Version"}, {117, u"Channels"}, {118, u"rssCanal"}, {119, u"Title"},
    {120, u"Link"}, {121, u"Description"}, {122, u"Language"}, {123, u"Copyright"}, {124, u"Editor"},
    {125, u"WebMaster"}, {126, u"PublicationDate"}, {127, u"BuildDate"}, {128, u"Generator"},
    {129, u"TimeToLive"}, {130, u"Rating"}, {131, u"Category"}, {132, u"Cloud"}, {133, u"Image"},
    {134, u"TextInput"}, {135, u"Entries"}, {136, u"rssEntrée"}, {137, u"Category"}, {138, u"Title"},
    {139, u"Link"}, {140, u"Source"}, {141, u"Description"}, {142, u"Author"}, {143, u"Comments"},
    {144, u"PublicationDate"}, {145, u"Enclosure"}, {146, u"Identifier"}, {147, u"rssSource"}, {148, u"Text"},
    {149, u"Address"}, {150, u"rssIdentifiant"}, {151, u"Text"}, {152, u"Permanent"},
    {153, u"rssDocumentJoint"}, {154, u"Address"}, {155, u"Length"}, {156, u"MediaType"},
    {157, u"rssSaisieTexte"}, {158, u"Title"}, {159, u"Description"}, {160, u"Name"}, {161, u"Link"},
    {162, u"rssImage"}, {163, u"Address"}, {164, u"Title"}, {165, u"Link"}, {166, u"Width"}, {167, u"Height"},
    {168, u"Description"}, {169, u"rssCloud"}, {170, u"Domain"}, {171, u"Port"}, {172, u"Path"},
    {173, u"Procedure"}, {174, u"Protocol"}, {175, u"rssCatégorie"}, {176, u"Text"}, {177, u"Domain"},
    {178, u"xmlDocument"}, {179, u"Encoding"}, {180, u"Version"}, {181, u"Nodes"}, {182, u"Element"},
    {183, u"xmlNoeud"}, {184, u"Value"}, {185, u"Name"}, {186, u"XmlSource"}, {187, u"Kind"},
    {188, u"Namespace"}, {189, u"Occurrence"}, {190, u"Exists"}, {191, u"Children"}, {192, u"Attributes"},
    {193, u"Namespaces"}, {194, u"Child"}, {195, u"Siblings"}, {196, u"Attribute"}, {197, u"xmlAttribut"},
    {198, u"Name"}, {199, u"Value"}, {200, u"Namespace"}, {201, u"Missing"}, {202, u"xmlNamespace"},
    {203, u"Prefix"}, {204, u"Uri"}, {205, u"wsClient"}, {206, u"Description"}, {207, u"Service"},
    {208, u"Address"}, {209, u"Timeout"}, {210, u"User"}, {211, u"Options"}, {212, u"Version"}, {213, u"Close"},
    {214, u"xsdEntité"}, {215, u"Value"}, {216, u"Present"}, {217, u"Occurrences"}, {218, u"TypeName"},
    {219, u"Member"}, {220, u"Next"}, {221, u"AttributeOf"}, {222, u"wsRéponse"}, {223, u"Entity"},
    {224, u"Content"}, {225, u"Result"}, {226, u"xsdAttribut"}, {227, u"Value"}, {228, u"Present"},
    {229, u"wsRequête"}, {230, u"Content"}, {231, u"Text"},
};
// Ties the table to the published count, so that the range test in the lookup also bounds the
// array index, and the count given to the block writer matches the rows. It checks the number of
// rows only, not their numbering: two rows exchanged by mistake would still compile, and the
// lookup would then return the wrong names. A row added in the middle means renumbering those
// after it and raising kXmlNameCount.
static_assert(std::size(kNames) == kXmlNameCount);

}  // namespace

// Finds the name by index alone, without reading the number stored in the row. The result is never
// null, and it points into static data, so the caller neither frees it nor has to copy it to keep
// it.
const char16_t* pszXmlElementName(uint32_t number) noexcept {
  // Zero has to be caught before the subtraction below, since the number is unsigned and 0 - 1
  // would wrap to a huge index. The last valid number is 231; 232 already gives the empty text.
  if (number == 0 || number > kXmlNameCount) return u"";
  // Number 1 reads row 0, xmlOpenNamed, and number 178 reads row 177, xmlDocument.
  return kNames[number - 1].name.data();  // literals: terminated
}

// The span returned is a view of a block that this function keeps, so callers must not free it,
// and repeated calls give the same bytes.
std::span<const uint8_t> XmlNamesBlock() noexcept {
  // A local static is built on the first call, and the language makes other threads that arrive
  // meanwhile wait for it. Being const, the vector never reallocates, which keeps the spans
  // already handed out valid. It must stay static: a plain local would leave the caller with a
  // view of freed memory.
  static const std::vector<uint8_t> sealed = CNamesBlockWriter::SealSameInEveryColumn(kXmlNameCount, kNames);
  // The vector converts to a span without copying; an empty vector gives an empty span, which is
  // how a failed build reaches the caller.
  return sealed;
}
