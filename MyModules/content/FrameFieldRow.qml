import QtQuick 2.15
import "frametools.js" as Frames

// One field of a frame: name, type, byte order, scale and offset.
Row {
    id: row
    property var field: ({})
    property int index: 0
    property string byte_order: "little"
    // Column widths, shared with the table's header.
    property var widths: []
    signal edited(var field)
    signal removed()
    readonly property var types: ["u8", "i8", "u16", "i16", "u32", "i32", "u64", "i64", "f32", "f64"]
    function set(key, value) { edited(Frames.with_member(field, key, value)) }
    spacing: 4
    height: g_settings.rowHeight

    MyTextInput {
        id: nameField
        objectName: "frameFieldName" + row.index
        width: row.widths[0]
        font.family: g_settings.fontFamily
        text: row.field.name || ""
        onEditingFinished: row.set("name", text.trim())
    }
    MyComboBox {
        objectName: "frameFieldType" + row.index
        width: row.widths[1]
        model: row.types
        currentIndex: Math.max(0, row.types.indexOf(row.field.type))
        onActivated: row.set("type", row.types[index])
    }
    ByteOrderCombo {
        objectName: "frameFieldOrder" + row.index
        width: row.widths[2]
        order: row.field.byte_order || row.byte_order
        onChosen: row.set("byte_order", order)
    }
    FrameNumberField {
        objectName: "frameFieldScale" + row.index
        width: row.widths[3]
        value: row.field.scale !== undefined ? row.field.scale : 1
        onValue_edited: row.set("scale", value)
    }
    FrameNumberField {
        objectName: "frameFieldOffset" + row.index
        width: row.widths[4]
        value: row.field.offset !== undefined ? row.field.offset : 0
        onValue_edited: row.set("offset", value)
    }
    IconButton {
        objectName: "frameFieldRemove" + row.index
        width: row.widths[5]
        height: parent.height
        icon: "qrc:/icons/close.svg"
        tip: qsTr("删除这个字段")
        onClicked: row.removed()
    }
}
