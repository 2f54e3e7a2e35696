#include "hwi/protocol/key_configuration_vector.h"

#include "hwi/protocol/device_report.h"

#include <cstdint>

namespace zelvik {
namespace {

constexpr int kTimingCodesOnly = 1; // macro steps without delays
constexpr int kTimingWithDelays = 0;

std::unique_ptr<KeyDefinition> plainFromVector(int layer, int key, const int* v, int count) {
    if (count < 2) return nullptr;
    const int n = v[1];
    if (n < 0 || n > PlainKeyDefinition::kMaxCodes || count < 2 + n) return nullptr;
    return std::make_unique<PlainKeyDefinition>(key, layer, std::vector<int>(v + 2, v + 2 + n));
}

std::unique_ptr<KeyDefinition> continuousFromVector(int layer, int key, const int* v, int count) {
    if (count < 3) return nullptr;
    const int n = v[2];
    if (n < 0 || n > ContinuousKeyDefinition::kMaxCodes || count < 3 + n) return nullptr;
    return std::make_unique<ContinuousKeyDefinition>(key, layer, v[1], std::vector<int>(v + 3, v + 3 + n));
}

std::unique_ptr<KeyDefinition> macroFromVector(int layer, int key, const int* v, int count) {
    if (count < 4) return nullptr;
    const int cycles = v[1];
    const int timing = v[2];
    const int n = v[3];
    if (n < 0) return nullptr;
    std::vector<int> codes;
    std::vector<int> delays;
    if (timing == kTimingCodesOnly) {
        if (n > MacroKeyDefinition::kMaxDataBytes || count < 4 + n) return nullptr;
        codes.assign(v + 4, v + 4 + n);
    } else if (timing == kTimingWithDelays) {
        // 4n - 3 data bytes; the vector ends with the last code at element 2 + 2n.
        if (4 * static_cast<long long>(n) - 3 > MacroKeyDefinition::kMaxDataBytes) return nullptr;
        if (n > 0 && count < 3 + 2 * n) return nullptr;
        for (int j = 0; j < n; ++j) {
            codes.push_back(v[4 + 2 * j]);
            delays.push_back(j + 1 < n ? v[5 + 2 * j] : 0);
        }
    } else {
        return nullptr;
    }
    return std::make_unique<MacroKeyDefinition>(key, layer, cycles, 1 - timing, std::move(codes),
                                             std::move(delays));
}

} // namespace

std::unique_ptr<KeyDefinition> keyDefinitionFromVector(int layerNumber, int keyNumber, const int* vector, int count) {
    if (vector == nullptr || count < 1) return nullptr;
    switch (vector[0]) {
    case DefinePlain: return plainFromVector(layerNumber, keyNumber, vector, count);
    case DefineContinuous: return continuousFromVector(layerNumber, keyNumber, vector, count);
    case DefineMacro: return macroFromVector(layerNumber, keyNumber, vector, count);
    default: return nullptr;
    }
}

std::vector<int> vectorFromKeyDefinition(const KeyDefinition* definition) {
    if (definition == nullptr) return {DefinePlain, 0};
    std::vector<int> v;
    if (const auto* plain = dynamic_cast<const PlainKeyDefinition*>(definition)) {
        v = {DefinePlain, plain->codeCount()};
        v.insert(v.end(), plain->codes().begin(), plain->codes().end());
    } else if (const auto* continuous = dynamic_cast<const ContinuousKeyDefinition*>(definition)) {
        v = {DefineContinuous, continuous->interval(), continuous->codeCount()};
        v.insert(v.end(), continuous->codes().begin(), continuous->codes().end());
    } else if (const auto* macro = dynamic_cast<const MacroKeyDefinition*>(definition)) {
        const bool withDelays = macro->delayFlag() != 0;
        const int n = macro->stepCount();
        v = {DefineMacro, macro->cycles(), withDelays ? kTimingWithDelays : kTimingCodesOnly, n};
        for (int j = 0; j < n; ++j) {
            v.push_back(macro->codes()[j]);
            if (withDelays && j + 1 < n) v.push_back(macro->delays()[j]);
        }
    } else {
        v = {DefinePlain, 0};
    }
    return v;
}

std::vector<int> heldKeyVector(int layerNumber, int keyNumber, const int* vector, int count) {
    const std::unique_ptr<KeyDefinition> sent = keyDefinitionFromVector(layerNumber, keyNumber, vector, count);
    if (!sent) return {};
    const int size = sent->toDeviceBytes(nullptr, 0);
    if (size < 0) return {};
    if (size == 0) return vectorFromKeyDefinition(nullptr); // no record: the slot holds nothing
    std::vector<std::uint8_t> records(static_cast<std::size_t>(size), 0);
    if (sent->toDeviceBytes(records.data(), records.size()) != size) return {};
    const std::unique_ptr<KeyDefinition> held = makeKeyDefinition(sent->kind(), keyNumber, layerNumber);
    if (!held || !held->fromDeviceBytes(records.data(), kRecordSize, size)) return vectorFromKeyDefinition(nullptr);
    return vectorFromKeyDefinition(held.get());
}

} // namespace zelvik
