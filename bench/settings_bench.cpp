// Speed of the settings file against a well-known fast XML library on the largest settings file
// the editors can make: every one of the 216 keys holding a 127-row macro, and the three
// predefined lists holding 100 entries of 127 rows each (about 8 MB).
//
// Measured: our parse (the file's bytes to a navigable document), our full read
// (readSettingsFile), our full write (writeSettingsFile, including its flush to the disk), and the
// library's parse of the same bytes and build-and-save of the same tree. The same is run on a file
// of twice the content to check that time grows linearly. After the runs the ratios and the goals
// are printed; the exit status is 1 when a goal is missed.
//
// Run: scripts/bench.sh (or build the "bench" preset and run build/bench/bench/settings_bench).
#include "settings/settings_file.h"
#include "xml/xml_document.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace zelvik {
namespace {

namespace fs = std::filesystem;

constexpr int kMacroRows = 127;
constexpr int kPredefinedEntries = 100;

// Rows as the macro recorder makes them: key events and the delays between them.
ItemList macro(int rows, int seed) {
    static const char* const keys[] = {"A", "Shift", "Ctrl", "Space", "F5", "Num 7", "Enter", "Right Alt"};
    ItemList list;
    for (int r = 0; r < rows; ++r) {
        const char* key = keys[(r / 3 + seed) % 8];
        switch (r % 3) {
        case 0: list.appendRaw(std::string(key) + " Down", ItemList()); break;
        case 1: {
            std::string delay(1, '<');
            delay += std::to_string(10 + (r * 7 + seed) % 990);
            delay += " ms>";
            list.appendRaw(std::move(delay), ItemList());
            break;
        }
        default: list.appendRaw(std::string(key) + " UP", ItemList()); break;
        }
    }
    list.setCycles(1 + seed % 5);
    return list;
}

// Views of `size` rows for a list and every list below it, all at their first row.
ListViewTree viewsOf(const ItemList& list, int32_t size) {
    ListViewTree views(size);
    for (int32_t i = 0; i < list.count(); ++i) views.children.push_back(viewsOf(list.child(i), size));
    return views;
}

// scale 1 is the largest file the editors make; scale 2 has twice its rows.
Configuration largeConfiguration(int scale) {
    Configuration m;
    m.resetToDefaults();
    for (int slot = 1; slot <= KeyLayout::slotCount; ++slot) {
        for (int layer = 0; layer < kLayerCount; ++layer) {
            m.keys[slot][layer].kind = KindMacro;
            m.keys[slot][layer].sequence = macro(kMacroRows * scale, slot + layer);
        }
    }
    ItemList* lists[] = {&m.predefinedCombos, &m.predefinedMacros, &m.predefinedEmulations};
    for (ItemList* list : lists) {
        for (int e = 0; e < kPredefinedEntries * scale; ++e) {
            list->appendRaw("Entry " + std::to_string(e) + " & <more>", macro(kMacroRows, e));
        }
    }
    return m;
}

// Its views: the predefined lists' rows in their lists, none in the keys' sequences.
ConfigurationViews largeConfigurationViews(const Configuration& m) {
    ConfigurationViews v;
    v.predefinedCombos = viewsOf(m.predefinedCombos, v.predefinedCombos.view.size);
    v.predefinedMacros = viewsOf(m.predefinedMacros, v.predefinedMacros.view.size);
    v.predefinedEmulations = viewsOf(m.predefinedEmulations, v.predefinedEmulations.view.size);
    for (int slot = 1; slot <= KeyLayout::slotCount; ++slot)
        for (int layer = 0; layer < kLayerCount; ++layer) v.sequences[slot][layer] = viewsOf(m.keys[slot][layer].sequence, 0);
    return v;
}

struct Fixture {
    Configuration model;
    ConfigurationViews views;
    fs::path file;  // written by us
    std::string bytes;
};

fs::path benchFolder() {
    static const fs::path folder = [] {
        fs::path p = fs::temp_directory_path() / ("zelvik-bench-" + std::to_string(::getpid()));
        fs::create_directories(p);
        return p;
    }();
    return folder;
}

const Fixture& fixture(int scale) {
    static std::map<int, Fixture> fixtures;
    auto it = fixtures.find(scale);
    if (it != fixtures.end()) return it->second;
    Fixture f;
    f.model = largeConfiguration(scale);
    f.views = largeConfigurationViews(f.model);
    f.file = benchFolder() / ("large-" + std::to_string(scale) + ".pro");
    if (!writeSettingsFile(f.model, f.views, f.file).ok()) std::abort();
    std::ifstream in(f.file, std::ios::binary);
    f.bytes.assign(std::istreambuf_iterator<char>(in), {});
    return fixtures.emplace(scale, std::move(f)).first->second;
}

void pugiList(pugi::xml_node parent, const ItemList& list, const ListViewTree& views) {
    pugi::xml_node node = parent.append_child("List");
    node.append_attribute("SizeOfView") = views.view.size;
    node.append_attribute("ViewStartAt") = views.view.start;
    node.append_attribute("CursorPos") = views.view.cursor;
    node.append_attribute("Cycles") = list.cycles();
    node.append_attribute("IsAutoInterval") = list.autoInterval() ? 1 : 0;
    node.append_attribute("Delay") = list.delay();
    for (int32_t i = 0; i < list.count(); ++i) {
        pugi::xml_node x = node.append_child("x");
        x.append_attribute("ID") = i;
        x.append_attribute("t1") = list.item(i).c_str();
        pugiList(x, list.child(i), views.children[static_cast<size_t>(i)]);
    }
}

// The same tree as the settings writer's, one element per line.
void pugiBuild(const Configuration& m, const ConfigurationViews& v, pugi::xml_document& doc) {
    pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node root = doc.append_child("Zelvik");
    pugiList(root.append_child("PredefinedCombo"), m.predefinedCombos, v.predefinedCombos);
    pugiList(root.append_child("PredefinedMacro"), m.predefinedMacros, v.predefinedMacros);
    pugiList(root.append_child("PredefinedEmu"), m.predefinedEmulations, v.predefinedEmulations);
    pugi::xml_node light = root.append_child("BackgroundLightSettings");
    for (int area = 1; area <= kAreaCount; ++area) {
        pugi::xml_node a = light.append_child("AREA");
        a.append_attribute("ID") = area;
        a.append_attribute("Red") = m.areaColour[area][0];
        a.append_attribute("Green") = m.areaColour[area][1];
        a.append_attribute("Blue") = m.areaColour[area][2];
    }
    pugi::xml_node current = root.append_child("CurrentSettings");
    for (int slot = 1; slot <= KeyLayout::slotCount; ++slot) {
        for (int layer = 0; layer < kLayerCount; ++layer) {
            pugi::xml_node key = current.append_child("KEY");
            key.append_attribute("ID") = slot;
            key.append_attribute("Level") = layer;
            const KeyAssignment& assignment = m.keys[slot][layer];
            key.append_attribute("Light") = assignment.light;
            key.append_attribute("Mode") = static_cast<int>(assignment.kind);
            key.append_attribute("HWCode") = assignment.code;
            pugiList(key.append_child("ComboKey"), assignment.sequence, v.sequences[slot][layer]);
        }
    }
}

void ourParse(benchmark::State& state) {
    const Fixture& f = fixture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        XmlDocument doc;
        doc.loadBytes(f.bytes);
        benchmark::DoNotOptimize(doc.elementCount());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes.size()));
}

void ourRead(benchmark::State& state) {
    const Fixture& f = fixture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Configuration m;
        ConfigurationViews v;
        if (!readSettingsFile(m, v, f.file).ok()) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(m.keys[1][0].sequence.count());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes.size()));
}

void ourWrite(benchmark::State& state) {
    const Fixture& f = fixture(static_cast<int>(state.range(0)));
    const fs::path out = benchFolder() / "ours-out.pro";
    for (auto _ : state)
        if (!writeSettingsFile(f.model, f.views, out).ok()) state.SkipWithError("write failed");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes.size()));
}

void pugiParse(benchmark::State& state) {
    const Fixture& f = fixture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        pugi::xml_document doc;
        if (!doc.load_buffer(f.bytes.data(), f.bytes.size())) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(doc.first_child());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes.size()));
}

void pugiBuildSave(benchmark::State& state) {
    const Fixture& f = fixture(static_cast<int>(state.range(0)));
    const fs::path out = benchFolder() / "pugi-out.pro";
    for (auto _ : state) {
        pugi::xml_document doc;
        pugiBuild(f.model, f.views, doc);
        if (!doc.save_file(out.c_str(), "", pugi::format_indent)) state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes.size()));
}

// Keeps the least real and CPU times of every benchmark's repetitions for the ratios: on a shared
// machine other work only ever adds time, so the least is the best estimate of the work itself.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct Times {
        double real = 0;
        double cpu = 0;
    };
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min")
                medians[run.run_name.function_name + "/" + run.run_name.args] = {run.GetAdjustedRealTime(),
                                                                                 run.GetAdjustedCPUTime()};
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, Times> medians;
};

} // namespace
} // namespace zelvik

int main(int argc, char** argv) {
    using namespace zelvik;
    // Keep the large buffers of both libraries in the heap between iterations: otherwise every
    // iteration maps fresh memory, and on virtual machines its page faults outweigh the work
    // measured here.
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    struct Entry {
        const char* name;
        void (*function)(benchmark::State&);
    };
    const Entry entries[] = {{"our_parse", ourParse},         {"our_read", ourRead},
                             {"our_write", ourWrite},         {"pugixml_parse", pugiParse},
                             {"pugixml_build_save", pugiBuildSave}};
    for (const Entry& e : entries) {
        benchmark::RegisterBenchmark(e.name, e.function)
            ->Arg(1)
            ->Arg(2)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.2)
            ->Repetitions(9)
            ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
            ->ReportAggregatesOnly(true);
    }
    // Repetitions of all benchmarks run in random order, so that a burst of other work on the
    // machine does not fall on one benchmark only (it can still be switched off on the command line).
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave.data());
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    argc = count;
    argv = args.data();
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    std::printf("settings file: %zu bytes (scale 1), %zu bytes (scale 2)\n", fixture(1).bytes.size(),
                fixture(2).bytes.size());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto& t = reporter.medians;
    auto time = [&](const char* name, int scale) {
        const auto it = t.find(std::string(name) + "/" + std::to_string(scale));
        return it == t.end() ? RatioReporter::Times{} : it->second;
    };
    struct Goal {
        const char* what;
        const char* a;
        int scaleA;
        const char* b;
        int scaleB;
        double limit;
    };
    const Goal goals[] = {
        {"our parse / pugixml parse", "our_parse", 1, "pugixml_parse", 1, 1.5},
        {"our full read / pugixml parse", "our_read", 1, "pugixml_parse", 1, 4.0},
        {"our full write / pugixml build+save", "our_write", 1, "pugixml_build_save", 1, 2.0},
        {"doubled content: our parse", "our_parse", 2, "our_parse", 1, 2.2},
        {"doubled content: our full read", "our_read", 2, "our_read", 1, 2.2},
        {"doubled content: our full write", "our_write", 2, "our_write", 1, 2.2},
    };
    // The goals are judged on CPU time: it does not depend on what else the machine runs. Real
    // time is shown beside it; for the write it includes waiting for the flush to the disk, which
    // pugixml's save does not do.
    bool allMet = true;
    std::printf("\n%-40s %10s %10s %8s\n", "ratio of least times", "CPU", "real", "goal");
    for (const Goal& g : goals) {
        const double cpu = time(g.a, g.scaleA).cpu / time(g.b, g.scaleB).cpu;
        const double real = time(g.a, g.scaleA).real / time(g.b, g.scaleB).real;
        const bool met = cpu > 0 && cpu <= g.limit;
        allMet = allMet && met;
        std::printf("%-40s %9.2fx %9.2fx %7.2fx  %s\n", g.what, cpu, real, g.limit, met ? "met" : "MISSED");
    }
    std::error_code ec;
    fs::remove_all(benchFolder(), ec);
    return allMet ? 0 : 1;
}
