/*
 * Measures how fast DataHub::PutReceivedData takes received bytes while an engine loaded beside
 * the benchmark is selected. Each generator builds 20,000 rows of sine values in the format its
 * engine reads: binary floats with a fixed tail per row, "demo:" text lines, labelled text, AA 55
 * binary frames with a CRC, and $-lines with an XOR checksum. intake selects the engine by name
 * and can apply an example configuration. It then feeds the cached stream in 4096-byte chunks on
 * each iteration and reports bytes, rows and rows per second. A missing engine or a refused
 * configuration skips the benchmark with an error.
 */
#include <QDir>
#include <QtEndian>
#include <benchmark/benchmark.h>
#include <cmath>

#include "datahub.h"

// Received bytes through PutReceivedData in 4 KiB chunks into a hub with a
// shipped engine selected: 8 channels, wave text hidden or shown.
namespace {

QByteArray zazu_stream(int rows)
{
    QByteArray out;
    char b[4];
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < 8; ++c) {
            // Each value is written little-endian.
            qToLittleEndian(float(std::sin(r * 0.01 + c)), b);
            out.append(b, 4);
        }
        // The fixed 4-byte tail makes each row 8*4+4 = 36 bytes.
        out.append("\x00\x00\x80\x7f", 4);
    }
    return out;
}

QByteArray zezo_stream(int rows)
{
    QByteArray out;
    for (int r = 0; r < rows; ++r) {
        out += "demo:";
        for (int c = 0; c < 8; ++c)
            out += QString::asprintf(c ? ",%f" : "%f", std::sin(r * 0.01 + c)).toLatin1();
        out += "\r\n";
    }
    return out;
}

// Labelled as firmware prints it: "ax:0.841471,ay:...".
QByteArray labelled_stream(int rows)
{
    static const char *const labels[8] = {"ax", "ay", "az", "gx", "gy", "gz", "temp", "volt"};
    QByteArray out;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < 8; ++c)
            out += QString::asprintf(c ? ",%s:%f" : "%s:%f", labels[c], std::sin(r * 0.01 + c)).toLatin1();
        out += "\r\n";
    }
    return out;
}

// The example frames of the frame description: AA 55, six int16, CRC-16/MODBUS.
QByteArray imu_stream(int rows)
{
    QByteArray out;
    char b[2];
    for (int r = 0; r < rows; ++r) {
        QByteArray body;
        for (int c = 0; c < 6; ++c) {
            // |sin| ≤ 1 keeps value*16000 inside int16. Six values make a 12-byte body.
            qToLittleEndian(qint16(std::sin(r * 0.01 + c) * 16000), b);
            body.append(b, 2);
        }
        // The CRC runs bit by bit over the 12 body bytes only, not the AA 55 header. It is
        // appended little-endian, so each frame is 2+12+2 = 16 bytes.
        quint16 crc = 0xFFFF;
        for (char ch : body) {
            crc ^= quint8(ch);
            for (int k = 0; k < 8; ++k)
                crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
        }
        qToLittleEndian(crc, b);
        out += QByteArray("\xAA\x55", 2) + body + QByteArray(b, 2);
    }
    return out;
}

// Lines for the text example script: "$IMU,ax,ay,az*HH".
QByteArray imu_text_stream(int rows)
{
    QByteArray out;
    for (int r = 0; r < rows; ++r) {
        const QByteArray body = QString::asprintf("IMU,%.4f,%.4f,%.4f", std::sin(r * 0.01), std::sin(r * 0.01 + 1),
                                                  std::sin(r * 0.01 + 2))
                                    .toLatin1();
        // The checksum is the XOR of every byte between '$' and '*'. It is written as two
        // upper-case hex digits, zero-padded, so 0xA becomes "0A".
        quint8 x = 0;
        for (char ch : body)
            x ^= quint8(ch);
        out += "$" + body + "*" + QByteArray::number(x, 16).rightJustified(2, '0').toUpper() + "\r\n";
    }
    return out;
}

void intake(benchmark::State &state, const char *engine, const QByteArray &stream, int rows, bool hidden,
            const char *config = nullptr)
{
    DataHub hub;
    // The hub size of 50000 is larger than one pass's 20,000 rows.
    hub.set_size(50000);
    DataEngineLoader *loader = hub.data_engine_loader();
    loader->loadEngines();
    // indexOf gives -1 for an unknown name. A null engine() afterwards ends the run with an error.
    const int index = loader->name_list().indexOf(engine);
    loader->selectEngine(index);
    if (!loader->engine()) {
        state.SkipWithError("engine not found beside qelo-bench");
        return;
    }
    // configure_file answers an empty string on success. Any text it returns is taken as a
    // refusal.
    if (config && !loader->configure_file(loader->directory() + "/examples/" + config).isEmpty()) {
        state.SkipWithError("the example configuration was refused");
        return;
    }
    hub.set_is_hide_wave_text(hidden);
    // One timestamp is shared by every chunk, so reading the clock stays out of the measured work.
    const QDateTime now = QDateTime::currentDateTime();
    const int chunk = 4096;
    for (auto _ : state) {
        for (int at = 0; at < stream.size(); at += chunk)
            hub.PutReceivedData(stream.constData() + at, std::min(chunk, stream.size() - at), now);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * stream.size());
    state.SetItemsProcessed(int64_t(state.iterations()) * rows);
    state.counters["rows_per_second"] = benchmark::Counter(double(state.iterations()) * rows, benchmark::Counter::kIsRate);
}

const int kRows = 20000;

// Each stream is built once, on the first call, in a function-local static, so generating it stays
// outside every timed run.
void ZazuHidden(benchmark::State &s) { static const QByteArray b = zazu_stream(kRows); intake(s, "ZazuZavuv", b, kRows, true); }
void ZazuShown(benchmark::State &s) { static const QByteArray b = zazu_stream(kRows); intake(s, "ZazuZavuv", b, kRows, false); }
void ZezoHidden(benchmark::State &s) { static const QByteArray b = zezo_stream(kRows); intake(s, "ZezoRovar", b, kRows, true); }
void ZezoShown(benchmark::State &s) { static const QByteArray b = zezo_stream(kRows); intake(s, "ZezoRovar", b, kRows, false); }
void TextValues8(benchmark::State &s) { static const QByteArray b = labelled_stream(kRows); intake(s, "TextValues", b, kRows, true); }
void BinaryImu(benchmark::State &s) { static const QByteArray b = imu_stream(kRows); intake(s, "BinaryFrames", b, kRows, true, "imu.frame.json"); }
void ScriptLine(benchmark::State &s) { static const QByteArray b = imu_text_stream(kRows); intake(s, "ScriptFrames", b, kRows, true, "imu-text.js"); }

}

BENCHMARK(ZazuHidden)->Name("Intake/ZazuZavuv/hidden")->Unit(benchmark::kMillisecond);
BENCHMARK(ZazuShown)->Name("Intake/ZazuZavuv/shown")->Unit(benchmark::kMillisecond);
BENCHMARK(ZezoHidden)->Name("Intake/ZezoRovar/hidden")->Unit(benchmark::kMillisecond);
BENCHMARK(ZezoShown)->Name("Intake/ZezoRovar/shown")->Unit(benchmark::kMillisecond);
BENCHMARK(TextValues8)->Name("Intake/TextValues/8")->Unit(benchmark::kMillisecond);
BENCHMARK(BinaryImu)->Name("Intake/BinaryFrames/imu")->Unit(benchmark::kMillisecond);
BENCHMARK(ScriptLine)->Name("Intake/ScriptFrames/line")->Unit(benchmark::kMillisecond);
