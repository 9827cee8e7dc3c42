#pragma once
// The definitions of the compile messages this library makes: number,
// category word and text in each language column (%1 stands for the
// message's insert). The Chinese column falls back to the English text.
#include <cstdint>

// Numbers of the messages of the lexer, the parser and the code generator.
enum CompileErrorNumber : int32_t {
  kErrInvalidLiteral = 1,
  kErrSourceUnreadable = 2,
  kErrUnterminatedString = 3,
  kErrUnterminatedNameLiteral = 4,
  kErrParserStackOverflow = 5,
  kErrUnexpectedEndOfLine = 6,
  kErrTokenTooLong = 7,
  kErrMissingEnd = 9,
  kErrUnexpectedEnd = 10,
  kErrUnterminatedQuotedName = 15,
  kErrMissingParenthesis = 22,
  kErrMissingBracket = 25,
  kErrMissingThen = 27,
  kErrMissingDo = 28,
  kErrMissingOperand = 29,
  kErrBadDeclaration = 38,
  kErrBadProcedureHeader = 39,
  kErrMisplacedKeyword = 40,
  kErrBadStatement = 50,
  kErrUnexpectedCharacter = 82,
  kErrIsolatedSingleQuote = 84,
  kErrIsolatedDoubleQuote = 85,
  kErrBlockMarkerUnclosed = 86,
  kErrTextTooLongForLiteral = 81,
  kErrTextNotInCodePage = 83,
  kErrTooManyLines = 79,
  kErrElseWithoutIf = 14,
  kErrOnRefused = 70,
  kErrConstructRefused = 102,
  kErrArgumentAfterParameters = 212,
  kErrParametersOutsideArguments = 213,
  kErrStatementRefused = 1109,
  kErrOperandTypeRefused = 502,
  kErrUnknownMember = 504,
  kErrUnknownColonMember = 508,
  kErrUnknownFamilyMember = 509,
  kErrStructureHasNoFamily = 539,
  kErrObjectHasNoFamily = 540,
  kErrAutomationMember = 549,
  kErrUnknownRedirection = 506,
  kErrPropertyNotApplicable = 704,
  kErrLogicalOperandRefused = 523,
  kErrNoAddress = 529,
  kErrComputedNameNotText = 533,
  kErrDoubleComparisonPair = 536,
  kErrNullInOrdering = 537,
  kErrSeparatedComparisonWithoutEqual = 544,
  kErrNotAUnitIndex = 554,
  kErrListInConcatenation = 556,
  kErrValueListExpected = 562,
  kErrValueListNotExpected = 563,
  kErrColonAsOperand = 624,
  // This library's own messages, numbered apart from the language's
  // (90 and 92 are two of the loop section messages).
  kErrUnknownCompileMode = 9000,
  kErrNoCodeGenerator = 9001,
  kErrTooManyParameters = 9002,
  kErrPositionalAfterNamed = 9004,
  kErrUnknownType = 103,
  kErrUnknownVariable = 362,
  kErrNameNotVisible = 318,
  kErrOnlyObjectsFreed = 130,
  kErrIncrementRefused = 507,
  kErrDecrementRefused = 530,
  kErrCopyStoreRefused = 552,
  kErrShareStoreRefused = 553,
  kErrIndexCount = 117,
  kErrNotStorable = 607,
  kErrCallNotStorable = 606,
  kErrValueGivesNoValue = 610,
  kErrValueWithoutType = 843,  // a returned value or an argument
  kErrMoreTargetsThanValues = 614,
  kErrNoSyntaxFits = 802,
  kErrTakesNoArguments = 801,
  kErrNeedsArguments = 805,
  // Procedure headers.
  kErrSizedParameterText = 140,
  kErrDefaultMissing = 204,
  kErrVariadicNotLast = 211,
  kErrNotAReturnType = 220,
  kErrDynamicReturnType = 221,
  kErrNoSubscript = 511,
  kErrNoPartsHere = 514,
  kErrNoParts = 515,
  kErrBoundNotInteger = 516,
  kErrBoundBelowOne = 531,
  kErrLengthBelowOne = 532,
  kErrRangeOfArray = 548,
  kErrNoWithSubject = 1001,
  kErrObjectWordOutsideWatch = 1057,
  kErrNotAClassMember = 1003,
  kErrMethodNotAValue = 1060,
  kErrInlineClassRefused = 1045,
  kErrNotAType = 1076,
  kErrMemberInitialValue = 1082,
  kErrMemberDeclaredTwice = 1037,
  // Structures and composed variables declared in place.
  kErrStructureConstant = 1031,
  kErrStructureBase = 1032,
  kErrStructureAccessSection = 1033,
  kErrComposedConstant = 1047,
  kErrComposedBase = 1048,
  kErrComposedAccessSection = 1049,
  kErrComposedMemberTwice = 1050,
  kErrStructureHoldsItself = 1066,
  kErrArrayInComposed = 137,
  kErrBareArrayInComposed = 138,
  kErrMemberTypeRefused = 148,
  kErrAbstractClass = 1083,
  kErrClassNotInstantiable = 1084,
  kErrVariableExcluded = 5864,
  // Declarations and their types.
  kErrGlobalOutsideElement = 101,
  kErrNotDynamic = 104,
  kErrBadSize = 108,
  kErrFixedTextSize = 109,
  kErrZeroEndedTextSize = 110,
  kErrPascalTextSize = 111,
  kErrTooManyDimensions = 112,
  kErrArrayWithoutDimensions = 113,
  kErrDimensionNotConstant = 115,
  kErrDimensionNotInteger = 116,
  kErrClassNameNotText = 122,
  kErrNameAlreadyDeclared = 126,
  kErrTextSizeOutOfRange = 135,
  kErrTextSizeMissing = 141,
  kErrAutomationOutOfReach = 142,
  kErrAssocOptionsNotInteger = 143,
  kErrAssocKeyTypeNotInteger = 144,
  kErrAssocKeySizeNotInteger = 145,
  kErrAssocParameterNotConstant = 146,
  kErrBadPrecision = 147,
  kErrDimensionSizeMissing = 149,
  kErrFixedDimensionBelowOne = 155,
  kErrAnsiTextForTarget = 156,
  kErrCopyInitialisationOfReference = 166,
  kErrSeveralNamesForAType = 167,
  kErrObjectTypeByInitialValue = 501,
  kErrTypeNotDeclarable = 502,
  kErrMoreValuesThanNames = 615,
  kErrMissingName = 616,
};

// The names of the kinds of what a name can denote, without article.
inline constexpr int32_t kTextLocalVariable = 3257;
inline constexpr int32_t kTextExternalDeclaration = 3298;

// The note added to an availability message about a member of an
// external component.
inline constexpr int32_t kTextComponentNote = 8130;

// The text put in front of a message made inside a procedure.
inline constexpr int32_t kMsgInProcedure = 1181;

struct CompileMessageDefinition {
  int32_t number;
  int32_t categoryWord;  // 0: an error
  const char16_t* text[2];  // French, English
};

// The definition of a number, or null.
const CompileMessageDefinition* pFindCompileMessage(int32_t number) noexcept;
// The text of a number in a language column (0 French, 1 English,
// 2 Chinese), or null when the number has none.
const char16_t* pszComponentText(int32_t number, int32_t column) noexcept;
