#include <QObject>

#include "../enginerecords.h"
#include "engine_interface/engineidleinterface.h"

// Everything received is text, one frame per run of whole lines (ended by
// a line feed or a carriage return): a plain terminal whose time stamps
// mark lines, not reads. A line without its end waits for it, until the
// link has been quiet for a moment or the line grows long.
class Passthrough : public QObject, public DataEngineInterface, public EngineIdleInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID DataEngineInterface_iid FILE "Passthrough.json")
    Q_INTERFACES(DataEngineInterface EngineIdleInterface)
public:
    void process(const char *data, int length) override
    {
        records_.begin();
        int end = length - 1;
        while (end >= 0 && data[end] != '\n' && data[end] != '\r')
            --end;
        if (end < 0 && length >= kLongLine)
            end = length - 1;
        if (end >= 0)
            records_.add(0, end, 0, false);
    }

    int idle_ms() const override { return 100; }

    void idle(const char *, int length) override
    {
        records_.begin();
        if (length > 0)
            records_.add(0, length - 1, 0, false);
    }

private:
    static constexpr int kLongLine = 4096;
    EngineRecords records_{this};
};

#include "passthrough.moc"
