// zelvikctl draw: the picture of a layout written as SVG, PNG or PDF, with no display needed. The one
// part of zelvikctl that uses Qt (its picture library); this header is Qt-free, so the other
// commands neither include nor start anything of Qt.
#pragma once

#include "jobs/program_options.h"
#include "model/configuration.h"
#include "model/key_caps.h"

#include <string>

namespace zelvik::cli {

// Whether the file name asks for a format draw writes (.svg, .png or .pdf, any letter case).
bool drawsFormatOf(const std::string& out);

// Draws the configuration into `out` as the options ask (layers, dark, PNG scale, paper), `title`
// beside each layer's name, the keys labelled with `caps` (the layout of --labels, found by the
// caller). Starts Qt on its offscreen platform (unless QT_QPA_PLATFORM names another). Empty on
// success, else why not, in `language` (the picture could not be made or written).
std::string drawLayout(const Configuration& configuration, const std::string& out, const DrawOptions& options,
                       std::string_view language, const std::string& title, const KeyCaps& caps);

} // namespace zelvik::cli
