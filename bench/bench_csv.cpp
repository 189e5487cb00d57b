/*
 * Benchmarks recordings to and from CSV with Google Benchmark. DataHub saves and loads 8 channels
 * at 50,000 and 3,000,000 rows, reported as file bytes and rows per second.
 * CsvFormat::format_value is compared with fixed six-decimal to_chars over one million values.
 * Each file lives in a QTemporaryDir that is removed when its benchmark returns. Every save or
 * load iteration calls wait_job, so the measured real time covers the whole job.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <charconv>
#include <cmath>

#include "csvformat.h"
#include "datahub.h"

// Recordings to and from CSV: the hub's save and load of 8 channels (MB/s
// of file), and the cost of writing each value without loss against the
// fixed notation it replaced.
namespace {

// Gives deterministic test values: a sine per row, shifted by channel and scaled by (c + 1) * 10.
// For example, r=0, c=1 gives sin(1)*20 ≈ 16.83.
float sample(int r, int c) { return float(std::sin(r * 0.01 + c) * (c + 1) * 10.0); }

void fill(DataHub &hub, int rows)
{
    hub.set_max_size(rows);
    hub.set_size(rows);
    std::vector<float> row(8);
    // The lock is taken once for the whole fill instead of once per row.
    hub.lockDatas();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < 8; ++c)
            row[size_t(c)] = sample(r, c);
        hub.append_row(row);
    }
    hub.unlockDatas();
}

const QStringList kNames = {"a", "b", "c", "d", "e", "f", "g", "h"};

void Save(benchmark::State &state)
{
    const int rows = int(state.range(0));
    QTemporaryDir dir;
    DataHub hub;
    fill(hub, rows);
    const QString file = dir.filePath("save.csv");
    for (auto _ : state) {
        hub.saveTo(file, kNames, false);
        hub.wait_job();
    }
    // Bytes are the saved file's size times the iterations, so the throughput is CSV text per
    // second, not float data.
    state.SetBytesProcessed(int64_t(state.iterations()) * QFile(file).size());
    state.counters["rows_per_second"] = benchmark::Counter(double(state.iterations()) * rows, benchmark::Counter::kIsRate);
}

void Load(benchmark::State &state)
{
    const int rows = int(state.range(0));
    QTemporaryDir dir;
    const QString file = dir.filePath("load.csv");
    {
        DataHub hub;
        fill(hub, rows);
        hub.saveTo(file, kNames, false);
        hub.wait_job();
    }
    DataHub hub;
    // The loading hub gets the same max_size and size as the hub that wrote the file.
    hub.set_max_size(rows);
    hub.set_size(rows);
    for (auto _ : state) {
        hub.loadFrom(file, false);
        hub.wait_job();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * QFile(file).size());
    state.counters["rows_per_second"] = benchmark::Counter(double(state.iterations()) * rows, benchmark::Counter::kIsRate);
}

// One million values as the hub saves them, and in the fixed notation of
// six decimals that lost small values.
void ValuesLossless(benchmark::State &state)
{
    // Both variants use a buffer of the room that format_value requires.
    char buf[CsvFormat::kValueRoom];
    for (auto _ : state) {
        size_t bytes = 0;
        for (int i = 0; i < 1000000; ++i)
            bytes += size_t(CsvFormat::format_value(buf, sample(i, i & 7), 6) - buf);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 1000000);
}

void ValuesFixed(benchmark::State &state)
{
    char buf[CsvFormat::kValueRoom];
    for (auto _ : state) {
        size_t bytes = 0;
        for (int i = 0; i < 1000000; ++i)
            bytes += size_t(std::to_chars(buf, buf + sizeof buf, double(sample(i, i & 7)), std::chars_format::fixed, 6).ptr - buf);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 1000000);
}

}

BENCHMARK(Save)->Name("Csv/save/8")->Arg(50000)->Arg(3000000)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Load)->Name("Csv/load/8")->Arg(50000)->Arg(3000000)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ValuesLossless)->Name("CsvValues/lossless")->Unit(benchmark::kMillisecond);
BENCHMARK(ValuesFixed)->Name("CsvValues/fixed")->Unit(benchmark::kMillisecond);
