#include "controls/objectmodel/language/PropertyAccessors.h"

#include "common/errors/CXError.h"
#include "common/heapstrings/HeapString.h"
#include "common/values/CTypedValue.h"
#include "common/values/MemoReference.h"
#include "controls/objectmodel/component/MessageStrings.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/language/NotAvailable.h"
#include "controls/objectmodel/language/ReadOnlyProperties.h"
#include "controls/objectmodel/language/ValueReceiver.h"
#include "controls/objectmodel/properties/PropertyTable.h"

namespace {

#define KP_ACCESSOR(id, name) {&ILanguageObject::Get##name, &ILanguageObject::Set##name, id}
#define KP_NO_ACCESSOR(id) {&ILanguageObject::nPropertyNotAvailable, &ILanguageObject::nPropertyNotAvailable, id}

const CPropertyAccessor kAccessors[kPropertyCount] = {
    KP_ACCESSOR(0, Property0),
    KP_ACCESSOR(1, Property1),
    KP_ACCESSOR(2, Property2),
    KP_ACCESSOR(3, Property3),
    KP_ACCESSOR(4, Property4),
    KP_ACCESSOR(5, Property5),
    KP_ACCESSOR(6, Property6),
    KP_ACCESSOR(7, Property7),
    KP_ACCESSOR(8, Property8),
    KP_ACCESSOR(9, Property9),
    KP_ACCESSOR(10, Property10),
    KP_ACCESSOR(11, Property11),
    KP_NO_ACCESSOR(12),
    KP_NO_ACCESSOR(13),
    KP_NO_ACCESSOR(14),
    KP_ACCESSOR(15, Property15),
    KP_ACCESSOR(16, Property16),
    KP_ACCESSOR(17, Property17),
    KP_ACCESSOR(18, Property18),
    KP_ACCESSOR(19, Property19),
    KP_ACCESSOR(20, Property20),
    KP_ACCESSOR(21, Property21),
    KP_ACCESSOR(22, Property22),
    KP_ACCESSOR(23, Property23),
    KP_ACCESSOR(24, Property24),
    KP_ACCESSOR(25, Property25),
    KP_ACCESSOR(26, Property26),
    KP_ACCESSOR(27, Property27),
    KP_ACCESSOR(28, Property28),
    KP_ACCESSOR(29, Property29),
    KP_ACCESSOR(30, Property30),
    KP_ACCESSOR(31, Property31),
    KP_ACCESSOR(32, Property32),
    KP_ACCESSOR(33, Property33),
    KP_ACCESSOR(34, Property34),
    KP_ACCESSOR(35, Property35),
    KP_ACCESSOR(36, Property36),
    KP_NO_ACCESSOR(37),
    KP_ACCESSOR(38, Property38),
    KP_ACCESSOR(39, Property39),
    KP_ACCESSOR(40, Property40),
    KP_ACCESSOR(41, Property41),
    KP_ACCESSOR(42, Property42),
    KP_ACCESSOR(43, Property43),
    KP_ACCESSOR(44, Property44),
    KP_ACCESSOR(45, Property45),
    KP_ACCESSOR(46, Property46),
    KP_ACCESSOR(47, Property47),
    KP_ACCESSOR(48, Property48),
    KP_ACCESSOR(49, Property49),
    KP_ACCESSOR(50, Property50),
    KP_ACCESSOR(51, Property51),
    KP_ACCESSOR(52, Property52),
    KP_ACCESSOR(53, Property53),
    KP_ACCESSOR(54, Property54),
    KP_ACCESSOR(55, Property55),
    KP_ACCESSOR(56, Property56),
    KP_ACCESSOR(57, Property57),
    KP_ACCESSOR(58, Property58),
    KP_ACCESSOR(59, Property59),
    KP_ACCESSOR(60, Property60),
    KP_ACCESSOR(61, Property61),
    KP_ACCESSOR(62, Property62),
    KP_ACCESSOR(63, Property63),
    KP_ACCESSOR(64, Property64),
    KP_ACCESSOR(65, Property65),
    KP_ACCESSOR(66, Property66),
    KP_ACCESSOR(67, Property67),
    KP_ACCESSOR(68, Property68),
    KP_ACCESSOR(69, Property69),
    KP_ACCESSOR(70, Property70),
    KP_ACCESSOR(71, Property71),
    KP_ACCESSOR(72, Property72),
    KP_ACCESSOR(73, Property73),
    KP_ACCESSOR(74, Property74),
    KP_ACCESSOR(75, Property75),
    KP_ACCESSOR(76, Property76),
    KP_ACCESSOR(77, Property77),
    KP_ACCESSOR(78, Property78),
    KP_ACCESSOR(79, Property79),
    KP_ACCESSOR(80, Property80),
    KP_ACCESSOR(81, Property81),
    KP_ACCESSOR(82, Property82),
    KP_ACCESSOR(83, Property83),
    KP_ACCESSOR(84, Property84),
    KP_ACCESSOR(85, Property85),
    KP_ACCESSOR(86, Property86),
    KP_ACCESSOR(87, Property87),
    KP_ACCESSOR(88, Property88),
    KP_ACCESSOR(89, Property89),
    KP_ACCESSOR(90, Property90),
    KP_NO_ACCESSOR(91),
    KP_ACCESSOR(92, Property92),
    KP_ACCESSOR(93, Property93),
    KP_ACCESSOR(94, Property94),
    KP_ACCESSOR(95, Property95),
    KP_ACCESSOR(96, Property96),
    KP_NO_ACCESSOR(97),
    KP_NO_ACCESSOR(98),
    KP_NO_ACCESSOR(99),
    KP_NO_ACCESSOR(100),
    KP_NO_ACCESSOR(101),
    KP_NO_ACCESSOR(102),
    KP_NO_ACCESSOR(103),
    KP_ACCESSOR(104, Property104),
    KP_ACCESSOR(105, Property105),
    KP_ACCESSOR(106, Property106),
    KP_ACCESSOR(107, Property107),
    KP_ACCESSOR(108, Property108),
    KP_ACCESSOR(109, Property109),
    KP_ACCESSOR(110, Property110),
    KP_ACCESSOR(111, Property111),
    KP_ACCESSOR(112, Property112),
    KP_ACCESSOR(113, Property113),
    KP_ACCESSOR(114, Property114),
    KP_ACCESSOR(115, Property115),
    KP_ACCESSOR(116, Property116),
    KP_ACCESSOR(117, Property117),
    KP_ACCESSOR(118, Property118),
    KP_ACCESSOR(119, Property119),
    KP_ACCESSOR(120, Property120),
    KP_ACCESSOR(121, Property121),
    KP_ACCESSOR(122, Property122),
    KP_ACCESSOR(123, Property123),
    KP_NO_ACCESSOR(124),
    KP_ACCESSOR(125, Property125),
    KP_NO_ACCESSOR(126),
    KP_NO_ACCESSOR(127),
    KP_NO_ACCESSOR(128),
    KP_NO_ACCESSOR(129),
    KP_ACCESSOR(130, Property130),
    KP_ACCESSOR(131, Property131),
    KP_ACCESSOR(132, Property132),
    KP_ACCESSOR(133, Property133),
    KP_NO_ACCESSOR(134),
    KP_NO_ACCESSOR(135),
    KP_ACCESSOR(136, Property136),
    KP_ACCESSOR(137, Property137),
    KP_ACCESSOR(138, Property138),
    KP_ACCESSOR(139, Property139),
    KP_ACCESSOR(140, Property140),
    KP_ACCESSOR(141, Property141),
    KP_ACCESSOR(142, Property142),
    KP_ACCESSOR(143, Property5),
    KP_NO_ACCESSOR(144),
    KP_ACCESSOR(145, Property145),
    KP_ACCESSOR(146, Property146),
    KP_ACCESSOR(147, Property147),
    KP_NO_ACCESSOR(148),
    KP_ACCESSOR(149, Property149),
    KP_NO_ACCESSOR(150),
    KP_NO_ACCESSOR(151),
    KP_NO_ACCESSOR(152),
    KP_ACCESSOR(153, Property153),
    KP_ACCESSOR(154, Property154),
    KP_ACCESSOR(155, Property155),
    KP_ACCESSOR(156, Property156),
    KP_ACCESSOR(157, Property157),
    KP_ACCESSOR(158, Property158),
    KP_ACCESSOR(159, Property159),
    KP_ACCESSOR(160, Property160),
    KP_ACCESSOR(161, Property161),
    KP_ACCESSOR(162, Property162),
    KP_ACCESSOR(163, Property163),
    KP_ACCESSOR(164, Property164),
    KP_ACCESSOR(165, Property165),
    KP_ACCESSOR(166, Property166),
    KP_ACCESSOR(167, Property167),
    KP_ACCESSOR(168, Property168),
    KP_ACCESSOR(169, Property110),
    KP_ACCESSOR(170, Property170),
    KP_ACCESSOR(171, Property171),
    KP_ACCESSOR(172, Property172),
    KP_ACCESSOR(173, Property173),
    KP_ACCESSOR(174, Property174),
    KP_ACCESSOR(175, Property175),
    KP_ACCESSOR(176, Property176),
    KP_ACCESSOR(177, Property177),
    KP_ACCESSOR(178, Property178),
    KP_ACCESSOR(179, Property179),
    KP_ACCESSOR(180, Property180),
    KP_ACCESSOR(181, Property181),
    KP_NO_ACCESSOR(182),
    KP_ACCESSOR(183, Property183),
    KP_NO_ACCESSOR(184),
    KP_NO_ACCESSOR(185),
    KP_NO_ACCESSOR(186),
    KP_NO_ACCESSOR(187),
    KP_NO_ACCESSOR(188),
    KP_NO_ACCESSOR(189),
    KP_NO_ACCESSOR(190),
    KP_NO_ACCESSOR(191),
    KP_NO_ACCESSOR(192),
    KP_NO_ACCESSOR(193),
    KP_NO_ACCESSOR(194),
    KP_NO_ACCESSOR(195),
    KP_NO_ACCESSOR(196),
    KP_NO_ACCESSOR(197),
    KP_NO_ACCESSOR(198),
    KP_ACCESSOR(199, Property199),
    KP_NO_ACCESSOR(200),
    KP_NO_ACCESSOR(201),
    KP_NO_ACCESSOR(202),
    KP_NO_ACCESSOR(203),
    KP_NO_ACCESSOR(204),
    KP_NO_ACCESSOR(205),
    KP_NO_ACCESSOR(206),
    KP_NO_ACCESSOR(207),
    KP_ACCESSOR(208, Property208),
    KP_NO_ACCESSOR(209),
    KP_NO_ACCESSOR(210),
    KP_ACCESSOR(211, Property211),
    KP_ACCESSOR(212, Property212),
    KP_NO_ACCESSOR(213),
    KP_NO_ACCESSOR(214),
    KP_NO_ACCESSOR(215),
    KP_NO_ACCESSOR(216),
    KP_NO_ACCESSOR(217),
    KP_NO_ACCESSOR(218),
    KP_NO_ACCESSOR(219),
    KP_NO_ACCESSOR(220),
    KP_NO_ACCESSOR(221),
    KP_NO_ACCESSOR(222),
    KP_NO_ACCESSOR(223),
    KP_NO_ACCESSOR(224),
    KP_NO_ACCESSOR(225),
    KP_NO_ACCESSOR(226),
    KP_NO_ACCESSOR(227),
    KP_NO_ACCESSOR(228),
    KP_NO_ACCESSOR(229),
    KP_NO_ACCESSOR(230),
    KP_NO_ACCESSOR(231),
    KP_NO_ACCESSOR(232),
    KP_NO_ACCESSOR(233),
    KP_NO_ACCESSOR(234),
    KP_NO_ACCESSOR(235),
    KP_NO_ACCESSOR(236),
    KP_NO_ACCESSOR(237),
    KP_NO_ACCESSOR(238),
    KP_NO_ACCESSOR(239),
    KP_NO_ACCESSOR(240),
    KP_NO_ACCESSOR(241),
    KP_NO_ACCESSOR(242),
    KP_NO_ACCESSOR(243),
    KP_ACCESSOR(244, Property244),
    KP_ACCESSOR(245, Property245),
    KP_NO_ACCESSOR(246),
    KP_NO_ACCESSOR(247),
    KP_NO_ACCESSOR(248),
    KP_NO_ACCESSOR(249),
    KP_NO_ACCESSOR(250),
    KP_NO_ACCESSOR(251),
    KP_NO_ACCESSOR(252),
    KP_NO_ACCESSOR(253),
    KP_ACCESSOR(254, Property254),
    KP_NO_ACCESSOR(255),
    KP_NO_ACCESSOR(256),
    KP_ACCESSOR(257, Property257),
    KP_NO_ACCESSOR(258),
    KP_NO_ACCESSOR(259),
    KP_ACCESSOR(260, Property260),
    KP_ACCESSOR(261, Property261),
    KP_ACCESSOR(262, Property262),
    KP_NO_ACCESSOR(263),
    KP_ACCESSOR(264, Property264),
    KP_ACCESSOR(265, Property265),
    KP_ACCESSOR(266, Property266),
    KP_ACCESSOR(267, Property267),
    KP_ACCESSOR(268, Property268),
    KP_NO_ACCESSOR(269),
    KP_NO_ACCESSOR(270),
    KP_NO_ACCESSOR(271),
    KP_NO_ACCESSOR(272),
    KP_NO_ACCESSOR(273),
    KP_NO_ACCESSOR(274),
    KP_NO_ACCESSOR(275),
    KP_NO_ACCESSOR(276),
    KP_NO_ACCESSOR(277),
    KP_NO_ACCESSOR(278),
    KP_NO_ACCESSOR(279),
    KP_NO_ACCESSOR(280),
    KP_NO_ACCESSOR(281),
    KP_NO_ACCESSOR(282),
    KP_NO_ACCESSOR(283),
    KP_NO_ACCESSOR(284),
    KP_NO_ACCESSOR(285),
    KP_NO_ACCESSOR(286),
    KP_NO_ACCESSOR(287),
    KP_ACCESSOR(288, Property288),
    KP_ACCESSOR(289, Property289),
    KP_ACCESSOR(290, Property290),
    KP_ACCESSOR(291, Property291),
    KP_NO_ACCESSOR(292),
    KP_NO_ACCESSOR(293),
    KP_NO_ACCESSOR(294),
};

#undef KP_ACCESSOR
#undef KP_NO_ACCESSOR

constexpr uint32_t kPropertyValue = 1;

// Ids read by the direct getters in a read by switch.
enum DirectProperty : uint32_t {
  kDirectX = 8, kDirectY = 9, kDirectHeight = 10, kDirectWidth = 11,
  kDirectState = 22, kDirectVisible = 24, kDirectType = 26, kDirectExists = 73,
};

bool bCall(ILanguageObject* object, PropertyOperation operation, CTypedValue* value) noexcept {
  ClearNotAvailable();
  (object->*operation)(value);
  return !bNotAvailable();
}

// Fills the error with the not-available error of a read or a write.
void RaiseNotImplemented(ILanguageObject* object, uint32_t id, bool read, CXError* error) noexcept {
  char16_t* typeName = nullptr;
  if (object) object->GetTypeName(&typeName);
  const char16_t* type = typeName ? typeName : u"";
  if (id == kPropertyValue) {
    RaiseControlsError(error, read ? kErrValueReadNotImplemented : kErrValueWriteNotImplemented,
                       pszObjectName(object), type);
  } else {
    std::u16string property = pszPropertyName(id, nRunLanguage());
    RaiseControlsError(error, kErrPropertyNotImplemented, property.c_str(), pszObjectName(object), type);
  }
  HStrFree(&typeName);
}

// Hands a pending error to the caller's error object; true when one was.
bool bTakePendingInto(CXError* error) noexcept {
  CXError* pending = pTakePendingError();
  if (!pending) return false;
  if (error && error != pending) error->CopyFrom(*pending);
  pending->Release();
  return true;
}

int32_t nDirectInteger(ILanguageObject* object, uint32_t id) noexcept {
  switch (id) {
    case kDirectX: return object->nGetXDirect();
    case kDirectY: return object->nGetYDirect();
    case kDirectHeight: return object->nGetHeightDirect();
    case kDirectWidth: return object->nGetWidthDirect();
    case kDirectState: return object->nGetStateDirect();
    default: return object->nGetTypeDirect();
  }
}

}  // namespace

const CPropertyAccessor* PropertyAccessorTable() noexcept { return kAccessors; }

bool bGetPropertyThroughTable(ILanguageObject* object, uint32_t id, CTypedValue* out) noexcept {
  if (!object || id >= kPropertyCount) return false;
  bool done = bCall(object, kAccessors[id].get, out);
  ClearNotAvailable();
  if (done && id == kPropertyValue) out->m_nType &= ~kTypeMarkerBit;
  return done;
}

bool bSetPropertyThroughTable(ILanguageObject* object, uint32_t id, CTypedValue* value, CXError* error) noexcept {
  if (!object || id >= kPropertyCount) return false;
  bool done = bCall(object, kAccessors[id].set, value);
  if (bTakePendingInto(error)) {
    ClearNotAvailable();
    return false;
  }
  if (done) return true;
  ClearNotAvailable();
  if (error) RaiseNotImplemented(object, id, false, error);
  return false;
}

bool bGetPropertyBySwitch(ILanguageObject* object, uint32_t id, IValueReceiver* receiver, CXError* error) noexcept {
  if (!object || id >= kPropertyCount) return false;
  ClearNotAvailable();
  switch (id) {
    case kPropertyValue: object->GetValueDirect(receiver); break;
    case kDirectX: case kDirectY: case kDirectHeight: case kDirectWidth: case kDirectState: case kDirectType:
      receiver->bTakeInteger(nDirectInteger(object, id));
      break;
    case kDirectVisible: receiver->bTakeBoolean(object->bGetVisibleDirect() != 0); break;
    case kDirectExists: receiver->bTakeBoolean(object->bGetExistsDirect() != 0); break;
    default: {
      CTypedValue work;
      bGetPropertyThroughTable(object, id, &work);
      return receiver->bTakeValue(work, error);
    }
  }
  if (!bNotAvailable()) return true;
  ClearNotAvailable();
  if (error) RaiseNotImplemented(object, id, true, error);
  return false;
}

bool bGetProperty(ILanguageObject* object, uint32_t id, CTypedValue* out, CXError* error) noexcept {
  if (!object || id >= kPropertyCount) return false;
  if (bCall(object, kAccessors[id].get, out)) {
    if (id == kPropertyValue) out->m_nType &= ~kTypeMarkerBit;
    return true;
  }
  ClearNotAvailable();
  RaiseNotImplemented(object, id, true, error);
  return false;
}

bool bSetProperty(ILanguageObject* object, uint32_t id, CTypedValue* value, CXError* error) noexcept {
  if (!object || id >= kPropertyCount) return false;
  if (bIsPropertyReadOnly(object, id)) {
    std::u16string property = pszPropertyName(id, nRunLanguage());
    RaiseControlsError(error, kErrPropertyReadOnly, property.c_str());
    return false;
  }
  // A control takes an object memo by its bytes.
  if (value && !bMemoReferenceToBytes(*value)) return false;
  return bSetPropertyThroughTable(object, id, value, error);
}
