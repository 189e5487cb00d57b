import QtQuick 2.15
import "qrc:/QeloDown/content/QeloDown"
import "frametools.js" as Frames

// The check a frame carries and the bytes it covers; CRC-16 comes with
// presets, CRC-8 and a custom CRC-16 with their parameters.
Column {
    id: editor
    property var checksum: ({})
    property string byte_order: "little"
    signal edited(var checksum)
    readonly property var kinds: ["none", "sum8", "xor8", "crc8", "crc16", "crc32"]
    readonly property var presets: ["MODBUS", "CCITT-FALSE", "XMODEM"]
    readonly property string kind: checksum.kind || "none"
    readonly property bool custom: kind === "crc8" || (kind === "crc16" && checksum.preset === undefined)
    function set(key, value) { edited(Frames.with_member(checksum, key, value)) }
    // A new kind keeps the range and byte order; its parameters start over.
    function choose_kind(k) {
        var c = { kind: k }
        for (var key of ["from", "to", "byte_order"])
            if (checksum[key] !== undefined)
                c[key] = checksum[key]
        if (k === "crc16")
            c.preset = "MODBUS"
        else if (k === "crc8")
            c.poly = "0x07"
        edited(c)
    }
    spacing: 2

    SettingPair {
        width: parent.width
        title: qsTr("校验方式")
        MyComboBox {
            objectName: "frameChecksumKind"
            anchors.fill: parent
            tr_context: "FrameEditor"
            model: [QT_TRANSLATE_NOOP("FrameEditor", "无"), "sum8", "xor8", "CRC-8", "CRC-16", "CRC-32"]
            currentIndex: Math.max(0, editor.kinds.indexOf(editor.kind))
            onActivated: editor.choose_kind(editor.kinds[index])
        }
    }
    SettingPair {
        width: parent.width
        visible: editor.kind === "crc16"
        title: qsTr("预设")
        MyComboBox {
            objectName: "frameChecksumPreset"
            anchors.fill: parent
            tr_context: "FrameEditor"
            model: editor.presets.concat([QT_TRANSLATE_NOOP("FrameEditor", "自定义")])
            currentIndex: editor.checksum.preset !== undefined ? Math.max(0, editor.presets.indexOf(editor.checksum.preset))
                                                               : editor.presets.length
            onActivated: {
                var c = Frames.with_member(editor.checksum, "preset", editor.presets[index])
                if (index === editor.presets.length)
                    c = Frames.with_member(Frames.with_member(c, "poly", "0x1021"), "init", "0x0000")
                else
                    for (var key of ["poly", "init", "xorout", "reflect_in", "reflect_out"])
                        delete c[key]
                editor.edited(c)
            }
        }
    }
    Repeater {
        model: editor.custom ? [[qsTr("多项式"), "poly"], [qsTr("初始值"), "init"], [qsTr("结果异或值"), "xorout"]] : []
        SettingPair {
            width: editor.width
            title: modelData[0]
            MyTextInput {
                objectName: "frameChecksum_" + modelData[1]
                anchors.fill: parent
                text: editor.checksum[modelData[1]] !== undefined ? String(editor.checksum[modelData[1]]) : "0x00"
                validator: RegularExpressionValidator { regularExpression: /^(0[xX][0-9A-Fa-f]{1,8}|[0-9]{1,10})$/ }
                onEditingFinished: editor.set(modelData[1], text)
            }
        }
    }
    SettingPair {
        width: parent.width
        visible: editor.custom
        title: qsTr("位反转")
        tip: qsTr("输入与结果按位反转（低位先行）")
        MyCheckBox {
            anchors.verticalCenter: parent.verticalCenter
            checked: editor.checksum.reflect_in === true
            onToggled: editor.edited(Frames.with_member(Frames.with_member(editor.checksum, "reflect_in", checked),
                                                        "reflect_out", checked))
        }
    }
    SettingPair {
        width: parent.width
        visible: editor.kind !== "none"
        title: qsTr("校验范围")
        tip: qsTr("参与校验的字节，从帧首算起：起点含、终点不含；留空时从同步字节之后到校验值之前")
        Row {
            anchors.fill: parent
            spacing: 4
            Repeater {
                model: ["from", "to"]
                MyTextInput {
                    objectName: "frameChecksum_" + modelData
                    width: (parent.width - 4) / 2
                    height: parent.height
                    placeholderText: qsTr("自动")
                    text: editor.checksum[modelData] !== undefined ? String(editor.checksum[modelData]) : ""
                    validator: RegularExpressionValidator { regularExpression: /^[0-9]{0,7}$/ }
                    onEditingFinished: editor.set(modelData, text === "" ? undefined : parseInt(text))
                }
            }
        }
    }
    SettingPair {
        width: parent.width
        visible: editor.kind !== "none" && editor.kind !== "sum8" && editor.kind !== "xor8" && editor.kind !== "crc8"
        title: qsTr("校验值字节序")
        ByteOrderCombo {
            objectName: "frameChecksumOrder"
            anchors.fill: parent
            order: editor.checksum.byte_order || editor.byte_order
            onChosen: editor.set("byte_order", order)
        }
    }
}
