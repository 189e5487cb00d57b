import QtQuick 2.15
import "qrc:/MyModules/content"
import "qrc:/MyModules/content/ctx.js" as Ctx

// The current theme: colours of the UI and the terminal's ANSI styles.
QtObject {
    id: appTheme
    property color goodColor: "#6bc46d"
    property color badColor: "#ff7b72"
    property color iconColor1: "#6cb6ff"
    property color iconColor2: "#daaa3f"
    property color iconColor3: "#b083f0"
    property color iconSColor1: "#96d0ff"
    property color iconSColor2: "#eac55f"
    property color iconSColor3: "#dcbdfb"
    property color objColor: "#2d333b"
    property color bgColor: "#1c2128"
    property color mainColor: "#e6edf3"
    property color barColor: "#22272e"
    property color lightColor: "#373e47"
    property color lineColor: "#444c56"
    property color lineColorMain: "#545d68"
    property color fontColor: "#cdd9e5"
    property color fontColorTips: "#909dab"
    property color fontColorBar: "#adbac7"
    property color cbColor1: "#262c36"
    property color cbColor2: "#2d3440"
    property color cbColor3: "#3b4452"
    property color cbColor4: "#4b5566"
    property string textAnsiTime: "38;2;0;125;255"
    property string textAnsiRx: "32"
    property string textAnsiTx: "38;2;0;0;255"
    property string textAnsiErr: "91"
    // The terminal's 16 colours (codes 30 to 37, then their bright forms):
    // the usual table, lightened where it would vanish on the dark ground.
    property color ansiColor0: "#000000"
    property color ansiColor1: "#e05252"
    property color ansiColor2: "#008000"
    property color ansiColor3: "#808000"
    property color ansiColor4: "#5c8cf0"
    property color ansiColor5: "#c060d0"
    property color ansiColor6: "#008080"
    property color ansiColor7: "#c0c0c0"
    property color ansiColor8: "#808080"
    property color ansiColor9: "#ff0000"
    property color ansiColor10: "#00ff00"
    property color ansiColor11: "#ffff00"
    property color ansiColor12: "#7b9dff"
    property color ansiColor13: "#ff00ff"
    property color ansiColor14: "#00ffff"
    property color ansiColor15: "#ffffff"

    readonly property var members: ["goodColor", "badColor", "iconColor1", "iconColor2", "iconColor3",
        "iconSColor1", "iconSColor2", "iconSColor3", "objColor", "bgColor", "mainColor", "barColor",
        "lightColor", "lineColor", "lineColorMain", "fontColor", "fontColorTips", "fontColorBar",
        "cbColor1", "cbColor2", "cbColor3", "cbColor4", "textAnsiTime", "textAnsiRx", "textAnsiTx", "textAnsiErr",
        "ansiColor0", "ansiColor1", "ansiColor2", "ansiColor3", "ansiColor4", "ansiColor5", "ansiColor6", "ansiColor7",
        "ansiColor8", "ansiColor9", "ansiColor10", "ansiColor11", "ansiColor12", "ansiColor13", "ansiColor14", "ansiColor15"]
    readonly property var ansi_palette: [ansiColor0, ansiColor1, ansiColor2, ansiColor3, ansiColor4, ansiColor5,
        ansiColor6, ansiColor7, ansiColor8, ansiColor9, ansiColor10, ansiColor11, ansiColor12, ansiColor13,
        ansiColor14, ansiColor15]
    // Channel colour presets: new channels take them in turn.
    property var lColors: ["#ff5252", "#4caf50", "#2196f3", "#ffc107", "#e040fb", "#00bcd4",
                           "#ff9800", "#8bc34a", "#9e9e9e", "#ffffff"]
    readonly property int max_line_colors: 64

    property BackgroundProperties bg: BackgroundProperties {}

    function get_ctx() {
        return { ".": Ctx.pick(appTheme, members), "lColors": lColors.slice(), "bgProperties": bg.get_ctx() }
    }
    function set_ctx(ctx) {
        Ctx.apply(appTheme, Ctx.own(ctx), members)
        bg.set_ctx(Ctx.object(ctx, "bgProperties"))
        var list = Ctx.array(ctx, "lColors")
        if (list !== null) {
            var colours = list.filter(function(c) { return typeof c === "string" && Ctx.color_pattern.test(c) })
            if (colours.length > 0)
                lColors = colours.slice(0, max_line_colors)
        }
    }
}
