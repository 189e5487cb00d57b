#include "datahub.h"
#include "rowtimeformat.h"

#include <QDateTime>
#include <QFile>
#include <QSaveFile>
#include <QTextCodec>

#include "csvformat.h"
#include "csvreader.h"
#include "systemmemory.h"

#include <cmath>
#include <mutex>

namespace {
// Text of a file's header: UTF-8, or the local 8-bit encoding that earlier
// versions wrote on systems where that is not UTF-8.
QString decode_name(const QByteArray &bytes)
{
    QTextCodec::ConverterState state;
    const QString text = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    return state.invalidChars > 0 ? QString::fromLocal8Bit(bytes) : text;
}

// "2026-12-10T05:30:01.123+01:00", "2026-12-10 05:30:01": a date and time.
bool looks_like_date_time(const QByteArray &field)
{
    const QByteArray t = field.trimmed();
    return t.size() >= 10 && t[4] == '-' && t[7] == '-' && t.at(0) >= '0' && t.at(0) <= '9';
}

qint64 date_time_ms(const QByteArray &field)
{
    QByteArray t = field.trimmed();
    if (t.size() > 10 && t[10] == ' ')
        t[10] = 'T';
    const QDateTime when = QDateTime::fromString(QString::fromLatin1(t), Qt::ISODateWithMs);
    return when.isValid() ? when.toMSecsSinceEpoch() : 0;
}
}

bool DataHub::start_job(Job job, const QString &filename, bool alert_result)
{
    // The running job owns the file name, names and alert flag; a second
    // request must not change them under it.
    if (worker_thread_.running()) {
        emit alert(tr("正在保存或载入数据，请稍后再试！"));
        return false;
    }
    job_ = job;
    job_file_ = filename;
    alert_result_ = alert_result;
    worker_thread_.set_thread_routine(&DataHub::job_routine);
    worker_thread_.set_routine_arg(this);
    return worker_thread_.start_routine();
}

bool DataHub::saveTo(QString filename, QList<QString> names, bool alert_result)
{
    if (worker_thread_.running()) {
        emit alert(tr("正在保存或载入数据，请稍后再试！"));
        return false;
    }
    job_names_ = names;
    {
        std::unique_lock<std::shared_mutex> attrs(attr_lock_);
        for (int i = 0; i < names.size() && i < int(channels_.size()); ++i)
            channels_[size_t(i)].name = names.at(i);
    }
    return start_job(Job::Save, filename, alert_result);
}

bool DataHub::loadFrom(QString filename, bool alert_result)
{
    return start_job(Job::Load, filename, alert_result);
}

void DataHub::job_routine(void *arg)
{
    auto *hub = static_cast<DataHub *>(arg);
    if (hub->job_ == Job::Save)
        hub->save_job();
    else
        hub->load_job();
}

void DataHub::save_job()
{
    if (num_lines() == 0) {
        if (alert_result_)
            emit alert_single_line(tr("无数据，您需要先按照协议格式发送数据！"));
        return;
    }
    // Written beside the target and renamed over it at the end, so a full
    // disk or a crash half-way leaves the previous file whole.
    QSaveFile file(job_file_);
    if (!file.open(QIODevice::WriteOnly)) {
        if (alert_result_)
            emit alert("文件打开失败\n" + job_file_);
        return;
    }
    {
        std::lock_guard<DataLock> locker(data_lock_);
        const auto time_mode = RowTimeFormat::Mode(save_time_column_.load());
        QByteArray out = CsvFormat::header(job_names_, time_mode != RowTimeFormat::None) + "\r\n";
        const int lines = int(channels_.size());
        std::vector<int> precision(static_cast<size_t>(lines));
        {
            std::shared_lock<std::shared_mutex> attrs(attr_lock_);
            for (int j = 0; j < lines; ++j) {
                const int d = channels_[size_t(j)].decimal;
                precision[size_t(j)] = d < 0 ? global_decimal_ : d - 1;
            }
        }
        const bool timed = time_mode != RowTimeFormat::None && row_times_.size() == size_t(size_);
        // Relative times count from the first saved row that has one.
        qint64 first_ms = 0;
        for (int i = size_ - effective_size_; timed && i < size_ && first_ms == 0; ++i)
            first_ms = row_times_[size_t((i + head_) % size_)];
        RowTimeFormat time_format(time_mode, first_ms);
        std::string time_text;
        char value[CsvFormat::kValueRoom];
        for (int i = size_ - effective_size_; i < size_; ++i) {
            const size_t at = size_t((i + head_) % size_);
            if (time_mode != RowTimeFormat::None) {
                // A row without a known arrival (loaded from a file) leaves
                // the field empty.
                if (timed && row_times_[at] != 0) {
                    time_text.clear();
                    time_format.append(row_times_[at], time_text);
                    out.append(time_text.data(), int(time_text.size()));
                }
                if (lines > 0)
                    out += ',';
            }
            for (int j = 0; j < lines; ++j) {
                if (j)
                    out += ',';
                const char *end = CsvFormat::format_value(value, channels_[size_t(j)].ring[at], precision[size_t(j)]);
                out.append(value, int(end - value));
            }
            out += "\r\n";
            if (out.size() >= (1 << 20)) {
                file.write(out);
                out.clear();
            }
        }
        file.write(out);
    }
    const bool written = file.error() == QFileDevice::NoError && file.commit();
    if (!written) {
        if (alert_result_)
            emit alert("文件打开失败\n" + job_file_);
        return;
    }
    if (alert_result_)
        emit alert_single_line(tr("数据保存成功！"));
}

void DataHub::load_job()
{
    QFile file(job_file_);
    if (!file.open(QIODevice::ReadOnly)) {
        if (alert_result_)
            emit alert("文件打开失败\n" + job_file_);
        return;
    }
    bool resized = false;
    {
        std::lock_guard<DataLock> locker(data_lock_);
        effective_size_ = 0;
        head_ = 0;
        if (size_ != max_size_) {
            size_ = max_size_;
            relayout(size_);
            head_ = 0;
            resized = true;
        }
    }
    if (resized) {
        emit size_changed();
        emit effective_size_changed();
    }

    QStringList names;
    qint64 rows_read = 0;
    qint64 unreadable = 0;
    QStringList unreadable_at;
    {
        std::lock_guard<DataLock> locker(data_lock_);
        set_num_lines(0);
        // A file's rows have no arrival time here unless it gives them;
        // bytes still waiting to be decoded keep theirs.
        const qint64 arrival_ms = row_time_ms_;
        row_time_ms_ = 0;
        CsvReader reader(&file);
        reader.detect();
        bool have_row = reader.next();
        // A first line of numbers is data: the channels keep their
        // default names.
        if (have_row && !reader.all_numbers()) {
            for (int i = 0; i < reader.size(); ++i)
                names.append(decode_name(reader.text(i)).trimmed());
            have_row = reader.next();
        } else if (!have_row) {
            names = QStringList{QString()};
        }
        // A leading time or index column is no channel: named "time" (as
        // recorders write it) or so, holding dates and times, or an index
        // without a name.
        bool skip_first = false;
        bool times = false;
        if (have_row && reader.size() > 1) {
            const QString first = names.isEmpty() ? QString() : names.first().toLower();
            const bool date_time = looks_like_date_time(reader.text(0));
            if (names.size() > 1
                       && (first == QLatin1String("time") || first == QLatin1String("timestamp")
                           || first == QLatin1String("datetime") || first == QLatin1String("date")
                           || first == QLatin1String("index") || first.isEmpty()
                           || first.startsWith(QLatin1String("unnamed:")) || date_time)) {
                skip_first = true;
                names.removeFirst();
            } else if (names.isEmpty() && date_time) {
                skip_first = true;
            }
            times = skip_first && date_time;
        }
        std::vector<float> values;
        for (; have_row; have_row = reader.next()) {
            values.clear();
            const int from = skip_first ? 1 : 0;
            int bad = 0;
            for (int i = from; i < reader.size() && values.size() <= size_t(kMaxChannels); ++i) {
                bool ok = false;
                values.push_back(reader.number(i, &ok));
                bad += ok ? 0 : 1;
            }
            // A second header line (earlier recorders wrote one when the
            // channel count changed) is no row; it names the columns after it.
            if (bad > 0 && bad == int(values.size())) {
                if (int(values.size()) > int(channels_.size()) && !channels_.empty())
                    set_num_lines(int(values.size()));
                names.clear();
                for (int i = from; i < reader.size(); ++i)
                    names.append(decode_name(reader.text(i)).trimmed());
                continue;
            }
            for (int i = from; bad > 0 && i < reader.size(); ++i) {
                bool ok = false;
                reader.number(i, &ok);
                if (!ok && unreadable_at.size() < 5)
                    unreadable_at.append(tr("第 %1 行第 %2 列").arg(reader.line()).arg(i + 1));
            }
            unreadable += bad;
            if (values.empty())
                continue;
            row_time_ms_ = times ? date_time_ms(reader.text(0)) : 0;
            append_row(values);
            ++rows_read;
        }
        drop_extra_values(wider_.drop_all());
        if (reader.overlong_lines() > 0) {
            unreadable += reader.overlong_lines();
            unreadable_at.append(tr("%1 行过长").arg(reader.overlong_lines()));
        }
        row_time_ms_ = arrival_ms;
        std::unique_lock<std::shared_mutex> attrs(attr_lock_);
        for (size_t j = 0; j < channels_.size(); ++j)
            channels_[j].name = int(j) < names.size() && !names.at(int(j)).isEmpty() ? names.at(int(j))
                                                                                     : default_name(int(j));
    }
    file.close();
    emit_deferred();
    emit datas_loaded(this->names());
    if (alert_result_) {
        QString message = tr("已载入 ") + QString::number(effective_size_) + tr(" 组数据");
        // Nothing is left out without a word.
        if (rows_read > effective_size_)
            message += tr("（文件共 %1 行，缓冲区只容纳最新的 %2 行）").arg(rows_read).arg(effective_size_);
        if (unreadable > 0)
            message += tr("；%1 个字段不是数字，已记为空缺: %2").arg(unreadable).arg(unreadable_at.join(tr("、")));
        emit alert_single_line(message);
    }
    emit effective_size_changed();
}

QVariantMap DataHub::csv_file_info(QString filename) const
{
    QVariantMap info{{QStringLiteral("rows"), 0}, {QStringLiteral("channels"), 0}};
    QFile file(filename);
    if (!file.open(QIODevice::ReadOnly))
        return info;
    CsvReader first(&file);
    first.detect();
    if (!first.next())
        return info;
    const bool header = !first.all_numbers();
    info[QStringLiteral("channels")] = first.size();
    // Line ends, counted without parsing: a CR LF or a CR alone ends a line.
    file.seek(0);
    qint64 lines = 0;
    bool last_cr = false;
    char last = '\n';
    QByteArray block;
    while (!(block = file.read(1 << 20)).isEmpty()) {
        const char *p = block.constData();
        const char *e = p + block.size();
        for (; p < e; ++p) {
            if (*p == '\n') {
                lines += last_cr ? 0 : 1;
                last_cr = false;
            } else if (*p == '\r') {
                ++lines;
                last_cr = true;
            } else {
                last_cr = false;
            }
        }
        last = block.back();
    }
    if (last != '\n' && last != '\r')
        ++lines;
    info[QStringLiteral("rows")] = double(std::max<qint64>(0, lines - (header ? 1 : 0)));
    return info;
}

double DataHub::buffer_bytes(int rows, int channels) const
{
    // A float per channel, the row's arrival time and the index ramp.
    return double(rows) * (double(std::max(channels, 1)) * sizeof(float) + sizeof(qint64) + sizeof(float));
}

double DataHub::rows_that_fit(int channels) const
{
    const qint64 free = SystemMemory::available_bytes();
    if (free < 0)
        return -1;
    // What the buffer holds now is given back when it is laid out anew, but
    // both exist while the samples are copied: count on 80 % of the rest.
    return std::floor(double(free) * 0.8 / buffer_bytes(1, channels));
}

bool DataHub::resize_buffer(int rows)
{
    if (rows <= 0)
        return false;
    const int channels = std::max(num_lines(), 1);
    const double fit = rows_that_fit(channels);
    if (rows > size_ && fit >= 0 && double(rows) - double(size_) > fit) {
        emit alert(tr("缓冲区 %1 行需要 %2 MB 内存，本机可用内存只够 %3 行")
                       .arg(rows)
                       .arg(buffer_bytes(rows, channels) / 1e6, 0, 'f', 0)
                       .arg(qint64(fit) + size_));
        return false;
    }
    set_max_size(rows);
    set_size(rows);
    return true;
}
