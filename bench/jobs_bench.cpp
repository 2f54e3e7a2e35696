// The device jobs' own work and a whole transfer against the simulated keyboard.
//
// BM_BuildVectors / BM_DecodeVectors: the conversion both ways of a fully assigned configuration
// (every key of both layers a 127-row macro with delays, the longest the keyboard holds), without
// any transfer.
// BM_WriteAndReadAll: writing that configuration (without verification) and reading it back against a
// simulated keyboard that takes 1 ms per report. The counter host_overhead is the time beyond
// (reports x 1 ms), as a fraction: the host should add almost nothing to what the bus takes.
// BM_WriteVerified: writing it as the programs do, with the keyboard read back and compared. The
// counter ratio is its time over (reports x 1 ms), the reports being the write's and the read-back's:
// the goal is at most 1.02, verification costing no more than reading the table.
// BM_FirmwareUpdate: a firmware update at the keyboard's pace (1 ms per report, its 2 s pause after a
// key table is read) of a 4096-record image into a keyboard holding that configuration, against the
// download of the same image alone. The counter ratio is the update's time over the download's;
// added_s is what the backup (read and file) and the comparison after the return add, in seconds.
#include "hwi/simulated/simulated_keyboard.h"
#include "jobs/device_jobs.h"
#include "jobs/firmware_job.h"
#include "jobs/firmware_update.h"
#include "settings/settings_file.h"
#include "jobs/key_vectors.h"
#include "model/function_catalogue.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace zelvik {
namespace {

Configuration fullyAssigned() {
    Configuration model;
    model.resetToDefaults();
    const char* keys[] = {"A", "S", "D", "F", "Left SHIFT", "Left CONTROL", "SPACEBAR", "ENTER"};
    for (int layer = 0; layer < kLayerCount; ++layer) {
        for (int slot = 1; slot <= KeyLayout::slotCount; ++slot) {
            model.keys[slot][layer].kind = KindMacro;
            ItemList& list = model.keys[slot][layer].sequence;
            for (int step = 0; step < 64; ++step) {
                const std::string key = keys[(slot + step) % 8];
                list.appendRaw(key + (step % 2 == 0 ? " Down" : " UP"), ItemList());
                if (step < 63) {
                    std::string delay = "<";
                    delay += std::to_string(10 + step);
                    delay += " ms>";
                    list.appendRaw(delay, ItemList());
                }
            }
        }
    }
    return model;
}

void BM_BuildVectors(benchmark::State& state) {
    const Configuration model = fullyAssigned();
    for (auto _ : state) {
        const ItemCodeIndex codes;
        size_t total = 0;
        for (int layer = 0; layer < kLayerCount; ++layer) {
            for (int slot = 1; slot <= KeyLayout::slotCount; ++slot)
                total += keyVector(model.keys[slot][layer], codes).size();
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * 216);
}
BENCHMARK(BM_BuildVectors)->Unit(benchmark::kMicrosecond);

void BM_DecodeVectors(benchmark::State& state) {
    const Configuration model = fullyAssigned();
    const ItemCodeIndex codes;
    std::vector<std::vector<int32_t>> vectors;
    for (int layer = 0; layer < kLayerCount; ++layer) {
        for (int slot = 1; slot <= KeyLayout::slotCount; ++slot)
            vectors.push_back(keyVector(model.keys[slot][layer], codes));
    }
    for (auto _ : state) {
        size_t items = 0;
        for (const std::vector<int32_t>& v : vectors) items += static_cast<size_t>(decodeKeyVector(v).sequence.count());
        benchmark::DoNotOptimize(items);
    }
    state.SetItemsProcessed(state.iterations() * 216);
}
BENCHMARK(BM_DecodeVectors)->Unit(benchmark::kMicrosecond);

// Runs the jobs on a simulated keyboard taking 1 ms per report; the time over (reports x 1 ms).
template <typename Jobs>
void transferAtOneReportPerMillisecond(benchmark::State& state, Jobs jobs) {
    const Configuration model = fullyAssigned();
    auto device = std::make_shared<Keyboard>();
    auto keyboard = std::make_shared<SimulatedKeyboard>();
    keyboard->setReportLatency(std::chrono::milliseconds(1));
    device->useConnector(SimulatedKeyboard::connector(keyboard));
    if (!device->open()) {
        state.SkipWithError("the simulated keyboard did not open");
        return;
    }
    double ratio = 0;
    for (auto _ : state) {
        const int before = keyboard->reportsReceived() + keyboard->answersRead();
        const auto start = std::chrono::steady_clock::now();
        DeviceWorker worker;
        if (!jobs(worker, model, *device)) state.SkipWithError("a job failed");
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const int reports = keyboard->reportsReceived() + keyboard->answersRead() - before;
        ratio = seconds / (reports * 0.001);
        state.counters["reports"] = reports;
    }
    state.counters["host_overhead"] = ratio - 1.0;
    state.counters["ratio"] = ratio;
}

// The outcome of the worker's last job.
JobOutcome finished(DeviceWorker& worker) {
    worker.wait();
    return worker.lastOutcome();
}

void BM_WriteAndReadAll(benchmark::State& state) {
    transferAtOneReportPerMillisecond(state, [](DeviceWorker& worker, const Configuration& model, Keyboard& device) {
        worker.start(DeviceJob::WriteKeys, model, device, nullptr, false);
        if (finished(worker) != JobOutcome::Succeeded) return false;
        worker.start(DeviceJob::ReadAll, model, device, nullptr);
        return finished(worker) == JobOutcome::Succeeded;
    });
}
BENCHMARK(BM_WriteAndReadAll)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_WriteVerified(benchmark::State& state) {
    transferAtOneReportPerMillisecond(state, [](DeviceWorker& worker, const Configuration& model, Keyboard& device) {
        worker.start(DeviceJob::WriteKeys, model, device, nullptr);
        return finished(worker) == JobOutcome::Succeeded;
    });
}
BENCHMARK(BM_WriteVerified)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();


void BM_FirmwareUpdate(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("zelvik-bench-update-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path image = folder / "fw.hex";
    {
        // 4096 data records of 16 bytes, then the end record.
        std::ofstream out(image, std::ios::binary);
        char line[64];
        for (int record = 0; record < 4096; ++record) {
            const int address = (record * 16) & 0xFFFF;
            unsigned sum = 0x10 + (address >> 8) + (address & 0xFF);
            int n = std::snprintf(line, sizeof line, ":10%04X00", address);
            for (int i = 0; i < 16; ++i) {
                const int byte = (record * 7 + i * 13) & 0xFF;
                sum += static_cast<unsigned>(byte);
                n += std::snprintf(line + n, sizeof line - static_cast<size_t>(n), "%02X", byte);
            }
            std::snprintf(line + n, sizeof line - static_cast<size_t>(n), "%02X\r\n", (0x100 - (sum & 0xFF)) & 0xFF);
            out << line;
        }
        out << ":00000001FF\r\n";
    }
    const Configuration model = fullyAssigned();
    auto device = std::make_shared<Keyboard>();
    auto keyboard = std::make_shared<SimulatedKeyboard>();
    device->useConnector(SimulatedKeyboard::connector(keyboard));
    if (!device->open() || runWriteKeys(model, *device, nullptr, false).outcome != JobOutcome::Succeeded) {
        state.SkipWithError("the simulated keyboard did not take the configuration");
        return;
    }
    keyboard->setReportLatency(std::chrono::milliseconds(1));
    keyboard->setStorePauseMs(kKeyTablePauseMs);
    FirmwareUpdatePlan plan;
    plan.image = image;
    plan.backupFolder = folder / "backups";
    plan.pollInterval = std::chrono::milliseconds(1);
    plan.saveBackup = [](const Configuration& backup, const fs::path& path) {
        ConfigurationViews views;
        showReadBack(backup, views);
        return writeSettingsFile(backup, views, path).reason;
    };
    const auto timed = [](auto&& work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    double download = 0, update = 0;
    for (auto _ : state) {
        download = timed([&] {
            if (runFirmwareDownload(image, *device, nullptr).outcome != FirmwareOutcome::Downloaded)
                state.SkipWithError("download");
        });
        device->close(); // the keyboard restarted
        if (!device->open()) state.SkipWithError("not back");
        update = timed([&] {
            if (runFirmwareUpdate(plan, *device, nullptr).outcome != UpdateOutcome::Unchanged) state.SkipWithError("update");
        });
    }
    state.counters["download_s"] = download;
    state.counters["update_s"] = update;
    state.counters["added_s"] = update - download;
    state.counters["ratio"] = update / download;
    fs::remove_all(folder);
}
BENCHMARK(BM_FirmwareUpdate)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace
} // namespace zelvik

BENCHMARK_MAIN();
