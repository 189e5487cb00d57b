import QtQuick 2.15
import "qrc:/QeloDown/content/QeloDown"
import "frametools.js" as Frames

// How long a frame is: fixed, or told by a length field in its header.
Column {
    id: editor
    property var length: ({})
    property string byte_order: "little"
    signal edited(var length)
    readonly property bool counted: length.offset !== undefined
    readonly property var counts_words: ["frame", "payload", "payload+checksum"]
    function set(key, value) { edited(Frames.with_member(length, key, value)) }
    spacing: 2

    SettingPair {
        width: parent.width
        title: qsTr("帧长度")
        MyComboBox {
            objectName: "frameLengthMode"
            anchors.fill: parent
            tr_context: "FrameEditor"
            model: [QT_TRANSLATE_NOOP("FrameEditor", "固定长度"), QT_TRANSLATE_NOOP("FrameEditor", "长度字段")]
            currentIndex: editor.counted ? 1 : 0
            onActivated: editor.edited(index === 1 ? { offset: 2, size: 1, counts: "payload" } : {})
        }
    }
    SettingPair {
        width: parent.width
        visible: !editor.counted
        title: qsTr("字节数")
        tip: qsTr("整帧的字节数；留空时按字段计算")
        MyTextInput {
            objectName: "frameFixedLength"
            anchors.fill: parent
            placeholderText: qsTr("按字段计算")
            text: editor.length.fixed !== undefined ? String(editor.length.fixed) : ""
            validator: RegularExpressionValidator { regularExpression: /^[0-9]{0,7}$/ }
            onEditingFinished: editor.set("fixed", text === "" ? undefined : parseInt(text))
        }
    }
    SettingPair {
        width: parent.width
        visible: editor.counted
        title: qsTr("字段位置")
        tip: qsTr("长度字段在帧中的字节偏移，从0起")
        MyTextInput {
            objectName: "frameLengthOffset"
            anchors.fill: parent
            text: String(editor.length.offset || 0)
            validator: RegularExpressionValidator { regularExpression: /^[0-9]{1,7}$/ }
            onEditingFinished: editor.set("offset", parseInt(text))
        }
    }
    SettingPair {
        width: parent.width
        visible: editor.counted
        title: qsTr("字段大小")
        MyComboBox {
            objectName: "frameLengthSize"
            anchors.fill: parent
            model: ["1", "2", "4"]
            currentIndex: Math.max(0, model.indexOf(String(editor.length.size || 1)))
            onActivated: editor.set("size", Number(model[index]))
        }
    }
    SettingPair {
        width: parent.width
        visible: editor.counted
        title: qsTr("字段字节序")
        ByteOrderCombo {
            anchors.fill: parent
            order: editor.length.byte_order || editor.byte_order
            onChosen: editor.set("byte_order", order)
        }
    }
    SettingPair {
        width: parent.width
        visible: editor.counted
        title: qsTr("计数范围")
        tip: qsTr("长度字段所计的字节：整帧、载荷，或载荷加校验值")
        MyComboBox {
            objectName: "frameLengthCounts"
            anchors.fill: parent
            tr_context: "FrameEditor"
            model: [QT_TRANSLATE_NOOP("FrameEditor", "整帧"), QT_TRANSLATE_NOOP("FrameEditor", "载荷"),
                    QT_TRANSLATE_NOOP("FrameEditor", "载荷+校验")]
            currentIndex: Math.max(0, editor.counts_words.indexOf(editor.length.counts || "payload"))
            onActivated: editor.set("counts", editor.counts_words[index])
        }
    }
}
