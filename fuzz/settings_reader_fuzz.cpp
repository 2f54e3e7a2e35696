// Any bytes given to the settings reader must give a result: a refused file changes nothing,
// and what was read survives a write and a second read unchanged, with no section missing.
#include "settings/settings_file.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

// The same values, and views that mirror the lists and are the same.
bool sameList(const zelvik::ItemList& a, const zelvik::ListViewTree& av, const zelvik::ItemList& b,
              const zelvik::ListViewTree& bv) {
    if (av.view != bv.view || !a.sameRowsAndPlayback(b)) return false;
    if (av.children.size() != static_cast<size_t>(a.count()) || bv.children.size() != static_cast<size_t>(b.count()))
        return false;
    for (int32_t i = 0; i < a.count(); ++i) {
        const size_t c = static_cast<size_t>(i);
        if (!sameList(a.child(i), av.children[c], b.child(i), bv.children[c])) return false;
    }
    return true;
}

// Row 0 of the slot and area tables belongs to no key or area: a file may fill it, but it is
// never written, so the comparison after a round trip starts at row 1.
bool sameConfiguration(const zelvik::Configuration& a, const zelvik::ConfigurationViews& av,
                       const zelvik::Configuration& b, const zelvik::ConfigurationViews& bv, int firstRow) {
    if (!sameList(a.predefinedCombos, av.predefinedCombos, b.predefinedCombos, bv.predefinedCombos) ||
        !sameList(a.predefinedMacros, av.predefinedMacros, b.predefinedMacros, bv.predefinedMacros) ||
        !sameList(a.predefinedEmulations, av.predefinedEmulations, b.predefinedEmulations, bv.predefinedEmulations))
        return false;
    for (int area = firstRow; area <= zelvik::kAreaCount; ++area)
        if (a.areaColour[area] != b.areaColour[area]) return false;
    for (int s = firstRow; s < zelvik::KeyLayout::rowCount; ++s) {
        for (int l = 0; l < zelvik::kLayerCount; ++l) {
            const zelvik::KeyAssignment& x = a.keys[s][l];
            const zelvik::KeyAssignment& y = b.keys[s][l];
            if (x.light != y.light || x.kind != y.kind || x.code != y.code ||
                !sameList(x.sequence, av.sequences[s][l], y.sequence, bv.sequences[s][l]))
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
    zelvik::ConfigurationViews views;
    const zelvik::Configuration before = model;
    const zelvik::ConfigurationViews viewsBefore = views;
    if (!zelvik::readSettingsDocument(model, views, doc).ok()) {
        if (!sameConfiguration(model, views, before, viewsBefore, 0)) __builtin_trap(); // refused files change nothing
        return 0;
    }
    zelvik::XmlDocument written;
    zelvik::buildSettingsDocument(model, views, written);
    const std::string bytes = written.fileBytes();
    zelvik::XmlDocument reread;
    reread.loadBytes(bytes);
    zelvik::Configuration again;
    zelvik::ConfigurationViews againViews;
    // What the writer wrote has every section once.
    const zelvik::SettingsFileResult result = zelvik::readSettingsDocument(again, againViews, reread);
    if (!result.ok() || !result.missing.empty() || !result.repeated.empty() ||
        !sameConfiguration(again, againViews, model, views, 1))
        __builtin_trap();
    return 0;
}
