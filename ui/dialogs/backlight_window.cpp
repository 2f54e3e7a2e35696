/*
 * Lets the user edit the colours of the backlight areas on a skinned picture of the keyboard.
 * begin() copies the configuration's colours into colours_, and the picker and Default change only
 * that copy through setAreaColour(), which drops the area's cached tint and asks for a repaint.
 * paintExtras() then rebuilds missing tints from the mask pictures and draws them with the
 * swatches. keep() is the one step that copies colours_ back into the configuration, on OK and
 * before a write. Command ids fall into ranges, keys from FirstKey up and area buttons below,
 * which onCommand() tests in that order.
 */
#include "ui/dialogs/backlight_window.h"

#include "forms/window_tables.h"
#include "model/texts.h"
#include "ui/dialogs/progress_dialog.h"
#include "ui/skin/skin_resources.h"
#include "ui/skin/image_ops.h"
#include "ui/skin/skin_style.h"

#include <QPainter>

namespace zelvik {
namespace {

namespace id = tables::backlightid;

constexpr int kSwatchInsetX = 12;
constexpr int kSwatchInsetY = 5;

// Relies on the area ids being consecutive. A caption label can carry the same id as its button,
// so focusRect() tests the label flag as well.
bool isAreaButton(int elementId) { return elementId >= id::area(1) && elementId <= id::area(kAreaCount); }

} // namespace

BacklightWindow::BacklightWindow(Configuration& configuration, DeviceSession& session, DialogServices services,
                                 std::string language, QWidget* parent)
    : SkinWindow(std::move(language), tables::kBacklightElementCount, parent), configuration_(configuration),
      session_(session), services_(std::move(services)) {}

void BacklightWindow::begin() {
    setWindowTitle(text(texts::backlight::kTitle));
    using tables::Look;
    using tables::picture::backlight;
    // The window has no pressed look: its buttons act on release.
    setSkin({backlight(Look::Normal), backlight(Look::Hover), backlight(Look::Normal)}, toQRgb(tables::kShapeBlue));
    fillElements(tables::backlightElements());
    // Copies row 0 too. The loop below then stores each area's colour again through
    // setAreaColour(), so that no tint from earlier colours is kept.
    colours_ = configuration_.areaColour;
    for (int area = 1; area <= kAreaCount; ++area) setAreaColour(area, colours_[static_cast<size_t>(area)]);
}

int BacklightWindow::run() {
    begin();
    return exec();
}

// Affects drawing only: colours_ keeps pure blue, and that is what the picker starts from and what
// keep() stores.
QColor BacklightWindow::drawnColour(const Rgb& rgb) {
    if (tables::Rgb{rgb[0], rgb[1], rgb[2]} == tables::kShapeBlue) return toQColor(tables::kShapeBlueStandIn);
    return QColor(rgb[0], rgb[1], rgb[2]);
}

QRect BacklightWindow::swatchRect(int area) const {
    const SkinElement* button = elementById(id::area(area));
    if (!button) return {};
    const KeyRect& r = button->rect;
    // A QRect built from two points includes both corners, while KeyRect's right and bottom lie
    // one past the last pixel, hence the -1. A button from 0 to 100 across gives a swatch from 12
    // to 87, which is 76 pixels or 100 less twice 12.
    return QRect(QPoint(r.left + kSwatchInsetX, r.top + kSwatchInsetY),
                 QPoint(r.right - kSwatchInsetX - 1, r.bottom - kSwatchInsetY - 1));
}

KeyRect BacklightWindow::focusRect(const SkinElement& e) const {
    if (!isAreaButton(e.id) || e.label) return e.rect;
    const QRect swatch = swatchRect(e.id - id::FirstArea);
    // Turns the inclusive corners back into KeyRect's one-past-the-end form: 87 becomes 88.
    return {swatch.left(), swatch.top(), swatch.right() + 1, swatch.bottom() + 1};
}

void BacklightWindow::setAreaColour(int area, const Rgb& rgb) {
    const auto row = static_cast<size_t>(area);
    colours_[row] = rgb;
    // The tint holds the old colour, so it is emptied and tint() makes a new one at the next
    // paint. The mask does not depend on the colour and stays.
    tints_[row] = QImage();
    update();
}

// Works with two caches per area: the mask, renewed when the device pixel ratio changes, and the
// tint, renewed then or after setAreaColour(). The reference returned points into tints_, so its
// content changes when the area's colour does.
const QImage& BacklightWindow::tint(int area) {
    const auto row = static_cast<size_t>(area);
    const qreal ratio = devicePixelRatioF();
    if (!tints_[row].isNull() && tints_[row].devicePixelRatio() == ratio) return tints_[row];
    QImage& mask = masks_[row];
    if (mask.isNull() || mask.devicePixelRatio() != ratio) {
        const SkinResources* app = SkinResources::instance();
        mask = app ? app->mask(area, ratio) : QImage();
    }
    // Without a mask there is nothing to tint. A null image does not count as cached, so the next
    // paint asks for the mask again.
    if (mask.isNull()) return tints_[row] = QImage();
    // Which pixels belong to the area is read from the mask itself, not from the recoloured
    // picture: an area may take the mask's ground colour as its own.
    QImage tinted = recolour(mask, drawnColour(colours_[row])).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < mask.height(); ++y) {
        // Both images are read as 32-bit pixels, so the mask must come in a 32-bit format and
        // recolour() must keep its size. The tint is brought to ARGB32 above, which also gives it
        // the alpha used below.
        const auto* in = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(tinted.scanLine(y));
        for (int x = 0; x < mask.width(); ++x) {
            // Compares red, green and blue without alpha. Ground pixels become fully transparent,
            // so areas painted earlier still show through there.
            if ((in[x] & 0xFFFFFF) == (kMaskGroundColour & 0xFFFFFF)) out[x] = 0;
        }
    }
    return tints_[row] = std::move(tinted);
}

bool BacklightWindow::highlightsOnHover(const SkinElement& e) const { return e.id < id::FirstKey; }

void BacklightWindow::paintExtras(QPainter& painter) {
    painter.save();
    const QPoint origin(tables::kBacklightMaskRegion.left, tables::kBacklightMaskRegion.top);
    // Runs from the last area down to the first, so where pictures overlap the lower number ends
    // up on top.
    for (int area = kAreaCount; area >= 1; --area) {
        const auto row = static_cast<size_t>(area);
        if (const QImage& t = tint(area); !t.isNull()) painter.drawImage(origin, t);
        // If the area's button is not in the table, swatchRect() is empty and nothing is filled.
        painter.fillRect(swatchRect(area), drawnColour(colours_[row]));
    }
    painter.restore();
}

void BacklightWindow::onCommand(int elementId) {
    if (elementId >= id::FirstKey) {
        const SkinElement* key = elementById(elementId);
        // The key's code decides the area. A result outside 1 to kAreaCount is turned away by
        // pickColour().
        if (key && !key->label) pickColour(KeyLayout::area(key->code));
        return;
    }
    if (isAreaButton(elementId)) {
        pickColour(elementId - id::FirstArea);
        return;
    }
    switch (elementId) {
    // Changes the working copies only; the configuration gets the defaults when keep() runs.
    case id::Default:
        for (int area = 1; area <= kAreaCount; ++area)
            setAreaColour(area, kDefaultAreaColours[static_cast<size_t>(area)]);
        break;
    case id::Write: writeToKeyboard(); break;
    case id::Ok:
        keep();
        accept();
        break;
    case id::Close:
    case id::Cancel: reject(); break;
    default: break;
    }
}

bool BacklightWindow::isAccessible(const SkinElement& e) const {
    return e.id < id::FirstKey && SkinWindow::isAccessible(e);
}

void BacklightWindow::pickColour(int area) {
    if (area < 1 || area > kAreaCount || !services_.pickColour) return;
    // A reference into colours_, not a copy, so the comparison with the chosen colour has to come
    // before setAreaColour() overwrites it.
    const Rgb& initial = colours_[static_cast<size_t>(area)];
    const SkinElement* caption = nullptr;
    for (const SkinElement& e : elements_) {
        // The caption label shares the button's id and gives the picker its title. Without one the
        // title is empty.
        if (e.label && e.id == id::area(area)) caption = &e;
    }
    const QString title = caption ? QString::fromStdString(caption->caption.in(language())) : QString();
    const QColor chosen = services_.pickColour(this, QColor(initial[0], initial[1], initial[2]), title);
    // The picker hands back an invalid colour when it is cancelled, and the area keeps its colour.
    if (!chosen.isValid()) return;
    const Rgb rgb{chosen.red(), chosen.green(), chosen.blue()};
    if (rgb != initial) setAreaColour(area, rgb);
}

void BacklightWindow::keep() {
    configuration_.areaColour = colours_;
}

void BacklightWindow::writeToKeyboard() {
    // The job is handed configuration_, not the working copies, so they must be stored there
    // first.
    keep();
    // Written as sent, the window's work is done. Otherwise it stays, so that the colours can be
    // written again (or kept with OK, or left with Cancel).
    if (ProgressDialog::runAndReport(DeviceJob::WriteBacklight, configuration_, session_, services_,
                                     language(), this) == ProgressDialog::Succeeded) {
        written_ = true;
        accept();
    }
}

BacklightOutcome runBacklightSettings(QWidget* parent, Configuration& configuration, DeviceSession& session,
                                      std::string_view language, DialogServices services) {
    BacklightWindow dialog(configuration, session, std::move(services), std::string(language), parent);
    // Acceptance has two causes, OK and a successful write, and written() tells them apart.
    if (dialog.run() != QDialog::Accepted) return BacklightOutcome::Cancelled;
    return dialog.written() ? BacklightOutcome::Written : BacklightOutcome::Kept;
}

} // namespace zelvik
