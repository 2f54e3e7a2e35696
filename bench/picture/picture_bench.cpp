// The picture of a layout against the main window's own picture: a configuration with all 216 keys
// assigned (every kind, macros of 64 steps, named entries, long words) drawn to each format, as a
// ratio to drawing the main window's picture at ratio 1. The goals: PNG (scale 1) and SVG within 3x,
// PDF within 10x. Each format's time includes laying the picture out (the words fitted to every key,
// the legend) and drawing it to the format's paint device: a PNG's pixels, an SVG's and a PDF's bytes
// (their paint engines write the file as they draw). png_file adds the PNG's compression (zlib), shown
// without a goal: it alone takes several times the main window's picture. Nothing is written to disk.
//
//   picture_bench [--benchmark_filter=...]   exits with 1 when a goal is missed
#include "forms/window_tables.h"
#include "model/configuration.h"
#include "res/layout_picture.h"
#include "res/zelvik_res.h"

#include <QGuiApplication>
#include <QImage>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zelvik {
namespace {

// Every slot of both layers assigned, the kinds taking turns.
Configuration fullyAssigned() {
    Configuration model;
    ItemList named;
    for (const char* item : {"Left CONTROL Down", "<20 ms>", "C Down", "<20 ms>", "C UP", "<20 ms>", "Left CONTROL UP"})
        named.appendRaw(item, ItemList());
    model.predefinedMacros.appendRaw("Copy the selection and paste it twice", named);
    const char* keys[] = {"A", "S", "D", "F", "Left SHIFT", "Left CONTROL", "SPACEBAR", "ENTER"};
    const int32_t codes[] = {111, 199, 156, 148, 77, 125, 137, 126};
    for (int layer = 0; layer < kLayerCount; ++layer) {
        for (int slot = 1; slot <= KeyLayout::slotCount; ++slot) {
            KeyAssignment& key = model.keys[slot][layer];
            const int turn = (slot + layer) % 8;
            switch (turn) {
            case 0: key.kind = KindSingle; key.code = KeyLayout::hardwareCode((slot % 60) + 1); break;
            case 1:
                key.kind = KindCombo;
                for (int k = 0; k < 1 + slot % 4; ++k) key.sequence.appendRaw(keys[(slot + k) % 8], ItemList());
                break;
            case 2:
                key.kind = KindMacro;
                for (int step = 0; step < 64; ++step) {
                    key.sequence.appendRaw(std::string(keys[(slot + step / 2) % 8]) + (step % 2 == 0 ? " Down" : " UP"),
                                           ItemList());
                    key.sequence.appendRaw("<" + std::to_string(10 + step) + " ms>", ItemList());
                }
                break;
            case 3: key.kind = KindMacro; key.sequence = named; break;
            case 4:
                key.kind = KindEmulation;
                for (const char* typed : {"H", "E", "L", "L", "O"}) key.sequence.appendRaw(typed, ItemList());
                break;
            case 5: key.kind = KindMultimedia; key.code = codes[slot % 8 == 0 ? 5 : 0]; break;
            case 6: key.kind = KindFunction; key.code = codes[2 + slot % 2]; break;
            default: key.kind = KindMouse; key.code = codes[1]; break;
            }
        }
    }
    return model;
}

const Configuration& configuration() {
    static const Configuration model = fullyAssigned();
    return model;
}

void mainWindowPicture(benchmark::State& state) {
    for (auto _ : state) {
        QImage image = res::picture(tables::picture::mainWindow(tables::Look::Normal), 1.0);
        benchmark::DoNotOptimize(image.constBits());
    }
}

// Laid out and drawn to the format's paint device: a PNG's pixels (scale 1), an SVG's or a PDF's
// bytes, which their paint engines write as they draw.
void drawn(benchmark::State& state, std::optional<res::PictureFormat> format) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        const res::LayoutPicture picture(configuration(), {});
        if (!format) {
            const QImage image = res::renderLayoutPicture(picture, 1);
            benchmark::DoNotOptimize(image.constBits());
            bytes = static_cast<std::size_t>(image.sizeInBytes());
            continue;
        }
        TextByLanguage why;
        const std::optional<QByteArray> file = res::encodeLayoutPicture(picture, *format, {}, why);
        if (!file) state.SkipWithError(why.english.c_str());
        bytes = file ? static_cast<std::size_t>(file->size()) : 0;
    }
    state.counters["kB"] = static_cast<double>(bytes) / 1000;
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min")
                least[run.run_name.function_name] = run.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> least;
};

} // namespace
} // namespace zelvik

int main(int argc, char** argv) {
    using namespace zelvik;
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    struct Entry {
        const char* name;
        void (*function)(benchmark::State&);
    };
    const Entry entries[] = {
        {"main_window", mainWindowPicture},
        {"png", [](benchmark::State& s) { drawn(s, std::nullopt); }},
        {"png_file", [](benchmark::State& s) { drawn(s, res::PictureFormat::Png); }},
        {"svg", [](benchmark::State& s) { drawn(s, res::PictureFormat::Svg); }},
        {"pdf", [](benchmark::State& s) { drawn(s, res::PictureFormat::Pdf); }},
    };
    for (const Entry& e : entries) {
        benchmark::RegisterBenchmark(e.name, e.function)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.3)
            ->Repetitions(7)
            ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
            ->ReportAggregatesOnly(true);
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // Judged on the least CPU time of the repetitions: what the drawing itself costs, whatever else
    // the machine runs.
    const double yardstick = reporter.least["main_window"];
    struct Goal {
        const char* format;
        double limit;
    };
    bool allMet = true;
    std::printf("\n%-40s %9s %8s\n", "ratio to the main window's picture", "CPU", "goal");
    // png_file adds zlib's compression of the pixels to png: shown, with no goal of its own.
    for (const Goal& g : {Goal{"png", 3}, Goal{"svg", 3}, Goal{"pdf", 10}, Goal{"png_file", 0}}) {
        if (!reporter.least.contains(g.format) || yardstick <= 0) continue;
        const double ratio = reporter.least[g.format] / yardstick;
        if (g.limit == 0) {
            std::printf("%-40s %8.2fx\n", g.format, ratio);
            continue;
        }
        const bool met = ratio <= g.limit;
        allMet = allMet && met;
        std::printf("%-40s %8.2fx %7.1fx  %s\n", g.format, ratio, g.limit, met ? "met" : "MISSED");
    }
    return allMet ? 0 : 1;
}
