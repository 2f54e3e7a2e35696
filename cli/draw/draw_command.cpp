#include "cli/draw/draw_command.h"

#include "res/layout_picture.h"

#include <QGuiApplication>

#include <cstdlib>
#include <optional>

namespace zelvik::cli {
namespace {

QString fromUtf8(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Qt's notes about its environment (no runtime folder, no session) are no business of a drawing
// command's user; its errors still show.
QtMessageHandler qtOutput = nullptr;

void quietQt(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtDebugMsg || type == QtInfoMsg || type == QtWarningMsg || qtOutput == nullptr) return;
    qtOutput(type, context, message);
}

} // namespace

bool drawsFormatOf(const std::string& out) { return res::pictureFormatOf(fromUtf8(out)).has_value(); }

std::string drawLayout(const Configuration& configuration, const std::string& out, const DrawOptions& options,
                       std::string_view language, const std::string& title, const KeyCaps& caps) {
    const std::optional<res::PictureFormat> format = res::pictureFormatOf(fromUtf8(out));
    if (!format) return "name the picture .svg, .png or .pdf";
    // Qt for drawing only, for the time of the drawing: fonts without a display, whether or not one
    // is set.
    std::optional<QGuiApplication> application;
    int argc = 1;
    char name[] = "zelvikctl";
    char* argv[] = {name, nullptr};
    if (QGuiApplication::instance() == nullptr) {
        if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
        qtOutput = qInstallMessageHandler(quietQt);
        application.emplace(argc, argv);
    }
    res::LayoutPictureOptions picture;
    picture.language = std::string(language);
    if (options.layer >= 1 && options.layer <= kLayerCount) {
        picture.layers = {options.layer == 1, options.layer == 2};
    }
    picture.dark = options.dark;
    picture.title = fromUtf8(title);
    picture.caps = caps;
    const res::LayoutPicture drawn(configuration, picture);
    res::PictureFileOptions file;
    file.pngScale = options.scale;
    file.paper = options.letter ? res::PaperSize::Letter : res::PaperSize::A4;
    return res::writeLayoutPicture(drawn, fromUtf8(out), *format, file).in(language);
}

} // namespace zelvik::cli
