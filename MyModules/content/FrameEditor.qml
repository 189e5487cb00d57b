import QtQuick 2.15
import QtQuick.Controls 2.15
import "frametools.js" as Frames
import "ctx.js" as Ctx

// Builds a frame description for the BinaryFrames engine: header, length,
// fields and checksum, a live check on a sample, and the description kept
// in a file of type "frame".
Popup {
    id: editor
    objectName: "frameEditor"
    property var description: Frames.default_description()
    property string sample: ""
    property string file: ""
    // The description the engine last took, given to it again at the next start.
    property var applied: null
    // From the window: the file dialog, the state files and the message box.
    property var file_dialog: null
    property var state_file: null
    property var alert: null
    readonly property string description_text: Frames.file_text(description)
    // The user asks for the description to be given to the engine.
    signal apply_requested()

    function set(key, value) { description = Frames.with_member(description, key, value) }

    function get_ctx() { return { description: description, sample: sample, file: file, applied: applied } }
    function set_ctx(ctx) {
        var d = Ctx.object(ctx, "description")
        if (d !== null)
            description = d
        applied = Ctx.object(ctx, "applied")
        sample = Ctx.text(ctx, "sample", sample)
        file = Ctx.text(ctx, "file", file)
    }

    function load() {
        file_dialog.ask(qsTr("载入帧格式"), file, qsTr("帧格式 (*.json)"), false, false, function(path) {
            var r = state_file.read(path, "frame")
            if (r.status !== "ok") {
                alert.open_alert(r.status === "missing" ? qsTr("文件不存在或为空：%1").arg(path) : r.message)
                return
            }
            description = r.ctx
            file = path
        })
    }
    function save() {
        file_dialog.ask(qsTr("保存帧格式"), file !== "" ? file : "device.frame.json", qsTr("帧格式 (*.json)"), true,
                        false, function(path) {
            var error = state_file.write(path, "frame", description)
            if (error !== "")
                alert.open_alert(error)
            else
                file = path
        })
    }

    parent: Overlay.overlay
    x: Math.round((parent.width - width) / 2)
    y: Math.round((parent.height - height) / 2)
    width: Math.min(parent.width - 40, 600 * g_settings.globalScale)
    height: Math.min(parent.height - 40, 640 * g_settings.globalScale)
    padding: 10
    // Escape belongs to the lists inside; the editor closes with its button.
    closePolicy: Popup.NoAutoClose
    focus: true
    background: Rectangle { color: theme.bgColor; border.color: theme.lineColor; radius: 4 }

    Row {
        id: bar
        width: parent.width
        spacing: 6
        MyText {
            width: parent.width - bar.spacing * 4 - loadButton.width - saveButton.width - applyButton.width
                   - closeButton.width
            height: g_settings.rowHeight
            text: qsTr("帧格式") + (editor.file !== "" ? "  " + editor.file : "")
            font.bold: true
        }
        IconButton {
            id: loadButton
            objectName: "frameLoad"
            icon: "qrc:/icons/file.svg"
            text: qsTr("载入")
            onClicked: editor.load()
        }
        IconButton {
            id: saveButton
            objectName: "frameSave"
            text: qsTr("保存")
            onClicked: editor.save()
        }
        IconButton {
            id: applyButton
            objectName: "frameApply"
            text: qsTr("应用")
            tip: qsTr("把这个帧格式交给数据引擎")
            textColor: theme.goodColor
            onClicked: editor.apply_requested()
        }
        IconButton {
            id: closeButton
            objectName: "frameClose"
            icon: "qrc:/icons/close.svg"
            onClicked: editor.close()
        }
    }
    Flickable {
        objectName: "frameEditorFlick"
        anchors { left: parent.left; right: parent.right; top: bar.bottom; topMargin: 6; bottom: parent.bottom }
        contentHeight: column.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        Column {
            id: column
            width: parent.width - 12
            spacing: 6
            FrameHeaderEditor {
                width: parent.width
                description: editor.description
                onEdited: editor.set(key, value)
            }
            FrameLengthEditor {
                width: parent.width
                length: editor.description.length || {}
                byte_order: editor.description.byte_order || "little"
                onEdited: editor.set("length", length)
            }
            FrameFieldTable {
                width: parent.width
                fields: editor.description.fields || []
                byte_order: editor.description.byte_order || "little"
                onEdited: editor.set("fields", fields)
            }
            FrameChecksumEditor {
                width: parent.width
                checksum: editor.description.checksum || {}
                byte_order: editor.description.byte_order || "little"
                onEdited: editor.set("checksum", checksum)
            }
            FrameSampleCheck {
                width: parent.width
                description_text: editor.description_text
                sample: editor.sample
                onSample_edited: editor.sample = sample
            }
        }
    }
}
