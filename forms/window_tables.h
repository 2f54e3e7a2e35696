// The element tables of every skinned window, the sizes of their pictures and the picture ids.
//
// The windows fill their SkinElement arrays from these tables, and the picture library draws its
// pictures from the same tables, so every button, key and caption lies exactly where the picture
// shows it. Plain data without any GUI dependency; every function returns a fresh copy.
#pragma once

#include "model/key_layout.h"
#include "model/language.h"

#include <array>
#include <string_view>
#include <vector>

namespace zelvik::tables {

struct Rgb {
    int red = 200;
    int green = 200;
    int blue = 200;
    friend constexpr bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr Rgb kCaptionGrey{200, 200, 200};
inline constexpr Rgb kSelectedGreen{0, 255, 0};
inline constexpr Rgb kAccentOrange{255, 111, 0};
inline constexpr Rgb kDarkGround{20, 20, 20};
// Pixels of the colour key are transparent and give a window its outline.
inline constexpr Rgb kShapeBlue{0, 0, 255};
inline constexpr Rgb kShapeRed{255, 0, 0};

enum class ElementKind {
    None,   // an unused entry: id -1, never drawn or hit
    Button, // clickable area; its look comes from the pictures, it draws no text
    Label,  // draws its caption, never hit
    Row,    // clickable list row that draws its caption
};

// How the picture library draws a button. Pictures only; the windows never look at it.
enum class ButtonLook {
    Plain,      // rounded push button
    Accent,     // rounded push button with the orange accent (OK, Record, write)
    Toolbar,    // main window toolbar button with an icon bar
    Tab,        // key settings page tab
    Close,      // window close cross
    Minimise,   // window minimise bar
    Help,       // question mark
    Toggle,     // the layer switch
    Language,   // the language pill
    Option,     // radio option (circle) before its label
    Switch,     // small on/off switch before its label
    Icon,       // square picture button with a drawn icon (function pages)
    Line,       // full-width line button (mouse page)
    Key,        // a key cap of the keyboard picture
    Field,      // an area that looks like an input field or a static box
    Hidden,     // clickable but drawn as part of the ground
};

struct ElementEntry {
    int id = -1;
    KeyRect rect{-1, -1, -1, -1};
    ElementKind kind = ElementKind::None;
    BilingualText caption; // drawn by labels and rows (model/texts.h)
    int code = -1;
    int alignment = 1; // 1 centred horizontally, 0 left-aligned; always top aligned
    int fontIndex = 13;
    Rgb textColour = kCaptionGrey;
    Rgb selectedTextColour = kCaptionGrey;
    bool selected = false;
    bool visible = true;
    BilingualText tooltip;
    ButtonLook look = ButtonLook::Plain;
    int iconIndex = -1; // which icon a ButtonLook::Icon draws
};

// ---- Picture ids (the resource library's numeric identifiers) ----
namespace picture {
inline constexpr int MainNormal = 101;
inline constexpr int MainHover = 102;
inline constexpr int MainSelected = 103;
inline constexpr int KeySettingsFirst = 107; // page p: 107 + 3 (p - 1) + state (0 normal, 1 hover, 2 pressed)
inline constexpr int KeySettingsLast = 127;
inline constexpr int FirmwareNormal = 128;
inline constexpr int FirmwareHover = 129;
inline constexpr int FirmwareSelected = 130;
inline constexpr int BacklightNormal = 131;
inline constexpr int BacklightHover = 132;
inline constexpr int Spare133 = 133;
inline constexpr int AreaMaskSource1 = 134; // area k: 133 + k
inline constexpr int AreaMaskSource3 = 136;
inline constexpr int Spare137 = 137;
inline constexpr int ScrollBarSkin = 138;
inline constexpr int ProgressNormal = 139;
inline constexpr int ProgressHover = 140;
inline constexpr int ProgressSelected = 141;

constexpr int keySettingsPicture(int page, int state) { return KeySettingsFirst + 3 * (page - 1) + state; }
} // namespace picture

// The 38 picture ids in the order start-up loads them: 101-103, 107-133, 134-141.
std::vector<int> pictureLoadOrder();

// Width and height of a picture; {0, 0} for an unknown id.
struct PictureSize {
    int width = 0;
    int height = 0;
};
PictureSize pictureSize(int id);

// ---- Window sizes ----
inline constexpr PictureSize kMainWindowSize{1256, 670};
inline constexpr PictureSize kKeySettingsSize{580, 370};
inline constexpr PictureSize kSmallDialogSize{372, 252}; // firmware update and progress
inline constexpr PictureSize kBacklightSize{1256, 470};
// The keyboard region of the backlight dialog that the area masks cover.
inline constexpr KeyRect kBacklightMaskRegion{18, 85, 18 + 1220, 85 + 328};
inline constexpr int kBacklightKeyShiftX = -10;
inline constexpr int kBacklightKeyShiftY = -64;
// The scroll-bar skin: 9 x 3 square cells.
inline constexpr int kScrollCell = 16;

// ---- Main window ----
inline constexpr int kMainElementCount = 130;
inline constexpr int kMainFirstKeyElement = 11; // element 11 + s is the key of slot s
inline constexpr int kMainFirstCaptionElement = 120;
inline constexpr KeyRect kMainInfoBox{27, 506, 27 + 933, 506 + 144};
namespace mainid {
inline constexpr int Language = 85, Help = 87, Minimise = 88, Exit = 89, Save = 90, Open = 91, Clear = 92,
                     WriteKeys = 93, Backlight = 94, ReadAll = 95, Firmware = 96, Layer = 97;
inline constexpr int FirstKey = 100; // id = slot + 99
} // namespace mainid
std::array<ElementEntry, kMainElementCount> mainWindowElements();

// ---- Progress dialog ----
inline constexpr int kProgressElementCount = 107;
inline constexpr KeyRect kProgressBar{40, 150, 40 + 290, 150 + 22};
namespace progressid {
inline constexpr int Close = 89, Cancel = 93, Notice = 187, Title = 188, CancelCaption = 193;
}
// The five elements the dialog fills, in element order.
std::vector<ElementEntry> progressElements();

// ---- Firmware update dialog ----
inline constexpr int kFirmwareElementCount = 107;
inline constexpr KeyRect kFirmwareVersionField{44, 78, 44 + 162, 78 + 18};
inline constexpr KeyRect kFirmwarePathField{112, 116, 112 + 143, 116 + 19};
std::vector<ElementEntry> firmwareElements();

// ---- Backlight settings dialog ----
inline constexpr int kBacklightElementCount = 127;
std::vector<ElementEntry> backlightElements();

// ---- Key settings dialog ----
inline constexpr int kKeySettingsElementCount = 202;
inline constexpr int kKeySettingsPageCount = 7;
// The 188 controls in hit-test and drawing order.
std::vector<ElementEntry> keySettingsElements();
// Whether a control is shown on page p (ids 1-99 on every page, else id / 100 == p).
constexpr bool isOnKeySettingsPage(int id, int page) { return id > 0 && (id < 100 || id / 100 == page); }
// The child windows' places (edit 1001, 1002, 1005; scroll bars on pages 1 and 2-3).
inline constexpr KeyRect kKeyEditLoop{475, 117, 475 + 58, 117 + 18};
inline constexpr KeyRect kKeyEditDelay{476, 187, 476 + 58, 187 + 18};
inline constexpr KeyRect kKeyEditRecord{380, 138, 380 + 141, 138 + 93};

} // namespace zelvik::tables
