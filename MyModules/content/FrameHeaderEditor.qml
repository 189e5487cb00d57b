import QtQuick 2.15
import "qrc:/QeloDown/content/QeloDown"

// The bytes that open and close a frame, and the byte order fields take
// unless they say otherwise.
Column {
    id: header
    property var description: ({})
    signal edited(string key, var value)
    spacing: 2

    function hex_edited(field, key) {
        var t = field.text.trim().toUpperCase()
        header.edited(key, t === "" ? undefined : t)
    }
    SettingPair {
        width: parent.width
        title: qsTr("同步字节")
        tip: qsTr("每帧开头的固定字节，十六进制，最多8个，例如 AA 55")
        MyTextInput {
            id: syncField
            objectName: "frameSync"
            anchors.fill: parent
            text: header.description.sync || ""
            validator: RegularExpressionValidator { regularExpression: /^[0-9A-Fa-f ]*$/ }
            onEditingFinished: header.hex_edited(syncField, "sync")
        }
    }
    SettingPair {
        width: parent.width
        title: qsTr("帧尾")
        tip: qsTr("每帧结尾的固定字节，可留空")
        MyTextInput {
            id: tailField
            objectName: "frameTail"
            anchors.fill: parent
            text: header.description.tail || ""
            validator: RegularExpressionValidator { regularExpression: /^[0-9A-Fa-f ]*$/ }
            onEditingFinished: header.hex_edited(tailField, "tail")
        }
    }
    SettingPair {
        width: parent.width
        title: qsTr("默认字节序")
        ByteOrderCombo {
            objectName: "frameByteOrder"
            anchors.fill: parent
            order: header.description.byte_order || "little"
            onChosen: header.edited("byte_order", order)
        }
    }
}
