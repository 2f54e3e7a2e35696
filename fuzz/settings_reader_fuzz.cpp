// Any bytes given to the settings reader must give a result: a refused file changes nothing,
// and what was read survives a write and a second read unchanged, with no section missing.
#include "settings/settings_file.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

bool sameList(const zelvik::ItemList& a, const zelvik::ItemList& b) {
    if (a.viewSize() != b.viewSize() || a.viewStart() != b.viewStart() || a.cursor() != b.cursor() ||
        !a.sameRowsAndPlayback(b))
        return false;
    for (int32_t i = 0; i < a.count(); ++i)
        if (!sameList(a.child(i), b.child(i))) return false;
    return true;
}

// Row 0 of the slot and area tables belongs to no key or area: a file may fill it, but it is
// never written, so the comparison after a round trip starts at row 1.
bool sameConfiguration(const zelvik::Configuration& a, const zelvik::Configuration& b, int firstRow) {
    if (!sameList(a.predefinedCombos, b.predefinedCombos) || !sameList(a.predefinedMacros, b.predefinedMacros) ||
        !sameList(a.predefinedEmulations, b.predefinedEmulations))
        return false;
    for (int area = firstRow; area <= zelvik::kAreaCount; ++area)
        if (a.areaColour[area] != b.areaColour[area]) return false;
    for (int s = firstRow; s < zelvik::KeyLayout::rowCount; ++s) {
        for (int l = 0; l < zelvik::kLayerCount; ++l) {
            const zelvik::KeyAssignment& x = a.keys[s][l];
            const zelvik::KeyAssignment& y = b.keys[s][l];
            if (x.light != y.light || x.kind != y.kind || x.code != y.code || !sameList(x.sequence, y.sequence))
                return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zelvik::XmlDocument doc;
    doc.loadBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    zelvik::Configuration model;
    model.resetToDefaults();
    const zelvik::Configuration before = model;
    if (!zelvik::readSettingsDocument(model, doc).ok()) {
        if (!sameConfiguration(model, before, 0)) __builtin_trap(); // refused files change nothing
        return 0;
    }
    zelvik::XmlDocument written;
    zelvik::buildSettingsDocument(model, written);
    const std::string bytes = written.fileBytes();
    zelvik::XmlDocument reread;
    reread.loadBytes(bytes);
    zelvik::Configuration again;
    // What the writer wrote has every section once.
    const zelvik::SettingsFileResult result = zelvik::readSettingsDocument(again, reread);
    if (!result.ok() || !result.missing.empty() || !result.repeated.empty() || !sameConfiguration(again, model, 1))
        __builtin_trap();
    return 0;
}
