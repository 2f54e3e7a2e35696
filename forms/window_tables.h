// The element tables of every skinned window, the sizes of their pictures and the picture ids.
//
// The windows fill their SkinElement arrays from these tables, and the picture library draws its
// pictures from the same tables, so every button, key and caption lies exactly where the picture
// shows it. Every element id a window or the picture library looks at is named here. Captions and
// tooltips are the texts of model/texts.h. Plain data without any GUI dependency; every function
// returns a fresh copy.
#pragma once

#include "forms/palette.h"
#include "model/key_layout.h"
#include "model/language.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace zelvik::tables {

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
    Link,       // a text link: a small folder before its caption, which the window draws in the accent
};

// The picture on an icon button (ButtonLook::Icon), or the small mark at the left end of a plain
// button (the power buttons).
enum class Icon {
    None,
    // Multimedia and browser keys.
    Note,          // media select
    PlayPause,
    Stop,          // media stop
    NextTrack,
    PreviousTrack,
    VolumeDown,
    VolumeUp,
    Mute,
    Back,
    Forward,
    StopLoading,   // browser stop: a cross in a circle
    Refresh,
    Star,          // favourites
    Search,
    Mail,
    Home,
    Monitor,       // my computer
    Calculator,
    // The keyboard's own functions, in the order of the function page.
    RolloverSwitch,   // 6-key or N-key rollover
    KeyboardLock,
    KeyResponse,
    CtrlCapsSwap,
    WindowsKeyLock,
    ScanDelay,
    ReportRate,
    DpiDown,
    DpiUp,
    LayerShift,       // the FN key
    Programmable,
    Area1Colour,
    Area2Colour,
    Area3Colour,
    LogoLight,
    BrightnessDown,
    BrightnessUp,
    ColourBreathing,  // many-coloured breathing
    BacklightOnOff,
    Breathing,
    OwnPattern,       // backlight pattern of one's own
    BreathingFaster,
    BreathingSlower,
    Sunset,
    EveryKeyColour,
    // The power buttons' marks.
    Wake,
    Sleep,
    Power,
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
    Icon icon = Icon::None; // what a ButtonLook::Icon button shows, or the mark on a Plain button
    // What screen readers call a button: the name its table gives it, else the caption drawn over it
    // on its own page (every table function fills it in). Labels and rows speak their caption.
    BilingualText name;
    // Its name while it is selected, when that is another (a running Record button says Stop).
    BilingualText selectedName;
};

// The name screen readers give a drawn key, the same in the main and the backlight window: words
// where its cap shows a symbol, an abbreviation or no side ("Left Shift", "Comma and less than",
// "Page Up"), else its label in both languages. The key labels themselves (settings files, the
// drawing) stay as they are.
BilingualText keyName(KeySlot slot);

// ---- Pictures ----
// Every picture the picture library draws, named by what it shows: a window in one of its looks (for
// the key settings window, one of its pages), the mask source of a backlight area, or the skin of
// the scroll bars. The looks of a window differ only in how each element is drawn: as it is, under
// the pointer, or pressed and selected.
enum class Look { Normal, Hover, Selected };

enum class PictureOf { MainWindow, KeySettings, Firmware, Backlight, AreaMask, ScrollBarSkin, Progress };

struct PictureId {
    PictureOf what = PictureOf::MainWindow;
    // The key settings window's page, as its tab counts (1-7); an area mask's backlight area (1-3, or
    // 0 for the mask of every key); 0 for the others.
    int page = 0;
    Look look = Look::Normal; // windows only
    friend constexpr bool operator==(const PictureId&, const PictureId&) = default;
    friend constexpr auto operator<=>(const PictureId&, const PictureId&) = default;
};

namespace picture {
constexpr PictureId mainWindow(Look look) { return {PictureOf::MainWindow, 0, look}; }
constexpr PictureId keySettings(int page, Look look) { return {PictureOf::KeySettings, page, look}; }
constexpr PictureId firmware(Look look) { return {PictureOf::Firmware, 0, look}; }
constexpr PictureId backlight(Look look) { return {PictureOf::Backlight, 0, look}; }
constexpr PictureId progress(Look look) { return {PictureOf::Progress, 0, look}; }
// The keys of backlight area 1-3 as marker-coloured faces; area 0: every key.
constexpr PictureId areaMask(int area) { return {PictureOf::AreaMask, area, Look::Normal}; }
inline constexpr PictureId kScrollBarSkin{PictureOf::ScrollBarSkin, 0, Look::Normal};
} // namespace picture

// The 38 pictures in the order start-up checks them: the main window's three looks, the key
// settings pages 1-7 with three looks each, the firmware and backlight windows, the area masks of
// areas 1-3 and of every key, the scroll bars' skin, the progress window.
std::vector<PictureId> pictureLoadOrder();

// A picture's name without blanks ("key-settings-2-hover"), for files and messages; the same for
// an id the library does not draw ("key-settings-9-normal").
std::string pictureName(PictureId id);

// Width and height of a picture; {0, 0} for an unknown id.
struct PictureSize {
    int width = 0;
    int height = 0;
};
PictureSize pictureSize(PictureId id);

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
inline constexpr int kMainElementCount = 133;
// Positions in the element array: the key of slot s is element kMainKeyIndexBase + s; eleven
// captions from kMainFirstCaptionIndex; then the More button and its caption.
inline constexpr int kMainKeyIndexBase = 11;
inline constexpr int kMainFirstCaptionIndex = 120;
inline constexpr int kMainMoreIndex = 131;
inline constexpr KeyRect kMainInfoBox{27, 506, 27 + 933, 506 + 144};
namespace mainid {
inline constexpr int Language = 85, Help = 87, Minimise = 88, Exit = 89, Save = 90, Open = 91, Clear = 92,
                     WriteKeys = 93, Backlight = 94, ReadAll = 95, Firmware = 96, Layer = 97;
// The menu button beside the language button: the picture of the layout (export, print) and comparing
// the configuration with a file or the keyboard.
inline constexpr int More = 98, MoreCaption = 80;
inline constexpr int FirstKey = 100; // id = slot + 99
constexpr int key(KeySlot slot) { return FirstKey - 1 + slot; }
inline constexpr int LanguageCaption = 65, SaveCaption = 70, OpenCaption = 71, ClearCaption = 72,
                     WriteKeysCaption = 73, BacklightCaption = 74, ReadAllCaption = 75, FirmwareCaption = 76,
                     UpperLayerCaption = 77, LowerLayerCaption = 78, BrandLine = 79;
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
namespace firmwareid {
inline constexpr int Close = 89, GetVersion = 90, Open = 91, Update = 92, Cancel = 93;
inline constexpr int FileCaption = 187, Title = 188, VersionCaption = 189, GetVersionCaption = 190, OpenCaption = 191,
                     UpdateCaption = 192, CancelCaption = 193;
// Under the bar: the link that opens a backup a firmware update kept, and its caption.
inline constexpr int OpenBackup = 94, OpenBackupCaption = 194;
} // namespace firmwareid
std::vector<ElementEntry> firmwareElements();

// ---- Backlight settings dialog ----
inline constexpr int kBacklightElementCount = 127;
namespace backlightid {
inline constexpr int FirstArea = 80; // the button and the caption of area k are both 80 + k
inline constexpr int Close = 88, Default = 90, Write = 91, Cancel = 92, Ok = 94;
inline constexpr int Title = 88, DefaultCaption = 90, WriteCaption = 91, CancelCaption = 92, OkCaption = 95;
inline constexpr int FirstKey = 100; // id = slot + 99
constexpr int area(int k) { return FirstArea + k; }
constexpr int key(KeySlot slot) { return FirstKey - 1 + slot; }
} // namespace backlightid
std::vector<ElementEntry> backlightElements();

// ---- Key settings dialog ----
inline constexpr int kKeySettingsElementCount = 202;
inline constexpr int kKeySettingsPageCount = 7;
// The 188 controls in hit-test and drawing order.
std::vector<ElementEntry> keySettingsElements();
// Whether a control is shown on page p (ids 1-99 on every page, else id / 100 == p).
constexpr bool isOnKeySettingsPage(int id, int page) { return id > 0 && (id < 100 || id / 100 == page); }
namespace keysettingsid {
// Every page: the buttons, then their captions (the tab of page p is FirstTab + p - 1).
inline constexpr int Clear = 87, Ok = 88, Cancel = 89, FirstTab = 90, Close = 97;
inline constexpr int FirstTabCaption = 30, Title = 36, ClearCaption = 37, OkCaption = 38, CancelCaption = 39;
constexpr int tab(int page) { return FirstTab - 1 + page; }
// Page 1: single keys and combinations (six rows in each list).
inline constexpr int SingleOption = 101, ComboOption = 102, SingleKeyArea = 103, SingleRecord = 104,
                     ComboNew = 105, ComboRemove = 106, ComboRecord = 107, FirstComboRow = 121,
                     FirstComboRecordRow = 141, SingleOptionLabel = 151, ComboOptionLabel = 152,
                     PressAKeyLabel = 153, SingleRecordLabel = 154, SingleStopLabel = 155,
                     ComboNewLabel = 156, ComboRemoveLabel = 157, CapturedKeyLabel = 158,
                     ComboRecordLabel = 159, ComboStopLabel = 160, ComboListLabel = 161,
                     ComboRecordListLabel = 162, ComboTip = 163;
// Page 2: macros (nine rows in each list).
inline constexpr int AutoInterval = 202, DelayEdit = 203, MacroNew = 205, MacroRemove = 206, MacroRecord = 207,
                     FirstMacroRow = 221, FirstMacroRecordRow = 241, LoopLabel = 261, AutoIntervalLabel = 262,
                     DelayEditLabel = 263, MacroNewLabel = 265, MacroRemoveLabel = 266, MacroRecordLabel = 267,
                     MacroStopLabel = 268, MouseTip = 269, MacroListLabel = 270, MacroRecordListLabel = 271;
// Page 3: emulated typing (nine rows in each list).
inline constexpr int EmulationDelayArea = 301, EmulationRecord = 302, EmulationNew = 305, EmulationRemove = 306,
                     FirstEmulationRow = 321, FirstEmulationRecordRow = 341, EmulationDelayLabel = 351,
                     EmulationRecordLabel = 352, EmulationStopLabel = 353, EmulationNewLabel = 355,
                     EmulationRemoveLabel = 356, EmulationListLabel = 357, EmulationRecordListLabel = 358,
                     EmulationTip = 359;
// Pages 4-7: the function buttons (page 6 skips 605-607) and their group captions.
inline constexpr int FirstMedia = 401, LastMedia = 418, MediaGroupLabel = 451, BrowserGroupLabel = 452;
inline constexpr int FirstMouse = 502, LastMouse = 511, FirstMouseLabel = 552;
inline constexpr int FirstFunction = 601, LastFunction = 628, KeyFunctionGroupLabel = 651,
                     BacklightFunctionGroupLabel = 652;
inline constexpr int FirstPower = 701, LastPower = 703, FirstPowerLabel = 751;
// The child windows: the loop count edit (a macro's loop count, an emulation's delay between its
// keys), the edit of a macro's delay row, the edit that renames an entry, the combination record's
// edit (its rows joined by " + "), and the scroll bars of the entry and record lists.
inline constexpr int LoopEdit = 1001, DelayValueEdit = 1002, RenameEdit = 1003, RecordEdit = 1005,
                     EntryScrollBar = 1006, RecordScrollBar = 1007;
} // namespace keysettingsid
// The places of the loop count edit, the delay edit and the combination record's edit.
inline constexpr KeyRect kKeyEditLoop{475, 117, 475 + 58, 117 + 18};
inline constexpr KeyRect kKeyEditDelay{476, 187, 476 + 58, 187 + 18};
inline constexpr KeyRect kKeyEditRecord{380, 138, 380 + 141, 138 + 93};

} // namespace zelvik::tables
