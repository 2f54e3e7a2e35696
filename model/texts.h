// Every text the two programs show, in Chinese and English: messages about the keyboard and files,
// the names of the assignment kinds, the captions and tooltips of every window, the questions and
// buttons of the desktop dialogs, zelvikctl's output and both programs' usage. A text is looked up
// with BilingualText::in(language) (model/language.h), the one rule for every text.
//
// Why model/: the windows' data (forms/), the device jobs (jobs/) and zelvikctl (cli/) all show
// texts, and model/ is the lowest folder all of them build on. Kept here, every user points down to
// its texts; kept in forms/ or ui/, the jobs and zelvikctl would have to point up.
//
// Every text exists in both languages. "%d" and "%1" mark where a number or a list goes.
#pragma once

#include "base/version.h"
#include "model/language.h"

#include <cerrno>
#include <string_view>

namespace zelvik::texts {

// The program's name, the same in both languages: the title of its message boxes.
inline constexpr std::string_view kProgramName = "Zelvik";

// ---- Words several windows share ----
inline constexpr BilingualText kOk{"确定", "OK"};
inline constexpr BilingualText kCancel{"取消", "Cancel"};
inline constexpr BilingualText kClear{"清空配置", "Clear"};
inline constexpr BilingualText kUpperLayer{"上档键", "LevelUp"};
// Names screen readers give what shows no text of its own: the close buttons, a list row that
// holds nothing, edits and scroll bars.
inline constexpr BilingualText kCloseButton{"关闭", "Close"};
inline constexpr BilingualText kEmptyRow{"（空）", "(empty)"};
inline constexpr BilingualText kNameEdit{"名称", "Name"};
inline constexpr BilingualText kEntryScrollBar{"列表滚动条", "List scroll bar"};
inline constexpr BilingualText kRecordScrollBar{"录制框滚动条", "Record scroll bar"};
inline constexpr BilingualText kFirmwareVersion{"固件版本", "Firmware version"};
inline constexpr BilingualText kFirmwareFile{"固件文件", "Firmware file"};
inline constexpr BilingualText kLowerLayer{"下档键", "LevelDn"};
inline constexpr BilingualText kRecord{"开始录制", "Record"};
inline constexpr BilingualText kStopRecording{"停止录制", "Stop Rec"};
inline constexpr BilingualText kNew{"新建", "New"};
inline constexpr BilingualText kRemove{"删除", "Remove"};
inline constexpr BilingualText kRecordList{"录制框", "Record List"};

// The names of the assignment kinds 0..8 (KindNotSet..KindPower).
inline constexpr BilingualText kKindNames[] = {
    {"未设置", "Not set"}, {"单键", "Single"},       {"组合键", "Combo"},  {"宏键", "Macro"},    {"模拟击键", "Emulation"},
    {"多媒体键", "Multimedia"}, {"鼠标键", "Mouse"}, {"操控键", "Function"}, {"电源键", "Power"},
};

// ---- The keyboard and files: messages of both programs ----
namespace device {
// The first words of every message of success (outcome:: below says what was done after them).
inline constexpr BilingualText kDone{"完成！", "OK!"};
inline constexpr BilingualText kNotConnected{"键盘未连接！", "Keyboard is not connected!"};
inline constexpr BilingualText kConnectionLost{"键盘未连接", "Keyboard is not connected"};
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
// Followed by the reason.
inline constexpr BilingualText kSaveFailed{"保存设置文件失败：", "Could not save the settings file: "};
inline constexpr BilingualText kOpenFailed{"打开设置文件失败：", "Could not open the settings file: "};
// Keys the keyboard cannot hold, found before a key table is written; nothing is sent then. The
// first line, then one line per key: its place (%1 slot, %2 key label, %3 layer) and what it holds
// against its limit (%1 size, %2 limit; for a macro %3 and %4 are the steps without and with delays
// the limit allows).
inline constexpr BilingualText kKeysOverLimit{
    "未写入：键盘装不下下列按键的内容，没有发送任何数据，键盘保留原来的设置。",
    "Not written: the keyboard cannot hold the keys below. Nothing was sent; it keeps its previous settings."};
// The place of a key in every list of keys (%1 slot, %2 key label, %3 layer): the key as the user
// sees it, our slot number after it.
inline constexpr BilingualText kKeyOverLimitPlace{"%2，%3（键位 %1）：", "%2, %3 (slot %1): "};
inline constexpr BilingualText kComboOverLimit{"组合键有 %1 个键，最多 %2 个", "a combination of %1 keys, at most %2"};
inline constexpr BilingualText kEmulationOverLimit{"模拟击键有 %1 个键，最多 %2 个", "an emulation of %1 keys, at most %2"};
inline constexpr BilingualText kMacroOverLimit{
    "宏键有 %1 字节数据，最多 %2 字节（不带延时 %3 步，带延时 %4 步）",
    "a macro of %1 data bytes, at most %2 (%3 steps without delays, %4 with delays)"};
// After a write the keyboard is read back and compared with what was sent. When it holds something
// else: this first line, then one line per key that differs (its place, then what was sent and what the
// keyboard holds, each as its kind and assignment, as zelvikctl show words them) and per backlight area
// that differs (its name, then the colour sent and the colour held).
inline constexpr BilingualText kWrittenDiffers{
    "已写入，但读回检查发现键盘保存的内容与发送的不同，请重新写入。下列各项为：写入的内容 → 键盘中现在的内容。",
    "Written, but the keyboard does not hold what was sent: write again. Each line: what was sent → what the "
    "keyboard holds."};
// The read-back failed: nobody knows whether the keyboard holds what was written.
inline constexpr BilingualText kNotVerified{
    "已写入，但未经验证：读回键盘内容失败。请检查连接后重新写入。",
    "Written, not verified: reading the keyboard back failed. Check the connection and write again."};
// A value outside the field the keyboard's record gives it (%1 the value, %2 the field's largest).
inline constexpr BilingualText kLoopCountOutOfField{"宏键的循环次数为 %1，只能是 0 到 %2",
                                                    "a macro loop count of %1, which must be 0 to %2"};
inline constexpr BilingualText kDelayOutOfField{"宏键有 %1 ms 的延时，只能是 0 到 %2 ms",
                                                "a macro delay of %1 ms, which must be 0 to %2 ms"};
inline constexpr BilingualText kEmulationDelayOutOfField{"模拟击键的延时为 %1 ms，只能是 0 到 %2 ms",
                                                         "an emulation delay of %1 ms, which must be 0 to %2 ms"};
} // namespace device

// ---- A keyboard another program holds: a job waits for it or does not start ----
namespace busy {
// %1 the program, %2 its process id, %3 what it does (below).
inline constexpr BilingualText kHeldBy{"键盘正忙：%1（进程 %2）%3。", "The keyboard is busy: %1 (process %2) is %3."};
// When the holder does not say who it is.
inline constexpr BilingualText kAnotherProgram{"键盘正忙：另一个程序正在使用它。",
                                               "The keyboard is busy: another program is using it."};
inline constexpr BilingualText kWritingKeys{"正在写入按键", "writing keys"};
inline constexpr BilingualText kReading{"正在读取键盘", "reading the keyboard"};
inline constexpr BilingualText kWritingLight{"正在写入背光颜色", "writing the backlight colours"};
inline constexpr BilingualText kReadingVersion{"正在读取键盘版本", "reading the keyboard's version"};
inline constexpr BilingualText kUpdating{"正在升级固件", "updating the firmware"};
inline constexpr BilingualText kRestoring{"正在写回备份", "writing a backup back"};
inline constexpr BilingualText kComparing{"正在比较键盘与文件", "comparing the keyboard with a file"};
inline constexpr BilingualText kUsingIt{"正在使用它", "using it"};
// The window: the message box's title, the offer under the message and its button.
inline constexpr BilingualText kTitle{"键盘正忙", "Keyboard busy"};
inline constexpr BilingualText kTryAgainLater{"操作没有开始，键盘没有任何改变。请等它完成后重试。",
                                              "Nothing was started; the keyboard is unchanged. Try again once it has finished."};
inline constexpr BilingualText kTryAgain{"重试", "Try Again"};
// zelvikctl --wait: told once on standard error, after the busy message, when it has to wait (%1 seconds).
inline constexpr BilingualText kWaiting{"最多等待 %1 秒……", "Waiting up to %1 s…"};
} // namespace busy

// ---- A key in words beyond its rows, as zelvikctl show and the verification of a write say it ----
namespace keyWords {
// A macro's loop count (%d), and whether it plays its steps at the keyboard's automatic interval or with
// the delays recorded between them.
inline constexpr BilingualText kLoopCount{"循环次数 %d", "loop count %d"};
inline constexpr BilingualText kAutomaticInterval{"自动延时", "automatic interval"};
inline constexpr BilingualText kRecordedDelays{"录制的延时", "recorded delays"};
// An emulation's delay between its keys (%d: milliseconds).
inline constexpr BilingualText kEmulationDelay{"延时 %d ms", "delay %d ms"};
// Around the details after a key's rows, and between them.
inline constexpr BilingualText kDetailsOpen{"（", " ("};
inline constexpr BilingualText kDetailsClose{"）", ")"};
inline constexpr BilingualText kDetailSeparator{"，", ", "};
// ---- Outcomes that differ: a key's assignment in the words of the key settings window's buttons ----
// A key not set, where a line says what was sent or what the keyboard holds.
inline constexpr BilingualText kNotSet{"未设置", "not set"};
// A code no button and no key name words (%d: the keyboard's code).
inline constexpr BilingualText kUnnamedCode{"未知代码 %d", "unknown code %d"};
// Between what was sent (or what the file holds) and what the keyboard holds.
inline constexpr BilingualText kSentToHeld{" → ", " → "};
// ---- end of outcomes that differ ----
} // namespace keyWords

// ---- Outcomes of the device commands: the titles of their message boxes, and what a success did ----
// A success is an information box titled with what was done; a failure, a write the keyboard did not
// take as sent, or one that could not be verified is a warning titled with the command's problem.
namespace outcome {
inline constexpr BilingualText kKeysWrittenTitle{"按键已写入", "Keys written"};
inline constexpr BilingualText kKeysProblemTitle{"写入按键出现问题", "Problem writing keys"};
inline constexpr BilingualText kBacklightWrittenTitle{"背光已写入", "Backlight written"};
inline constexpr BilingualText kBacklightProblemTitle{"写入背光出现问题", "Problem writing the backlight"};
inline constexpr BilingualText kReadTitle{"配置已读取", "Configuration read"};
inline constexpr BilingualText kReadProblemTitle{"读取配置出现问题", "Problem reading the keyboard"};
inline constexpr BilingualText kFirmwareDownloadedTitle{"固件已下载", "Firmware downloaded"};
inline constexpr BilingualText kFirmwareRunningTitle{"正在下载固件", "Firmware download running"};
inline constexpr BilingualText kFirmwareProblemTitle{"固件升级出现问题", "Problem updating the firmware"};
// What a success did, after device::kDone (%1) (%2: the number of keys). A write: the assigned keys
// sent (one, several or none), then whether they were read back and found as sent.
inline constexpr BilingualText kKeysWritten{"%1已写入 %2 个按键", "%1 %2 keys written"};
inline constexpr BilingualText kOneKeyWritten{"%1已写入 1 个按键", "%1 1 key written"};
inline constexpr BilingualText kNoKeyWritten{"%1没有已设置的按键，键盘中的按键已全部清空",
                                             "%1 No key is assigned: the keyboard's keys were cleared"};
inline constexpr BilingualText kBacklightWritten{"%1已写入三个背光区域的颜色",
                                                 "%1 The colours of the three backlight areas written"};
inline constexpr BilingualText kAndVerified{"，读回检查无误。", " and verified."};
inline constexpr BilingualText kNotVerifiedEnd{"。", "."};
// A read: the keys the keyboard holds assignments for, and the backlight.
inline constexpr BilingualText kKeysRead{"%1已读取 %2 个已设置的按键和背光颜色。",
                                         "%1 %2 assigned keys and the backlight colours read."};
inline constexpr BilingualText kOneKeyRead{"%1已读取 1 个已设置的按键和背光颜色。",
                                           "%1 1 assigned key and the backlight colours read."};
inline constexpr BilingualText kNoKeyRead{"%1已读取背光颜色；键盘中没有已设置的按键。",
                                          "%1 Backlight colours read; no key is assigned on the keyboard."};
} // namespace outcome

// ---- What is wrong in a firmware image (%d: the line) ----
namespace firmwareProblem {
inline constexpr BilingualText kNoRecords{"文件中没有固件记录", "the file holds no firmware records"};
inline constexpr BilingualText kNoColon{"第 %d 行不是以“:”开头", "line %d does not start with \":\""};
inline constexpr BilingualText kOddDigits{"第 %d 行的十六进制数字个数为奇数",
                                          "line %d has an odd number of hexadecimal digits"};
inline constexpr BilingualText kNotHex{"第 %d 行含有非十六进制字符",
                                       "line %d holds a character that is not a hexadecimal digit"};
inline constexpr BilingualText kCountMismatch{"第 %d 行的字节数与行长度不符",
                                              "the byte count of line %d does not match its length"};
inline constexpr BilingualText kBadChecksum{"第 %d 行的校验和错误", "line %d has a wrong checksum"};
inline constexpr BilingualText kLineTooLong{"第 %d 行过长", "line %d is too long"};
inline constexpr BilingualText kRecordTooLong{"第 %d 行的数据超过一条记录的容量",
                                              "line %d holds more data than one record can carry"};
} // namespace firmwareProblem

// ---- Main window ----
namespace mainWindow {
// The version is the program's one number (base/version.h).
inline constexpr BilingualText kTitle{"Zelvik 编程软件 [版本 " ZELVIK_VERSION "]",
                                     "Zelvik Programming Software [Ver " ZELVIK_VERSION "]"};
// The language button names the language it switches to.
inline constexpr BilingualText kOtherLanguage{"English", "简体中文"};
inline constexpr BilingualText kSave{"保存配置", "Save"};
inline constexpr BilingualText kOpen{"打开配置", "Open"};
inline constexpr BilingualText kWriteKeys{"写入按键", "WriteKeys"};
inline constexpr BilingualText kBacklight{"设置背光", "LightSet"};
inline constexpr BilingualText kReadAll{"读取配置", "ReadAll"};
inline constexpr BilingualText kFirmwareUpdate{"固件升级", "Update"};
// The information box: the title, a blank line, then one line per layer (lines end in "\r\n").
inline constexpr BilingualText kInfoUpperLayer{"上档键：", "Key settings L1: "};
inline constexpr BilingualText kInfoLowerLayer{"\r\n下档键：", "\r\nKey settings L2: "};
// Asked when the program ends with changes not saved, opened, read or written since; the buttons are
// firmware::kSave, firmware::kDontSave and kCancel.
inline constexpr BilingualText kSaveBeforeClosing{
    "当前配置已修改，尚未保存到设置文件或写入键盘。\r\n关闭前是否保存到设置文件？",
    "The configuration has changes that are neither saved to a settings file nor written to the keyboard.\r\n"
    "Save them to a settings file before closing?"};
// The notification icon's menu: show the window again, end the program.
inline constexpr BilingualText kTrayShow{"显示", "Show"};
inline constexpr BilingualText kTrayExit{"关闭", "Close"};
// Shown before any window, in both languages at once (%1: the names of the missing pictures).
inline constexpr BilingualText kMissingPictures{"图片库缺少图片：%1", "The picture library lacks pictures: %1"};
// Undo and redo: the information box says which step was undone or redone ("Undone: Clear"), or
// that there is none. A step is named after what made it; a key's step names the key in words, as
// screen readers do (%1), and its layer (%2: kStepUpperLayer or kStepLowerLayer):
// "Key settings: F3, upper layer".
inline constexpr BilingualText kUndone{"已撤销：", "Undone: "};
inline constexpr BilingualText kRedone{"已重做：", "Redone: "};
inline constexpr BilingualText kNothingToUndo{"没有可以撤销的操作", "Nothing to undo"};
inline constexpr BilingualText kNothingToRedo{"没有可以重做的操作", "Nothing to redo"};
inline constexpr BilingualText kStepKeySettings{"按键设置：%1，%2", "Key settings: %1, %2"};
inline constexpr BilingualText kStepUpperLayer{"上档键", "upper layer"};
inline constexpr BilingualText kStepLowerLayer{"下档键", "lower layer"};
inline constexpr BilingualText kStepClear{"清空配置", "Clear"};
inline constexpr BilingualText kStepOpen{"打开配置", "Open"};
inline constexpr BilingualText kStepReadAll{"读取配置", "ReadAll"};
inline constexpr BilingualText kStepBacklight{"设置背光", "LightSet"};
// Names of the buttons that show only a picture, for screen readers.
inline constexpr BilingualText kHelpButton{"帮助", "Help"};
// When the desktop opened no program for the guide: its title, and where the guide is (%1: its path)
// so that the user can open it.
inline constexpr BilingualText kHelpNotOpenedTitle{"无法打开用户指南", "The user guide did not open"};
inline constexpr BilingualText kHelpNotOpened{
    "桌面没有打开用户指南（可能没有设置默认浏览器）。\r\n用户指南位于：\r\n%1\r\n请用浏览器打开该文件。",
    "The desktop did not open the user guide (perhaps no web browser is set as the default).\r\n"
    "The guide is here:\r\n%1\r\nOpen that file in a web browser."};
inline constexpr BilingualText kMinimiseButton{"最小化", "Minimise"};
inline constexpr BilingualText kLayerSwitch{"上档键 / 下档键", "LevelUp / LevelDn"};
inline constexpr BilingualText kInformationBox{"按键信息", "Key information"};
// Under the logo of the brand panel.
inline constexpr BilingualText kBrandLine{"双层按键 · 三区背光 · 宏", "2 layers · 3 light areas · macros"};
} // namespace mainWindow

// ---- The key test of the main window ----
namespace keyTest {
// The menu item of the drawn keyboard and of the notification icon (checked while the test runs).
inline constexpr BilingualText kMenuItem{"测试按键", "Test keys"};
// The first line of the information box while the test runs.
inline constexpr BilingualText kHowToLeave{
    "按键测试：按下的键在键盘图上亮起。再选“测试按键”、按 Ctrl+T 或按住 Esc 一秒即可退出。",
    "Key test: pressed keys light up on the drawing. To leave, choose Test keys again, press Ctrl+T or hold Escape "
    "for a second."};
inline constexpr BilingualText kDown{"按下", "down"};
inline constexpr BilingualText kUp{"松开", "up"};
inline constexpr BilingualText kLeftButton{"鼠标左键", "Left button"};
inline constexpr BilingualText kRightButton{"鼠标右键", "Right button"};
inline constexpr BilingualText kMiddleButton{"鼠标中键", "Middle button"};
inline constexpr BilingualText kOtherButton{"鼠标按键", "Mouse button"};
} // namespace keyTest

// ---- What screen readers call the elements that show no words of their own, or not the same ----
namespace accessNames {
// The Record buttons: the single key and the combination share a page, so each says what it records.
// While one runs it is named by its "Stop Rec" caption (kStopRecording).
inline constexpr BilingualText kRecordKey{"开始录制单键", "Record key"};
inline constexpr BilingualText kRecordCombo{"开始录制组合键", "Record combination"};
inline constexpr BilingualText kRecordMacro{"开始录制宏", "Record macro"};
inline constexpr BilingualText kRecordEmulation{"开始录制模拟击键", "Record emulation"};
// The single-key capture field: its caption and the key captured (%1), or that none is.
inline constexpr BilingualText kCaptureField{"请输入一个单键：%1", "Press a key: %1"};
inline constexpr BilingualText kNoKeyCaptured{"无", "none"};
inline constexpr BilingualText kCaptureFieldHelp{"按 Enter 或空格键后按下要指定的键",
                                                 "Press Enter or Space, then the key to assign"};
// The browser's stop button, whose tooltip is the media stop's in Chinese; the power button, whose
// caption is its page's in English.
inline constexpr BilingualText kBrowserStop{"停止加载", "WWW Stop"};
inline constexpr BilingualText kPowerButton{"电源", "Power key"};
// The edits: the loop count of a macro, the delay of an emulation, a macro's delay row being edited.
inline constexpr BilingualText kLoopEdit{"循环次数", "Loop count"};
inline constexpr BilingualText kEmulationDelayEdit{"延时（毫秒）", "Delay in ms"};
inline constexpr BilingualText kDelayValueEdit{"延时值（毫秒）", "Delay value in ms"};
// Keys whose cap shows a symbol, an abbreviation or no side, by slot with the label they stand for.
struct KeyName {
    int slot;
    std::string_view label;
    BilingualText name;
};
inline constexpr KeyName kKeys[] = {
    {14, "~", {"反引号和波浪号", "Grave accent and tilde"}},
    {25, "-", {"减号", "Minus"}},
    {26, "+", {"等号和加号", "Equals and plus"}},
    {27, "BackSpace", {"退格键", "Backspace"}},
    {39, "[", {"左方括号", "Left bracket"}},
    {40, "]", {"右方括号", "Right bracket"}},
    {41, "\\", {"反斜杠", "Backslash"}},
    {52, ";", {"分号", "Semicolon"}},
    {53, "'", {"引号", "Quote"}},
    {55, "Shift", {"左 Shift", "Left Shift"}},
    {63, "<", {"逗号和小于号", "Comma and less than"}},
    {64, ">", {"句号和大于号", "Period and greater than"}},
    {65, "?", {"斜杠和问号", "Slash and question mark"}},
    {66, "Shift", {"右 Shift", "Right Shift"}},
    {67, "Ctrl", {"左 Ctrl", "Left Ctrl"}},
    {68, "Win", {"Windows 键", "Windows"}},
    {69, "Alt", {"左 Alt", "Left Alt"}},
    {70, "Space", {"空格键", "Space"}},
    {72, "Alt", {"右 Alt", "Right Alt"}},
    {73, "LMenu", {"菜单键", "Menu"}},
    {74, "Ctrl", {"右 Ctrl", "Right Ctrl"}},
    {75, "PrtScreen", {"Print Screen", "Print Screen"}},
    {76, "ScrollLock", {"Scroll Lock", "Scroll Lock"}},
    {80, "PgUp", {"Page Up", "Page Up"}},
    {83, "PgDown", {"Page Down", "Page Down"}},
    {84, "Up", {"上方向键", "Up arrow"}},
    {85, "Left", {"左方向键", "Left arrow"}},
    {86, "Down", {"下方向键", "Down arrow"}},
    {87, "Right", {"右方向键", "Right arrow"}},
    {92, "NumLock", {"Num Lock", "Num Lock"}},
    {93, "KP/", {"小键盘除号", "Keypad divide"}},
    {94, "KP*", {"小键盘乘号", "Keypad multiply"}},
    {95, "KP-", {"小键盘减号", "Keypad minus"}},
    {96, "KP7", {"小键盘 7", "Keypad 7"}},
    {97, "KP8", {"小键盘 8", "Keypad 8"}},
    {98, "KP9", {"小键盘 9", "Keypad 9"}},
    {99, "KP+", {"小键盘加号", "Keypad plus"}},
    {100, "KP4", {"小键盘 4", "Keypad 4"}},
    {101, "KP5", {"小键盘 5", "Keypad 5"}},
    {102, "KP6", {"小键盘 6", "Keypad 6"}},
    {103, "KP1", {"小键盘 1", "Keypad 1"}},
    {104, "KP2", {"小键盘 2", "Keypad 2"}},
    {105, "KP3", {"小键盘 3", "Keypad 3"}},
    {106, "KP0", {"小键盘 0", "Keypad 0"}},
    {107, "KP.", {"小键盘小数点", "Keypad decimal point"}},
    {108, "KPEnter", {"小键盘 Enter", "Keypad Enter"}},
};
} // namespace accessNames

// ---- Progress window ----
namespace progress {
inline constexpr BilingualText kTitle{"读写进度", "Progress"};
inline constexpr BilingualText kKeepConnected{"正在读写键盘，请勿插拔！", "Keep the keyboard connected!"};
} // namespace progress

// ---- Firmware update window ----
namespace firmware {
inline constexpr BilingualText kTitle{"键盘固件升级", "Firmware Update"};
inline constexpr BilingualText kFile{"载入文件：", "File"};
inline constexpr BilingualText kGetVersion{"获取固件版本", "Get Version"};
inline constexpr BilingualText kOpen{"打开", "Open"};
inline constexpr BilingualText kUpdate{"更新", "Update"};
inline constexpr BilingualText kRunning{"正在下载固件，请等待下载结束。",
                                        "A firmware download is running. Please wait until it has finished."};
inline constexpr BilingualText kSaveFirst{
    "固件升级可能会清除键盘中保存的按键和背光设置。\r\n升级前是否先将当前配置保存到设置文件？",
    "A firmware update may clear the key and backlight settings the keyboard holds.\r\n"
    "Save the current configuration to a settings file first?"};
inline constexpr BilingualText kPlugInAgain{"请重新插入键盘…", "Plug the keyboard in again…"};
// The buttons of the question; its third is kCancel.
inline constexpr BilingualText kSave{"保存", "Save"};
inline constexpr BilingualText kDontSave{"不保存", "Don't Save"};
// The file types the dialog of Open offers, firmware images first.
inline constexpr BilingualText kHexFiles{"固件映像 (*.hex)", "Firmware images (*.hex)"};
inline constexpr BilingualText kAllFiles{"所有文件 (*)", "All files (*)"};
// ---- Outcomes that differ: the label of the version field ----
inline constexpr BilingualText kVersion{"固件版本：", "Version"};
// What Get Version read, for screen readers (%1: the version text).
inline constexpr BilingualText kVersionRead{"固件版本：%1", "Firmware version: %1"};
} // namespace firmware

// ---- Firmware update: the backup before it and the comparison after it (both programs) ----
// %1, %2: the values named in the comment; a message's lines are joined with "\n".
namespace firmwareUpdate {
// Between "could not open the firmware file" and the system's reason.
inline constexpr BilingualText kReasonSeparator{"：", ": "};
// A backup asked for without the means to save one (a program's mistake, not the user's).
inline constexpr BilingualText kNoBackupWriter{"无法保存备份", "no way to save a backup"};
inline constexpr BilingualText kBackingUp{"正在备份键盘中的按键和背光设置…", "Saving a backup of your keys and colours…"};
inline constexpr BilingualText kDownloading{"正在下载固件…", "Downloading the firmware…"};
inline constexpr BilingualText kWaiting{"正在等待键盘重新连接…", "Waiting for the keyboard to come back…"};
inline constexpr BilingualText kComparing{"正在将键盘与备份比较…", "Comparing the keyboard with the backup…"};
// %1: the backup file.
inline constexpr BilingualText kBackupMade{"按键和背光设置已备份到：%1", "Your keys and colours are backed up in: %1"};
inline constexpr BilingualText kBackupNotRead{
    "无法读取键盘，因此未能备份按键和背光设置；固件没有下载。请检查连接后重试。",
    "The keyboard could not be read, so no backup of your keys and colours was made; the firmware was "
    "not downloaded. Check the connection and try again."};
// %1: the reason.
inline constexpr BilingualText kBackupNotWritten{
    "无法保存备份（%1），固件没有下载。请确认数据文件夹可写后重试。",
    "The backup could not be saved (%1), so the firmware was not downloaded. Make sure the data folder "
    "can be written, then try again."};
inline constexpr BilingualText kUnchanged{"固件已更新；按键和背光设置没有变化",
                                          "Firmware updated; your keys and colours are unchanged"};
// %1: the version text.
inline constexpr BilingualText kNewVersion{"新固件版本：%1", "New firmware version: %1"};
inline constexpr BilingualText kDiffers{"固件已更新，但键盘中的设置与备份不同：",
                                        "Firmware updated, but the keyboard no longer holds what the backup holds:"};
inline constexpr BilingualText kRestoreOrKeep{
    "“恢复”将备份写回键盘并核对；“保留”使键盘保持现状。",
    "Restore writes the backup back to the keyboard and checks it; Keep leaves the keyboard as it is."};
inline constexpr BilingualText kRestoreWithOption{
    "如需将备份写回键盘，请加 --restore 再次运行，或运行：zelvikctl write-keys %1 与 zelvikctl backlight %1",
    "To write the backup back, run flash with --restore, or run: zelvikctl write-keys %1 and "
    "zelvikctl backlight %1"};
// %1: the seconds waited, %2: the backup file.
inline constexpr BilingualText kNotBack{
    "固件下载后，键盘在 %1 秒内没有重新连接。\n按键和背光设置已备份在：%2\n"
    "键盘恢复后，可在 Zelvik 中打开该文件并写入键盘，或运行：zelvikctl write-keys %2 与 zelvikctl backlight %2",
    "The keyboard did not come back within %1 seconds after the download.\nYour keys and colours are "
    "backed up in: %2\nOnce the keyboard is back, open that file in Zelvik and write it to the keyboard, "
    "or run: zelvikctl write-keys %2 and zelvikctl backlight %2"};
// %1: the backup file.
inline constexpr BilingualText kDownloadFailed{
    "固件下载中途失败：键盘中可能只有部分固件。\n请保持键盘连接，再次下载固件。\n按键和背光设置已备份在：%1",
    "The firmware download failed part-way: the keyboard may hold a partial image.\nKeep the keyboard "
    "connected and download the firmware again.\nYour keys and colours are backed up in: %1"};
inline constexpr BilingualText kNotCompared{
    "键盘已重新连接，但无法读取以与备份比较。\n按键和背光设置已备份在：%1\n可稍后运行：zelvikctl verify %1",
    "The keyboard is back, but it could not be read to compare it with the backup.\nYour keys and colours "
    "are backed up in: %1\nCompare later with: zelvikctl verify %1"};
inline constexpr BilingualText kRestored{"已从备份恢复按键和背光设置，并核对无误。",
                                         "Your keys and colours are restored from the backup and checked."};
// %1: the backup file.
inline constexpr BilingualText kRestoreFailed{
    "恢复失败：键盘没有保存备份中的设置。备份仍在：%1",
    "Restoring failed: the keyboard does not hold the backup. The backup stays in: %1"};
inline constexpr BilingualText kKept{"键盘保持现状；备份仍在：%1", "The keyboard is left as it is; the backup stays in: %1"};
// The buttons of the differing outcome, and the firmware window's link to the backups.
inline constexpr BilingualText kRestore{"恢复", "Restore"};
inline constexpr BilingualText kKeep{"保留", "Keep"};
inline constexpr BilingualText kOpenBackups{"打开备份…", "Open a backup…"};
} // namespace firmwareUpdate

// ---- Backlight settings window ----
namespace backlight {
inline constexpr BilingualText kTitle{"背光设置面板", "BackLight Settings"};
inline constexpr BilingualText kAreas[] = {{"区域1", "Area 1"}, {"区域2", "Area 2"}, {"区域3", "Area 3"}};
inline constexpr BilingualText kDefault{"恢复默认", "Default"};
inline constexpr BilingualText kProgram{"写入背光", "Program"};
} // namespace backlight

// ---- Key settings window ----
namespace keySettings {
inline constexpr BilingualText kTitle{"按键设置面板", "Key Settings"};
// ---- Outcomes that differ: Clear on one key, apart from the main window's Clear of everything ----
inline constexpr BilingualText kClearKey{"清除按键", "Clear key"};
// The window's name and title line name the key edited (%1: its label) and its layer (%2).
inline constexpr BilingualText kTitleOfKey{"按键设置面板 - %1（%2）", "Key Settings - %1 (%2)"};
inline constexpr BilingualText kPages[] = {{"单/组合键", "Uni/Combo"}, {"宏定义", "Macro"},    {"模拟击键", "Emulate"},
                                           {"多媒体", "Multimedia"},   {"鼠标", "Mouse"},     {"操控键", "Function"},
                                           {"电源键", "Power"}};
// Page 1, single keys and combinations.
inline constexpr BilingualText kSingle{"单键", "Uniques"};
inline constexpr BilingualText kCombo{"组合键", "Combo"};
inline constexpr BilingualText kPressAKey{"请输入一个单键：", "Press a key:"};
// A key pressed in the single-key capture that the keyboard cannot send (%1: its name); the key
// captured before it stays. The line after it gives the codes: its virtual-key code (a), its
// hardware code (b), and the key that hardware code stands for (c).
inline constexpr BilingualText kCannotAssignKey{"不能指定此键：%1（键盘无法发送它）。",
                                                "This key cannot be assigned: %1 (the keyboard cannot send it)."};
inline constexpr BilingualText kCapturedKeyCodes{"a=%d, b=%d, c=%d", "a=%d, b=%d, c=%d"};
// The name of a key the function catalogue does not name (%d: its virtual-key code).
inline constexpr BilingualText kUnnamedKey{"键码 %d", "key code %d"};
inline constexpr BilingualText kDelete{"删除", "Delete"};
inline constexpr BilingualText kComboList{"组合键列表", "Combo List"};
// Page 2, macros.
inline constexpr BilingualText kLoop{"循环次数", "Loop"};
inline constexpr BilingualText kAutoInterval{"自动延时", "Interval"};
inline constexpr BilingualText kChangeDelay{"延时修改", "Delay"};
inline constexpr BilingualText kMouseTip{"温馨提示：录制框中单击鼠标右键可插入鼠标功能",
                                         "Tip: Right click to insert mouse actions"};
// The tip line of the page while a capture or recording runs: how to end it from the keyboard.
inline constexpr BilingualText kHoldEscapeToStop{"录制中：按住 Esc 键一秒结束录制",
                                                 "Recording: hold Esc for a second to stop"};
// The tip line under the lists while a record holds as much as the keyboard keeps (%d: the limit;
// for a macro without automatic interval also the key events in it).
inline constexpr BilingualText kComboFull{"组合键最多 %d 个键，不再录入更多按键。",
                                          "A combination holds at most %d keys: no more are taken."};
inline constexpr BilingualText kMacroFull{
    "宏最多 %d 行（%d 个按键事件及其间的延时），不再录入更多事件。",
    "A macro holds at most %d rows (%d key events and the delays between them): no more are taken."};
inline constexpr BilingualText kMacroFullAutoInterval{
    "自动延时的宏最多 %d 个按键事件，不再录入更多事件。",
    "A macro with automatic interval holds at most %d key events: no more are taken."};
inline constexpr BilingualText kEmulationFull{"模拟击键最多 %d 个键，不再录入更多按键。",
                                              "An emulation holds at most %d keys: no more are taken."};
// OK on a key the keyboard cannot hold (%1: what it holds against its limit, as the write job says
// it); the window stays open.
inline constexpr BilingualText kCannotHoldKey{"键盘装不下此键：%1。请改短后再按确定，或按取消。",
                                              "The keyboard cannot hold this key: %1. Shorten it and press OK again, or Cancel."};
inline constexpr BilingualText kMacroList{"宏列表", "Macro List"};
// The names New proposes for a combination, a macro and an emulation (%d: the smallest number no
// entry of the list has yet).
inline constexpr BilingualText kNewEntryNames[] = {
    {"组合键%d", "New Combo %d"}, {"宏定义%d", "New Macro %d"}, {"模拟击键%d", "New Emu %d"}};
// The mouse-action menu of a macro's record row: a sub-menu for each button (press, release,
// click), one for the wheel, and delete.
inline constexpr BilingualText kMenuLeftButton{"鼠标左键", "Left Click"};
inline constexpr BilingualText kMenuRightButton{"鼠标右键", "Right Click"};
inline constexpr BilingualText kMenuMiddleButton{"鼠标中键", "Middle Click"};
inline constexpr BilingualText kMenuPress{"按下", "Press"};
inline constexpr BilingualText kMenuRelease{"释放", "Release"};
inline constexpr BilingualText kMenuClick{"点击", "Click"};
inline constexpr BilingualText kMenuWheel{"滚轮", "Wheel"};
inline constexpr BilingualText kMenuWheelUp{"前翻", "Up"};
inline constexpr BilingualText kMenuWheelDown{"后翻", "Down"};
inline constexpr BilingualText kMenuDelete{"删除", "Deleta"};
// Page 3, emulated typing.
inline constexpr BilingualText kDelay{"延时", "Delay"};
inline constexpr BilingualText kEmulationList{"模拟击键列表", "Emu List"};
// Page 4, multimedia: the eight media keys, then the ten browser and program keys.
inline constexpr BilingualText kMediaGroup{"多媒体功能", "Media Function"};
inline constexpr BilingualText kBrowserGroup{"浏览器功能", "Browser Function"};
inline constexpr BilingualText kMedia[] = {
    {"播放器", "Media Select"}, {"播放/暂停", "Play/Pause"}, {"停止", "Stop"},          {"下一首", "Next Track"},
    {"上一首", "Previous Track"}, {"音量减小", "Volume Down"}, {"音量加大", "Volume Up"}, {"静音", "Mute"},
    {"后退", "WWW Back"},        {"前进", "WWW Forward"},     {"停止", "WWW Stop"},      {"刷新", "WWW Refresh"},
    {"收藏夹", "WWW Favorites"}, {"搜索", "WWW Search"},      {"邮件", "E-mail"},        {"主页", "WWW Home"},
    {"资源管理器", "My Computer"}, {"计算器", "Calculator"},
};
// Page 5, mouse actions.
inline constexpr BilingualText kMouse[] = {
    {"左移", "Move Left"},   {"右移", "Move Right"},   {"上移", "Move Up"},    {"下移", "Move Down"},
    {"左键", "Left Click"},  {"右键", "Right Click"},  {"中键", "Middle Click"}, {"滚轮前翻", "Wheel Up"},
    {"滚轮后翻", "Wheel Down"}, {"左键双击", "Left Double Click"},
};
// Page 6, the keyboard's own functions: eleven key functions, then fourteen backlight functions.
inline constexpr BilingualText kKeyFunctionGroup{"按键功能", "Key Function"};
inline constexpr BilingualText kBacklightFunctionGroup{"背光功能", "Backlight Function"};
inline constexpr BilingualText kFunctions[] = {
    {"6键/全键无冲切换", "6 or N key convert"},
    {"键盘锁", "Keyboard Lock"},
    {"按键灵敏度调节", "Key response regulate"},
    {"Ctrl和Caps对调", "Ctrl to Caps convert"},
    {"锁Win", "Win Lock"},
    {"扫描延时调节", "Scan Delay Regulate"},
    {"上传率调节", "Report Rates Regulate"},
    {"鼠标DPI-", "Mouse DPI-"},
    {"鼠标DPI+", "Mouse DPI+"},
    {"下档组合键,按键的上下档键须同时设置", "level down combination key,Keys level up and down must be set to FN"},
    {"可编程键盘", "Programmable Keyboard"},
    {"背光区1颜色调节", "Backlight Area 1 Color Regulate"},
    {"背光区2颜色调节", "Backlight Area 2 Color Regulate"},
    {"背光区3颜色调节", "Backlight Area 3 Color Regulate"},
    {"LOGO灯开关", "Logo Switch"},
    {"背光亮度-", "Backlight Lighteness-"},
    {"背光亮度+", "Backlight Lighteness+"},
    {"多彩呼吸", "Color Breathe"},
    {"背光开关", "Backlight switch"},
    {"背光呼吸", "Backlight Breathe"},
    {"背光自定义", "Backlight Macro"},
    {"呼吸频率+", "Breathe Frequence+"},
    {"呼吸频率-", "Breathe Frequence-"},
    {"日落/放松模式", "Sunset/Relax Mode"},
    {"全盘颜色调节", "Backlight All Color Regulate"},
};
// Page 7, power: the buttons' tooltips, and their captions.
inline constexpr BilingualText kPower[] = {{"唤醒", "WakeUp"}, {"睡眠", "Sleep"}, {"电源", "Power"}};
inline constexpr BilingualText kPowerCaptions[] = {{"唤醒", "Wake"}, {"睡眠", "Sleep"}, {"电源", "Power"}};
} // namespace keySettings

// ---- zelvikctl ----
namespace cli {
inline constexpr BilingualText kConnected{"键盘已连接。", "The keyboard is connected."};
inline constexpr BilingualText kCannotOpen{"已找到键盘，但无法打开它。",
                                           "The keyboard is connected, but it could not be opened."};
inline constexpr BilingualText kNoStateFile{"不是模拟键盘的状态文件：", "not a state file of the simulated keyboard: "};
inline constexpr BilingualText kFirmwareRefused{"固件文件有误：", "The firmware file is damaged: "};
// After the firmware file's name: it does not fit in memory.
inline constexpr BilingualText kFirmwareTooLarge{"文件太大，无法载入", "too large to load"};
// draw's picture file: its extension names the format.
inline constexpr BilingualText kPictureName{"图片文件名须以 .svg、.png 或 .pdf 结尾", "name the picture .svg, .png or .pdf"};
inline constexpr BilingualText kCannotDraw{"此 zelvikctl 构建时未包含图片库，无法绘图",
                                           "this zelvikctl was built without its picture library: it cannot draw"};
// "zelvikctl show": the column heads, then the backlight areas.
inline constexpr BilingualText kSlot{"键位", "Slot"};
inline constexpr BilingualText kKey{"按键", "Key"};
inline constexpr BilingualText kLayer{"层", "Layer"};
inline constexpr BilingualText kKind{"类型", "Kind"};
inline constexpr BilingualText kAssignment{"功能", "Assignment"};
inline constexpr BilingualText kNothingAssigned{"没有已设置的按键。", "No key is assigned."};
// Under the keys when some are marked "!" (keys the keyboard cannot hold).
inline constexpr BilingualText kOverLimitNote{"! 键盘装不下此键的内容，write-keys 不会写入此文件。",
                                              "! The keyboard cannot hold this key: write-keys does not write this file."};
inline constexpr BilingualText kArea{"背光区域", "Backlight area"};
inline constexpr BilingualText kAreaNames[] = {
    {"主键区", "main block"}, {"功能键区", "navigation block"}, {"数字键区", "numeric keypad"}};
// "zelvikctl verify": the keyboard holds the file's keys and colours; or it does not, and what it
// holds instead follows as after a write (device::kWrittenDiffers); or the file holds keys the
// keyboard cannot hold, listed as for write-keys (device::kKeysOverLimit).
inline constexpr BilingualText kKeyboardMatches{"键盘保存的内容与文件相同。", "The keyboard holds what the file holds."};
inline constexpr BilingualText kKeyboardDiffers{
    "键盘保存的内容与文件不同。下列各项为：文件中的内容 → 键盘中现在的内容。",
    "The keyboard does not hold what the file holds. Each line: what the file holds → what the keyboard holds."};
inline constexpr BilingualText kKeysOverLimitNotCompared{
    "未比较：键盘装不下下列按键的内容，不可能与此文件相同。",
    "Not compared: the keyboard cannot hold the keys below, so it cannot hold this file."};
} // namespace cli

// ---- zelvikctl export and import: the configuration as JSON ----
namespace json {
// Before the JSON path and what is wrong there: the whole text is refused.
inline constexpr BilingualText kRefused{"JSON 有误，未写入任何文件：", "the JSON is refused, nothing was written: "};
inline constexpr BilingualText kCannotRead{"无法读取：", "cannot be read: "};
// What is wrong at a JSON path (after kRefused and the path). A value from the text (%1 and the
// like) is shown as JSON; member names are the JSON's own.
inline constexpr BilingualText kSyntax{"语法有误：%1", "%1"}; // %1: the parser's own words
inline constexpr BilingualText kNestedTooDeep{"嵌套超过 %1 层", "nested deeper than %1 levels"};
inline constexpr BilingualText kMemberTwice{"该成员出现了两次", "the member is given twice"};
inline constexpr BilingualText kNotFormat{"不是 %1", "is not %1"};
inline constexpr BilingualText kNotVersion{"版本 %1 不是本程序读取的版本（%2）", "version %1 is not the one this program reads (%2)"};
// %1: what the value is, %2: what it should be (the names below).
inline constexpr BilingualText kWrongType{"是%1，而不是%2", "is %1, not %2"};
inline constexpr BilingualText kNull{"null", "null"};
inline constexpr BilingualText kObject{"对象", "an object"};
inline constexpr BilingualText kArray{"数组", "an array"};
inline constexpr BilingualText kString{"字符串", "a string"};
inline constexpr BilingualText kBoolean{"布尔值", "a boolean"};
inline constexpr BilingualText kFraction{"带小数的数", "a number with a fraction"};
inline constexpr BilingualText kNumber{"数", "a number"};
inline constexpr BilingualText kWholeNumber{"整数", "a whole number"};
inline constexpr BilingualText kTrueOrFalse{"true 或 false", "true or false"};
inline constexpr BilingualText kStringOrObject{"字符串或对象", "a string or an object"};
inline constexpr BilingualText kUnknownMember{"未知成员 %1", "unknown member %1"};
inline constexpr BilingualText kLacksMember{"缺少成员 %1", "lacks the member %1"};
inline constexpr BilingualText kBeyondField{"%1 超出设置文件字段的范围（-2147483648..2147483647）",
                                            "%1 lies beyond the settings file's field (-2147483648..2147483647)"};
inline constexpr BilingualText kNotWhole{"%1 不是整数", "%1 is not a whole number"};
inline constexpr BilingualText kNotInRange{"%1 不在 %2..%3 之中", "%1 is not one of %2..%3"};
// %1: the member ("kind", "light"), %2: the value, %3: the names it may take.
inline constexpr BilingualText kUnknownName{"%1 的值 %2 未知（可为 %3）", "unknown %1 %2 (one of %3)"};
inline constexpr BilingualText kKeyTwice{"第 %2 层的按键 %1 出现了两次", "key %1 on layer %2 is given twice"};
inline constexpr BilingualText kLacksSlotOrLabel{"缺少成员 \"slot\" 或 \"label\"", "lacks the member \"slot\" or \"label\""};
inline constexpr BilingualText kNotLabelOf{"%1 不是按键位置 %2 的标签（%3）", "%1 is not the label of slot %2 (%3)"};
inline constexpr BilingualText kNoLabel{"没有按键的标签是 %1", "no key has the label %1"};
inline constexpr BilingualText kSeveralLabels{"有多个按键的标签是 %1：请给出 \"slot\"", "several keys have the label %1: give \"slot\""};
inline constexpr BilingualText kNotNameOf{"%1 不是代码 %2 的名称", "%1 is not the name of code %2"};
inline constexpr BilingualText kNotNameOfNamed{"%1 不是代码 %2 的名称（%3）", "%1 is not the name of code %2 (%3)"};
inline constexpr BilingualText kNoCodeName{"没有代码的名称是 %1", "no code has the name %1"};
inline constexpr BilingualText kAreaTwice{"区域 %1 出现了两次", "area %1 is given twice"};
inline constexpr BilingualText kListsTooDeep{"列表嵌套超过 %1 层", "lists nest deeper than %1 levels"};
inline constexpr BilingualText kTooManyItems{"项数超过 %1", "holds more than %1 items"};
} // namespace json
// ---- Comparing configurations: zelvikctl diff, and Compare in the main window ----
namespace compare {
// zelvikctl diff, first line when the two differ (then one line per key, area and entry).
inline constexpr BilingualText kFilesDiffer{
    "两个文件不同。下列各项为：第一个文件中的内容 → 第二个文件中的内容。",
    "The files differ. Each line: what the first file holds → what the second holds."};
// A predefined entry that differs (%1: the list, %2: the entry's number from 1).
inline constexpr BilingualText kEntryPlace{"%1第 %2 项：", "%1, entry %2: "};
inline constexpr BilingualText kLists[] = {
    {"预定义组合键", "Predefined combinations"}, {"预定义宏", "Predefined macros"}, {"预定义模拟击键", "Predefined emulations"}};
// An entry one of the lists does not have.
inline constexpr BilingualText kNoEntry{"无此项", "no entry"};
// Either file holds keys the keyboard cannot hold: nothing is compared.
inline constexpr BilingualText kKeysOverLimitNotCompared{
    "未比较：键盘装不下下列按键的内容。", "Not compared: the keyboard cannot hold the keys below."};
// The main window: the commands, in the More menu.
inline constexpr BilingualText kWithFile{"与文件比较…", "Compare with file…"};
inline constexpr BilingualText kWithKeyboard{"与键盘比较", "Compare with keyboard"};
// The information box while a comparison is shown: its first line, then the differences; %1 the file's
// name. Escape leaves.
inline constexpr BilingualText kWindowDiffersFromFile{
    "比较：窗口中的配置 → %1（按 Esc 结束比较）", "Compare: the window's configuration → %1 (Escape ends the comparison)"};
inline constexpr BilingualText kWindowDiffersFromKeyboard{
    "比较：窗口中的配置 → 键盘中的内容（按 Esc 结束比较）",
    "Compare: the window's configuration → what the keyboard holds (Escape ends the comparison)"};
inline constexpr BilingualText kSameAsFile{"窗口中的配置与 %1 相同。", "The window's configuration is the same as %1."};
inline constexpr BilingualText kSameAsKeyboard{"窗口中的配置与键盘中的内容相同。",
                                               "The window's configuration is what the keyboard holds."};
// A marked key's accessible description starts with this, then what differs.
inline constexpr BilingualText kKeyDiffers{"不同：", "Differs: "};
} // namespace compare
// ---- end of comparing configurations ----

// ---- What a key table write changes on the keyboard, and the window's document ----
namespace keyboardChanges {
// After a write: what it changed on the keyboard against what the keyboard held just before (%1: the
// parts below that are not zero, joined by kSeparator).
inline constexpr BilingualText kOnTheKeyboard{"键盘上的变化：%1。", "On the keyboard: %1."};
inline constexpr BilingualText kAdded{"新增 %1 个按键", "%1 added"};
inline constexpr BilingualText kChanged{"更改 %1 个按键", "%1 changed"};
inline constexpr BilingualText kCleared{"清除 %1 个按键", "%1 cleared"};
inline constexpr BilingualText kSeparator{"，", ", "};
inline constexpr BilingualText kNothingChanged{"键盘上的按键没有变化：键盘中已是这些按键。",
                                               "Nothing changed on the keyboard: it already held these keys."};
// Before a write that would replace keys the window has not shown: the title, the text (then one line
// per key: its place, what the keyboard holds → what the write gives it), the question, the buttons.
inline constexpr BilingualText kUnseenTitle{"写入前请确认", "Before writing"};
inline constexpr BilingualText kUnseenKeys{
    "键盘中有本窗口没有显示过的按键（被其他程序修改过，或从未在本窗口读取）。写入会替换或清除它们。"
    "每行：键盘中的内容 → 写入后的内容。",
    "The keyboard holds keys that this window has not shown (another program changed them, or they were "
    "never read here). Writing replaces or clears them. Each line: what the keyboard holds → what it will hold."};
inline constexpr BilingualText kMoreKeys{"……还有 %1 个", "… and %1 more"};
inline constexpr BilingualText kWriteAnyway{"仍要写入吗？（“读取配置”可先显示键盘中的内容）",
                                            "Write anyway? (ReadAll shows what the keyboard holds first.)"};
inline constexpr BilingualText kWrite{"写入", "Write"};
// The keyboard could not be read before a write: nothing is sent (then the reason, when known).
inline constexpr BilingualText kCheckFailed{"写入前读取键盘失败，没有写入任何数据。",
                                            "Could not read the keyboard before writing; nothing was written."};
inline constexpr BilingualText kNotWritten{"没有写入：键盘保留原来的按键。",
                                           "Not written: the keyboard keeps its keys."};
// At start, and when the keyboard comes back: the window shows what the keyboard holds (%1: the
// number of assigned keys on both layers).
inline constexpr BilingualText kShowingKeyboard{"显示的是键盘中的配置：%1 个已设置的按键和三个背光区域的颜色。",
                                                "Showing what the keyboard holds: %1 assigned keys and the "
                                                "colours of the three backlight areas."};
inline constexpr BilingualText kShowingKeyboardOneKey{"显示的是键盘中的配置：1 个已设置的按键和三个背光区域的颜色。",
                                                      "Showing what the keyboard holds: 1 assigned key and the "
                                                      "colours of the three backlight areas."};
inline constexpr BilingualText kShowingKeyboardNoKey{"显示的是键盘中的配置：没有已设置的按键；三个背光区域的颜色。",
                                                     "Showing what the keyboard holds: no assigned key; the "
                                                     "colours of the three backlight areas."};
inline constexpr BilingualText kStartReadFailed{
    "没能读取键盘中的配置，窗口从空白配置开始；“读取配置”可以再试。",
    "Could not read what the keyboard holds; the window starts from an empty configuration. ReadAll tries again."};
// The keyboard came back while the window holds unsaved changes: the question and its buttons.
inline constexpr BilingualText kReadOnReturn{
    "键盘已连接。要读取并显示键盘中的配置吗？\r\n窗口中尚未保存的更改可以用撤销（Ctrl+Z）找回。",
    "The keyboard is connected. Read and show what it holds?\r\nThe window's unsaved changes stay one Undo "
    "(Ctrl+Z) away."};
inline constexpr BilingualText kRead{"读取", "Read"};
inline constexpr BilingualText kKeepChanges{"保留当前配置", "Keep these changes"};
// The message area after Save, Open and Clear (%1: the file's name).
inline constexpr BilingualText kSaved{"已保存到 %1。", "Saved to %1."};
inline constexpr BilingualText kOpened{"已打开 %1。", "Opened %1."};
inline constexpr BilingualText kClearedAll{"已清空：两层的所有按键都未设置，背光为默认颜色。键盘不变，直到写入。",
                                           "Cleared: no key of either layer is assigned and the backlight has its "
                                           "default colours. The keyboard keeps its keys until you write."};
// The window's title with the settings file open (%1: its name; %2: the program's title). A mark
// before it says the configuration has unsaved changes.
inline constexpr BilingualText kTitleWithFile{"%1 – %2", "%1 – %2"};
inline constexpr std::string_view kUnsavedMark = "*";
} // namespace keyboardChanges

// ---- The recent files of the main window (the Open button's menu) ----
namespace recentFiles {
// The menu's name, its line while it lists no file, and its last item.
inline constexpr BilingualText kMenu{"最近打开的文件", "Recent files"};
inline constexpr BilingualText kNone{"（没有最近打开的文件）", "(no recent files)"};
inline constexpr BilingualText kClear{"清除列表", "Clear list"};
// The Open button's description for screen readers.
inline constexpr BilingualText kHowToReach{"Shift+F10 或菜单键：最近打开的文件",
                                           "Shift+F10 or the menu key: recent files"};
} // namespace recentFiles

// ---- Settings files whose sections are missing or repeated (both programs) ----
namespace settingsFile {
// The sections of a file, in file order, as the user is told about them.
inline constexpr BilingualText kSections[] = {
    {"预定义组合键列表（PredefinedCombo）", "the predefined combinations (PredefinedCombo)"},
    {"预定义宏列表（PredefinedMacro）", "the predefined macros (PredefinedMacro)"},
    {"预定义模拟击键列表（PredefinedEmu）", "the predefined emulations (PredefinedEmu)"},
    {"背光颜色（BackgroundLightSettings）", "the backlight colours (BackgroundLightSettings)"},
    {"按键设置（CurrentSettings）", "the key settings (CurrentSettings)"},
};
inline constexpr BilingualText kSectionSeparator{"、", ", "};
// A file whose root is right but that holds none of the sections: nothing is read (%1: the
// sections). Follows device::kOpenFailed in the window, the file's name in zelvikctl.
inline constexpr BilingualText kNoSections{"其中没有本程序能读取的部分，缺少%1。",
                                           "it holds none of the parts this program reads: it lacks %1."};
// A file read without some sections (%1: the sections it lacks), or with some more than once.
inline constexpr BilingualText kIncomplete{
    "设置文件不完整，缺少%1。其余部分已读取；缺少的部分为清空配置后的状态。",
    "The settings file is incomplete: it lacks %1. The rest was read; what it lacks is as Clear leaves it."};
inline constexpr BilingualText kRepeated{"设置文件中%1出现不止一次，只读取了第一个。",
                                         "The settings file holds %1 more than once; only the first was read."};
// zelvikctl write-keys and backlight on a file without the part they write (%1: the part, as
// kSections names it): nothing is sent.
inline constexpr BilingualText kPartMissing{"未写入：文件中缺少%1，没有发送任何数据。",
                                            "Not written: the file lacks %1. Nothing was sent."};
// A file that is no settings file (%1: the file, %2: why, one of the two below); nothing is read.
inline constexpr BilingualText kNotSettingsFile{"“%1”不是设置文件：%2", "\"%1\" is not a settings file: %2"};
inline constexpr BilingualText kNoElement{"其中没有任何元素", "it holds no element"};
// %1: the name of the file's root element.
inline constexpr BilingualText kOtherRoot{"其根元素是“%1”，而不是“Zelvik”", "its root element is \"%1\", not \"Zelvik\""};
inline constexpr BilingualText kNoSectionsReason{
    "其根元素中没有 PredefinedCombo、PredefinedMacro、PredefinedEmu、BackgroundLightSettings 和 CurrentSettings "
    "中的任何一节",
    "its root element holds none of the sections PredefinedCombo, PredefinedMacro, PredefinedEmu, "
    "BackgroundLightSettings and CurrentSettings"};
} // namespace settingsFile

// ---- Why a file could not be read or written: the file (%1) and the system's reason (%2) ----
namespace file {
inline constexpr BilingualText kCannotRead{"无法读取“%1”：%2", "Cannot read \"%1\": %2"};
inline constexpr BilingualText kCannotCreateIn{"无法在文件夹“%1”中创建文件：%2", "Cannot create a file in the folder \"%1\": %2"};
inline constexpr BilingualText kCannotWrite{"无法写入“%1”：%2", "Cannot write \"%1\": %2"};
inline constexpr BilingualText kCannotReplace{"无法替换“%1”：%2", "Cannot replace \"%1\": %2"};
// A folder that could not be made (%1: the folder, %2: the reason).
inline constexpr BilingualText kCannotMakeFolder{"%1：%2", "%1: %2"};
// The firmware window's Update before any file was chosen.
inline constexpr BilingualText kNoFileChosen{"未选择文件", "no file chosen"};
// The system's reasons the user meets most, in Chinese; any other is said in the system's words.
struct SystemError {
    int error;
    std::string_view chinese;
};
inline constexpr SystemError kSystemErrors[] = {
    {ENOENT, "没有那个文件或目录"},
    {EACCES, "权限不够"},
    {EPERM, "不允许的操作"},
    {ENOSPC, "设备上没有空间"},
    {EDQUOT, "超出磁盘配额"},
    {EROFS, "只读文件系统"},
    {EISDIR, "是一个目录"},
    {ENOTDIR, "不是目录"},
    {EEXIST, "文件已存在"},
    {ENAMETOOLONG, "文件名过长"},
    {ELOOP, "符号链接的层数过多"},
    {EFBIG, "文件过大"},
    {EIO, "输入/输出错误"},
    {EBUSY, "设备或资源忙"},
    {EMFILE, "打开的文件过多"},
    {ENFILE, "系统中打开的文件过多"},
};
} // namespace file

// ---- The picture of the layout: each layer drawn as the keyboard with what every key does, and a
// legend of the macros and emulations; exported as SVG, PNG or PDF, printed, drawn by zelvikctl ----
namespace layoutPicture {
// Over each layer's drawing: the layer's name and number (%1 the name, kUpperLayer or kLowerLayer; %2
// its number, 1 or 2).
inline constexpr BilingualText kLayerHeading{"%1（第 %2 层）", "%1 (layer %2)"};
// The heading of the legend, and where a key's number leads when its words do not fit on it.
inline constexpr BilingualText kLegend{"图例：宏、模拟击键及键帽上写不下的按键",
                                       "Legend: macros, emulations and the keys whose words do not fit on them"};
// A key in the legend: its label and layer (%1 label, %2 layer), then its kind and what it holds.
inline constexpr BilingualText kLegendPlace{"%1，%2", "%1, %2"};
inline constexpr BilingualText kLegendHeadingSeparator{"：", ": "};
// Between the keys of one entry: keys that do the same share it.
inline constexpr BilingualText kLegendPlaceSeparator{"；", "; "};
// A macro's or emulation's entry name of the predefined lists (%1), after its kind.
inline constexpr BilingualText kEntryName{"“%1”", " “%1”"};
// A macro's steps: a key pressed, a key released (%1 the key), a delay (%1 milliseconds), and
// between two steps.
inline constexpr BilingualText kStepPress{"%1 按下", "%1 down"};
inline constexpr BilingualText kStepRelease{"%1 松开", "%1 up"};
inline constexpr BilingualText kStepDelay{"%1 ms", "%1 ms"};
inline constexpr BilingualText kStepSeparator{"，", ", "};
// Under a layer without any assigned key.
inline constexpr BilingualText kNothingAssigned{"此层没有已设置的按键。", "No key is assigned on this layer."};
// The short words of the keyboard's own functions on a key, in the order of keySettings::kFunctions
// (their buttons' words are too long for a key cap).
inline constexpr BilingualText kFunctionShortWords[] = {
    {"6键/全键", "6/N key"},      {"键盘锁", "KB lock"},       {"灵敏度", "Response"},
    {"Ctrl↔Caps", "Ctrl↔Caps"},   {"锁Win", "Win lock"},       {"扫描延时", "Scan delay"},
    {"上传率", "Report rate"},    {"DPI-", "DPI-"},            {"DPI+", "DPI+"},
    {"FN", "FN"},                 {"可编程", "Programmable"},  {"区1颜色", "Area 1 colour"},
    {"区2颜色", "Area 2 colour"}, {"区3颜色", "Area 3 colour"}, {"LOGO灯", "Logo light"},
    {"亮度-", "Bright-"},         {"亮度+", "Bright+"},        {"多彩呼吸", "Colour breathe"},
    {"背光开关", "Light on/off"}, {"背光呼吸", "Breathe"},      {"背光自定义", "Own light"},
    {"呼吸频率+", "Breathe+"},    {"呼吸频率-", "Breathe-"},    {"日落模式", "Sunset"},
    {"全盘颜色", "All colours"},
};
// The main window's menu button beside the language button, and its commands.
inline constexpr BilingualText kMoreButton{"更多", "More"};
inline constexpr BilingualText kExportPicture{"导出图片…", "Export picture…"};
inline constexpr BilingualText kPrint{"打印…", "Print…"};
// The window that shows the pages as they print and export: its title, its choices and buttons.
inline constexpr BilingualText kWindowTitle{"键盘布局图", "Picture of the layout"};
inline constexpr BilingualText kLayers{"层：", "Layers:"};
inline constexpr BilingualText kBothLayers{"两层", "Both layers"};
inline constexpr BilingualText kLook{"外观：", "Look:"};
inline constexpr BilingualText kLight{"浅色", "Light"};
inline constexpr BilingualText kDark{"深色", "Dark"};
inline constexpr BilingualText kPaper{"纸张：", "Paper:"};
inline constexpr BilingualText kPaperA4{"A4 横向", "A4 landscape"};
inline constexpr BilingualText kPaperLetter{"Letter 横向", "Letter landscape"};
inline constexpr BilingualText kPngScale{"PNG 倍数：", "PNG scale:"};
inline constexpr BilingualText kPreview{"预览", "Preview"};
// What the keyboard does on the pages, for screen readers.
inline constexpr BilingualText kPreviewKeys{"方向键、Page Up、Page Down、Home 和 End 键滚动页面",
                                            "The arrows, Page Up, Page Down, Home and End scroll the pages"};
inline constexpr BilingualText kClose{"关闭", "Close"};
// The file dialog of Export picture: its title and the three formats it offers.
inline constexpr BilingualText kExportTitle{"导出键盘布局图", "Export the picture of the layout"};
inline constexpr BilingualText kSvgFiles{"SVG 矢量图 (*.svg)", "SVG picture (*.svg)"};
inline constexpr BilingualText kPngFiles{"PNG 图片 (*.png)", "PNG image (*.png)"};
inline constexpr BilingualText kPdfFiles{"PDF 文档 (*.pdf)", "PDF document (*.pdf)"};
// After an export (%1: the file), or why it failed (after kExportFailed).
inline constexpr BilingualText kExported{"图片已导出：%1", "Picture exported: %1"};
inline constexpr BilingualText kExportFailed{"导出图片失败：", "Could not export the picture: "};
// Why a picture could not be made (after kExportFailed, or zelvikctl draw's file).
inline constexpr BilingualText kSvgNotDrawn{"无法绘制 SVG 图片", "the SVG picture could not be drawn"};
inline constexpr BilingualText kNoMemory{"内存不足，无法生成图片", "not enough memory for the picture"};
inline constexpr BilingualText kPngNotEncoded{"无法编码 PNG 图片", "the PNG picture could not be encoded"};
inline constexpr BilingualText kPdfNotDrawn{"无法绘制 PDF 页面", "the PDF pages could not be drawn"};
inline constexpr BilingualText kPrinted{"已发送到打印机。", "Sent to the printer."};
inline constexpr BilingualText kPrintFailed{"打印失败：打印机没有接受这些页面。", "Printing failed: the printer did not take the pages."};
// zelvikctl draw: the file written (%1); the title of a picture of what the keyboard holds.
inline constexpr BilingualText kDrawn{"已绘制：%1", "Drawn: %1"};
inline constexpr BilingualText kKeyboardTitle{"键盘中的设置", "What the keyboard holds"};
} // namespace layoutPicture
// ---- end of the picture of the layout ----

// ---- The keyboard layout the keys are labelled with ----
namespace keyboardLayout {
// The More menu's command, and the window it opens: a list of layouts to search by typing.
inline constexpr BilingualText kMenuItem{"按键标注的键盘布局…", "Keyboard layout of the labels…"};
inline constexpr BilingualText kWindowTitle{"按键标注的键盘布局", "Keyboard layout of the labels"};
inline constexpr BilingualText kSearch{"搜索：", "Search:"};
inline constexpr BilingualText kList{"键盘布局", "Keyboard layouts"};
inline constexpr BilingualText kListHelp{"输入文字筛选列表；上下方向键选择，回车确定。",
                                         "Type to narrow the list; the arrows choose, Enter takes the layout."};
// The list's first row: the layout of the desktop (%1 its name), whatever it is at the next start.
inline constexpr BilingualText kSession{"跟随桌面（%1）", "As the desktop (%1)"};
inline constexpr BilingualText kNoMatch{"没有符合的布局。", "No layout matches."};
// After a choice, in the information box and the window (%1: the layout's name).
inline constexpr BilingualText kLabelledAs{"按键按“%1”布局标注。", "The keys are labelled as “%1” types them."};
// Said once when the machine has no layout data.
inline constexpr BilingualText kNoLayoutData{
    "找不到键盘布局数据（xkeyboard-config）：按键按美式键盘标注。",
    "No keyboard layout data (xkeyboard-config) was found: the keys are labelled as on a US keyboard."};
// zelvikctl draw --labels with a name the list lacks (%1).
inline constexpr BilingualText kUnknownLayout{"未知的键盘布局“%1”；zelvikctl layouts 列出已知的布局。",
                                              "unknown keyboard layout “%1”; zelvikctl layouts lists the known ones"};
// The configurator: the layout chosen before (%1) is no longer known; the desktop's is used.
inline constexpr BilingualText kChosenLayoutGone{"以前选择的键盘布局“%1”已不存在，按键按桌面的布局标注。",
                                                 "The keyboard layout “%1” chosen before is no longer known: the keys "
                                                 "are labelled as the desktop's layout types them."};
// A key's description and tooltip where its cap differs from the name files keep (%1 the cap, %2 the name).
inline constexpr BilingualText kCapAndName{"键帽“%1”，文件中为“%2”", "Labelled “%1” on this layout, “%2” in files"};
} // namespace keyboardLayout

// ---- Usage of the two programs (English) ----
inline constexpr std::string_view kConfiguratorUsage =
    "usage: Zelvik [--simulate[=STATE_FILE]] [--simulate-fault=FAULT] [--lang en-US|zh-CN] [FILE.pro]\n"
    "\n"
    "Shows the Zelvik keyboard on screen and programs it. FILE.pro: a settings file to open at start.\n"
    "One Zelvik runs per session: while it runs, a new start opens FILE.pro in its window and ends.\n"
    "\n"
    "options:\n"
    "  --simulate[=FILE]     use the simulated keyboard; it keeps its contents in FILE\n"
    "                        (default: <data folder>/zelvik/simulated-keyboard.state)\n"
    "  --simulate-fault=FAULT make the simulated keyboard fail, or store wrongly, as zelvikctl's does:\n"
    "                        write:N, read:N, late:N, corrupt:N, corrupt-light, silent, absent,\n"
    "                        wipe-on-flash, no-return or slow:N\n"
    "  --lang LANG           language of this run, not remembered: en-US or zh-CN; without it the\n"
    "                        language last chosen with the language button, at first the session's\n"
    "                        (LC_ALL, LC_MESSAGES, LANG: zh... Chinese, anything else English)\n"
    "  --help, -h            print this text\n"
    "  --version             print the version\n"
    "\n"
    "exit status: 0 the window was closed (also after --help and --version), or the Zelvik that runs\n"
    "             took FILE.pro; 1 the keyboard could not be opened at start, the pictures are missing,\n"
    "             or the Zelvik that runs did not answer; 2 bad usage\n";
// A later start whose configurator did not take its file.
inline constexpr std::string_view kConfiguratorNoAnswer =
    "Zelvik runs in this session but did not answer; close it, or wait for it, and try again";
// After the state file's name.
inline constexpr std::string_view kConfiguratorStateFileIgnored =
    " is not a simulated keyboard's state file; starting afresh without it";

inline constexpr std::string_view kZelvikctlUsage =
    "usage: zelvikctl [--simulate[=STATE_FILE]] [--simulate-fault=FAULT] [--trace] [--lang en-US|zh-CN]\n"
    "                 [--wait SECONDS] [--no-verify] [--restore] COMMAND [ARGS]\n"
    "\n"
    "commands:\n"
    "  detect                exit 0 when the keyboard is connected, 1 when not\n"
    "  version               print the keyboard's version text\n"
    "  write-keys FILE.pro   write every key assignment of FILE to the keyboard\n"
    "  read FILE.pro         read keys and backlight from the keyboard into a new settings file\n"
    "  backlight FILE.pro    write FILE's three area colours to the keyboard\n"
    "  flash FIRMWARE.hex    back up the keyboard's keys and colours, download a firmware image, wait for\n"
    "                        the keyboard to come back and compare it with the backup\n"
    "  show FILE.pro         list every assigned key of both layers, then the area colours\n"
    "  verify FILE.pro       read the keyboard and compare it with FILE's keys and colours, writing nothing\n"
    "  export FILE.pro [OUT.json]\n"
    "                        write FILE's whole configuration as JSON to OUT (standard output without it)\n"
    "  import IN.json OUT.pro\n"
    "                        make a settings file from JSON as export writes it; any fault refuses all of\n"
    "                        it (status 2, with the JSON path of the fault) and nothing is written\n"
    "  draw [DRAWING] FILE.pro OUT\n"
    "  draw [DRAWING] --keyboard OUT\n"
    "                        draw the layout of FILE (or what the keyboard holds) to print: each layer as the\n"
    "                        keyboard with every key's words, and a legend of macros and emulations; OUT's\n"
    "                        extension gives the format: .svg, .png or .pdf (one page per layer, then the\n"
    "                        legend); needs no display. DRAWING: --layer 1|2 (one layer; both by default),\n"
    "                        --dark, --scale N (PNG pixels per point, 1 to 8), --paper a4|letter (PDF),\n"
    "                        --labels LAYOUT (label the keys as a keyboard layout types them: de, fr,\n"
    "                        us(dvorak), ...; by default the session's)\n"
    "  diff A.pro [B.pro]    list what differs from A to B, or to the keyboard without B:\n"
    "                        exit 0 the same, 1 different, 2 trouble, 4 the keyboard busy\n"
    "  layouts               list the keyboard layouts --labels takes, with their names\n"
    "\n"
    "write-keys and backlight read the keyboard back and compare it with what they wrote.\n"
    "One program at a time uses the keyboard: a command that finds another (Zelvik, another zelvikctl)\n"
    "using it says which and doing what, and ends with status 4 having done nothing, unless --wait.\n"
    "\n"
    "options:\n"
    "  --simulate[=FILE]     use the simulated keyboard; with FILE it keeps its contents there\n"
    "  --simulate-fault=FAULT make the simulated keyboard fail: write:N (the N-th report sent fails),\n"
    "                        read:N (the N-th read fails), late:N (the answer to the N-th request comes\n"
    "                        after the read has timed out), silent (never answers), absent (no keyboard)\n"
    "                        or store wrongly while answering as if all went well: corrupt:N (the N-th\n"
    "                        key record of the key table), corrupt-light (the backlight record);\n"
    "                        or misbehave after a firmware download: wipe-on-flash (the keys and\n"
    "                        colours are cleared), no-return (the keyboard does not come back);\n"
    "                        or be slow: slow:N (every report takes N ms)\n"
    "  --wait SECONDS        while another program uses the keyboard, wait up to SECONDS (0 to 86400)\n"
    "                        for it before giving up with status 4 (default 0: at once)\n"
    "  --no-verify           write-keys and backlight: do not read back what was written\n"
    "  --restore             flash: write the backup back (verified) when the keyboard lost it\n"
    "  --trace               print every report to standard error (\"> \" sent, \"< \" received)\n"
    "  --lang LANG           language of the messages: en-US or zh-CN\n"
    "  --help, -h            print this text\n"
    "  --version             print the version\n"
    "\n"
    "exit status: 0 success; 1 keyboard missing or transfer failed; 2 bad usage, unreadable/unwritable file,\n"
    "             or keys the keyboard cannot hold (nothing is sent; show marks them with \"!\")\n"
    "             3 the keyboard holds something else than was written (write-keys, backlight) or than\n"
    "             the file (verify); the keys and areas that differ are listed\n"
    "             (1 also when the write went out but reading it back failed: written, not verified)\n"
    "             4 the keyboard is busy: another program uses it (after --wait's time); nothing was done\n"
    "flash: 0 the keys and colours survived or were restored; 1 the backup or the download failed, or the\n"
    "       keyboard did not come back; 2 a bad image (nothing sent); 3 they differ and were not restored\n"
    "       (backups: $XDG_DATA_HOME/zelvik/backups, the last 20 and those of the last day kept)\n";

// ---- Screen readers: the progress bar of the progress and firmware windows ----
namespace accessNames {
inline constexpr BilingualText kProgressBar{"进度", "Progress"};
} // namespace accessNames

} // namespace zelvik::texts
