// The colours of the skin, named once: the windows, their captions and edit displays, the picture
// library and the platform's own dialogs all take them from here. Plain RGB values without any GUI
// dependency.
#pragma once

namespace zelvik::tables {

struct Rgb {
    int red = 200;
    int green = 200;
    int blue = 200;
    friend constexpr bool operator==(const Rgb&, const Rgb&) = default;
};

// Captions and the text of the skinned windows.
inline constexpr Rgb kCaptionGrey{200, 200, 200};
// A selected option's caption and a running recording's "stop" caption.
inline constexpr Rgb kSelectedGreen{0, 255, 0};
// Hover, selection and the text of edit displays.
inline constexpr Rgb kAccentOrange{255, 111, 0};
// A key that differs in a comparison (the main window's Compare): a frame of its own, apart from
// selection and hover.
inline constexpr Rgb kDiffersMagenta{255, 64, 200};
// The ground of edit displays and lists.
inline constexpr Rgb kDarkGround{20, 20, 20};
// Placeholder and secondary text.
inline constexpr Rgb kDimText{120, 120, 128};
// The tooltip of the key settings window's function buttons: blue text on yellow, a black frame.
inline constexpr Rgb kTooltipText{0, 0, 255};
inline constexpr Rgb kTooltipGround{255, 255, 0};
inline constexpr Rgb kTooltipFrame{0, 0, 0};

// Pixels of the colour key are transparent and give a window its outline.
inline constexpr Rgb kShapeBlue{0, 0, 255};
inline constexpr Rgb kShapeRed{255, 0, 0};
// An area drawn in the blue colour key would vanish: it is drawn in this colour instead.
inline constexpr Rgb kShapeBlueStandIn{0, 1, 255};

// The backlight area masks: their key faces have the marker colour, which recolouring paints; every
// other pixel of a mask has the mask ground colour, which the backlight window draws transparent.
inline constexpr Rgb kMaskMarker{255, 1, 3};
inline constexpr Rgb kMaskGround{1, 2, 254};

} // namespace zelvik::tables
