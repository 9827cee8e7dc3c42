/*
 * Fixes the table of operations through which callers reach a library object by slot number. Most
 * defaults answer a constant, forward to another operation or refuse, so a class overrides just
 * what it supports. The property pairs take a CTypedValue and answer an object pointer, while the
 * direct getters answer a plain number. The font properties 80 and 112 to 121 have working bodies
 * in the base, built on pGetFont and SetFont: a class that overrides those two gets the whole
 * group. The helper macros exist only while the class is being declared and are undefined after
 * it.
 */
#pragma once
// ILanguageObject: the interface of every object of the control library that
// the language sees (the application object, plain language objects and, as
// the first 522 operations of the field interface, every field). Other
// components call its operations by position, so the order below is fixed
// (the slot of each operation in the comments). Defaults are what a class
// gets when it does not override; "not available" means the shared body that
// raises the library's not-available flag and answers the object unchanged.
#include <cstdint>

#include "controls/objectmodel/language/SharedDefaults.h"

// Only pointers to these types appear below, so declarations are enough and the header does not
// pull in their definitions.
class CTypedValue;
class CXError;
class IValueReceiver;

// Operations without a settled role answer as their default says.
#define KP_SLOT_NULL(slot) \
  virtual void* Reserved##slot(uintptr_t, uintptr_t) noexcept { return nullptr; }
// Answers whatever nReturnArgument makes of the first argument; the second is not used. The result
// is a plain word, so a caller that passes an address has to convert it both ways.
#define KP_SLOT_FIRST(slot) \
  virtual uintptr_t Reserved##slot(uintptr_t first, uintptr_t) noexcept { return nReturnArgument(first); }
// The slot number is pasted into the method's name, so KP_SLOT_ONE(29) declares Reserved29. That
// gives each reserved slot its own virtual function; a number used twice with the same parameters
// would not compile.
#define KP_SLOT_ONE(slot) \
  virtual uintptr_t Reserved##slot(uintptr_t, uintptr_t) noexcept { return 1; }
// The shared body is given a null pointer, not the caller's value, so this default has no way to
// write to that value. A caller cannot expect a result in it.
#define KP_SLOT_NOT_AVAILABLE(slot) \
  virtual ILanguageObject* Reserved##slot(CTypedValue*) noexcept { return nPropertyNotAvailable(nullptr); }
// The set and the get operation of one property pair.
#define KP_PROPERTY_PAIR(name)                                                                  \
  virtual ILanguageObject* Set##name(CTypedValue*) noexcept { return nPropertyNotAvailable(nullptr); } \
  virtual ILanguageObject* Get##name(CTypedValue*) noexcept { return nPropertyNotAvailable(nullptr); }
// A pair whose get (or both operations) the base defines.
#define KP_PROPERTY_GET(name)                                                                   \
  virtual ILanguageObject* Set##name(CTypedValue*) noexcept { return nPropertyNotAvailable(nullptr); } \
  virtual ILanguageObject* Get##name(CTypedValue* out) noexcept;
// Neither operation has a body here, so both need a definition in a source file. For Property112
// these are SetProperty112 in slot 329 and GetProperty112 in slot 330. Exchanging the two lines of
// the macro would turn reads into writes for callers that go by number.
#define KP_PROPERTY_BOTH(name)                          \
  virtual ILanguageObject* Set##name(CTypedValue* value) noexcept; \
  virtual ILanguageObject* Get##name(CTypedValue* out) noexcept;

// The class holds no data members, so everything an object remembers (count, name, identity, font)
// belongs to the implementing class. A new virtual function placed between existing ones moves
// every later slot, and callers built against the old order would then reach the wrong operation.
class ILanguageObject {
 public:
  // Flags of Destroy.
  static constexpr uint32_t kDestroyFree = 1;

  // Takes the first slot, and objects are ended through it, because the destructor is protected
  // and not virtual.
  virtual void Destroy(uint32_t flags) noexcept = 0;                          // 0
  // The number given to a macro only forms the name. The real slot follows from the position in
  // the class, so dropping or moving one of these calls shifts everything after it even though the
  // numbers still look right.
  KP_SLOT_FIRST(1)
  virtual void* pGetCompanion() noexcept = 0;                                 // 2
  // Both reference operations are pure, because the interface has no count of its own to change.
  virtual ILanguageObject* nAddReference() noexcept = 0;                      // 3
  virtual uint32_t nReleaseReference() noexcept = 0;                          // 4
  virtual void* CreateCompanion() noexcept = 0;                               // 5
  // Slot 60 forwards here, so overriding this operation changes both answers unless a class also
  // overrides 60. The text is const and comes back as a plain pointer, unlike the heap strings of
  // slots 39, 117 and 507.
  virtual const char16_t* pszGetName() noexcept = 0;                          // 6
  virtual void SetName(const char16_t* name) noexcept = 0;                    // 7
  virtual void* pGetDefaultDataSource() noexcept;                             // 8
  // Slots 9, 30 and 31 share one refusal, pRefuseOperation, which receives the caller's error
  // object unchanged.
  virtual void* pUnsupported9(CXError* error) noexcept { return pRefuseOperation(error); }  // 9
  // The base knows no handlers: it answers null for every event and leaves `fallback` unused.
  virtual void* pGetEventHandler(uint32_t event, uintptr_t fallback) noexcept { return nullptr; }  // 10
  // Leads through slot 48 to pGetCompanion. Overriding 48 therefore changes slots 11 and 46 as
  // well, while overriding this one changes nothing else.
  virtual void* Reserved11() noexcept { return pGetCompanionInterface(); }  // 11
  virtual ILanguageObject* pFindByName(const char16_t* name, uint32_t kind) noexcept;  // 12
  KP_SLOT_FIRST(13)
  KP_SLOT_NULL(14) KP_SLOT_NULL(15) KP_SLOT_NULL(16) KP_SLOT_NULL(17) KP_SLOT_NULL(18) KP_SLOT_NULL(19)
  virtual uint32_t nGetControlType() noexcept = 0;                            // 20
  // Slot 38 calls this one and this one calls slot 52, so all three give the same answer by
  // default. A class that overrides 52 changes the three together; overriding 21 changes only 21
  // and 38.
  virtual void* Reserved21() noexcept { return Reserved52(); }                // 21
  KP_SLOT_NULL(22) KP_SLOT_NULL(23)
  virtual void SetIdentity(uint32_t uniqueId, uint32_t second) noexcept = 0;  // 24
  // In this body `this` is the address of the ILanguageObject part. In a class with several bases
  // that can differ from the address of the whole object.
  virtual ILanguageObject* Reserved25() noexcept { return this; }             // 25: the shared base part
  KP_SLOT_NULL(26) KP_SLOT_NULL(27) KP_SLOT_NULL(28)
  KP_SLOT_ONE(29)
  virtual void* pUnsupported30(CXError* error) noexcept { return pRefuseOperation(error); }  // 30
  virtual void* pUnsupported31(CXError* error) noexcept { return pRefuseOperation(error); }  // 31
  KP_SLOT_NULL(32) KP_SLOT_NULL(33) KP_SLOT_NULL(34) KP_SLOT_NULL(35) KP_SLOT_NULL(36) KP_SLOT_NULL(37)
  virtual void* Reserved38() noexcept { return Reserved21(); }                // 38
  // The text is delivered through the pointer argument and not as the result, so the caller has to
  // supply a place for it.
  virtual void GetTypeName(char16_t** text) noexcept;                         // 39 (heap string)
  KP_SLOT_NULL(40)
  KP_SLOT_ONE(41)
  KP_SLOT_FIRST(42)
  virtual uintptr_t Reserved43() noexcept { return 31; }                      // 43
  virtual bool bAcceptsElement(uint32_t elementId) noexcept;                  // 44
  KP_SLOT_NULL(45)
  virtual void* Reserved46() noexcept { return pGetCompanionInterface(); }  // 46
  virtual uintptr_t Reserved47(const char16_t* name) noexcept;                // 47
  // The meeting point for slots 11 and 46. A class whose companion is reached through a different
  // interface can override this one operation and leave pGetCompanion alone.
  virtual void* pGetCompanionInterface() noexcept { return pGetCompanion(); }  // 48
  KP_SLOT_NULL(49) KP_SLOT_NULL(50) KP_SLOT_NULL(51)
  virtual void* Reserved52() noexcept;                                        // 52: the parent's companion
  KP_SLOT_NULL(53) KP_SLOT_NULL(54) KP_SLOT_NULL(55)
  virtual bool bInElementList(uint32_t id, uint32_t list) noexcept;           // 56
  // After these two, slot 59 repeats the answer of nGetControlType, so a class that defines slot
  // 20 has 59 settled too.
  KP_SLOT_NULL(57) KP_SLOT_NULL(58)
  virtual uint32_t Reserved59() noexcept { return nGetControlType(); }        // 59
  virtual const char16_t* Reserved60() noexcept { return pszGetName(); }      // 60
  virtual bool bIsNamed(const char16_t* name) noexcept;                       // 61
  // Slots 62 to 100 are 39 separate entries that answer null. They cannot be merged or left out,
  // since they are what puts pGetParent at 101 and the font operations at 102 and 103.
  KP_SLOT_NULL(62) KP_SLOT_NULL(63) KP_SLOT_NULL(64) KP_SLOT_NULL(65) KP_SLOT_NULL(66) KP_SLOT_NULL(67)
  KP_SLOT_NULL(68) KP_SLOT_NULL(69) KP_SLOT_NULL(70) KP_SLOT_NULL(71) KP_SLOT_NULL(72) KP_SLOT_NULL(73)
  KP_SLOT_NULL(74) KP_SLOT_NULL(75) KP_SLOT_NULL(76) KP_SLOT_NULL(77) KP_SLOT_NULL(78) KP_SLOT_NULL(79)
  KP_SLOT_NULL(80) KP_SLOT_NULL(81) KP_SLOT_NULL(82) KP_SLOT_NULL(83) KP_SLOT_NULL(84) KP_SLOT_NULL(85)
  KP_SLOT_NULL(86) KP_SLOT_NULL(87) KP_SLOT_NULL(88) KP_SLOT_NULL(89) KP_SLOT_NULL(90) KP_SLOT_NULL(91)
  KP_SLOT_NULL(92) KP_SLOT_NULL(93) KP_SLOT_NULL(94) KP_SLOT_NULL(95) KP_SLOT_NULL(96) KP_SLOT_NULL(97)
  KP_SLOT_NULL(98) KP_SLOT_NULL(99) KP_SLOT_NULL(100)
  virtual ILanguageObject* pGetParent() noexcept;                             // 101
  // The font code casts this untyped answer straight to a FontDescription, and such a cast adjusts
  // nothing. An override must therefore return a pointer to exactly that type, or null, which
  // bGetLogFont takes as having no font.
  virtual void* pGetFont() noexcept;                                          // 102: not available
  // `logFont` points to a logical font in the platform's layout; the font properties pass a
  // LogFontRecord, property 80 also a platform LogFont of the same size. Its height is measured at
  // `resolution`, and kColourOmitted as the colour means that none is given. ChangeFont hands back
  // the resolution it got from the description, so an override has to cope with values other than
  // 96.
  virtual void SetFont(const void* logFont, uint32_t colour, uint32_t resolution) noexcept;  // 103: not available
  KP_SLOT_NULL(104)
  KP_SLOT_FIRST(105)
  virtual void* pGetOwnerField() noexcept { return nullptr; }                 // 106
  KP_SLOT_NULL(107) KP_SLOT_NULL(108) KP_SLOT_NULL(109) KP_SLOT_NULL(110) KP_SLOT_NULL(111) KP_SLOT_NULL(112)
  KP_SLOT_FIRST(113) KP_SLOT_FIRST(114) KP_SLOT_FIRST(115)
  KP_SLOT_NULL(116)
  virtual void GetFullName(char16_t** text) noexcept;                         // 117 (heap string)
  // The value goes to a receiver object and not into a CTypedValue, and there is no result to tell
  // the caller how it went.
  virtual void GetValueDirect(IValueReceiver* receiver) noexcept;             // 118: not available
  // 119-126: direct getters of properties 73, 26, 22, 24, 8, 9, 11 and 10.
  virtual int32_t bGetExistsDirect() noexcept { return nDirectNotAvailable(); }   // 119
  // Independent of GetProperty26: each is a virtual function of its own, so a class that overrides
  // one and not the other answers differently by the two routes. The same holds for the other
  // direct getters and their properties.
  virtual int32_t nGetTypeDirect() noexcept { return nDirectNotAvailable(); }     // 120
  virtual int32_t nGetStateDirect() noexcept { return nDirectNotAvailable(); }    // 121
  virtual int32_t bGetVisibleDirect() noexcept { return nDirectNotAvailable(); }  // 122
  virtual int32_t nGetXDirect() noexcept { return nDirectNotAvailable(); }        // 123
  virtual int32_t nGetYDirect() noexcept { return nDirectNotAvailable(); }        // 124
  // Width stands before height here, property 11 in slot 125 and property 10 in slot 126, whereas
  // the pairs below start with Property10. Sorting these two by property number would exchange
  // width and height for callers.
  virtual int32_t nGetWidthDirect() noexcept { return nDirectNotAvailable(); }    // 125
  virtual int32_t nGetHeightDirect() noexcept { return nDirectNotAvailable(); }   // 126
  // 127-498: the property pairs, set first.
  KP_PROPERTY_BOTH(Property0)  // 127, 128
  KP_PROPERTY_GET(Property1)  // 129, 130
  KP_PROPERTY_PAIR(Property2)  // 131, 132
  KP_PROPERTY_PAIR(Property3)  // 133, 134
  KP_PROPERTY_PAIR(Property4)  // 135, 136
  KP_PROPERTY_PAIR(Property5)  // 137, 138
  KP_PROPERTY_PAIR(Property6)  // 139, 140
  KP_PROPERTY_PAIR(Property7)  // 141, 142
  KP_PROPERTY_GET(Property8)  // 143, 144
  KP_PROPERTY_GET(Property9)  // 145, 146
  KP_PROPERTY_GET(Property10)  // 147, 148
  KP_PROPERTY_GET(Property11)  // 149, 150
  KP_PROPERTY_PAIR(Property15)  // 151, 152
  KP_PROPERTY_PAIR(Property16)  // 153, 154
  KP_PROPERTY_PAIR(Property17)  // 155, 156
  KP_PROPERTY_PAIR(Property18)  // 157, 158
  KP_PROPERTY_PAIR(Property19)  // 159, 160
  KP_PROPERTY_PAIR(Property20)  // 161, 162
  KP_PROPERTY_PAIR(Property21)  // 163, 164
  KP_PROPERTY_PAIR(Property22)  // 165, 166
  KP_PROPERTY_PAIR(Property23)  // 167, 168
  KP_PROPERTY_GET(Property24)  // 169, 170
  KP_PROPERTY_PAIR(Property25)  // 171, 172
  KP_PROPERTY_GET(Property26)  // 173, 174
  KP_PROPERTY_PAIR(Property27)  // 175, 176
  KP_PROPERTY_PAIR(Property28)  // 177, 178
  KP_PROPERTY_PAIR(Property29)  // 179, 180
  KP_PROPERTY_PAIR(Property30)  // 181, 182
  KP_PROPERTY_PAIR(Property31)  // 183, 184
  KP_PROPERTY_PAIR(Property32)  // 185, 186
  KP_PROPERTY_PAIR(Property33)  // 187, 188
  KP_PROPERTY_PAIR(Property34)  // 189, 190
  KP_PROPERTY_PAIR(Property35)  // 191, 192
  KP_PROPERTY_PAIR(Property36)  // 193, 194
  KP_PROPERTY_PAIR(UnusedPair1)  // 195, 196
  KP_PROPERTY_PAIR(Property38)  // 197, 198
  KP_PROPERTY_PAIR(Property39)  // 199, 200
  KP_PROPERTY_PAIR(Property40)  // 201, 202
  KP_PROPERTY_PAIR(Property41)  // 203, 204
  KP_PROPERTY_PAIR(Property42)  // 205, 206
  KP_PROPERTY_PAIR(Property43)  // 207, 208
  KP_PROPERTY_PAIR(Property44)  // 209, 210
  KP_PROPERTY_PAIR(Property45)  // 211, 212
  KP_PROPERTY_PAIR(Property46)  // 213, 214
  KP_PROPERTY_PAIR(Property47)  // 215, 216
  KP_PROPERTY_PAIR(Property48)  // 217, 218
  KP_PROPERTY_PAIR(Property49)  // 219, 220
  KP_PROPERTY_PAIR(Property50)  // 221, 222
  KP_PROPERTY_PAIR(Property51)  // 223, 224
  KP_PROPERTY_PAIR(Property52)  // 225, 226
  KP_PROPERTY_PAIR(Property53)  // 227, 228
  KP_PROPERTY_PAIR(Property54)  // 229, 230
  KP_PROPERTY_PAIR(Property55)  // 231, 232
  KP_PROPERTY_PAIR(Property56)  // 233, 234
  KP_PROPERTY_PAIR(Property57)  // 235, 236
  KP_PROPERTY_PAIR(Property58)  // 237, 238
  KP_PROPERTY_PAIR(Property59)  // 239, 240
  KP_PROPERTY_PAIR(Property60)  // 241, 242
  KP_PROPERTY_PAIR(Property61)  // 243, 244
  KP_PROPERTY_PAIR(Property62)  // 245, 246
  KP_PROPERTY_PAIR(Property63)  // 247, 248
  KP_PROPERTY_BOTH(Property64)  // 249, 250
  KP_PROPERTY_PAIR(Property65)  // 251, 252
  KP_PROPERTY_PAIR(Property66)  // 253, 254
  KP_PROPERTY_PAIR(Property67)  // 255, 256
  KP_PROPERTY_PAIR(Property68)  // 257, 258
  KP_PROPERTY_PAIR(Property69)  // 259, 260
  KP_PROPERTY_PAIR(Property70)  // 261, 262
  KP_PROPERTY_PAIR(Property71)  // 263, 264
  KP_PROPERTY_PAIR(Property72)  // 265, 266
  KP_PROPERTY_GET(Property73)  // 267, 268
  KP_PROPERTY_PAIR(Property74)  // 269, 270
  KP_PROPERTY_PAIR(Property75)  // 271, 272
  KP_PROPERTY_PAIR(Property76)  // 273, 274
  KP_PROPERTY_PAIR(Property77)  // 275, 276
  KP_PROPERTY_PAIR(Property78)  // 277, 278
  KP_PROPERTY_PAIR(Property79)  // 279, 280
  KP_PROPERTY_BOTH(Property80)  // 281, 282
  KP_PROPERTY_PAIR(Property81)  // 283, 284
  KP_PROPERTY_PAIR(Property82)  // 285, 286
  KP_PROPERTY_PAIR(Property83)  // 287, 288
  KP_PROPERTY_PAIR(Property84)  // 289, 290
  KP_PROPERTY_PAIR(Property85)  // 291, 292
  KP_PROPERTY_PAIR(Property86)  // 293, 294
  KP_PROPERTY_PAIR(Property87)  // 295, 296
  KP_PROPERTY_PAIR(Property88)  // 297, 298
  KP_PROPERTY_PAIR(Property89)  // 299, 300
  KP_PROPERTY_PAIR(Property90)  // 301, 302
  KP_PROPERTY_PAIR(Property92)  // 303, 304
  KP_PROPERTY_PAIR(Property93)  // 305, 306
  KP_PROPERTY_PAIR(Property94)  // 307, 308
  KP_PROPERTY_PAIR(Property95)  // 309, 310
  KP_PROPERTY_PAIR(Property96)  // 311, 312
  KP_PROPERTY_PAIR(Property104)  // 313, 314
  KP_PROPERTY_PAIR(Property105)  // 315, 316
  KP_PROPERTY_PAIR(Property106)  // 317, 318
  KP_PROPERTY_PAIR(Property107)  // 319, 320
  KP_PROPERTY_PAIR(Property108)  // 321, 322
  KP_PROPERTY_PAIR(Property109)  // 323, 324
  KP_PROPERTY_PAIR(Property110)  // 325, 326
  KP_PROPERTY_PAIR(Property111)  // 327, 328
  KP_PROPERTY_BOTH(Property112)  // 329, 330
  KP_PROPERTY_BOTH(Property113)  // 331, 332
  KP_PROPERTY_BOTH(Property114)  // 333, 334
  KP_PROPERTY_BOTH(Property115)  // 335, 336
  KP_PROPERTY_BOTH(Property116)  // 337, 338
  KP_PROPERTY_BOTH(Property117)  // 339, 340
  KP_PROPERTY_BOTH(Property118)  // 341, 342
  KP_PROPERTY_BOTH(Property119)  // 343, 344
  KP_PROPERTY_BOTH(Property120)  // 345, 346
  KP_PROPERTY_BOTH(Property121)  // 347, 348
  KP_PROPERTY_PAIR(Property122)  // 349, 350
  KP_PROPERTY_PAIR(Property123)  // 351, 352
  KP_PROPERTY_PAIR(UnusedPair2)  // 353, 354
  KP_PROPERTY_PAIR(Property125)  // 355, 356
  KP_PROPERTY_PAIR(Property130)  // 357, 358
  KP_PROPERTY_PAIR(Property131)  // 359, 360
  KP_PROPERTY_PAIR(Property132)  // 361, 362
  KP_PROPERTY_PAIR(Property133)  // 363, 364
  KP_PROPERTY_GET(Property136)  // 365, 366
  KP_PROPERTY_PAIR(Property137)  // 367, 368
  KP_PROPERTY_PAIR(Property138)  // 369, 370
  KP_PROPERTY_PAIR(Property139)  // 371, 372
  KP_PROPERTY_PAIR(Property140)  // 373, 374
  KP_PROPERTY_PAIR(Property141)  // 375, 376
  KP_PROPERTY_PAIR(Property142)  // 377, 378
  KP_PROPERTY_PAIR(Property145)  // 379, 380
  KP_PROPERTY_PAIR(Property146)  // 381, 382
  KP_PROPERTY_PAIR(Property147)  // 383, 384
  KP_PROPERTY_PAIR(Property149)  // 385, 386
  KP_PROPERTY_PAIR(UnusedPair3)  // 387, 388
  KP_PROPERTY_PAIR(Property153)  // 389, 390
  KP_PROPERTY_PAIR(Property154)  // 391, 392
  KP_PROPERTY_PAIR(Property155)  // 393, 394
  KP_PROPERTY_PAIR(Property156)  // 395, 396
  KP_PROPERTY_PAIR(Property157)  // 397, 398
  KP_PROPERTY_PAIR(Property158)  // 399, 400
  KP_PROPERTY_PAIR(Property159)  // 401, 402
  KP_PROPERTY_PAIR(Property160)  // 403, 404
  KP_PROPERTY_PAIR(Property161)  // 405, 406
  KP_PROPERTY_PAIR(Property162)  // 407, 408
  KP_PROPERTY_PAIR(Property163)  // 409, 410
  KP_PROPERTY_PAIR(Property164)  // 411, 412
  KP_PROPERTY_PAIR(Property165)  // 413, 414
  KP_PROPERTY_PAIR(Property166)  // 415, 416
  KP_PROPERTY_PAIR(Property167)  // 417, 418
  KP_PROPERTY_PAIR(Property168)  // 419, 420
  KP_PROPERTY_PAIR(Property170)  // 421, 422
  KP_PROPERTY_PAIR(Property171)  // 423, 424
  KP_PROPERTY_PAIR(Property172)  // 425, 426
  KP_PROPERTY_PAIR(Property173)  // 427, 428
  KP_PROPERTY_PAIR(Property174)  // 429, 430
  KP_PROPERTY_PAIR(Property175)  // 431, 432
  KP_PROPERTY_PAIR(Property176)  // 433, 434
  KP_PROPERTY_PAIR(Property177)  // 435, 436
  KP_PROPERTY_PAIR(Property178)  // 437, 438
  KP_PROPERTY_PAIR(Property179)  // 439, 440
  KP_PROPERTY_PAIR(Property180)  // 441, 442
  KP_PROPERTY_PAIR(Property244)  // 443, 444
  KP_PROPERTY_PAIR(Property245)  // 445, 446
  KP_PROPERTY_PAIR(Property181)  // 447, 448
  KP_PROPERTY_PAIR(Property183)  // 449, 450
  KP_PROPERTY_PAIR(UnusedPair4)  // 451, 452
  KP_PROPERTY_PAIR(UnusedPair5)  // 453, 454
  KP_PROPERTY_PAIR(Property199)  // 455, 456
  KP_PROPERTY_PAIR(Property208)  // 457, 458
  KP_PROPERTY_BOTH(Property211)  // 459, 460
  KP_PROPERTY_PAIR(Property212)  // 461, 462
  KP_PROPERTY_PAIR(UnusedPair6)  // 463, 464
  KP_PROPERTY_PAIR(Property254)  // 465, 466
  KP_PROPERTY_PAIR(Property257)  // 467, 468
  KP_PROPERTY_PAIR(Property260)  // 469, 470
  KP_PROPERTY_PAIR(Property261)  // 471, 472
  KP_PROPERTY_PAIR(Property262)  // 473, 474
  KP_PROPERTY_PAIR(Property264)  // 475, 476
  KP_PROPERTY_PAIR(Property265)  // 477, 478
  KP_PROPERTY_PAIR(Property266)  // 479, 480
  KP_PROPERTY_PAIR(Property267)  // 481, 482
  KP_PROPERTY_PAIR(Property268)  // 483, 484
  KP_PROPERTY_PAIR(UnusedPair7)  // 485, 486
  KP_PROPERTY_PAIR(UnusedPair8)  // 487, 488
  KP_PROPERTY_PAIR(UnusedPair9)  // 489, 490
  KP_PROPERTY_PAIR(Property288)  // 491, 492
  KP_PROPERTY_PAIR(Property289)  // 493, 494
  KP_PROPERTY_PAIR(Property290)  // 495, 496
  KP_PROPERTY_PAIR(Property291)  // 497, 498
  KP_SLOT_NOT_AVAILABLE(499) KP_SLOT_NOT_AVAILABLE(500) KP_SLOT_NOT_AVAILABLE(501)
  KP_SLOT_NOT_AVAILABLE(502) KP_SLOT_NOT_AVAILABLE(503) KP_SLOT_NOT_AVAILABLE(504)
  virtual uint32_t nNameStorageSize(uint32_t flags) noexcept;                 // 505
  // Separates two operations on the name: 505 answers a size as a number, 507 hands out the text
  // itself.
  KP_SLOT_FIRST(506)
  virtual void CopyName(char16_t** text) noexcept;                            // 507 (heap string)
  // Takes a code page number, such as 1252, and not the one-byte character set that property 121
  // stores.
  virtual void SetCharSetFromCodePage(uint32_t codePage) noexcept;            // 508
  // Compares against the two words that SetIdentity receives in slot 24. It is pure because the
  // interface does not store them, so a class has to implement both operations to match.
  virtual bool bHasIdentity(uint32_t uniqueId, uint32_t second) noexcept = 0; // 509
  // Hands the value to the given handler (its operation 292) with this
  // object's identity words; 0 without a handler.
  virtual uintptr_t nPassToHandler(void* handler, uintptr_t value) noexcept = 0;  // 510
  // Slot 513, two places on, supplies the code page in which ReadDescString reads 8-bit texts of
  // any description format other than 1.
  KP_SLOT_NULL(511)
  KP_SLOT_FIRST(512)
  virtual uint32_t nDescriptionCodePage() noexcept;                           // 513
  KP_SLOT_FIRST(514)
  virtual uintptr_t nOwnerQuery() noexcept { return 1; }                      // 515
  // Together with nOwnerQuery just above, slots 515 to 517 answer 1, not 0, when a class leaves
  // them alone.
  KP_SLOT_ONE(516) KP_SLOT_ONE(517)
  virtual uint32_t nTypeNameMessage() noexcept;                               // 518
  // The default is null and not an empty list, so code that walks a list has to test the pointer
  // before it looks for the end mark.
  virtual const int32_t* pElementList0() noexcept { return nullptr; }         // 519: ended by -1
  virtual const int32_t* pElementList1() noexcept { return nullptr; }         // 520: ended by -1
  // This list ends with 0 and the two above with -1, so one loop cannot read all three: 0 is an
  // ordinary entry there and the end here. Slot 521 is also the last one. An interface derived
  // from this class continues at 522, and an operation added here would move all of its slots.
  virtual const int32_t* pOwnElementList() noexcept { return nullptr; }       // 521: ended by 0

  // The shared not-available body of the property operations.
  ILanguageObject* nPropertyNotAvailable(CTypedValue*) noexcept;

 protected:
  // Protected, so deleting an object through this interface does not compile. It is not virtual,
  // because a virtual destructor would need room in the table and upset the numbering.
  ~ILanguageObject() = default;

 private:
  // Neither this nor the next method is virtual, so they take no slot. Being private, they serve
  // the defaults above only; an override in a derived class can call nPropertyNotAvailable, which
  // is public.
  void* pRefuseOperation(CXError* error) noexcept;
  // The direct getters need a body of their own, since they answer an int32_t and
  // nPropertyNotAvailable answers an object pointer.
  int32_t nDirectNotAvailable() noexcept;
};

#undef KP_SLOT_NULL
#undef KP_SLOT_FIRST
#undef KP_SLOT_ONE
#undef KP_SLOT_NOT_AVAILABLE
#undef KP_PROPERTY_PAIR
#undef KP_PROPERTY_GET
#undef KP_PROPERTY_BOTH

// The name of an object, "(NULL)" for none (operation 6).
const char16_t* pszObjectName(ILanguageObject* object) noexcept;
