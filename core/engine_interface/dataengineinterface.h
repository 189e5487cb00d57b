#ifndef DATAENGINEINTERFACE_H
#define DATAENGINEINTERFACE_H

// The contract between the host and a data-engine plug-in. Plug-ins include
// only this header; it depends on nothing but QtCore.

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QtPlugin>
#include <vector>

#define DataEngineInterface_iid "QELO+.Plugin.DataEngineInterface"

// One decoded frame. start and end index the bytes handed to process()
// (end inclusive); batch counts the binary payload bytes that end the frame.
struct Frame {
    int start = 0;
    int end = 0;
    int batch = 0;
    std::vector<float> values;
    bool wave = false;
};

// One decoded picture. Formats 0..24 are raw pixel formats numbered as
// QImage::Format (width and height apply); 25..34 are encoded files.
struct Image {
    QByteArray data;
    int format = 0;
    int size = 0;
    int width = 0;
    int height = 0;
};

enum ImageFileFormat {
    ImageBMP = 25, ImageGIF, ImageJPG, ImagePNG, ImagePBM,
    ImagePGM, ImagePPM, ImageXBM, ImageXPM, ImageSVG
};

class DataEngineInterface
{
public:
    // Decodes from the first unconsumed byte. The engine empties `frames`
    // itself and fills it with the frames found in this call, in order.
    virtual void process(const char *data, int length) = 0;
    virtual ~DataEngineInterface() = default;

    QList<Frame *> frames;
    QList<Image *> images;
};

Q_DECLARE_INTERFACE(DataEngineInterface, DataEngineInterface_iid)

// Optional interfaces. The host asks the plug-in's root object for each with
// qt_metacast on its id; an engine that implements none works as before.

#define DataEngineNamesInterface_iid "QELO+.Plugin.DataEngineNamesInterface"

// Channel names that come with the stream (a header line, labels, a frame
// description). The host reads both members after each process() call; the
// engine changes them only inside process() and bumps the revision when the
// list changes. An empty name leaves that channel's name as it is; a list
// longer than the channels the rows have filled adds the named channels.
class DataEngineNamesInterface
{
public:
    virtual ~DataEngineNamesInterface() = default;
    QStringList channel_names;
    int names_revision = 0;
};

#define DataEngineMessageInterface_iid "QELO+.Plugin.DataEngineMessageInterface"

// For links that deliver whole messages (datagrams): the host says where a
// message ends, so that a text engine can end a line there even when the
// message carries no line end. Offsets count from the first byte the next
// process() call is given; both calls come with the host's data lock held.
class DataEngineMessageInterface
{
public:
    virtual ~DataEngineMessageInterface() = default;
    virtual void message_ends_at(int offset) = 0;
    // The host discarded the bytes it held: forget every message end.
    virtual void forget_message_ends() = 0;
};

#define DataEngineConfigInterface_iid "QELO+.Plugin.DataEngineConfigInterface"

// An engine that takes a configuration text of its own format (a frame
// description, a script). Called with the host's data lock held, never
// during process().
class DataEngineConfigInterface
{
public:
    virtual ~DataEngineConfigInterface() = default;
    // Empty when the text is taken; otherwise what is wrong and where, and
    // the engine keeps the configuration it had.
    virtual QString configure(const QString &text) = 0;
};

#define DataEngineReportInterface_iid "QELO+.Plugin.DataEngineReportInterface"

// Frames that failed the engine's checks. The engine sets the members in
// each process() call (zero and empty when all was well); the host adds the
// counts to its own and shows the notes in the terminal. The engine keeps
// the notes rare: a line a second at most.
class DataEngineReportInterface
{
public:
    virtual ~DataEngineReportInterface() = default;
    qint64 bad_frames = 0;
    qint64 skipped_bytes = 0; // bytes passed over while looking for a frame
    QStringList notes;
};

Q_DECLARE_INTERFACE(DataEngineNamesInterface, DataEngineNamesInterface_iid)
Q_DECLARE_INTERFACE(DataEngineMessageInterface, DataEngineMessageInterface_iid)
Q_DECLARE_INTERFACE(DataEngineConfigInterface, DataEngineConfigInterface_iid)
Q_DECLARE_INTERFACE(DataEngineReportInterface, DataEngineReportInterface_iid)

#endif
