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
    const zelvik::Configuration before = model;
    const zelvik::JsonImportResult result =
        zelvik::configurationFromJson(std::string_view(reinterpret_cast<const char*>(data), size), model);
    if (!result.ok()) {
        if (!result.path.starts_with("$") || result.problem.empty()) __builtin_trap(); // every refusal named
        if (!(model == before)) __builtin_trap();                                    // and nothing taken
        return 0;
    }
    const std::string json = zelvik::configurationToJson(model);
    zelvik::Configuration again;
    if (!zelvik::configurationFromJson(json, again).ok() || zelvik::configurationToJson(again) != json) __builtin_trap();
    zelvik::XmlDocument a, b;
    zelvik::buildSettingsDocument(model, a);
    zelvik::buildSettingsDocument(again, b);
    if (a.fileBytes() != b.fileBytes()) __builtin_trap();
    return 0;
}
