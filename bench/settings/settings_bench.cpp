// The settings store on disk: one write (the lock, the file read again, a new file synced and
// renamed into place, the folder synced), one read, and a start's worth of reads and key
// write-backs. Writes report their median and 99th percentile, as a synced write's time has a
// long tail. The file lives under $TMPDIR (or /tmp); a tmpfs there makes the syncs free.
#include "settings/settings_file.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace mr {
namespace {

// A file as a few runs leave it: the seven keys, both high scores, the other choices.
constexpr char kTypical[] =
    "[General]\nFullscreenMode=0\nHiScore1=42\nHiScore2=7\nKey1=2\nKey2=3\nKey3=4\nKey4=27\n"
    "Key5=26\nKey6=11\nKey7=22\nSoundMode=2\nSplashScreen=0\nZoom=1\n";

struct Folder {
    Folder() {
        QFile file(path());
        file.open(QIODevice::WriteOnly);
        file.write(kTypical);
    }
    QString path() const { return dir.filePath(QStringLiteral("MoonRmbl50.conf")); }
    QTemporaryDir dir;
};

void reportPercentiles(benchmark::State& state, std::vector<double>& micros) {
    if (micros.empty()) {
        return;
    }
    std::sort(micros.begin(), micros.end());
    const auto at = [&micros](double fraction) {
        return micros[std::min(micros.size() - 1,
                               static_cast<std::size_t>(fraction * micros.size()))];
    };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = micros.back();
}

void BM_SettingsWrite(benchmark::State& state) {
    Folder folder;
    SettingsFile store(folder.path());
    std::vector<double> micros;
    int value = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // Another value each time, so that every write reaches the disk.
        store.writeInteger("HiScore1", ++value);
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
    }
    if (!store.lastWriteStored()) {
        state.SkipWithError("a write was not stored");
    }
    reportPercentiles(state, micros);
}
BENCHMARK(BM_SettingsWrite)->Unit(benchmark::kMicrosecond)->Iterations(1000);

void BM_SettingsRaiseNotBeaten(benchmark::State& state) {
    Folder folder;
    SettingsFile store(folder.path());
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.raiseInteger("HiScore1", 10));
    }
}
BENCHMARK(BM_SettingsRaiseNotBeaten)->Unit(benchmark::kMicrosecond);

void BM_SettingsRead(benchmark::State& state) {
    Folder folder;
    SettingsFile store(folder.path());
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.readInteger("Key4", 0));
    }
}
BENCHMARK(BM_SettingsRead)->Unit(benchmark::kMicrosecond);

// What a start asks of the store: it is opened, a dozen values read, the seven key bindings
// written back (each already there, so none reaches the disk).
void BM_SettingsStart(benchmark::State& state) {
    Folder folder;
    for (auto _ : state) {
        SettingsFile store(folder.path());
        for (const char* name :
             {"FullscreenMode", "Zoom", "HiScore1", "HiScore2", "SoundMode", "SplashScreen", "Pad1",
              "Pad2", "Pad3", "Pad4", "Pad5", "Pad6", "Pad7"}) {
            benchmark::DoNotOptimize(store.readText(name));
        }
        const int keys[] = {2, 3, 4, 27, 26, 11, 22};
        for (int n = 1; n <= 7; ++n) {
            const std::string name = "Key" + std::to_string(n);
            store.writeInteger(name, store.readInteger(name, keys[n - 1]));
        }
    }
}
BENCHMARK(BM_SettingsStart)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mr

BENCHMARK_MAIN();
