#include <QObject>

#include "../enginenotes.h"
#include "../enginerecords.h"
#include "framedecoder.h"
#include "framedescription.h"

// Binary frames as a frame description lays them out: sync bytes, a fixed
// or counted length, typed fields, a checksum, a tail. Each field is a
// channel named after it; a frame that fails its checks is no row.
class BinaryFrames : public QObject,
                     public DataEngineInterface,
                     public DataEngineNamesInterface,
                     public DataEngineConfigInterface,
                     public DataEngineReportInterface,
                     private FrameDecoder::Sink
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID DataEngineInterface_iid FILE "BinaryFrames.json")
    Q_INTERFACES(DataEngineInterface DataEngineNamesInterface DataEngineConfigInterface DataEngineReportInterface)
public:
    QString configure(const QString &text) override
    {
        FrameDescription d;
        QString error;
        if (!d.parse(text.toUtf8(), &error))
            return error;
        description_ = d;
        configured_ = true;
        channel_names = description_.channel_names();
        ++names_revision;
        return QString();
    }

    void process(const char *data, int length) override
    {
        records_.begin();
        notes_.begin();
        if (!configured_) {
            // Nothing to look for: the bytes are text, and the terminal says why.
            if (notes_.due())
                notes_.note(QStringLiteral("no frame description given; the bytes are shown as they are"));
            if (length > 0)
                records_.add(0, length - 1, 0, false);
            return;
        }
        good_bytes_ = 0;
        last_end_ = -1;
        const int stop = decoder_.scan(data, length, *this);
        // Judged bytes after the last good frame are consumed as text, so a
        // refused frame is never judged twice.
        if (stop > last_end_ + 1)
            records_.add(last_end_ + 1, stop - 1, 0, false);
        skipped_bytes = stop - good_bytes_;
        if (!frames.isEmpty())
            base_ += frames.back()->end + 1;
    }

private:
    std::vector<float> &good(int start, int end) override
    {
        good_bytes_ += end - start + 1;
        last_end_ = end;
        return records_.add(start, end, 0, true).values;
    }

    void bad(const FrameDecoder::BadFrame &frame) override
    {
        if (notes_.count_bad())
            notes_.note(QStringLiteral("bad frame at byte %1 of the stream: %2")
                            .arg(base_ + frame.at)
                            .arg(decoder_.reason(frame)));
    }

    FrameDescription description_;
    FrameDecoder decoder_{description_};
    bool configured_ = false;
    EngineRecords records_{this};
    EngineNotes notes_{this, "BinaryFrames"};
    qint64 base_ = 0; // stream offset of the first byte handed to process()
    int good_bytes_ = 0;
    int last_end_ = -1;
};

#include "binaryframes.moc"
