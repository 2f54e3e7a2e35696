/*
 * Builds the element tables of the main, progress, firmware, backlight and key settings windows,
 * and gives the names, sizes and load order of their pictures. Small builders make one entry for a
 * button, label, row or icon, and wrappers such as named, green or hidden take an entry by value
 * and return it changed, so that they nest. A window's function collects its entries and passes
 * the finished table through namedByCaptions, which has to come last because it looks for labels
 * anywhere in the table. Nothing is kept between calls: a caller gets a table of its own.
 */
#include "forms/window_tables.h"

#include "forms/picture_layout.h"
#include "model/catalogue_tables.h"
#include "model/texts.h"

#include <iterator>

namespace zelvik::tables {
namespace {

// Edges, not a position and a size: R(15, 95, 110, 130) is 95 wide and 35 high.
constexpr KeyRect R(int l, int t, int r, int b) { return {l, t, r, b}; }

ElementEntry button(int id, KeyRect rect, ButtonLook look = ButtonLook::Plain) {
    ElementEntry e;
    e.id = id;
    e.rect = rect;
    e.kind = ElementKind::Button;
    e.look = look;
    // A close button is drawn without a caption label, so its texts are set here; namedByCaptions
    // would find nothing to name it by.
    if (look == ButtonLook::Close) e.tooltip = e.name = texts::kCloseButton;
    return e;
}

// Overwrites both names. Leaving out selectedName stores an empty one, even if the entry had one
// before.
ElementEntry named(ElementEntry e, const BilingualText& name, const BilingualText& selectedName = {}) {
    e.name = name;
    e.selectedName = selectedName;
    return e;
}

// A Record button: named for what it records, and by its "Stop Rec" caption while that runs.
ElementEntry recordButton(int id, KeyRect rect, const BilingualText& name) {
    return named(button(id, rect, ButtonLook::Accent), name, texts::kStopRecording);
}

// The pages of the key settings window count as one page here; elements of the other windows are
// all on page 0.
int pageOf(int id) {
    // The hundreds of an id are its page: 604 is on page 6. A button and its caption must
    // therefore have ids in the same hundred, or both below 100, to be paired by namedByCaptions.
    return id < 100 ? 0 : id / 100;
}

// Every button still without a name takes the caption drawn over it (the label whose centre lies
// in it, shown when the window opens) on its own page: Save, OK, the tabs, the mouse actions.
template <typename Entries> Entries namedByCaptions(Entries entries, bool pages) {
    // Labels may stand before or after their button, so the whole table is searched for each
    // unnamed button. The first match in table order wins; a button without a match stays unnamed.
    for (ElementEntry& b : entries) {
        // Only the Chinese text decides whether a name was given, so a name with English text
        // alone counts as missing and can be replaced.
        if (b.kind != ElementKind::Button || !b.name.chinese.empty()) continue;
        for (const ElementEntry& l : entries) {
            // Captions that start hidden, such as the stop captions, and labels that are still
            // empty cannot name a button.
            if (l.kind != ElementKind::Label || !l.visible || l.caption.english.empty()) continue;
            // The pages of the key settings window lie over each other in the same coordinates.
            // Without this test EmulationDelayArea of page 3 would take the caption of
            // ComboRecordListLabel from page 1, whose centre (450, 126) lies inside it.
            if (pages && pageOf(l.id) != pageOf(b.id)) continue;
            // The centre is tested because a caption may reach past its button. SingleOptionLabel
            // ends at x = 130 and its button at 110, but its centre (100, 114) is inside.
            if (b.rect.contains((l.rect.left + l.rect.right) / 2, (l.rect.top + l.rect.bottom) / 2)) {
                b.name = l.caption;
                break;
            }
        }
    }
    return entries;
}

// An alignment of 1 centres the caption in the rectangle and 0 starts it at the left edge. The
// text is top aligned in both cases, so the rectangle's top sets its height on the window.
ElementEntry label(int id, KeyRect rect, const BilingualText& caption, int alignment = 1) {
    ElementEntry e;
    e.id = id;
    e.rect = rect;
    e.kind = ElementKind::Label;
    e.caption = caption;
    e.alignment = alignment;
    return e;
}

// The caption of a link, left-aligned in the accent.
ElementEntry linkCaption(int id, KeyRect rect, const BilingualText& caption) {
    ElementEntry e = label(id, rect, caption, 0);
    // Both colours are set, so selecting the caption does not change how it looks.
    e.textColour = kAccentOrange;
    e.selectedTextColour = kAccentOrange;
    return e;
}

// Green whether selected or not, for the stop captions; selectedGreen leaves the normal colour
// alone and is for captions that turn green with their option.
ElementEntry green(ElementEntry e) {
    e.textColour = kSelectedGreen;
    e.selectedTextColour = kSelectedGreen;
    return e;
}

ElementEntry selectedGreen(ElementEntry e) {
    e.selectedTextColour = kSelectedGreen;
    return e;
}

// The entry stays in the table with its id and rectangle, so that it can be shown later without
// being added.
ElementEntry hidden(ElementEntry e) {
    e.visible = false;
    return e;
}

// A list line that starts without a caption. It is hit like a button and also draws its own text,
// so it needs no label over it.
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

// Whether the buttons of a table give the codes the catalogue words, in its order.
template <typename Buttons, size_t N>
constexpr bool sameCodes(const Buttons& buttons, const int32_t (&codes)[N]) {
    // The lengths are compared first, so the loop never reads past the shorter table. As the
    // function is constexpr, a mismatch stops the build where it is used in a static_assert.
    if (std::size(buttons) != N) return false;
    for (size_t k = 0; k < N; ++k) {
        if (buttons[k].code != codes[k]) return false;
    }
    return true;
}

ElementEntry icon(int id, KeyRect rect, int code, const BilingualText& tooltip, Icon picture) {
    // The code, the texts and the picture are set together here, so an icon button always has a
    // name and namedByCaptions passes over it as long as its tooltip has Chinese text.
    ElementEntry e = button(id, rect, ButtonLook::Icon);
    e.code = code;
    e.tooltip = tooltip;
    e.name = tooltip; // a picture of its own: the tooltip says what it is
    e.icon = picture;
    return e;
}

} // namespace

// Prefers the wording in the access names table and takes the first entry for the slot. A key
// without an entry is called by its layout label, the same in both languages.
BilingualText keyName(KeySlot slot) {
    for (const texts::accessNames::KeyName& k : texts::accessNames::kKeys) {
        if (k.slot == slot) return k.name;
    }
    const std::string_view label = KeyLayout::label(slot);
    return {label, label};
}

namespace {

// The order of the looks is also the order in which pictureLoadOrder lists them.
constexpr Look kLooks[] = {Look::Normal, Look::Hover, Look::Selected};

// Whether the library draws a picture with this id: a page of the key settings window, an area
// mask of an area or of every key, every look of a window.
bool isPicture(PictureId id) {
    switch (id.what) {
    // Key settings pages count from 1, so page 0 is no picture, while the other windows have page
    // 0 only.
    case PictureOf::KeySettings: return id.page >= 1 && id.page <= kKeySettingsPageCount;
    // Masks 1 to 3 belong to one area each and 0 to all keys. They exist in the normal look only,
    // as does the scroll bar skin.
    case PictureOf::AreaMask: return id.page >= 0 && id.page <= 3 && id.look == Look::Normal;
    case PictureOf::ScrollBarSkin: return id.page == 0 && id.look == Look::Normal;
    default: return id.page == 0;
    }
}

} // namespace

// Lists every window picture in its three looks, but the masks and the scroll bar skin once. That
// makes 3 * kKeySettingsPageCount + 17 ids: four other windows with three looks each, four masks
// and one skin.
std::vector<PictureId> pictureLoadOrder() {
    std::vector<PictureId> ids;
    for (Look look : kLooks) ids.push_back(picture::mainWindow(look));
    for (int page = 1; page <= kKeySettingsPageCount; ++page) {
        for (Look look : kLooks) ids.push_back(picture::keySettings(page, look));
    }
    for (Look look : kLooks) ids.push_back(picture::firmware(look));
    for (Look look : kLooks) ids.push_back(picture::backlight(look));
    // The three area masks come first and the mask of all keys, page 0, last.
    for (int area : {1, 2, 3, 0}) ids.push_back(picture::areaMask(area));
    ids.push_back(picture::kScrollBarSkin);
    for (Look look : kLooks) ids.push_back(picture::progress(look));
    return ids;
}

// Joins the kind, the page where there is one, and the look: page 3 of the key settings window
// under the pointer is "key-settings-3-hover". The id is not checked against isPicture, so an id
// without a picture gets a name as well.
std::string pictureName(PictureId id) {
    std::string name;
    switch (id.what) {
    case PictureOf::MainWindow: name = "main"; break;
    case PictureOf::KeySettings: name = "key-settings-" + std::to_string(id.page); break;
    case PictureOf::Firmware: name = "firmware"; break;
    case PictureOf::Backlight: name = "backlight"; break;
    case PictureOf::Progress: name = "progress"; break;
    case PictureOf::AreaMask:
        // Masks and the scroll bar skin return at once, without a look suffix, since they have a
        // single look.
        return id.page == 0 ? "area-mask-all-keys" : "area-mask-" + std::to_string(id.page);
    case PictureOf::ScrollBarSkin: return "scroll-bar-skin";
    }
    switch (id.look) {
    case Look::Normal: return name + "-normal";
    case Look::Hover: return name + "-hover";
    case Look::Selected: return name + "-selected";
    }
    return name;
}

PictureSize pictureSize(PictureId id) {
    // An id for which no picture is drawn, such as page 0 of the key settings window, gets a
    // default PictureSize.
    if (!isPicture(id)) return {};
    switch (id.what) {
    case PictureOf::MainWindow: return kMainWindowSize;
    case PictureOf::KeySettings: return kKeySettingsSize;
    case PictureOf::Firmware:
    case PictureOf::Progress: return kSmallDialogSize;
    case PictureOf::Backlight: return kBacklightSize;
    // A mask covers only its region of the backlight window, so its size is the region's and not
    // the window's.
    case PictureOf::AreaMask: return {kBacklightMaskRegion.width(), kBacklightMaskRegion.height()};
    // The skin is a grid of 9 by 3 cells, so its size follows kScrollCell.
    case PictureOf::ScrollBarSkin: return {9 * kScrollCell, 3 * kScrollCell};
    }
    return {};
}

std::array<ElementEntry, kMainElementCount> mainWindowElements() {
    // Positions in this array are fixed, unlike in the other windows' vectors. Entries are
    // assigned by index, so two that use the same index replace each other without a warning, and
    // an index left out keeps a default entry.
    std::array<ElementEntry, kMainElementCount> e{};
    using namespace mainid;
    e[0] = button(Language, R(745, 95, 885, 130), ButtonLook::Language);
    e[1] = named(button(Help, R(1167, 20, 1192, 50), ButtonLook::Help), texts::mainWindow::kHelpButton);
    e[2] = named(button(Minimise, R(1140, 20, 1165, 50), ButtonLook::Minimise),
                 texts::mainWindow::kMinimiseButton);
    e[3] = button(Exit, R(1194, 20, 1219, 50), ButtonLook::Close);
    e[4] = button(Save, R(15, 95, 110, 130), ButtonLook::Toolbar);
    e[5] = button(Open, R(120, 95, 215, 130), ButtonLook::Toolbar);
    e[6] = button(Clear, R(225, 95, 325, 130), ButtonLook::Toolbar);
    e[7] = button(WriteKeys, R(330, 95, 430, 130), ButtonLook::Toolbar);
    e[8] = button(Backlight, R(435, 95, 535, 130), ButtonLook::Toolbar);
    e[9] = button(ReadAll, R(540, 95, 635, 130), ButtonLook::Toolbar);
    e[10] = button(Firmware, R(645, 95, 735, 130), ButtonLook::Toolbar);
    e[11] =
        named(button(Layer, R(1032, 102, 1137, 130), ButtonLook::Toggle), texts::mainWindow::kLayerSwitch);
    for (KeySlot s = 1; s <= KeyLayout::slotCount; ++s) {
        if (!KeyLayout::isDrawn(s)) continue; // elements of slots 99-102 stay default
        // The qualified mainid::key is needed: the variable being declared is called key too and
        // already hides the function in its own initialiser.
        ElementEntry key = named(button(mainid::key(s), KeyLayout::rect(s), ButtonLook::Key), keyName(s));
        // The code of a key element is its slot, so that the slot can be read back from the
        // element.
        key.code = s;
        // The slot gives the index directly, so a key's element is found without a search. Slots
        // that are not drawn leave gaps instead of moving the later keys up.
        e[static_cast<size_t>(kMainKeyIndexBase + s)] = key;
    }
    e[kMainFirstCaptionIndex] =
        label(LanguageCaption, R(745, 101, 885, 130), texts::mainWindow::kOtherLanguage);
    // The captions start 6 pixels below the top of their buttons, 101 against 95, because text is
    // top aligned in its rectangle. Their centres still lie in the buttons: this one is at (64,
    // 115), which names Save.
    e[121] = label(SaveCaption, R(18, 101, 110, 130), texts::mainWindow::kSave);
    e[122] = label(OpenCaption, R(124, 101, 215, 130), texts::mainWindow::kOpen);
    e[123] = label(ClearCaption, R(225, 101, 325, 130), texts::kClear);
    e[124] = label(WriteKeysCaption, R(330, 101, 430, 130), texts::mainWindow::kWriteKeys);
    e[125] = label(BacklightCaption, R(435, 101, 535, 130), texts::mainWindow::kBacklight);
    e[126] = label(ReadAllCaption, R(540, 101, 635, 130), texts::mainWindow::kReadAll);
    e[127] = label(FirmwareCaption, R(645, 101, 735, 130), texts::mainWindow::kFirmwareUpdate);
    // The two layer captions stand on either side of the switch, with centres at x = 1001 and 1170
    // against a button from 1032 to 1137. Neither could name it, so the switch gets its name
    // explicitly.
    e[128] = label(UpperLayerCaption, R(975, 101, 1027, 130), texts::kUpperLayer);
    e[129] = label(LowerLayerCaption, R(1141, 101, 1200, 130), texts::kLowerLayer);
    // The line under the logo of the brand panel, left-aligned in the small dim type.
    ElementEntry brand = label(BrandLine, layout::kMainBrandLine, texts::mainWindow::kBrandLine, 0);
    brand.fontIndex = 10;
    brand.textColour = kDimText;
    brand.selectedTextColour = kDimText;
    e[130] = brand;
    // The menu button: its caption, and room for the menu's mark at its right end.
    e[kMainMoreIndex] = named(button(More, R(893, 95, 958, 130), ButtonLook::Toolbar), texts::layoutPicture::kMoreButton);
    // The caption ends at 946 and the button at 958, which leaves 12 pixels for the mark.
    e[kMainMoreIndex + 1] = label(MoreCaption, R(893, 101, 946, 130), texts::layoutPicture::kMoreButton);
    // The false switches the page test off: this window shows all its elements at once, so the
    // hundreds of their ids mean nothing.
    return namedByCaptions(e, false);
}

std::vector<ElementEntry> progressElements() {
    using namespace progressid;
    // The close button, the title and the cancel button have the same rectangles as in
    // firmwareElements, and both windows have the size kSmallDialogSize. Moving one of them in one
    // table makes the two dialogs differ.
    return namedByCaptions(
        std::vector<ElementEntry>{
            button(Close, R(332, 9, 355, 45), ButtonLook::Close),
            button(Cancel, R(237, 201, 327, 235)),
            label(Notice, R(42, 116, 333, 135), texts::progress::kKeepConnected),
            label(Title, R(100, 13, 266, 45), texts::progress::kTitle),
            label(CancelCaption, R(237, 209, 327, 235), texts::kCancel),
        },
        false);
}

std::vector<ElementEntry> firmwareElements() {
    using namespace firmwareid;
    // Only the close button brings its own name. The others are named by the captions over them,
    // so moving a caption's centre out of its button would leave that button without a name.
    // OpenBackup is a link: its caption starts 21 pixels inside the button and is left-aligned.
    return namedByCaptions(
        std::vector<ElementEntry>{
            button(Close, R(332, 9, 355, 45), ButtonLook::Close),
            button(GetVersion, R(220, 70, 333, 100)),
            button(Open, R(270, 108, 333, 140)),
            button(Update, R(47, 201, 129, 235), ButtonLook::Accent),
            button(Cancel, R(237, 201, 327, 235)),
            label(FileCaption, R(42, 116, 119, 135), texts::firmware::kFile),
            label(VersionCaption, R(44, 57, 206, 76), texts::firmware::kVersion, 0), // over the version field
            label(Title, R(100, 13, 266, 45), texts::firmware::kTitle),
            label(GetVersionCaption, R(220, 76, 333, 100), texts::firmware::kGetVersion),
            label(OpenCaption, R(270, 116, 333, 138), texts::firmware::kOpen),
            label(UpdateCaption, R(47, 209, 129, 235), texts::firmware::kUpdate),
            label(CancelCaption, R(237, 209, 327, 235), texts::kCancel),
            button(OpenBackup, R(40, 176, 170, 197), ButtonLook::Link),
            linkCaption(OpenBackupCaption, R(61, 178, 170, 197), texts::firmwareUpdate::kOpenBackups),
        },
        false);
}

std::vector<ElementEntry> backlightElements() {
    using namespace backlightid;
    // An area's field and its label share the id area(n). A click still means the field, since
    // labels are never hit. The fields are named explicitly because their labels stand to the
    // left: the first label's centre is at x = 292, the field starts at 314.
    std::vector<ElementEntry> e{
        named(button(area(1), R(314, 50, 379, 74), ButtonLook::Field), texts::backlight::kAreas[0]),
        named(button(area(2), R(503, 50, 569, 74), ButtonLook::Field), texts::backlight::kAreas[1]),
        named(button(area(3), R(692, 50, 759, 74), ButtonLook::Field), texts::backlight::kAreas[2]),
        button(Close, R(1205, 9, 1238, 45), ButtonLook::Close),
        button(Default, R(303, 420, 428, 454)),
        button(Write, R(665, 420, 758, 454), ButtonLook::Accent),
        button(Cancel, R(864, 420, 954, 454)),
        button(Ok, R(762, 420, 855, 454)),
        label(area(1), R(261, 50, 323, 74), texts::backlight::kAreas[0]),
        label(area(2), R(449, 50, 513, 74), texts::backlight::kAreas[1]),
        label(area(3), R(637, 50, 703, 74), texts::backlight::kAreas[2]),
        label(Title, R(550, 13, 702, 45), texts::backlight::kTitle),
        label(DefaultCaption, R(300, 428, 398, 454), texts::backlight::kDefault),
        label(WriteCaption, R(670, 428, 755, 454), texts::backlight::kProgram),
        label(CancelCaption, R(860, 428, 954, 454), texts::kCancel),
        label(OkCaption, R(766, 428, 852, 454), texts::kOk),
    };
    // The keys follow the 16 fixed entries above. Undrawn slots are skipped without a gap, so
    // unlike in the main window an index does not tell the slot; the code does.
    for (KeySlot s = 1; s <= KeyLayout::slotCount; ++s) {
        if (!KeyLayout::isDrawn(s)) continue;
        const KeyRect r = KeyLayout::rect(s);
        // The position is the main window's key rectangle moved by a constant shift, so a change
        // to the key layout reaches both windows.
        ElementEntry entry = button(key(s),
                                   R(r.left + kBacklightKeyShiftX, r.top + kBacklightKeyShiftY,
                                     r.right + kBacklightKeyShiftX, r.bottom + kBacklightKeyShiftY),
                                   ButtonLook::Key);
        entry.code = s;
        entry.name = keyName(s);
        e.push_back(entry);
    }
    // The table is moved into the by-value parameter, which saves copying the vector.
    return namedByCaptions(std::move(e), false);
}

std::vector<ElementEntry> keySettingsElements() {
    using namespace keysettingsid;
    std::vector<ElementEntry> e;
    // Exactly the number of entries added below, so the vector allocates once. With more entries
    // it would still grow correctly, at the cost of a reallocation.
    e.reserve(190);

    // Every page.
    e.push_back(button(Clear, R(33, 320, 117, 353)));
    e.push_back(button(Ok, R(365, 320, 449, 353), ButtonLook::Accent));
    e.push_back(button(Cancel, R(462, 320, 544, 353)));
    // Tabs are 77 wide and start 78 apart, so one pixel stays free between neighbours: the first
    // covers 18 to 95 and the seventh 486 to 563. The captions below use the same steps and must
    // move along with the tabs.
    for (int k = 0; k < 7; ++k)
        e.push_back(button(FirstTab + k, R(18 + 78 * k, 48, 95 + 78 * k, 80), ButtonLook::Tab));
    e.push_back(button(Close, R(545, 10, 565, 30), ButtonLook::Close));
    e.push_back(label(Title, R(1, 12, 573, 33), texts::keySettings::kTitle));
    e.push_back(label(ClearCaption, R(37, 328, 117, 353), texts::keySettings::kClearKey));
    e.push_back(label(OkCaption, R(365, 328, 449, 353), texts::kOk));
    e.push_back(label(CancelCaption, R(462, 328, 544, 353), texts::kCancel));
    for (int k = 0; k < 7; ++k)
        e.push_back(
            label(FirstTabCaption + k, R(18 + 78 * k, 56, 95 + 78 * k, 80), texts::keySettings::kPages[k]));

    // Page 1, Uni/Combo.
    ElementEntry single = button(SingleOption, R(50, 100, 110, 125), ButtonLook::Option);
    // The window opens with the single key option chosen. The button and its label have separate
    // selected flags, so both are set, here and at singleLabel.
    single.selected = true;
    e.push_back(single);
    e.push_back(button(ComboOption, R(210, 100, 275, 125), ButtonLook::Option));
    // This area has the same rectangle as PressAKeyLabel. The label draws the text and names the
    // area, and the area takes the click.
    e.push_back(button(SingleKeyArea, R(45, 135, 160, 155), ButtonLook::Hidden));
    e.push_back(recordButton(SingleRecord, R(43, 204, 165, 238), texts::accessNames::kRecordKey));
    e.push_back(button(ComboNew, R(220, 242, 280, 278)));
    e.push_back(button(ComboRemove, R(290, 242, 350, 278)));
    e.push_back(recordButton(ComboRecord, R(375, 242, 525, 278), texts::accessNames::kRecordCombo));
    // Rows are 15 high and start 16 apart. The sixth ends at 136 + 80 + 15 = 231, inside the list
    // frame that ends at 236.
    for (int k = 0; k < 6; ++k) e.push_back(row(FirstComboRow + k, R(214, 136 + 16 * k, 355, 151 + 16 * k)));
    for (int k = 0; k < 6; ++k)
        e.push_back(row(FirstComboRecordRow + k, R(378, 136 + 16 * k, 522, 151 + 16 * k)));
    ElementEntry singleLabel =
        selectedGreen(label(SingleOptionLabel, R(70, 104, 130, 125), texts::keySettings::kSingle));
    singleLabel.selected = true;
    e.push_back(singleLabel);
    e.push_back(selectedGreen(label(ComboOptionLabel, R(230, 104, 275, 125), texts::keySettings::kCombo)));
    e.push_back(label(PressAKeyLabel, R(45, 135, 160, 155), texts::keySettings::kPressAKey));
    e.push_back(label(SingleRecordLabel, R(43, 212, 165, 238), texts::kRecord));
    // Lies exactly over the Record caption and starts hidden, so the two texts do not overlap when
    // the window opens.
    e.push_back(hidden(green(label(SingleStopLabel, R(43, 212, 165, 238), texts::kStopRecording))));
    e.push_back(label(ComboNewLabel, R(220, 250, 280, 278), texts::kNew));
    e.push_back(label(ComboRemoveLabel, R(290, 250, 350, 278), texts::keySettings::kDelete));
    // Starts empty, as the place for text that is only known while the window runs.
    e.push_back(label(CapturedKeyLabel, R(48, 166, 160, 188), BilingualText{}));
    e.push_back(label(ComboRecordLabel, R(375, 250, 525, 278), texts::kRecord));
    e.push_back(hidden(green(label(ComboStopLabel, R(375, 250, 525, 278), texts::kStopRecording))));
    e.push_back(label(ComboListLabel, R(214, 118, 355, 134), texts::keySettings::kComboList, 0));
    e.push_back(label(ComboRecordListLabel, R(378, 118, 522, 134), texts::kRecordList, 0));
    // The tip line under the lists: empty until the combination is full (the editor says so there).
    e.push_back(label(ComboTip, R(210, 284, 539, 318), BilingualText{}));

    // Page 2, Macro.
    e.push_back(button(AutoInterval, R(383, 150, 465, 175), ButtonLook::Switch));
    e.push_back(button(DelayEdit, R(385, 180, 470, 212)));
    e.push_back(button(MacroNew, R(45, 258, 105, 288)));
    e.push_back(button(MacroRemove, R(114, 258, 174, 288)));
    e.push_back(recordButton(MacroRecord, R(385, 215, 539, 248), texts::accessNames::kRecordMacro));
    // Nine rows, 14 apart and 13 high. The frame's top at 92 and its header of 20 end at 112, so
    // the first row starts at 114; the ninth ends at 239, above the frame's bottom at 246.
    for (int k = 0; k < 9; ++k) e.push_back(row(FirstMacroRow + k, R(37, 114 + 14 * k, 178, 127 + 14 * k)));
    for (int k = 0; k < 9; ++k)
        e.push_back(row(FirstMacroRecordRow + k, R(213, 114 + 14 * k, 355, 127 + 14 * k)));
    e.push_back(label(LoopLabel, R(412, 117, 470, 135), texts::keySettings::kLoop));
    e.push_back(label(AutoIntervalLabel, R(412, 153, 470, 175), texts::keySettings::kAutoInterval));
    e.push_back(label(DelayEditLabel, R(385, 186, 470, 212), texts::keySettings::kChangeDelay));
    e.push_back(label(MacroNewLabel, R(45, 264, 105, 288), texts::kNew));
    e.push_back(label(MacroRemoveLabel, R(114, 264, 174, 288), texts::kRemove));
    e.push_back(label(MacroRecordLabel, R(385, 224, 539, 248), texts::kRecord));
    e.push_back(hidden(green(label(MacroStopLabel, R(385, 224, 539, 248), texts::kStopRecording))));
    e.push_back(label(MouseTip, R(210, 284, 539, 318), texts::keySettings::kMouseTip));
    e.push_back(label(MacroListLabel, R(37, 95, 178, 111), texts::keySettings::kMacroList, 0));
    e.push_back(label(MacroRecordListLabel, R(213, 95, 355, 111), texts::kRecordList, 0));

    // Page 3, Emulate.
    e.push_back(button(EmulationDelayArea, R(383, 110, 467, 140), ButtonLook::Hidden));
    e.push_back(recordButton(EmulationRecord, R(383, 150, 538, 176), texts::accessNames::kRecordEmulation));
    e.push_back(button(EmulationNew, R(45, 258, 105, 288)));
    e.push_back(button(EmulationRemove, R(114, 258, 174, 288)));
    // The same grid as the macro rows of page 2. New and Remove also have the same rectangles
    // there, so only the page decides which of these elements a point means.
    for (int k = 0; k < 9; ++k) e.push_back(row(FirstEmulationRow + k, R(37, 114 + 14 * k, 178, 127 + 14 * k)));
    for (int k = 0; k < 9; ++k)
        e.push_back(row(FirstEmulationRecordRow + k, R(213, 114 + 14 * k, 355, 127 + 14 * k)));
    e.push_back(label(EmulationDelayLabel, R(387, 117, 467, 140), texts::keySettings::kDelay));
    e.push_back(label(EmulationRecordLabel, R(383, 154, 538, 176), texts::kRecord));
    e.push_back(hidden(green(label(EmulationStopLabel, R(383, 154, 538, 176), texts::kStopRecording))));
    e.push_back(label(EmulationNewLabel, R(45, 264, 105, 288), texts::kNew));
    e.push_back(label(EmulationRemoveLabel, R(114, 264, 174, 288), texts::kRemove));
    e.push_back(label(EmulationListLabel, R(37, 95, 178, 111), texts::keySettings::kEmulationList, 0));
    e.push_back(label(EmulationRecordListLabel, R(213, 95, 355, 111), texts::kRecordList, 0));
    e.push_back(label(EmulationTip, R(210, 284, 539, 318), BilingualText{}));

    // Page 4, Multimedia: hardware codes in the order of the buttons (and of their texts).
    static constexpr const auto& kMediaCodes = catalogue::kMediaButtonCodes;
    static constexpr Icon kMediaIcons[] = {
        Icon::Note,    Icon::PlayPause, Icon::Stop, Icon::NextTrack, Icon::PreviousTrack, Icon::VolumeDown,
        Icon::VolumeUp, Icon::Mute,     Icon::Back, Icon::Forward,   Icon::StopLoading,   Icon::Refresh,
        Icon::Star,    Icon::Search,    Icon::Mail, Icon::Home,      Icon::Monitor,       Icon::Calculator,
    };
    // These checks compare lengths only. Codes, icons and texts are paired by index, so an entry
    // moved in one table must be moved in all three, or a button would show one function and set
    // another.
    static_assert(std::size(kMediaCodes) == std::size(texts::keySettings::kMedia));
    static_assert(std::size(kMediaIcons) == std::size(texts::keySettings::kMedia));
    for (int k = 0; k < 18; ++k) {
        // The first 8 buttons form the multimedia row and the other 10 the browser row, which
        // starts again at the left: k = 8 begins at 46 and k = 17 at 496. An entry added to the
        // multimedia group needs the 8 changed in all its places.
        const KeyRect r = k < 8 ? R(46 + 50 * k, 152, 81 + 50 * k, 188) : R(46 + 50 * (k - 8), 235, 81 + 50 * (k - 8), 272);
        ElementEntry b =
            icon(FirstMedia + k, r, kMediaCodes[k], texts::keySettings::kMedia[k], kMediaIcons[k]);
        if (kMediaIcons[k] == Icon::StopLoading)
            b.name = texts::accessNames::kBrowserStop; // in Chinese the media stop's tooltip
        e.push_back(b);
    }
    e.push_back(label(MediaGroupLabel, R(46, 127, 167, 150), texts::keySettings::kMediaGroup, 0));
    e.push_back(label(BrowserGroupLabel, R(46, 207, 167, 230), texts::keySettings::kBrowserGroup, 0));

    // Page 5, Mouse.
    static constexpr const auto& kMouseCodes = catalogue::kMouseButtonCodes;
    static_assert(std::size(kMouseCodes) == std::size(texts::keySettings::kMouse));
    // Each action is a button with a label of the same rectangle, 16 high and 17 apart. The label
    // shows the text and gives the button its name, while the click reaches the button because
    // labels are not hit.
    for (int k = 0; k < 10; ++k)
        e.push_back(coded(button(FirstMouse + k, R(37, 114 + 17 * k, 258, 130 + 17 * k), ButtonLook::Line),
                          kMouseCodes[k]));
    for (int k = 0; k < 10; ++k)
        e.push_back(label(FirstMouseLabel + k, R(37, 114 + 17 * k, 258, 130 + 17 * k),
                          texts::keySettings::kMouse[k]));

    // Page 6, Function: buttons in the order of their texts.
    struct FnAt {
        // Ids are written out and not counted from the index, because they have a gap: 604 is
        // followed by 608.
        int id;
        KeyRect rect;
        int code;
        Icon icon;
    };
    // The order must match the texts, which are taken by index, and the catalogue's codes. The
    // codes do not simply rise: 155 is followed by 158, 157 and 156.
    static constexpr FnAt kFunctions[] = {
        {601, {36, 112, 72, 148}, 149, Icon::RolloverSwitch},
        {602, {89, 112, 125, 148}, 150, Icon::KeyboardLock},
        {603, {142, 112, 178, 148}, 151, Icon::KeyResponse},
        {604, {195, 112, 231, 148}, 152, Icon::CtrlCapsSwap},
        {608, {36, 155, 72, 191}, 153, Icon::WindowsKeyLock},
        {609, {89, 155, 125, 191}, 154, Icon::ScanDelay},
        {610, {142, 155, 178, 191}, 155, Icon::ReportRate},
        {611, {195, 155, 231, 191}, 158, Icon::DpiDown},
        {612, {248, 155, 284, 191}, 157, Icon::DpiUp},
        {613, {301, 155, 337, 191}, 156, Icon::LayerShift},
        {614, {354, 155, 390, 191}, 159, Icon::Programmable},
        {615, {36, 220, 72, 256}, 137, Icon::Area1Colour},
        {616, {100, 220, 136, 256}, 138, Icon::Area2Colour},
        {617, {164, 220, 200, 256}, 139, Icon::Area3Colour},
        {618, {228, 220, 264, 256}, 140, Icon::LogoLight},
        {619, {292, 220, 328, 256}, 145, Icon::BrightnessDown},
        {620, {356, 220, 392, 256}, 144, Icon::BrightnessUp},
        {621, {418, 220, 456, 256}, 147, Icon::ColourBreathing},
        {622, {36, 265, 72, 301}, 135, Icon::BacklightOnOff},
        {623, {100, 265, 136, 301}, 141, Icon::Breathing},
        {624, {164, 265, 200, 301}, 136, Icon::OwnPattern},
        {625, {228, 265, 264, 301}, 143, Icon::BreathingFaster},
        {626, {292, 265, 328, 301}, 142, Icon::BreathingSlower},
        {627, {356, 265, 392, 301}, 146, Icon::Sunset},
        {628, {418, 265, 456, 301}, 148, Icon::EveryKeyColour},
    };
    static_assert(std::size(kFunctions) == std::size(texts::keySettings::kFunctions));
    // Catches a code changed, moved or left out on one side only. The icons and rectangles are not
    // covered by it.
    static_assert(sameCodes(kFunctions, catalogue::kFunctionButtonCodes), "the model words these codes");
    for (size_t k = 0; k < std::size(kFunctions); ++k) {
        const FnAt& f = kFunctions[k];
        e.push_back(icon(f.id, f.rect, f.code, texts::keySettings::kFunctions[k], f.icon));
    }
    // The centre of this tall label, (101, 121), lies inside button 602. The button keeps its own
    // name only because icon has already set one from the tooltip.
    e.push_back(label(KeyFunctionGroupLabel, R(36, 92, 167, 150), texts::keySettings::kKeyFunctionGroup, 0));
    e.push_back(label(BacklightFunctionGroupLabel, R(36, 200, 167, 230),
                      texts::keySettings::kBacklightFunctionGroup, 0));

    // Page 7, Power.
    // The power buttons are plain buttons with a small mark at their left end.
    static constexpr FnAt kPower[] = {
        {FirstPower, {162, 160, 242, 190}, 75, Icon::Wake},
        {FirstPower + 1, {251, 160, 331, 190}, 76, Icon::Sleep},
        {LastPower, {340, 160, 420, 190}, 77, Icon::Power},
    };
    static_assert(std::size(kPower) == std::size(texts::keySettings::kPower));
    static_assert(sameCodes(kPower, catalogue::kPowerButtonCodes), "the model words these codes");
    for (size_t k = 0; k < std::size(kPower); ++k) {
        ElementEntry b =
            icon(kPower[k].id, kPower[k].rect, kPower[k].code, texts::keySettings::kPower[k], kPower[k].icon);
        // Replaces the look that icon has set, but keeps the picture, the code and the tooltip.
        b.look = ButtonLook::Plain;
        // What its caption says; the tooltip describes it.
        b.name = kPower[k].icon == Icon::Power ? texts::accessNames::kPowerButton
                                               : texts::keySettings::kPowerCaptions[k];
        // The name was replaced before this point, so the later pass does not rename the button
        // after the caption over it.
        e.push_back(b);
    }
    e.push_back(label(FirstPowerLabel, R(162, 166, 242, 190), texts::keySettings::kPowerCaptions[0]));
    e.push_back(label(FirstPowerLabel + 1, R(251, 166, 331, 190), texts::keySettings::kPowerCaptions[1]));
    e.push_back(label(FirstPowerLabel + 2, R(340, 166, 420, 190), texts::keySettings::kPowerCaptions[2]));
    // Here the page test is on, because buttons of several pages share the same places.
    return namedByCaptions(std::move(e), true);
}

} // namespace zelvik::tables
