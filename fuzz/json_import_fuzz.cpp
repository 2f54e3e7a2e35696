// Any bytes given to `zelvikctl import` as JSON: a refusal names where (a JSON path) and what, and
// takes nothing; what is taken goes out as JSON and back in unchanged.
#include "settings/settings_file.h"
#include "settings/settings_json.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zelvik::Configuration model;
    model.resetToDefaults();
    zelvik::ConfigurationViews views;
    const zelvik::Configuration before = model;
    const zelvik::JsonImportResult result =
        zelvik::configurationFromJson(std::string_view(reinterpret_cast<const char*>(data), size), model, views);
    if (!result.ok()) {
        if (!result.path.starts_with("$") || result.problem.english.empty() || result.problem.chinese.empty()) __builtin_trap(); // every refusal named
        if (!(model == before) || !(views == zelvik::ConfigurationViews())) __builtin_trap(); // and nothing taken
        return 0;
    }
    const std::string json = zelvik::configurationToJson(model, views);
    zelvik::Configuration again;
    zelvik::ConfigurationViews againViews;
    if (!zelvik::configurationFromJson(json, again, againViews).ok() ||
        zelvik::configurationToJson(again, againViews) != json)
        __builtin_trap();
    zelvik::XmlDocument a, b;
    zelvik::buildSettingsDocument(model, views, a);
    zelvik::buildSettingsDocument(again, againViews, b);
    if (a.fileBytes() != b.fileBytes()) __builtin_trap();
    return 0;
}
