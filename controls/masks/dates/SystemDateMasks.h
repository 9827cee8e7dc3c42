#pragma once
// The keywords that stand for the system's date and time masks, and those
// masks: the client's format when it does not follow the regional
// settings, else the device's regional format (short date, default
// "dd/MM/yyyy"; time, default "HH:mm:ss") written with the masks' letters.
#include <string>

class IMaskClient;

inline constexpr char16_t kUseSystemMask[] = u"UseSystemMask";

enum class SystemMaskKind { kNone, kModeMask, kTime };

// kModeMask: the mask of the mask's mode; kTime: the time mask.
SystemMaskKind SystemMaskKindOf(const std::u16string& mask) noexcept;
std::u16string SystemTimeMask(IMaskClient* client);
// With a date-time storage mask, a space and the time mask follow.
std::u16string SystemDateMask(IMaskClient* client, bool dateTime);
// The regional formats written with the masks' letters.
std::u16string TimeMaskFromRegional(const std::u16string& format);
std::u16string DateMaskFromRegional(const std::u16string& format);
