/*
 * Each theme JSON under the source tree's plugins/themes is read through StateFile, and the
 * built-in QML theme is created through a QQmlEngine. The static helpers turn colours into
 * relative luminance and contrast ratios. Each slot walks theme_files() on its own and takes a
 * theme's members from the '.' entry of the answer's 'ctx' map.
 */
#include <QtTest>

#include <QColor>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <functional>
#include <memory>

#include "statefile.h"

// The themes installed with the program: each a theme file the program
// accepts, holding every colour member as a colour, and every text colour
// legible on every background it is drawn on (contrast at least 4.5:1; the
// terminal's 16 colours at least 3:1 on its ground, but for black on a dark
// one and white on a light one, as terminals have them).
class Tst_Themes : public QObject
{
    Q_OBJECT

    static double channel(double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
    // Each sRGB channel is linearised by channel() and then weighted, so white gives 1.0, black
    // 0.0 and pure green 0.7152.
    static double luminance(const QColor &c)
    {
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    }
    // The lighter luminance plus 0.05 is divided by the darker plus 0.05, so argument order does
    // not matter: black on white is 1.05 / 0.05 = 21, and equal colours give 1.
    static double contrast(const QColor &a, const QColor &b)
    {
        const double la = luminance(a), lb = luminance(b);
        return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    }
    static QStringList theme_files()
    {
        // Without QELO_SOURCE_DIR the list is likely empty; a_dark_and_a_light_theme_are_shipped
        // then fails, while the other slots loop over nothing.
        const QDir dir(qEnvironmentVariable("QELO_SOURCE_DIR") + "/plugins/themes");
        QStringList out;
        for (const QString &f : dir.entryList({"*.json"}, QDir::Files))
            out << dir.filePath(f);
        return out;
    }

    // The terminal's text is drawn on the theme's background colour.
    static void check_ansi(const QString &theme, const std::function<QColor(const QString &)> &member)
    {
        const QColor ground = member(QStringLiteral("bgColor"));
        // A ground below luminance 0.18 counts as dark, and colour 0 is then skipped; on a light
        // ground colour 15 is skipped instead.
        const bool dark = luminance(ground) < 0.18;
        for (int i = 0; i < 16; ++i) {
            if ((dark && i == 0) || (!dark && i == 15))
                continue;
            const QColor c = member(QStringLiteral("ansiColor%1").arg(i));
            // A missing or unparsable member fails here, before any ratio is taken.
            QVERIFY2(c.isValid(), qPrintable(theme + QStringLiteral(": ansiColor%1").arg(i)));
            const double ratio = contrast(c, ground);
            // The failure message names the theme, the index, both colours and the ratio to two
            // decimals.
            QVERIFY2(ratio >= 3.0, qPrintable(QStringLiteral("%1: ansiColor%2 %3 on %4 is %5:1")
                                                  .arg(theme).arg(i).arg(c.name(), ground.name())
                                                  .arg(ratio, 0, 'f', 2)));
        }
    }

private slots:
    void a_dark_and_a_light_theme_are_shipped()
    {
        const QStringList files = theme_files();
        // At least two files are needed, with one background below luminance 0.1 and one above
        // 0.8; both limits are stricter than check_ansi's 0.18.
        QVERIFY(files.size() >= 2);
        bool dark = false, light = false;
        for (const QString &f : files) {
            StateFile reader;
            const QVariantMap answer = reader.read(f, "theme", false);
            const QColor bg(answer["ctx"].toMap()["."].toMap()["bgColor"].toString());
            dark = dark || luminance(bg) < 0.1;
            light = light || luminance(bg) > 0.8;
        }
        QVERIFY(dark && light);
    }

    void every_member_is_there_and_a_colour()
    {
        const QStringList colours = {"goodColor", "badColor", "iconColor1", "iconColor2", "iconColor3",
            "iconSColor1", "iconSColor2", "iconSColor3", "objColor", "bgColor", "mainColor", "barColor",
            "lightColor", "lineColor", "lineColorMain", "fontColor", "fontColorTips", "fontColorBar",
            "cbColor1", "cbColor2", "cbColor3", "cbColor4"};
        QStringList all = colours;
        for (int i = 0; i < 16; ++i)
            all << QStringLiteral("ansiColor%1").arg(i);
        // Six or eight hex digits after '#' pass; colour names and short forms do not.
        const QRegularExpression colour("^#([0-9a-fA-F]{6}|[0-9a-fA-F]{8})$");
        // The four textAnsi members are SGR parameter lists instead: one to three digits per part,
        // joined by ';', such as '1;36'.
        const QRegularExpression sgr("^\\d{1,3}(;\\d{1,3})*$");
        for (const QString &f : theme_files()) {
            StateFile reader;
            const QVariantMap answer = reader.read(f, "theme", false);
            // Only this slot requires status 'ok'; the other slots read the members without
            // checking it.
            QCOMPARE(answer["status"].toString(), QStringLiteral("ok"));
            const QVariantMap members = answer["ctx"].toMap()["."].toMap();
            for (const QString &m : all)
                QVERIFY2(colour.match(members[m].toString()).hasMatch(), qPrintable(f + ": " + m));
            for (const char *m : {"textAnsiTime", "textAnsiRx", "textAnsiTx", "textAnsiErr"})
                QVERIFY2(sgr.match(members[m].toString()).hasMatch(), qPrintable(f + ": " + m));
        }
    }

    void every_text_is_legible_on_its_backgrounds()
    {
        // Colours the window draws text in, and what it draws them on.
        const QStringList texts = {"fontColor", "fontColorBar", "fontColorTips", "mainColor", "goodColor", "badColor",
                                   "iconColor1"};
        const QStringList grounds = {"bgColor", "objColor", "barColor"};
        // Seven text colours times three grounds gives 21 pairs; the two on lightColor make 23
        // checks per theme.
        QList<QPair<QString, QString>> pairs;
        for (const QString &t : texts)
            for (const QString &g : grounds)
                pairs.append(qMakePair(t, g));
        // Selected and hovered rows.
        pairs.append(qMakePair(QStringLiteral("fontColor"), QStringLiteral("lightColor")));
        pairs.append(qMakePair(QStringLiteral("mainColor"), QStringLiteral("lightColor")));
        for (const QString &f : theme_files()) {
            StateFile reader;
            const QVariantMap members = reader.read(f, "theme", false)["ctx"].toMap()["."].toMap();
            for (const auto &p : pairs) {
                const double c = contrast(QColor(members[p.first].toString()), QColor(members[p.second].toString()));
                // Window text needs 4.5:1, stricter than the 3:1 that check_ansi asks of terminal
                // colours.
                QVERIFY2(c >= 4.5, qPrintable(QStringLiteral("%1: %2 on %3 is %4:1")
                                                  .arg(QFileInfo(f).fileName(), p.first, p.second)
                                                  .arg(c, 0, 'f', 2)));
            }
        }
    }

    void ansi_colours_are_legible_on_the_terminal()
    {
        for (const QString &f : theme_files()) {
            StateFile reader;
            const QVariantMap members = reader.read(f, "theme", false)["ctx"].toMap()["."].toMap();
            check_ansi(QFileInfo(f).fileName(), [&](const QString &m) { return QColor(members[m].toString()); });
        }
        // The built-in theme, which a theme file leaves to.
        QQmlEngine engine;
        // The built-in theme has no JSON file, so its colours are read as properties of an object
        // created from this QML resource.
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/content/AppTheme.qml")));
        std::unique_ptr<QObject> theme(component.create());
        // create() returns null on error, and the component's errors become the failure message;
        // unique_ptr deletes the object afterwards.
        QVERIFY2(theme, qPrintable(component.errorString()));
        // An unknown property name yields an invalid variant, hence an invalid colour, which
        // check_ansi then fails.
        check_ansi(QStringLiteral("built-in"), [&](const QString &m) { return theme->property(qPrintable(m)).value<QColor>(); });
    }
};

QTEST_MAIN(Tst_Themes)
#include "tst_themes.moc"
