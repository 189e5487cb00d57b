/*
 * Runs one recording session from the command line. main parses the options, handles the listing
 * modes, then builds a Recorder whose start selects and configures the decoding engine on a
 * DataHub, wires the terminal echo, opens the CSV and raw writers, checks a replay file and opens
 * the link. From then on the Qt event loop drives it: a 50 ms status tick watches Ctrl+C, the row
 * limit and writer failures and feeds queued sends, while changes of the link's connected property
 * drive reconnection with a doubling wait. stop is the one way out: it closes the link, finishes
 * both writers, prints the summary and emits finished, which quits the application.
 */
#include "recorder.h"

#include <QCoreApplication>
#include <QFile>
#include <QMetaProperty>
#include <QSerialPortInfo>
#include <QTextCodec>
#include <csignal>
#include <cstdio>
#ifdef Q_OS_WIN
#include <io.h>
// On Windows the POSIX names map onto the platform's own, so the same isatty calls work.
#define isatty _isatty
#define STDERR_FILENO 2
#define STDOUT_FILENO 1
#else
#include <unistd.h>
#endif

#include "csvrowwriter.h"
#include "rawcapturewriter.h"
#include "rawcaptureformat.h"
#include "datahub.h"
#include "linkfactory.h"
#include "runpath.h"
#include "terminalprinter.h"

namespace {

// Set by Ctrl+C (or SIGTERM); the status tick notices it.
volatile std::sig_atomic_t g_interrupted = 0;

void on_interrupt(int)
{
    // The handler only sets the flag; everything else happens on the status tick.
    g_interrupted = 1;
}

// Seconds a link may take to come up before the opening counts as failed.
constexpr int kOpenTimeoutMs = 10000;

QString rate(double value, const char *unit)
{
    // For example, rate(12.345, "rows/s") gives "12.35 rows/s".
    return QString::asprintf("%.2f %s", value, unit);
}

}

Recorder::Recorder(const RecordOptions &options, QObject *parent)
    : QObject(parent), options_(options)
{
    // The status line rewrites itself with a carriage return and an erase escape, so it is drawn
    // only when stderr is a terminal.
    status_on_tty_ = ::isatty(STDERR_FILENO);
    connect(&status_timer_, &QTimer::timeout, this, &Recorder::on_status_tick);
    open_timer_.setSingleShot(true);
    // Single-shot; on_connected_changed stops it once the link is up.
    connect(&open_timer_, &QTimer::timeout, this, [this]() {
        last_error_ = "the link did not come up within 10 seconds";
        stop(RecordOptions::LinkFailed);
    });
}

Recorder::~Recorder()
{
    // The writers point at the hub, so they are destroyed before it.
    if (link_)
        delete link_;
    csv_.reset();
    raw_.reset();
    delete hub_;
}

qint64 Recorder::stored_rows() const
{
    // Counts only this session's rows: 120 stored at start and 500 now gives 380.
    return hub_ ? hub_->stored_rows() - rows_at_start_ : 0;
}

bool Recorder::start()
{
    // Before any file is opened: a FIFO waits for its reader until Ctrl+C.
    std::signal(SIGINT, on_interrupt);
    std::signal(SIGTERM, on_interrupt);
    hub_ = new DataHub;
    hub_->set_size(50000);
    connect(hub_, &DataHub::link_error, this, &Recorder::on_link_error);
    connect(hub_, &DataHub::engine_hint_changed, this, [this]() {
        // The hint is printed at most once, and only when the hub names an engine.
        if (hint_said_ || hub_->engine_hint_name().isEmpty())
            return;
        hint_said_ = true;
        std::fprintf(stderr, "%sqelo-record: the engine %s decodes no rows from what arrives; %s would decode %d "
                             "channels (--engine %s)\n",
                     status_on_tty_ ? "\r\033[K" : "", qPrintable(options_.engine_name()),
                     qPrintable(hub_->engine_hint_name()), hub_->engine_hint_channels(),
                     qPrintable(hub_->engine_hint_name()));
    });

    DataEngineLoader *loader = hub_->data_engine_loader();
    loader->loadEngines();
    const QString engine = options_.engine_name();
    const int index = loader->name_list().indexOf(engine);
    // The name must match a loaded engine exactly; otherwise the accepted names are listed.
    if (index < 0) {
        std::fprintf(stderr, "qelo-record: --engine %s: accepts one of: %s\n", qPrintable(engine),
                     qPrintable(loader->name_list().join(QLatin1String(", "))));
        exit_code_ = RecordOptions::BadOptions;
        return false;
    }
    loader->selectEngine(index);
    if (!loader->engine()) {
        std::fprintf(stderr, "qelo-record: the engine %s could not be loaded\n", qPrintable(engine));
        exit_code_ = RecordOptions::BadOptions;
        return false;
    }
    if (!options_.engine_config.isEmpty()) {
        // A configuration is refused for an engine that takes none; configure_file reports success
        // with an empty string.
        if (!loader->configurable()) {
            std::fprintf(stderr, "qelo-record: --engine-config: the engine %s takes no configuration\n",
                         qPrintable(engine));
            exit_code_ = RecordOptions::BadOptions;
            return false;
        }
        const QString error = loader->configure_file(options_.engine_config);
        if (!error.isEmpty()) {
            std::fprintf(stderr, "qelo-record: --engine-config %s: %s\n", qPrintable(options_.engine_config),
                         qPrintable(error));
            exit_code_ = RecordOptions::BadOptions;
            return false;
        }
    }

    TextBuffer *text = hub_->text_buffer();
    const bool show = options_.terminal || options_.hex;
    text->set_if_show_echo(show);
    text->set_if_show_tx(show);
    text->set_if_show_time(true);
    text->set_encoder(options_.encoder);
    if (show) {
        const bool want_hex = options_.hex;
        const bool tty = ::isatty(STDOUT_FILENO);
        printer_ = std::make_unique<TerminalPrinter>(stdout, tty, !options_.no_color);
        TerminalPrinter *printer = printer_.get();
        // Only pieces whose hex flag matches --hex reach the printer, so one view is printed.
        text->set_tap([want_hex, printer](bool hex, const QString &piece, bool line) {
            if (hex == want_hex)
                printer->piece(piece, line);
        });
    }
    // Errors are never hidden, even without the terminal.
    if (!show)
        text->set_if_show_time(false);

    if (!options_.csv.isEmpty()) {
        csv_ = std::make_unique<CsvRowWriter>(hub_);
        csv_->set_limit(options_.rows);
        // Any value other than "relative" selects absolute times.
        if (!options_.time_column.isEmpty())
            csv_->set_time_column(options_.time_column == QLatin1String("relative") ? RowTimeFormat::Relative
                                                                                    : RowTimeFormat::Absolute);
        QString error;
        // The callback lets a FIFO still waiting for its reader give up on Ctrl+C, because the
        // handlers are already installed.
        if (!csv_->open(options_.csv, &error, []() { return g_interrupted != 0; })) {
            std::fprintf(stderr, "qelo-record: %s\n", qPrintable(error));
            exit_code_ = RecordOptions::CsvFailed;
            return false;
        }
    }

    if (options_.link == QLatin1String("replay")) {
        // A file that is no capture is refused before anything starts.
        QFile capture(options_.replay_file);
        qint64 start_ms = 0;
        if (!capture.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "qelo-record: --file %s: %s\n", qPrintable(options_.replay_file),
                         qPrintable(capture.errorString()));
            exit_code_ = RecordOptions::LinkFailed;
            return false;
        }
        const QByteArray head = capture.read(RawCaptureFormat::kHeaderSize);
        // Only the header is checked here; the start time read from it is not used further.
        if (head.size() < RawCaptureFormat::kHeaderSize || !RawCaptureFormat::read_header(head.constData(), start_ms)) {
            std::fprintf(stderr, "qelo-record: --file %s is not a raw capture (written with --raw)\n",
                         qPrintable(options_.replay_file));
            exit_code_ = RecordOptions::LinkFailed;
            return false;
        }
    }
    if (!options_.raw.isEmpty()) {
        raw_ = std::make_unique<RawCaptureWriter>(hub_);
        QString error;
        if (!raw_->open(options_.raw, &error)) {
            std::fprintf(stderr, "qelo-record: %s\n", qPrintable(error));
            // A raw file that cannot be opened ends with the same code as the CSV file.
            exit_code_ = RecordOptions::CsvFailed;
            return false;
        }
    }

    QString error;
    if (!make_link(&error)) {
        std::fprintf(stderr, "qelo-record: %s\n", qPrintable(error));
        exit_code_ = RecordOptions::BadOptions;
        return false;
    }

    // Taken after the files are open and before the link opens, so stored_rows counts only rows of
    // this session.
    rows_at_start_ = hub_->stored_rows();
    clock_.start();
    status_timer_.start(50);
    open_timer_.start(kOpenTimeoutMs);
    if (options_.seconds > 0)
        QTimer::singleShot(int(std::min(options_.seconds * 1000.0, 2e9)), this, [this]() { stop(RecordOptions::Done); });
    // open is invoked by name, and the state is checked at once in case the link is already
    // connected.
    QMetaObject::invokeMethod(link_, "open");
    on_connected_changed();
    return true;
}

bool Recorder::make_link(QString *error)
{
    link_ = LinkFactory::create(options_, hub_, error);
    if (!link_)
        return false;
    const QMetaObject *meta = link_->metaObject();
    const QMetaProperty prop = meta->property(meta->indexOfProperty("connected"));
    // The notify signal of the link's connected property is wired to the slot by name, so any link
    // class with that property works.
    connect(link_, prop.notifySignal(), this, metaObject()->method(metaObject()->indexOfSlot("on_connected_changed()")));
    return true;
}

// One attempt to bring a dropped link back; the next follows after a wait
// that doubles up to 5 s while the link stays down.
void Recorder::reopen()
{
    // A retry scheduled before the link came back, or before stop began, does nothing.
    if (stopping_ || was_connected_)
        return;
    if (link_) {
        // The old link is closed and deleted before a new one is made.
        QMetaObject::invokeMethod(link_, "close");
        delete link_;
        link_ = nullptr;
    }
    QString error;
    if (!make_link(&error)) {
        // A link that cannot even be created ends the session.
        last_error_ = error.toLocal8Bit();
        stop(RecordOptions::LinkFailed);
        return;
    }
    ++attempts_;
    std::fprintf(stderr, "qelo-record: reopening the link (attempt %d)\n", attempts_);
    QMetaObject::invokeMethod(link_, "open");
    const int wait = backoff_ms_;
    // Successive waits run 500, 1000, 2000, 4000 and then 5000 ms.
    backoff_ms_ = std::min(backoff_ms_ * 2, 5000);
    QTimer::singleShot(wait, this, [this]() {
        // The retry rechecks the state, since the link may have come back meanwhile.
        if (!stopping_ && !was_connected_)
            reopen();
    });
    on_connected_changed();
}

void Recorder::on_connected_changed()
{
    if (stopping_ || !link_)
        return;
    // The property is read fresh on each call.
    const bool connected = link_->property("connected").toBool();
    if (connected && !was_connected_) {
        was_connected_ = true;
        open_timer_.stop();
        // After a reconnect the queued sends are not repeated; the counters and the wait are reset
        // for the next drop.
        if (reconnecting_) {
            std::fprintf(stderr, "qelo-record: the link is back after %d attempt%s\n", attempts_,
                         attempts_ == 1 ? "" : "s");
            reconnecting_ = false;
            attempts_ = 0;
            backoff_ms_ = 500;
        } else {
            queue_sending();
        }
    } else if (!connected && was_connected_) {
        // Without --reconnect a dropped link ends the recording normally.
        if (!options_.reconnect) {
            stop(RecordOptions::Done); // the link closed
            return;
        }
        // The recording goes on in the same files once the link is back.
        was_connected_ = false;
        reconnecting_ = true;
        std::fprintf(stderr, "qelo-record: the link dropped; reopening in %.1f s\n", backoff_ms_ / 1000.0);
        const int wait = backoff_ms_;
        // The first retry waits the current backoff; reopen doubles it afterwards.
        QTimer::singleShot(wait, this, [this]() { reopen(); });
    }
}

void Recorder::on_link_error(QByteArray text)
{
    last_error_ = text;
    // Some errors while opening are only warnings (a port without modem
    // lines, say): the opening failed only if the link is not up shortly
    // after.
    if (!was_connected_ && !stopping_ && !reconnecting_)
        QTimer::singleShot(500, this, [this]() {
            if (!was_connected_ && !stopping_ && !reconnecting_)
                stop(RecordOptions::LinkFailed);
        });
}

void Recorder::queue_sending()
{
    OutBuffer *out = hub_->out_buffer();
    // Texts are queued before hex strings, each in the order given.
    for (const QString &t : qAsConst(options_.send))
        out->appendString(t.toUtf8(), options_.encoder);
    for (const QString &h : qAsConst(options_.send_hex))
        out->appendHex(h.toLatin1());
}

void Recorder::on_status_tick()
{
    if (stopping_)
        return;
    // Ctrl+C is checked before anything else.
    if (g_interrupted) {
        stop(RecordOptions::Done);
        return;
    }
    std::fflush(stdout);
    // Texts first, then the file, then the command tree: each waits for the
    // one before, since the send buffer refuses appends during a file.
    OutBuffer *out = hub_->out_buffer();
    // One item is added per tick, and only while the buffer is empty and no file is being sent;
    // clearing the option makes sure each item is queued only once.
    if (was_connected_ && out->datas().isEmpty() && !out->is_sending_file()) {
        if (!options_.send_file.isEmpty()) {
            out->appendFile(options_.send_file);
            options_.send_file.clear();
        } else if (!options_.cmds.isEmpty() && !out->repeating()) {
            out->appendRepeatCmd(options_.cmds, {0});
            options_.cmds = QJsonObject();
        }
    }
    // With a CSV file the writer's count is used, which stops at the limit; otherwise the hub's
    // rows since start.
    const qint64 rows = csv_ ? csv_->rows() : stored_rows();
    if (options_.rows > 0 && rows >= options_.rows) {
        stop(RecordOptions::Done);
        return;
    }
    if (raw_ && raw_->failed()) {
        last_error_ = raw_->error().toLocal8Bit();
        stop(RecordOptions::CsvFailed);
        return;
    }
    if (csv_ && csv_->failed()) {
        stop(RecordOptions::CsvFailed);
        return;
    }
    // The status line is skipped while the terminal echo is on, since both would share the screen.
    if (status_on_tty_ && !options_.terminal && !options_.hex)
        print_status(false);
}

void Recorder::print_status(bool final_line)
{
    // At least 1 ms, so the rates never divide by zero.
    const double secs = std::max(clock_.elapsed() / 1000.0, 1e-3);
    rows_ = csv_ ? csv_->rows() : stored_rows();
    bytes_ = hub_->received_bytes();
    channels_ = hub_->num_lines();
    const IntakeCounters &c = hub_->counters();
    const qint64 lost = c.value(IntakeCounters::DroppedBytes);
    const qint64 rows_lost = c.value(IntakeCounters::RowsTooWide);
    const qint64 values_lost = c.value(IntakeCounters::ValuesTooWide);
    const qint64 bad = c.value(IntakeCounters::BadFrames);
    // The DROPPED part appears only when one of its three counters is not zero, and the bad frames
    // part only when there are bad frames.
    const QString line = QStringLiteral("rows %1  %2  bytes %3  %4  frames %5  undecoded %6 B%7%8  elapsed %9 s")
                             .arg(rows_)
                             .arg(rate(rows_ / secs, "rows/s"))
                             .arg(bytes_)
                             .arg(rate(bytes_ / secs / 1e6, "MB/s"))
                             .arg(c.value(IntakeCounters::Frames))
                             .arg(c.value(IntakeCounters::UndecodedBytes))
                             .arg(lost || rows_lost || values_lost
                                      ? QStringLiteral("  DROPPED %1 B %2 rows %3 values")
                                            .arg(lost)
                                            .arg(rows_lost)
                                            .arg(values_lost)
                                      : QString())
                             .arg(bad ? QStringLiteral("  bad frames %1 (%2 B skipped)")
                                            .arg(bad)
                                            .arg(c.value(IntakeCounters::SkippedBytes))
                                      : QString())
                             .arg(secs, 0, 'f', 1);
    // The final call only clears the status line; the summary follows separately.
    if (final_line)
        std::fprintf(stderr, "%s", status_on_tty_ ? "\r\033[K" : "");
    else
        std::fprintf(stderr, "\r\033[K%s", qPrintable(line));
    std::fflush(stderr);
}

void Recorder::stop(int code)
{
    // Only the first call counts, so its exit code wins.
    if (stopping_)
        return;
    stopping_ = true;
    exit_code_ = code;
    status_timer_.stop();
    open_timer_.stop();
    // A link waiting for room in a stalled file goes on, so that its thread
    // can end.
    if (csv_)
        csv_->interrupt();
    if (raw_)
        raw_->interrupt();
    if (link_)
        QMetaObject::invokeMethod(link_, "close");
    // Closing waits for the link's thread, so no row is stored after this.
    delete link_;
    link_ = nullptr;
    // Rows still waiting for a wider width to prove itself go to the file as
    // they are, their extra values counted.
    hub_->settle_rows();
    // A stop the user asked for gives both files 1.5 s in all.
    const bool hard = g_interrupted != 0;
    const qint64 finish_start = RecordingSink::steady_ms();
    bool csv_ok = true;
    if (csv_)
        csv_ok = csv_->finish(1500, hard);
    // In a hard stop the raw file gets what is left of 1500 ms, but at least 100: a CSV finish of
    // 1200 ms leaves 300, one of 1450 ms leaves 100.
    const int raw_grace = hard ? int(std::max<qint64>(100, 1500 - (RecordingSink::steady_ms() - finish_start))) : 1500;
    // A raw failure replaces only a normal exit code, so an earlier link failure is still
    // reported.
    if (raw_ && !raw_->finish(raw_grace, hard) && exit_code_ == RecordOptions::Done) {
        exit_code_ = RecordOptions::CsvFailed;
        last_error_ = raw_->error().toLocal8Bit();
    }
    // A last line without its end is printed too.
    hub_->release_held_bytes();
    // The tap is removed before the printer finishes, so no piece arrives after its last line.
    hub_->text_buffer()->set_tap(nullptr);
    if (printer_)
        printer_->finish();
    std::fflush(stdout);
    if (status_on_tty_)
        print_status(true);
    // A CSV failure turns a normal exit into CsvFailed; its message falls back to a fixed text
    // when the writer gives none.
    if (!csv_ok && exit_code_ == RecordOptions::Done)
        exit_code_ = RecordOptions::CsvFailed;
    if (!csv_ok && exit_code_ == RecordOptions::CsvFailed)
        last_error_ = csv_->error().isEmpty() ? QByteArray("writing the CSV file failed") : csv_->error().toLocal8Bit();
    const double secs = std::max(clock_.elapsed() / 1000.0, 1e-3);
    // Counted again after the writers finish, so the summary shows the final figures.
    rows_ = csv_ ? csv_->rows() : stored_rows();
    bytes_ = hub_->received_bytes();
    channels_ = hub_->num_lines();
    if (exit_code_ == RecordOptions::LinkFailed) {
        std::fprintf(stderr, "qelo-record: the link could not be opened: %s\n", last_error_.constData());
    } else if (exit_code_ == RecordOptions::CsvFailed) {
        std::fprintf(stderr, "qelo-record: %s\n", last_error_.constData());
    }
    std::fprintf(stderr, "rows: %lld\nbytes: %lld\nduration: %.3f s\nrows/s: %.1f\nMB/s: %.3f\nchannels: %d\n",
                 (long long)rows_, (long long)bytes_, secs, rows_ / secs, bytes_ / secs / 1e6, channels_);
    // The session's counters, a line each.
    const IntakeCounters &counters = hub_->counters();
    // Every intake counter is printed, zero or not.
    for (int k = 0; k < IntakeCounters::Count; ++k)
        std::fprintf(stderr, "%s: %lld\n", IntakeCounters::name(IntakeCounters::Counter(k)),
                     (long long)counters.value(IntakeCounters::Counter(k)));
    // File names are printed only when the files did not fail.
    if (!options_.raw.isEmpty() && exit_code_ != RecordOptions::CsvFailed)
        std::fprintf(stderr, "raw: %s\n", qPrintable(options_.raw));
    if (csv_ && exit_code_ != RecordOptions::CsvFailed)
        for (const QString &file : csv_->files())
            std::fprintf(stderr, "csv: %s\n", qPrintable(file));
    emit finished();
}

// The links' and the hub's debug lines would mix with the recording on the
// terminal; warnings still reach standard error.
static void quiet_debug(QtMsgType type, const QMessageLogContext &, const QString &msg)
{
    // Debug and info messages are dropped; everything else still goes to stderr.
    if (type != QtDebugMsg && type != QtInfoMsg)
        std::fprintf(stderr, "%s\n", qPrintable(msg));
}

int Recorder::main(int argc, char *argv[])
{
    // Setting QELO_RECORD_DEBUG keeps Qt's own message handler.
    if (qEnvironmentVariableIsEmpty("QELO_RECORD_DEBUG"))
        qInstallMessageHandler(quiet_debug);
    QCoreApplication app(argc, argv);
    RunPath::capture();
    QStringList args = QCoreApplication::arguments();
    // The program name is removed before parsing.
    args.removeFirst();
    RecordOptions options;
    QString error;
    if (!options.parse(args, &error)) {
        std::fprintf(stderr, "qelo-record: %s\n\n%s", qPrintable(error), qPrintable(RecordOptions::usage()));
        return RecordOptions::BadOptions;
    }
    if (options.help) {
        std::printf("%s", qPrintable(RecordOptions::usage()));
        return RecordOptions::Done;
    }
    if (options.list_ports) {
        for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
            std::printf("%s\t%s\n", qPrintable(info.systemLocation()), qPrintable(info.description()));
        // With both listing options, ports are listed and then engines.
        if (!options.list_engines)
            return RecordOptions::Done;
    }
    if (options.list_engines) {
        DataEngineLoader loader;
        loader.loadEngines();
        for (const QString &name : loader.name_list())
            std::printf("%s\n", qPrintable(name));
        return RecordOptions::Done;
    }
    Recorder recorder(options);
    // Queued, so a finished emitted before exec starts still quits once the loop runs.
    QObject::connect(&recorder, &Recorder::finished, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    // A failed start returns its exit code without entering the event loop.
    if (!recorder.start())
        return recorder.exit_code();
    app.exec();
    return recorder.exit_code();
}
