// Where the pictures draw what no element is: panels, frames, rules, the keyboard case, the logo and
// the small figures, in the coordinates of the element tables (forms/window_tables.h). The picture
// library takes every rectangle from these two headers; the windows never look at this one.
#pragma once

#include "model/key_layout.h"

namespace zelvik::tables::layout {

// The logo: its square mark (34 pixels at 100 percent) at (left, top), the name beside it.
struct LogoPlace {
    int left = 0;
    int top = 0;
    int percent = 100;
};

// ---- Main window ----
inline constexpr LogoPlace kMainLogo{28, 24, 100};
inline constexpr KeyRect kMainHeaderRule{16, 82, 1240, 83};
inline constexpr KeyRect kMainHeaderAccent{16, 83, 176, 84};
// Around the layer switch and its two captions.
inline constexpr KeyRect kMainLayerPanel{966, 92, 1208, 134};
inline constexpr KeyRect kMainKeyboardCase{36, 148, 1242, 480};
// The three indicator lights above the keypad (NUM, CAPS, SCROLL), their names below them.
inline constexpr KeyRect kMainIndicatorLights[] = {
    {1046, 178, 1054, 186}, {1108, 178, 1116, 186}, {1170, 178, 1178, 186}};
// Around the information box (tables::kMainInfoBox), and the brand panel beside it.
inline constexpr KeyRect kMainInfoPanel{18, 496, 969, 658};
inline constexpr KeyRect kMainBrandPanel{980, 496, 1238, 658};
inline constexpr LogoPlace kMainBrandLogo{1000, 530, 115};
inline constexpr KeyRect kMainBrandLine{1000, 590, 1220, 608};
inline constexpr KeyRect kMainBrandAccent{1000, 614, 1040, 616};

// ---- Progress and firmware update windows ----
inline constexpr KeyRect kSmallDialogHeaderRule{14, 50, 358, 51};
inline constexpr KeyRect kSmallDialogHeaderAccent{14, 51, 74, 52};
// Around the notice and the bar of the progress window.
inline constexpr KeyRect kProgressPanel{26, 104, 346, 186};

// ---- Backlight settings window ----
inline constexpr LogoPlace kBacklightLogo{26, 8, 80};
inline constexpr KeyRect kBacklightHeaderRule{14, 46, 1242, 47};
inline constexpr KeyRect kBacklightHeaderAccent{14, 46, 154, 47};
inline constexpr KeyRect kBacklightKeyboardCase{24, 84, 1232, 414};

// ---- Key settings window ----
// Under the tabs, on every page.
inline constexpr KeyRect kKeySettingsContentPanel{12, 79, 568, 313};
// Page 1: the captured key's field and the frames of the combination list and its record.
inline constexpr KeyRect kKeySettingsCapturedKeyFrame{46, 163, 162, 191};
inline constexpr KeyRect kKeySettingsComboListFrame{209, 134, 377, 236};
inline constexpr KeyRect kKeySettingsComboRecordFrame{374, 134, 528, 236};
// Pages 2 and 3: the frames of the entry list and the record list, each with a header line.
inline constexpr KeyRect kKeySettingsEntryListFrame{32, 92, 200, 246};
inline constexpr KeyRect kKeySettingsRecordListFrame{208, 92, 376, 246};
inline constexpr int kKeySettingsListHeaderHeight = 20;
// Page 4: the rules under the two group captions.
inline constexpr KeyRect kKeySettingsMediaRule{46, 146, 540, 147};
inline constexpr KeyRect kKeySettingsBrowserRule{46, 229, 540, 230};
// Page 5: a mouse beside the list of actions.
inline constexpr KeyRect kKeySettingsMouseFigure{350, 110, 460, 280};
// Page 6: the rule between the key and the backlight functions.
inline constexpr KeyRect kKeySettingsFunctionRule{36, 196, 456, 197};
// Page 7: the power symbol's circle.
inline constexpr KeyRect kKeySettingsPowerFigure{271, 98, 311, 138};

} // namespace zelvik::tables::layout
