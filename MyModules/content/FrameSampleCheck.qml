import QtQuick 2.15
import mine.qt.FrameCheck 1.0

// Pasted bytes decoded with the description being edited: the values of
// each good frame, or why a frame was refused.
Column {
    id: check
    property string description_text: ""
    property string sample: ""
    signal sample_edited(string sample)
    spacing: 4

    FrameCheck { id: checker }

    function value_text(v) { return Number(v.toPrecision(7)).toString() }
    function report(r) {
        if (r.error !== "")
            return qsTr("无法检查：%1").arg(r.error)
        var lines = []
        for (var f of r.frames)
            lines.push(qsTr("第%1字节起的帧：").arg(f.at)
                       + f.values.map(function(v, i) { return r.names[i] + " = " + value_text(v) }).join(", "))
        for (var b of r.bad)
            lines.push(qsTr("第%1字节起的帧未通过：%2").arg(b.at).arg(b.reason))
        if (r.rest >= 0)
            lines.push(qsTr("第%1字节起的帧不完整").arg(r.rest))
        if (lines.length === 0)
            lines.push(qsTr("样本中没有帧"))
        return lines.join("\n")
    }

    MyText {
        text: qsTr("检查样本（十六进制）")
        color: theme.fontColorTips
    }
    MyTextInput {
        objectName: "frameSample"
        width: parent.width
        text: check.sample
        placeholderText: "AA 55 01 00 ..."
        onEditingFinished: check.sample_edited(text.trim())
    }
    MyText {
        objectName: "frameCheckResult"
        width: parent.width
        visible: check.sample !== ""
        wrapMode: Text.Wrap
        elide: Text.ElideNone
        font.family: g_settings.fontFamilyNumber
        text: visible ? check.report(checker.check(check.description_text, check.sample)) : ""
    }
}
