#include "forms/window_tables.h"

namespace zelvik::tables {
namespace {

constexpr KeyRect R(int l, int t, int r, int b) { return {l, t, r, b}; }

ElementEntry button(int id, KeyRect rect, ButtonLook look = ButtonLook::Plain) {
    ElementEntry e;
    e.id = id;
    e.rect = rect;
    e.kind = ElementKind::Button;
    e.look = look;
    return e;
}

ElementEntry label(int id, KeyRect rect, std::string_view zh, std::string_view en, int alignment = 1) {
    ElementEntry e;
    e.id = id;
    e.rect = rect;
    e.kind = ElementKind::Label;
    e.chinese = zh;
    e.english = en;
    e.alignment = alignment;
    return e;
}

ElementEntry green(ElementEntry e) {
    e.textColour = kSelectedGreen;
    e.selectedTextColour = kSelectedGreen;
    return e;
}

ElementEntry selectedGreen(ElementEntry e) {
    e.selectedTextColour = kSelectedGreen;
    return e;
}

ElementEntry hidden(ElementEntry e) {
    e.visible = false;
    return e;
}

ElementEntry row(int id, KeyRect rect) {
    ElementEntry e;
    e.id = id;
    e.rect = rect;
    e.kind = ElementKind::Row;
    e.alignment = 0;
    e.fontIndex = 11;
    return e;
}

ElementEntry coded(ElementEntry e, int code) {
    e.code = code;
    return e;
}

ElementEntry icon(int id, KeyRect rect, int code, std::string_view tipZh, std::string_view tipEn, int iconIndex) {
    ElementEntry e = button(id, rect, ButtonLook::Icon);
    e.code = code;
    e.tooltipChinese = tipZh;
    e.tooltipEnglish = tipEn;
    e.iconIndex = iconIndex;
    return e;
}

} // namespace

std::vector<int> pictureLoadOrder() {
    std::vector<int> ids{101, 102, 103};
    for (int id = 107; id <= 141; ++id) ids.push_back(id);
    return ids;
}

PictureSize pictureSize(int id) {
    using namespace picture;
    if (id >= MainNormal && id <= MainSelected) return kMainWindowSize;
    if (id >= KeySettingsFirst && id <= KeySettingsLast) return kKeySettingsSize;
    if (id >= FirmwareNormal && id <= FirmwareSelected) return kSmallDialogSize;
    if (id == BacklightNormal || id == BacklightHover || id == Spare133) return kBacklightSize;
    if (id >= AreaMaskSource1 && id <= Spare137) {
        return {kBacklightMaskRegion.width(), kBacklightMaskRegion.height()};
    }
    if (id == ScrollBarSkin) return {9 * kScrollCell, 3 * kScrollCell};
    if (id >= ProgressNormal && id <= ProgressSelected) return kSmallDialogSize;
    return {};
}

std::array<ElementEntry, kMainElementCount> mainWindowElements() {
    std::array<ElementEntry, kMainElementCount> e{};
    using namespace mainid;
    e[0] = button(Language, R(745, 95, 885, 130), ButtonLook::Language);
    e[1] = button(Help, R(1167, 20, 1192, 50), ButtonLook::Help);
    e[2] = button(Minimise, R(1140, 20, 1165, 50), ButtonLook::Minimise);
    e[3] = button(Exit, R(1194, 20, 1219, 50), ButtonLook::Close);
    e[4] = button(Save, R(15, 95, 110, 130), ButtonLook::Toolbar);
    e[5] = button(Open, R(120, 95, 215, 130), ButtonLook::Toolbar);
    e[6] = button(Clear, R(225, 95, 325, 130), ButtonLook::Toolbar);
    e[7] = button(WriteKeys, R(330, 95, 430, 130), ButtonLook::Toolbar);
    e[8] = button(Backlight, R(435, 95, 535, 130), ButtonLook::Toolbar);
    e[9] = button(ReadAll, R(540, 95, 635, 130), ButtonLook::Toolbar);
    e[10] = button(Firmware, R(645, 95, 735, 130), ButtonLook::Toolbar);
    e[11] = button(Layer, R(1032, 102, 1137, 130), ButtonLook::Toggle);
    for (KeySlot s = 1; s <= KeyLayout::slotCount; ++s) {
        if (!KeyLayout::isDrawn(s)) continue; // elements 99-102 stay default
        ElementEntry key = button(s + 99, KeyLayout::rect(s), ButtonLook::Key);
        key.code = s;
        e[static_cast<size_t>(kMainFirstKeyElement + s)] = key;
    }
    e[120] = label(65, R(745, 101, 885, 130), "English", "简体中文");
    e[121] = label(70, R(18, 101, 110, 130), "保存配置", "Save");
    e[122] = label(71, R(124, 101, 215, 130), "打开配置", "Open");
    e[123] = label(72, R(225, 101, 325, 130), "清空配置", "Clear");
    e[124] = label(73, R(330, 101, 430, 130), "写入按键", "WriteKeys");
    e[125] = label(74, R(435, 101, 535, 130), "设置背光", "LightSet");
    e[126] = label(75, R(540, 101, 635, 130), "读取配置", "ReadAll");
    e[127] = label(76, R(645, 101, 735, 130), "固件升级", "Update");
    e[128] = label(77, R(975, 101, 1027, 130), "上档键", "LevelUp");
    e[129] = label(78, R(1141, 101, 1200, 130), "下档键", "LevelDn");
    return e;
}

std::vector<ElementEntry> progressElements() {
    using namespace progressid;
    return {
        button(Close, R(332, 9, 355, 45), ButtonLook::Close),
        button(Cancel, R(237, 201, 327, 235)),
        label(Notice, R(42, 116, 333, 135), "正在读写键盘，请勿插拔！", "Keep the keyboard connected!"),
        label(Title, R(100, 13, 266, 45), "读写进度", "Progress"),
        label(CancelCaption, R(237, 209, 327, 235), "取消", "Cancel"),
    };
}

std::vector<ElementEntry> firmwareElements() {
    return {
        button(89, R(332, 9, 355, 45), ButtonLook::Close),
        button(90, R(220, 70, 333, 100)),
        button(91, R(270, 108, 333, 140)),
        button(92, R(47, 201, 129, 235), ButtonLook::Accent),
        button(93, R(237, 201, 327, 235)),
        label(187, R(42, 116, 119, 135), "载入文件：", "File"),
        label(188, R(100, 13, 266, 45), "键盘固件升级", "Firmware Update"),
        label(190, R(220, 76, 333, 100), "获取固件版本", "Get Version"),
        label(191, R(270, 116, 333, 138), "打开", "Open"),
        label(192, R(47, 209, 129, 235), "更新", "Update"),
        label(193, R(237, 209, 327, 235), "取消", "Cancel"),
    };
}

std::vector<ElementEntry> backlightElements() {
    std::vector<ElementEntry> e{
        button(81, R(314, 50, 379, 74), ButtonLook::Field),
        button(82, R(503, 50, 569, 74), ButtonLook::Field),
        button(83, R(692, 50, 759, 74), ButtonLook::Field),
        button(88, R(1205, 9, 1238, 45), ButtonLook::Close),
        button(90, R(303, 420, 428, 454)),
        button(91, R(665, 420, 758, 454), ButtonLook::Accent),
        button(92, R(864, 420, 954, 454)),
        button(94, R(762, 420, 855, 454)),
        label(81, R(261, 50, 323, 74), "区域1", "Area 1"),
        label(82, R(449, 50, 513, 74), "区域2", "Area 2"),
        label(83, R(637, 50, 703, 74), "区域3", "Area 3"),
        label(88, R(550, 13, 702, 45), "背光设置面板", "BackLight Settings"),
        label(90, R(300, 428, 398, 454), "恢复默认", "Default"),
        label(91, R(670, 428, 755, 454), "写入背光", "Program"),
        label(92, R(860, 428, 954, 454), "取消", "Cancel"),
        label(95, R(766, 428, 852, 454), "确定", "OK"),
    };
    for (KeySlot s = 1; s <= KeyLayout::slotCount; ++s) {
        if (!KeyLayout::isDrawn(s)) continue;
        const KeyRect r = KeyLayout::rect(s);
        ElementEntry key = button(99 + s,
                                 R(r.left + kBacklightKeyShiftX, r.top + kBacklightKeyShiftY,
                                   r.right + kBacklightKeyShiftX, r.bottom + kBacklightKeyShiftY),
                                 ButtonLook::Key);
        key.code = s;
        key.chinese = KeyLayout::label(s);
        key.english = KeyLayout::label(s);
        e.push_back(key);
    }
    return e;
}

std::vector<ElementEntry> keySettingsElements() {
    static constexpr std::string_view kPageZh[] = {"单/组合键", "宏定义", "模拟击键", "多媒体",
                                                   "鼠标",      "操控键", "电源键"};
    static constexpr std::string_view kPageEn[] = {"Uni/Combo", "Macro",    "Emulate", "Multimedia",
                                                   "Mouse",     "Function", "Power"};
    std::vector<ElementEntry> e;
    e.reserve(188);

    // Every page.
    e.push_back(button(87, R(33, 320, 117, 353)));
    e.push_back(button(88, R(365, 320, 449, 353), ButtonLook::Accent));
    e.push_back(button(89, R(462, 320, 544, 353)));
    for (int k = 0; k < 7; ++k) e.push_back(button(90 + k, R(18 + 78 * k, 48, 95 + 78 * k, 80), ButtonLook::Tab));
    e.push_back(button(97, R(545, 10, 565, 30), ButtonLook::Close));
    e.push_back(label(36, R(1, 12, 573, 33), "按键设置面板", "Key Settings"));
    e.push_back(label(37, R(37, 328, 117, 353), "清空配置", "Clear"));
    e.push_back(label(38, R(365, 328, 449, 353), "确定", "OK"));
    e.push_back(label(39, R(462, 328, 544, 353), "取消", "Cancel"));
    for (int k = 0; k < 7; ++k) e.push_back(label(30 + k, R(18 + 78 * k, 56, 95 + 78 * k, 80), kPageZh[k], kPageEn[k]));

    // Page 1, Uni/Combo.
    ElementEntry single = button(101, R(50, 100, 110, 125), ButtonLook::Option);
    single.selected = true;
    e.push_back(single);
    e.push_back(button(102, R(210, 100, 275, 125), ButtonLook::Option));
    e.push_back(button(103, R(45, 135, 160, 155), ButtonLook::Hidden));
    e.push_back(button(104, R(43, 204, 165, 238), ButtonLook::Accent));
    e.push_back(button(105, R(220, 242, 280, 278)));
    e.push_back(button(106, R(290, 242, 350, 278)));
    e.push_back(button(107, R(375, 242, 525, 278), ButtonLook::Accent));
    for (int k = 0; k < 6; ++k) e.push_back(row(121 + k, R(214, 136 + 16 * k, 355, 151 + 16 * k)));
    for (int k = 0; k < 6; ++k) e.push_back(row(141 + k, R(378, 136 + 16 * k, 522, 151 + 16 * k)));
    ElementEntry singleLabel = selectedGreen(label(151, R(70, 104, 130, 125), "单键", "Uniques"));
    singleLabel.selected = true;
    e.push_back(singleLabel);
    e.push_back(selectedGreen(label(152, R(230, 104, 275, 125), "组合键", "Combo")));
    e.push_back(label(153, R(45, 135, 160, 155), "请输入一个单键：", "Press a key:"));
    e.push_back(label(154, R(43, 212, 165, 238), "开始录制", "Record"));
    e.push_back(hidden(green(label(155, R(43, 212, 165, 238), "停止录制", "Stop Rec"))));
    e.push_back(label(156, R(220, 250, 280, 278), "新建", "New"));
    e.push_back(label(157, R(290, 250, 350, 278), "删除", "Delete"));
    e.push_back(label(158, R(48, 166, 160, 188), "", ""));
    e.push_back(label(159, R(375, 250, 525, 278), "开始录制", "Record"));
    e.push_back(hidden(green(label(160, R(375, 250, 525, 278), "停止录制", "Stop Rec"))));
    e.push_back(label(161, R(214, 118, 355, 134), "组合键列表", "Combo List", 0));
    e.push_back(label(162, R(378, 118, 522, 134), "录制框", "Record List", 0));

    // Page 2, Macro.
    e.push_back(button(202, R(383, 150, 465, 175), ButtonLook::Switch));
    e.push_back(button(203, R(385, 180, 470, 212)));
    e.push_back(button(205, R(45, 258, 105, 288)));
    e.push_back(button(206, R(114, 258, 174, 288)));
    e.push_back(button(207, R(385, 215, 539, 248), ButtonLook::Accent));
    for (int k = 0; k < 9; ++k) e.push_back(row(221 + k, R(37, 114 + 14 * k, 178, 127 + 14 * k)));
    for (int k = 0; k < 9; ++k) e.push_back(row(241 + k, R(213, 114 + 14 * k, 355, 127 + 14 * k)));
    e.push_back(label(261, R(412, 117, 470, 135), "循环次数", "Loop"));
    e.push_back(label(262, R(412, 153, 470, 175), "自动延时", "Inteval"));
    e.push_back(label(263, R(385, 186, 470, 212), "延时修改", "Delay"));
    e.push_back(label(265, R(45, 264, 105, 288), "新建", "New"));
    e.push_back(label(266, R(114, 264, 174, 288), "删除", "Remove"));
    e.push_back(label(267, R(385, 224, 539, 248), "开始录制", "Record"));
    e.push_back(hidden(green(label(268, R(385, 224, 539, 248), "停止录制", "Stop Rec"))));
    e.push_back(label(269, R(210, 284, 539, 318), "温馨提示：录制框中单击鼠标右键可插入鼠标功能",
                      "Tip: Right click to insert mouse actions"));
    e.push_back(label(270, R(37, 95, 178, 111), "宏列表", "Macro List", 0));
    e.push_back(label(271, R(213, 95, 355, 111), "录制框", "Record List", 0));

    // Page 3, Emulate.
    e.push_back(button(301, R(383, 110, 467, 140), ButtonLook::Hidden));
    e.push_back(button(302, R(383, 150, 538, 176), ButtonLook::Accent));
    e.push_back(button(305, R(45, 258, 105, 288)));
    e.push_back(button(306, R(114, 258, 174, 288)));
    for (int k = 0; k < 9; ++k) e.push_back(row(321 + k, R(37, 114 + 14 * k, 178, 127 + 14 * k)));
    for (int k = 0; k < 9; ++k) e.push_back(row(341 + k, R(213, 114 + 14 * k, 355, 127 + 14 * k)));
    e.push_back(label(351, R(387, 117, 467, 140), "延时", "Delay"));
    e.push_back(label(352, R(383, 154, 538, 176), "开始录制", "Record"));
    e.push_back(hidden(green(label(353, R(383, 154, 538, 176), "停止录制", "Stop Rec"))));
    e.push_back(label(355, R(45, 264, 105, 288), "新建", "New"));
    e.push_back(label(356, R(114, 264, 174, 288), "删除", "Remove"));
    e.push_back(label(357, R(37, 95, 178, 111), "模拟击键列表", "Emu List", 0));
    e.push_back(label(358, R(213, 95, 355, 111), "录制框", "Record List", 0));

    // Page 4, Multimedia.
    struct Fn {
        int code;
        std::string_view zh;
        std::string_view en;
    };
    static constexpr Fn kMedia[] = {
        {115, "播放器", "Media Select"}, {111, "播放/暂停", "Play/Pause"}, {110, "停止", "Stop"},
        {108, "下一首", "Next Track"},   {109, "上一首", "Previous Track"}, {114, "音量减小", "Volume Down"},
        {113, "音量加大", "Volume Up"},  {112, "静音", "Mute"},           {121, "后退", "WWW Back"},
        {122, "前进", "WWW Forward"},    {123, "停止", "WWW Stop"},       {124, "刷新", "WWW Refresh"},
        {125, "收藏夹", "WWW Favorites"}, {119, "搜索", "WWW Search"},     {116, "邮件", "E-mail"},
        {120, "主页", "WWW Home"},       {118, "资源管理器", "My Computer"}, {117, "计算器", "Calculator"},
    };
    for (int k = 0; k < 18; ++k) {
        const KeyRect r = k < 8 ? R(46 + 50 * k, 152, 81 + 50 * k, 188) : R(46 + 50 * (k - 8), 235, 81 + 50 * (k - 8), 272);
        e.push_back(icon(401 + k, r, kMedia[k].code, kMedia[k].zh, kMedia[k].en, k));
    }
    e.push_back(label(451, R(46, 127, 167, 150), "多媒体功能", "Media Function", 0));
    e.push_back(label(452, R(46, 207, 167, 230), "浏览器功能", "Browser Function", 0));

    // Page 5, Mouse.
    static constexpr Fn kMouse[] = {
        {126, "左移", "Move Left"},   {127, "右移", "Move Right"},   {128, "上移", "Move Up"},
        {129, "下移", "Move Down"},   {130, "左键", "Left Click"},   {131, "右键", "Right Click"},
        {132, "中键", "Middle Click"}, {133, "滚轮前翻", "Wheel Up"}, {134, "滚轮后翻", "Wheel Down"},
        {199, "左键双击", "Left Double Click"},
    };
    for (int k = 0; k < 10; ++k) e.push_back(coded(button(502 + k, R(37, 114 + 17 * k, 258, 130 + 17 * k), ButtonLook::Line), kMouse[k].code));
    for (int k = 0; k < 10; ++k) e.push_back(label(552 + k, R(37, 114 + 17 * k, 258, 130 + 17 * k), kMouse[k].zh, kMouse[k].en));

    // Page 6, Function.
    struct FnAt {
        int id;
        KeyRect rect;
        int code;
        std::string_view zh;
        std::string_view en;
    };
    static constexpr FnAt kFunctions[] = {
        {601, {36, 112, 72, 148}, 149, "6键/全键无冲切换", "6 or N key convert"},
        {602, {89, 112, 125, 148}, 150, "键盘锁", "Keyboard Lock"},
        {603, {142, 112, 178, 148}, 151, "按键灵敏度调节", "Key response regulate"},
        {604, {195, 112, 231, 148}, 152, "Ctrl和Caps对调", "Ctrl to Caps convert"},
        {608, {36, 155, 72, 191}, 153, "锁Win", "Win Lock"},
        {609, {89, 155, 125, 191}, 154, "扫描延时调节", "Scan Delay Regulate"},
        {610, {142, 155, 178, 191}, 155, "上传率调节", "Report Rates Regulate"},
        {611, {195, 155, 231, 191}, 158, "鼠标DPI-", "Mouse DPI-"},
        {612, {248, 155, 284, 191}, 157, "鼠标DPI+", "Mouse DPI+"},
        {613, {301, 155, 337, 191}, 156, "下档组合键,按键的上下档键须同时设置",
         "level down combination key,Keys level up and down must be set to FN"},
        {614, {354, 155, 390, 191}, 159, "可编程键盘", "Programmable Keyboard"},
        {615, {36, 220, 72, 256}, 137, "背光区1颜色调节", "Backlight Area 1 Color Regulate"},
        {616, {100, 220, 136, 256}, 138, "背光区2颜色调节", "Backlight Area 2 Color Regulate"},
        {617, {164, 220, 200, 256}, 139, "背光区3颜色调节", "Backlight Area 3 Color Regulate"},
        {618, {228, 220, 264, 256}, 140, "LOGO灯开关", "Logo Switch"},
        {619, {292, 220, 328, 256}, 145, "背光亮度-", "Backlight Lighteness-"},
        {620, {356, 220, 392, 256}, 144, "背光亮度+", "Backlight Lighteness+"},
        {621, {418, 220, 456, 256}, 147, "多彩呼吸", "Color Breathe"},
        {622, {36, 265, 72, 301}, 135, "背光开关", "Backlight switch"},
        {623, {100, 265, 136, 301}, 141, "背光呼吸", "Backlight Breathe"},
        {624, {164, 265, 200, 301}, 136, "背光自定义", "Backlight Macro"},
        {625, {228, 265, 264, 301}, 143, "呼吸频率+", "Breathe Frequence+"},
        {626, {292, 265, 328, 301}, 142, "呼吸频率-", "Breathe Frequence-"},
        {627, {356, 265, 392, 301}, 146, "日落/放松模式", "Sunset/Relax Mode"},
        {628, {418, 265, 456, 301}, 148, "全盘颜色调节", "Backlight All Color Regulate"},
    };
    int fnIcon = 0;
    for (const FnAt& f : kFunctions) e.push_back(icon(f.id, f.rect, f.code, f.zh, f.en, 100 + fnIcon++));
    e.push_back(label(651, R(36, 92, 167, 150), "按键功能", "Key Function", 0));
    e.push_back(label(652, R(36, 200, 167, 230), "背光功能", "Backlight Function", 0));

    // Page 7, Power.
    static constexpr FnAt kPower[] = {
        {701, {162, 160, 242, 190}, 75, "唤醒", "WakeUp"},
        {702, {251, 160, 331, 190}, 76, "睡眠", "Sleep"},
        {703, {340, 160, 420, 190}, 77, "电源", "Power"},
    };
    int powerIcon = 200;
    for (const FnAt& f : kPower) {
        ElementEntry b = icon(f.id, f.rect, f.code, f.zh, f.en, powerIcon++);
        b.look = ButtonLook::Plain;
        e.push_back(b);
    }
    e.push_back(label(751, R(162, 166, 242, 190), "唤醒", "Wake"));
    e.push_back(label(752, R(251, 166, 331, 190), "睡眠", "Sleep"));
    e.push_back(label(753, R(340, 166, 420, 190), "电源", "Power"));
    return e;
}

} // namespace zelvik::tables
