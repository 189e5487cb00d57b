/*
 * Runs a frame description over a pasted hex sample and answers a QVariantMap for QML. check
 * parses the description, strips 0x prefixes, whitespace and commas from the sample, decodes the
 * hex, and hands the bytes to a FrameDecoder. The decoder reports to Collect, which turns each
 * good frame into {at, values} and each refused one into {at, reason}. The decoder fills a good
 * frame's values only after good() returns, so Collect converts a frame later, at the next
 * callback or at the final flush().
 */
#include "framecheck.h"

#include <QRegularExpression>

#include "framedecoder.h"
#include "framedescription.h"

namespace {

class Collect : public FrameDecoder::Sink
{
public:
    explicit Collect(const FrameDecoder &decoder) : decoder_(decoder) {}

    // Any pending frame is flushed first, because the decoder is handed back the same vector and
    // would overwrite its values.
    std::vector<float> &good(int start, int) override
    {
        flush();
        at_ = start;
        return values_;
    }
    // The pending good frame is converted before the bad one is recorded.
    void bad(const FrameDecoder::BadFrame &frame) override
    {
        flush();
        bad_.append(QVariantMap{{QStringLiteral("at"), frame.at}, {QStringLiteral("reason"), decoder_.reason(frame)}});
    }
    // The decoder fills a good frame's values after good() returns.
    void flush()
    {
        // An at_ of -1 means no good frame is pending, so a second flush() adds nothing.
        if (at_ < 0)
            return;
        QVariantList values;
        for (float v : values_)
            values.append(double(v));
        frames_.append(QVariantMap{{QStringLiteral("at"), at_}, {QStringLiteral("values"), values}});
        at_ = -1;
    }

    QVariantList frames_;
    QVariantList bad_;

private:
    const FrameDecoder &decoder_;
    std::vector<float> values_;
    int at_ = -1;
};

}

FrameCheck::FrameCheck(QObject *parent) : QObject(parent) {}

QVariantMap FrameCheck::check(const QString &description, const QString &hex) const
{
    FrameDescription d;
    QString error;
    if (!d.parse(description.toUtf8(), &error))
        return {{QStringLiteral("error"), error}};
    QString digits = hex;
    // For example, "0xAA, 0x55 01" becomes "AA5501".
    digits.remove(QRegularExpression(QStringLiteral("0[xX]|[\\s,]")));
    const QByteArray bytes = QByteArray::fromHex(digits.toLatin1());
    // The size check catches input that fromHex did not turn into one byte per pair of digits, as
    // well as an odd number of digits.
    if (digits.size() % 2 || bytes.size() * 2 != digits.size())
        return {{QStringLiteral("error"), tr("样本应是十六进制字节，例如 AA 55 01 02")}};
    FrameDecoder decoder(d);
    Collect collect(decoder);
    const int rest = decoder.scan(bytes.constData(), bytes.size(), collect);
    // This call is needed after scan because the last good frame is converted only here.
    collect.flush();
    // A rest at or past the byte count means no unfinished frame is left and is reported as -1.
    // With 10 bytes and rest 7, the answer is 7.
    return {{QStringLiteral("error"), QString()},
            {QStringLiteral("names"), d.channel_names()},
            {QStringLiteral("frames"), collect.frames_},
            {QStringLiteral("bad"), collect.bad_},
            {QStringLiteral("rest"), rest < bytes.size() ? rest : -1}};
}
