// The picture of a layout, to print or pin beside the screen: each layer drawn as the keyboard, every
// key labelled with what it does on that layer in few words (model/layout_words.h) fitted to its cap
// (wrapped, shrunk down to a legible size, else a number that points into the legend), keys not
// assigned dimmed with their own label; a legend lists every macro and emulation with its steps, and
// every key whose words did not fit. Light or dark.
//
// One drawing for the window's preview, the files and the printer: it paints on any QPainter, in
// picture units (one unit is a logical pixel of the main window's keyboard), either as one picture
// (SVG, PNG: the layers one under the other, then the legend) or as pages (PDF, a printer: one page
// per layer, then the legend on as many pages as it takes), each scaled to the page.
//
// Text stays text (SVG keeps it searchable, PDF embeds the fonts), in a font that covers Chinese
// wherever a text holds Chinese. Needs a QGuiApplication (fonts); use it from the GUI thread.
#pragma once

#include "model/configuration.h"
#include "model/language.h"
#include "res/zelvik_res.h"

#include <QByteArray>
#include <QImage>
#include <QPageLayout>
#include <QSizeF>
#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <string>

class QPagedPaintDevice;

namespace zelvik::res {

enum class PictureFormat { Svg, Png, Pdf };
enum class PaperSize { A4, Letter };

struct LayoutPictureOptions {
    std::string language{kLanguageEnglish};
    std::array<bool, kLayerCount> layers{true, true}; // which layers to draw; none counts as both
    bool dark = false;
    QString title; // beside each layer's name, such as the settings file's name; "Zelvik" when empty
    // The keys' own labels: the caps of the keyboard layout chosen (keymap/layout_key_caps.h); the
    // program's own by default.
    KeyCaps caps;
};

class ZELVIKRES_API LayoutPicture {
public:
    // Lays the picture out: the words of every key fitted to it, the legend numbered.
    LayoutPicture(const Configuration& configuration, const LayoutPictureOptions& options);
    ~LayoutPicture();
    LayoutPicture(const LayoutPicture&) = delete;
    LayoutPicture& operator=(const LayoutPicture&) = delete;

    // The whole picture in units: the layers drawn one under the other, then the legend (none when
    // nothing goes into it).
    QSizeF size() const;
    // Paints the whole picture, its top left at the painter's origin, in units, on its ground.
    void paint(QPainter& painter) const;

    // Paints the pages on a PDF writer or a printer: one per layer, then the legend's, each scaled to
    // the width of the page's paint rectangle. False when the device could not be painted on or
    // refused a page.
    bool paintPages(QPagedPaintDevice& device) const;
    // How many pages paintPages gives on a page of this layout.
    int pageCount(const QPageLayout& layout) const;

    // The legend's entries, numbered from 1 in the order of the layers drawn and their slots.
    int legendEntries() const;
    // The number of the legend entry of a key drawn (0 when it has none), and whether its words (or
    // shorter ones, model/layout_words.h) fit on its cap (false: the cap shows the number alone).
    int legendNumber(KeyOnLayer key) const;
    bool wordsFit(KeyOnLayer key) const;

private:
    struct Layout;
    std::unique_ptr<Layout> layout_;
};

// The paper's landscape page with 10 mm margins, as the PDF and the print preview use it.
ZELVIKRES_API QPageLayout picturePageLayout(PaperSize paper);

// The format a file name asks for by its extension (.svg, .png, .pdf in any letter case); nothing for
// any other.
ZELVIKRES_API std::optional<PictureFormat> pictureFormatOf(const QString& path);

struct PictureFileOptions {
    qreal pngScale = 1; // pixels per unit of a PNG (1 to 8)
    PaperSize paper = PaperSize::A4;
};

// The whole picture in pixels, `scale` (1 to 8) of them per unit; a null image when there is not
// enough memory for it.
ZELVIKRES_API QImage renderLayoutPicture(const LayoutPicture& picture, qreal scale);

// The picture as the bytes of a file in the format; nothing, with why not in `why`, when it could not
// be drawn (the memory for a PNG's pixels).
ZELVIKRES_API std::optional<QByteArray> encodeLayoutPicture(const LayoutPicture& picture, PictureFormat format,
                                                            const PictureFileOptions& options, TextByLanguage& why);

// Writes the picture to a file in the format: replaced atomically, so a failure leaves an existing
// file as it was. Empty on success, else why not (with the system's reason).
ZELVIKRES_API TextByLanguage writeLayoutPicture(const LayoutPicture& picture, const QString& path, PictureFormat format,
                                                const PictureFileOptions& options = {});

} // namespace zelvik::res
