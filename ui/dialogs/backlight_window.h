// BacklightWindow: the colours of the keyboard's three backlight areas (main block,
// navigation block, numeric keypad).
//
// The keyboard picture shows every area in its colour and each area button a swatch of it. A click
// on an area button, or on any key of an area, opens the colour picker on that area's colour.
// Default restores the default colours; OK keeps the colours in the configuration; the write button
// keeps them and writes them to the keyboard under the progress dialog, then reports how it ended
// (ProgressDialog::runAndReport) and closes as after OK when the keyboard holds them; when it does not
// (the transfer failed, the keyboard stored them wrongly, they could not be read back, or the write
// was cancelled) the window stays open for another write. Cancel and the close button leave the
// configuration as it was. The window edits working copies until then.
#pragma once

#include "jobs/device_session.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/skin/skin_window.h"

#include <array>
#include <cstdint>

namespace zelvik {

class BacklightWindow : public SkinWindow {
    Q_OBJECT

public:
    using Rgb = std::array<int32_t, 3>;
    // Rows 1 to 3 are the areas; row 0 belongs to none.
    using AreaColours = std::array<Rgb, kAreaCount + 1>;

    // Edits the backlight of `configuration`, which must outlive the window; OK stores the working
    // copies into it.
    BacklightWindow(Configuration& configuration, DeviceSession& session, DialogServices services,
                    std::string language, QWidget* parent = nullptr);

    // Opening: names the window in its language, shapes, sizes and centres it, fills the elements
    // and copies the configuration's key lights and area colours into the working copies.
    void begin();
    // begin(), then the modal loop. Accepted after OK and a write the keyboard took as sent, Rejected
    // after Cancel and close.
    int run();
    // Whether the colours were written to the keyboard as sent (the window then closed as after OK).
    bool written() const { return written_; }

    const AreaColours& workingColours() const { return colours_; }
    // The colour an area and its swatch are drawn in: the area's own, except that pure blue, the
    // window's colour key, is drawn as (0, 1, 255).
    static QColor drawnColour(const Rgb& rgb);
    // The swatch of an area: its button shrunk by 12 pixels left and right and 5 top and bottom.
    QRect swatchRect(int area) const;

protected:
    void onCommand(int id) override;
    bool highlightsOnHover(const SkinElement& e) const override;
    // The keys only show the areas' colours: nothing to act on.
    bool isAccessible(const SkinElement& e) const override;
    // An area button's mark goes round its swatch: round the whole button it would hide the last
    // letters of the caption beside it ("Area 1").
    KeyRect focusRect(const SkinElement& e) const override;
    void paintExtras(QPainter& painter) override;

private:
    void pickColour(int area);
    void setAreaColour(int area, const Rgb& rgb);
    // The area's tint at the window's device pixel ratio, made on first use.
    const QImage& tint(int area);
    void keep();
    void writeToKeyboard();

    Configuration& configuration_;
    DeviceSession& session_;
    DialogServices services_;
    AreaColours colours_{};
    bool written_ = false;
    // Each area's mask picture, and the mask in the area's drawn colour, transparent off the
    // area's keys; both at the window's device pixel ratio.
    std::array<QImage, kAreaCount + 1> masks_;
    std::array<QImage, kAreaCount + 1> tints_;
};

// Shows the backlight settings of `configuration` over `parent` and returns when it has closed:
// whether it stored new colours into it (OK) and wrote them to the keyboard.
BacklightOutcome runBacklightSettings(QWidget* parent, Configuration& configuration, DeviceSession& session,
                          std::string_view language, DialogServices services = DialogServices::standard());

} // namespace zelvik
