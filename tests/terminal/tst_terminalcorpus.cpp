#include <QtTest>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "debugclient.h"
#include "linkrig.h"

// What real programs write to a terminal, captured here from the programs
// on this machine, sent over a real TCP link through the Passthrough engine
// into the terminal's document, and compared with what a terminal emulator
// that is not ours shows for the same bytes.
class Tst_TerminalCorpus : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;
    QMap<QString, QByteArray> captures_;
    // The colon forms of extended colours, which the reference terminal
    // does not read: checked by their colours only.
    QByteArray colon_;

    QByteArray run(const QString &script)
    {
        QProcess p;
        p.setWorkingDirectory(dir_.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *v : {"GREP_COLORS", "GREP_COLOR", "LS_COLORS", "GIT_CONFIG_GLOBAL"})
            env.remove(QString::fromLatin1(v));
        env.insert(QStringLiteral("HOME"), dir_.path());
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        env.insert(QStringLiteral("GIT_CONFIG_NOSYSTEM"), QStringLiteral("1"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("bash"), {QStringLiteral("-c"), script});
        if (!p.waitForFinished(30000) || p.exitCode() != 0)
            qFatal("capture failed: %s\n%s", qPrintable(script), p.readAllStandardError().constData());
        return p.readAllStandardOutput();
    }

    // The reference terminal's screen, its lines joined. A tty turns each
    // line feed into CR LF on the way out; the reference is set so too.
    QString reference(const QByteArray &bytes)
    {
        const QString file = dir_.filePath(QStringLiteral("reference.bin"));
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(file));
        f.close();
        const char *script = "import sys, pyte\n"
                             "screen = pyte.Screen(300, 400)\n"
                             "screen.set_mode(pyte.modes.LNM)\n"
                             "pyte.ByteStream(screen).feed(open(sys.argv[1], 'rb').read())\n"
                             "sys.stdout.write('\\n'.join(screen.display))\n";
        QProcess p;
        // Debian's interpreter, which has the package.
        const QString python = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                                   : QStringLiteral("python3");
        p.start(python, {QStringLiteral("-c"), QString::fromLatin1(script), file});
        if (!p.waitForFinished(30000) || p.exitCode() != 0)
            qFatal("the reference terminal failed (python3-pyte installed?): %s", p.readAllStandardError().constData());
        return tidy(QString::fromUtf8(p.readAllStandardOutput()));
    }

    // Lines without trailing blanks, no empty lines at the end.
    static QString tidy(const QString &text)
    {
        QStringList lines = text.split(QLatin1Char('\n'));
        for (QString &line : lines) {
            while (!line.isEmpty() && line.at(line.size() - 1).isSpace())
                line.chop(1);
        }
        while (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines.join(QLatin1Char('\n'));
    }

    // The document through a real link: the Passthrough engine and the TCP
    // client link, the bytes written by a server on 127.0.0.1 in pieces.
    static void connect_link(DebugClient &link, TcpPeer &peer, HubRig &rig)
    {
        link.set_datahub(&rig.hub);
        link.set_serverAddr(QStringLiteral("127.0.0.1"));
        link.set_port(peer.port());
        link.set_banner(QString());
        link.open();
        if (!QTest::qWaitFor([&] { return link.connected() && peer.conn; }, 10000))
            qFatal("no connection");
    }

    QString through_link(const QByteArray &bytes, HubRig &rig)
    {
        TcpPeer peer;
        DebugClient link;
        connect_link(link, peer, rig);
        for (int at = 0; at < bytes.size(); at += 97) {
            peer.conn->write(bytes.mid(at, 97));
            peer.conn->flush();
        }
        const qint64 total = bytes.size();
        if (!QTest::qWaitFor([&] { return rig.hub.counters().value(IntakeCounters::UndecodedBytes) >= total; }, 10000))
            qFatal("the bytes did not arrive");
        // The pass that counted them has written the text once the lock is free.
        rig.hub.lockDatas();
        rig.hub.unlockDatas();
        link.close();
        return rig.terminal();
    }

    static QTextCharFormat format_at(QTextDocument *doc, int at)
    {
        QTextCursor c(doc);
        c.setPosition(at + 1);
        return c.charFormat();
    }

    // Text and formats of every fragment.
    static QString describe(QTextDocument *doc)
    {
        QString out;
        for (QTextBlock b = doc->begin(); b != doc->end(); b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                const QTextCharFormat c = f.charFormat();
                out += f.text() + QLatin1Char('|') + c.foreground().color().name(QColor::HexArgb)
                    + QString::number(c.foreground().style()) + QLatin1Char('|')
                    + c.background().color().name(QColor::HexArgb) + QString::number(c.background().style())
                    + QLatin1Char('|') + QString::number(c.fontWeight()) + QString::number(c.fontItalic())
                    + QString::number(c.fontUnderline()) + QLatin1Char('\n');
            }
            out += QStringLiteral("<block>\n");
        }
        return out;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        QVERIFY(!QStandardPaths::findExecutable(QStringLiteral("git")).isEmpty());
        run(QStringLiteral("printf 'alpha beta\\nbetamax\\nno match here\\ngamma alphabet beta\\n' > words.txt"));
        captures_["grep"] = run(QStringLiteral("grep --color=always -n 'beta\\|alpha' words.txt"));
        run(QStringLiteral("mkdir -p lsdir/sub && cd lsdir && touch plain.txt && printf '#!/bin/sh\\n' > tool.sh"
                           " && chmod +x tool.sh && ln -s plain.txt link"));
        captures_["ls"] = run(QStringLiteral("ls --color=always lsdir"));
        run(QStringLiteral("git init -q repo && cd repo && git config user.name Tester && git config user.email t@example.org"
                           " && echo a > a && git add a && git commit -qm first && git checkout -qb side"
                           " && echo b > b && git add b && git commit -qm 'on the side' && git checkout -q -"
                           " && echo c > c && git add c && git commit -qm third"
                           " && git merge -q --no-edit side"));
        captures_["git"] = run(QStringLiteral("cd repo && git log --color --graph"));
        captures_["colours"] = run(QStringLiteral(
            "printf '\\033[38;5;196mred\\033[0m \\033[48;5;21mblue\\033[m \\033[38;2;10;20;30mtrue\\033[39m"
            " plain\\n'"));
        colon_ = run(QStringLiteral(
            "printf '\\033[38:2::200:100:50mcolon\\033[m \\033[38:5:46mgreen\\033[0m \\033[48:2:1:2:3mground\\033[m\\n'"));
        captures_["progress"] = run(QStringLiteral(
            "for p in 10 50 100; do printf '\\rProgress %3d%%' $p; done; printf '\\n';"
            " printf 'spin |\\r\\033[Kspin /\\r\\033[Kdone\\n'"));
        captures_["prompt"] = run(QStringLiteral("printf 'user@host:~$ '"));
        captures_["title and cursor"] = run(QStringLiteral(
            "printf '\\033]0;a title\\007\\033[?25lhidden cursor\\033[?25h\\033(B\\033[m\\n'"));
        for (auto it = captures_.cbegin(); it != captures_.cend(); ++it)
            QVERIFY2(!it.value().isEmpty(), qPrintable(it.key()));
        QVERIFY(captures_["grep"].contains("\x1B[m"));
        QVERIFY(captures_["git"].contains("\x1B["));
    }

    void plain_text_as_a_terminal_shows_it_data()
    {
        QTest::addColumn<QString>("name");
        for (const QString &name : captures_.keys())
            QTest::newRow(qPrintable(name)) << name;
    }

    void plain_text_as_a_terminal_shows_it()
    {
        QFETCH(QString, name);
        const QByteArray bytes = captures_[name];
        HubRig rig(QStringLiteral("Passthrough"));
        QVERIFY(rig.has_engine());
        QCOMPARE(tidy(through_link(bytes, rig)), reference(bytes));
    }

    void colours_at_chosen_characters()
    {
        HubRig rig(QStringLiteral("Passthrough"));
        QVERIFY(rig.has_engine());
        QByteArray all;
        for (const char *name : {"grep", "colours", "git"})
            all += captures_[name];
        all += colon_;
        const QString text = through_link(all, rig);
        QTextDocument *doc = rig.view.text_document();
        auto fg = [&](const QString &needle) {
            const int at = text.indexOf(needle);
            if (at < 0)
                qFatal("'%s' not shown", qPrintable(needle));
            return format_at(doc, at);
        };
        // grep: the match bold in bright red, the rest as received text.
        const QTextCharFormat match = fg(QStringLiteral("alpha beta"));
        QCOMPARE(match.foreground().color(), QColor(Qt::red));
        QCOMPARE(match.fontWeight(), 75);
        const QTextCharFormat after = fg(QStringLiteral("max"));
        QCOMPARE(after.foreground().style(), Qt::NoBrush);
        QCOMPARE(after.fontWeight(), 50);
        QCOMPARE(fg(QStringLiteral("1:alpha")).foreground().color(), QColor(Qt::darkGreen));
        QCOMPARE(fg(QStringLiteral(":alpha")).foreground().color(), QColor(Qt::darkCyan));
        // 256 colours, truecolour and their colon forms.
        QCOMPARE(fg(QStringLiteral("red ")).foreground().color(), QColor(255, 0, 0));
        QCOMPARE(fg(QStringLiteral("blue")).background().color(), QColor(0, 0, 255));
        QCOMPARE(fg(QStringLiteral("true")).foreground().color(), QColor(10, 20, 30));
        QCOMPARE(fg(QStringLiteral("colon")).foreground().color(), QColor(200, 100, 50));
        QCOMPARE(fg(QStringLiteral("green")).foreground().color(), QColor(0, 255, 0));
        QCOMPARE(fg(QStringLiteral(" plain")).foreground().style(), Qt::NoBrush);
        QCOMPARE(fg(QStringLiteral("ground")).background().color(), QColor(1, 2, 3));
        // git: the commit line in yellow, the graph's star before it too.
        QCOMPARE(fg(QStringLiteral("commit ")).foreground().color(), QColor(Qt::darkYellow));
    }

    // A line that arrives in several reads is one stamped line; a prompt
    // without a line end still shows once the link is quiet.
    void lines_in_pieces_are_stamped_once()
    {
        HubRig rig(QStringLiteral("Passthrough"));
        QVERIFY(rig.has_engine());
        rig.hub.text_buffer()->set_if_show_time(true);
        TcpPeer peer;
        DebugClient link;
        connect_link(link, peer, rig);
        const QList<QByteArray> pieces = {"\x1B[33mfirst ha", "lf, \x1B[1", "mthen the second\nprompt", "> "};
        qint64 sent = 0;
        for (const QByteArray &piece : pieces) {
            peer.conn->write(piece);
            sent += piece.size();
            // Each piece is a read of its own.
            QTRY_COMPARE(rig.hub.received_bytes(), sent);
        }
        QTRY_COMPARE(rig.hub.counters().value(IntakeCounters::UndecodedBytes), sent);
        rig.hub.lockDatas();
        rig.hub.unlockDatas();
        link.close();
        const QStringList lines = rig.terminal().split(QLatin1Char('\n'));
        const QRegularExpression stamp(QStringLiteral(R"(^\[\d\d:\d\d:\d\d\.\d\d\d\] )"));
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines[1].contains(stamp));
        QCOMPARE(QString(lines[1]).remove(stamp), QStringLiteral("first half, then the second"));
        QCOMPARE(QString(lines[2]).remove(stamp), QStringLiteral("prompt> "));
        // The colours carry over the reads: the whole line in yellow, bold
        // from its second part.
        QTextDocument *doc = rig.view.text_document();
        const QString text = doc->toPlainText();
        QCOMPARE(format_at(doc, text.indexOf(QStringLiteral("first"))).foreground().color(), QColor(Qt::darkYellow));
        const QTextCharFormat then = format_at(doc, text.indexOf(QStringLiteral("then")));
        QCOMPARE(then.foreground().color(), QColor(Qt::darkYellow));
        QCOMPARE(then.fontWeight(), 75);
    }

    // Every cut of the corpus into two reads gives the same document as
    // one read: a sequence is never shown in halves, nor lost.
    void every_cut_in_two_reads()
    {
        QByteArray all = colon_;
        for (const QByteArray &b : captures_)
            all += b;
        const QDateTime t = QDateTime::currentDateTime();
        auto document = [&](const QList<QByteArray> &reads) {
            TerminalDocument view;
            TextBuffer buffer;
            // Without stamps a line may continue from read to read.
            buffer.set_if_show_time(false);
            buffer.set_doc(view.doc());
            buffer.set_max_size(1 << 20);
            for (const QByteArray &r : reads)
                buffer.append_received(r.constData(), r.size(), t, false);
            buffer.text();
            return describe(view.text_document());
        };
        const QString whole = document({all});
        QVERIFY(!whole.contains(QChar(0x1B)));
        // Each cut inside or next to a sequence, where it matters.
        int cuts = 0;
        for (int cut = 1; cut < all.size(); ++cut) {
            const int from = qMax(0, cut - 24);
            if (all.mid(from, 25).indexOf('\x1B') < 0)
                continue;
            ++cuts;
            const QString split = document({all.left(cut), all.mid(cut)});
            if (split != whole)
                QFAIL(qPrintable(QStringLiteral("cut at %1 of %2").arg(cut).arg(all.size())));
        }
        QVERIFY(cuts > 100);
    }
};

QTEST_MAIN(Tst_TerminalCorpus)
#include "tst_terminalcorpus.moc"
