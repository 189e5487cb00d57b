/*
 * Every engine is loaded once at start-up, then each input picks one by data[0] modulo their
 * count, sets the hub's two hide flags from data[1] and feeds the rest. Afterwards the line count
 * and effective size are checked against their limits, every line is read under the hub's data
 * lock, and one stored image is fetched when any exist.
 */
#include <QCoreApplication>
#include <QFileInfo>
#include <QDateTime>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "datahub.h"
#include "runpath.h"

// The hub's whole decoding pass: engine chosen by the first byte, chunk size
// and whether chunks are datagrams by the second, then text buffer, rows and images as the program runs them.
namespace {
DataHub *hub = nullptr;
QStringList names;
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    RunPath::set(QFileInfo(QString::fromLocal8Bit((*argv)[0])).absolutePath() + "/..");
    hub = new DataHub;
    hub->set_size(1000);
    hub->data_engine_loader()->loadEngines();
    names = hub->data_engine_loader()->name_list();
    // An empty list would make the data[0] % names.size() below divide by zero, so the run stops
    // here instead.
    if (names.isEmpty()) {
        std::fprintf(stderr, "no engines found\n");
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    DataEngineLoader *loader = hub->data_engine_loader();
    loader->selectEngine(data[0] % names.size());
    hub->set_is_hide_wave_text(data[1] & 1);
    hub->set_is_hide_image_text(data[1] & 2);
    const bool datagrams = data[1] & 4;
    // data[1] >> 3 is 0..31, so chunks are 1 to 1 + 31 * 61 = 1892 bytes; data[1] = 0x1C gives 3,
    // so 184-byte chunks.
    const int chunk = 1 + (data[1] >> 3) * 61;
    const char *bytes = reinterpret_cast<const char *>(data + 2);
    const int length = int(size - 2);
    const QDateTime now = QDateTime::currentDateTime();
    for (int at = 0; at < length; at += chunk)
        if (datagrams)
            hub->PutReceivedMessage(bytes + at, std::min(chunk, length - at), now);
        else
            hub->PutReceivedData(bytes + at, std::min(chunk, length - at), now);
    // The limit checks and the per-line reads all happen between lockDatas and unlockDatas.
    hub->lockDatas();
    if (hub->num_lines() > DataHub::kMaxChannels || hub->effective_size() > hub->size())
        std::abort();
    // value(c, 3) runs on each line only to touch what the pass stored; its result is not used.
    for (int c = 0; c < hub->num_lines(); ++c)
        hub->value(c, 3);
    hub->unlockDatas();
    // data[0] is reused modulo the count, so any stored image can be picked.
    if (hub->image_count() > 0)
        hub->image(data[0] % hub->image_count());
    return 0;
}
