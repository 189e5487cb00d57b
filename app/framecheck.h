#ifndef FRAMECHECK_H
#define FRAMECHECK_H

#include <QObject>
#include <QVariantMap>

// The frame editor's live check: runs a frame description over a sample
// the user pasted, apart from the data hub and the loaded engine.
class FrameCheck : public QObject
{
    Q_OBJECT
public:
    explicit FrameCheck(QObject *parent = nullptr);

    // `description` is a frame file's text, `hex` the sample ("AA 55 01 ...").
    // The answer:
    //   error   why the description or the sample cannot be used, else empty
    //   names   the channel names
    //   frames  [{at, values}] the good frames
    //   bad     [{at, reason}] the refused ones
    //   rest    where an unfinished frame starts, -1 when none is
    Q_INVOKABLE QVariantMap check(const QString &description, const QString &hex) const;
};

#endif
