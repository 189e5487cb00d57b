import QtQuick 2.15
import "frametools.js" as Frames

// The fields of a frame in the order they follow the header; each is a
// channel named after it.
Column {
    id: table
    property var fields: []
    property string byte_order: "little"
    signal edited(var fields)
    spacing: 2
    // name, type, byte order, scale, offset, remove
    readonly property var widths: {
        var rest = width - 5 * 4 - 24
        return [rest * 0.28, rest * 0.16, rest * 0.16, rest * 0.24, rest * 0.16, 24]
    }

    Row {
        spacing: 4
        Repeater {
            model: [qsTr("名称"), qsTr("类型"), qsTr("字节序"), qsTr("比例"), qsTr("偏移")]
            MyText {
                width: table.widths[index]
                text: modelData
                color: theme.fontColorTips
            }
        }
    }
    Repeater {
        model: table.fields.length
        FrameFieldRow {
            width: table.width
            index: model.index
            field: table.fields[model.index]
            byte_order: table.byte_order
            widths: table.widths
            onEdited: table.edited(Frames.with_item(table.fields, index, field))
            onRemoved: {
                var rest = table.fields.slice()
                rest.splice(index, 1)
                table.edited(rest)
            }
        }
    }
    IconButton {
        objectName: "frameAddField"
        icon: "qrc:/icons/plus.svg"
        text: qsTr("添加字段")
        // A new field repeats the last one's layout, as fields mostly come in runs.
        onClicked: {
            var last = table.fields.length > 0 ? table.fields[table.fields.length - 1] : { type: "i16" }
            var added = {}
            for (var k in last)
                if (k !== "bits" && k !== "skip")
                    added[k] = last[k]
            added.name = "ch" + table.fields.length
            table.edited(table.fields.concat([added]))
        }
    }
}
