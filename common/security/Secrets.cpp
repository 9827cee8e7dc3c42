#include "common/security/Secrets.h"

#include <cstdlib>

#include "platform/HostText.h"

namespace secrets {

namespace {

// The setting's text when it is present and not empty, else the default.
std::u16string SettingOrDefault(const char* setting, const char16_t* fallback)
{
    const char* value = std::getenv(setting);
    if (value != nullptr && *value != '\0')
        return platform::FromHostText(value);
    return fallback;
}

} // namespace

const std::u16string& EditSavedPassPhrase()
{
    static const std::u16string phrase = SettingOrDefault(kEditSavedPassPhraseSetting, kDefaultEditSavedPassPhrase);
    return phrase;
}

const std::u16string& StreamPassPhrase()
{
    static const std::u16string phrase = SettingOrDefault(kStreamPassPhraseSetting, kDefaultStreamPassPhrase);
    return phrase;
}

const std::u16string& ContainerPassword()
{
    static const std::u16string password = SettingOrDefault(kContainerPasswordSetting, kDefaultContainerPassword);
    return password;
}

const std::u16string& TextTablePassword()
{
    static const std::u16string password = SettingOrDefault(kTextTablePasswordSetting, kDefaultTextTablePassword);
    return password;
}

const std::u16string& ElementCodePassword()
{
    static const std::u16string password = SettingOrDefault(kElementCodePasswordSetting, kDefaultElementCodePassword);
    return password;
}

const std::u16string& ExecutionPartPassword()
{
    static const std::u16string password =
        SettingOrDefault(kExecutionPartPasswordSetting, kDefaultExecutionPartPassword);
    return password;
}

const std::u16string& DescriptionPassPhrase()
{
    static const std::u16string phrase = SettingOrDefault(kDescriptionPassPhraseSetting, kDefaultDescriptionPassPhrase);
    return phrase;
}

const std::u16string& GroupwarePassword()
{
    static const std::u16string password = SettingOrDefault(kGroupwarePasswordSetting, kDefaultGroupwarePassword);
    return password;
}

const std::u16string& DumpPassword()
{
    static const std::u16string password = SettingOrDefault(kDumpPasswordSetting, kDefaultDumpPassword);
    return password;
}

const std::u16string& MemoryReportPassword()
{
    static const std::u16string password = SettingOrDefault(kMemoryReportPasswordSetting, kDefaultMemoryReportPassword);
    return password;
}

} // namespace secrets
