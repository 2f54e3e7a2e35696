// The texts the programs show to the user, in both interface languages. The keyboard-presence
// texts of the configurator exist in English only; they keep the same text in both slots.
#pragma once

#include <string_view>

namespace zelvik {

struct BilingualText {
    std::string_view chinese;
    std::string_view english;

    // The text for "zh-CN" or "en-US"; empty for any other language.
    std::string_view forLanguage(std::string_view language) const {
        if (language == "zh-CN") return chinese;
        if (language == "en-US") return english;
        return {};
    }
};

namespace messages {

inline constexpr BilingualText kOk{"OK!", "OK!"};
inline constexpr BilingualText kNotConnected{"Keyboard is not connected!", "Keyboard is not connected!"};
inline constexpr BilingualText kConnectionLost{"Keyboard is not connected", "Keyboard is not connected"};
inline constexpr BilingualText kNoAccess{
    "已找到键盘，但当前用户无权访问它。请安装 udev 规则 70-zelvik.rules（见 README），然后重新插入键盘。",
    "The keyboard is connected, but this user may not open it. Install the udev rule 70-zelvik.rules "
    "(see the README), then plug the keyboard in again."};
inline constexpr BilingualText kTransferFailed{
    "失败：键盘没有完成数据传输。请检查连接后重试。",
    "Failed: the keyboard did not complete the transfer. Check the connection and try again."};

inline constexpr BilingualText kVersionFailed{"读取键盘版本失败", "Failed on reading keyboard version infomation"};
inline constexpr BilingualText kFirmwareDownloaded{
    "固件下载完成。\r\n请勿插拔USB直至三个状态指示灯同时闪烁则固件更新完成，请拔下USB重新上电。",
    "The Firmware is downloaded successfully.\r\nPlease keep the USB plug in until three indicator lights "
    "flash simultaneously.\r\nThen firmware updated completely,pleased unplug the USB and plug in."};
inline constexpr BilingualText kFirmwareFailed{"固件下载失败!", "Firmware download failed."};
inline constexpr BilingualText kFirmwareOpenFailed{"打开固件文件失败", "Can't open firmware file"};

// Keys the keyboard cannot hold, found before a key table is written; nothing is sent then. The
// first line, then one line per key: its place (%1 slot, %2 key label, %3 layer) and what it holds
// against its limit (%1 size, %2 limit; for a macro %3 and %4 are the steps without and with delays
// the limit allows).
inline constexpr BilingualText kKeysOverLimit{
    "未写入：键盘装不下下列按键的内容，没有发送任何数据，键盘保留原来的设置。",
    "Not written: the keyboard cannot hold the keys below. Nothing was sent; it keeps its previous settings."};
inline constexpr BilingualText kKeyOverLimitPlace{"键位 %1（%2，%3）：", "Slot %1 (%2, %3): "};
inline constexpr BilingualText kComboOverLimit{"组合键有 %1 个键，最多 %2 个", "a combination of %1 keys, at most %2"};
inline constexpr BilingualText kEmulationOverLimit{"模拟击键有 %1 个键，最多 %2 个", "an emulation of %1 keys, at most %2"};
inline constexpr BilingualText kMacroOverLimit{
    "宏键有 %1 字节数据，最多 %2 字节（不带延时 %3 步，带延时 %4 步）",
    "a macro of %1 data bytes, at most %2 (%3 steps without delays, %4 with delays)"};
inline constexpr BilingualText kLayerUp{"上档键", "LevelUp"};
inline constexpr BilingualText kLayerDown{"下档键", "LevelDn"};

inline constexpr BilingualText kSaveFailed{"保存设置文件失败：", "Could not save the settings file: "};
inline constexpr BilingualText kOpenFailed{"打开设置文件失败：", "Could not open the settings file: "};

} // namespace messages
} // namespace zelvik
