import QtQuick 2.15
import "frametools.js" as Frames
import "ctx.js" as Ctx

// The configuration of the engines that take one: BinaryFrames gets the
// frame editor's description, any other the file the user picked for it
// (ScriptFrames its script). A configuration goes to the engine whenever
// the engine is chosen; one it refuses is shown and the old one stays.
Item {
    id: config
    property var loader: null
    property string engine_name: ""
    property var chooser: null // the file dialog
    property var states: null // the state files
    property var alert: null
    // The configuration file of each engine, by the engine's name.
    property var files: ({})
    readonly property bool frames_engine: engine_name === "BinaryFrames"

    function get_ctx() { return { frame_editor: frameEditor.get_ctx(), files: files } }
    function set_ctx(ctx) {
        frameEditor.set_ctx(Ctx.object(ctx, "frame_editor"))
        var saved = Ctx.object(ctx, "files")
        if (saved !== null)
            files = saved
    }

    function refused(error) {
        alert.open_alert(qsTr("数据引擎%1没有接受这个配置，仍按原来的配置解析：\n%2").arg(engine_name).arg(error))
    }
    // After the engine was chosen.
    function configure_engine() {
        if (!loader.configurable)
            return
        var error = ""
        if (frames_engine && frameEditor.applied !== null)
            error = loader.configure(Frames.file_text(frameEditor.applied))
        else if (!frames_engine && typeof files[engine_name] === "string")
            error = loader.configure_file(files[engine_name])
        if (error !== "")
            refused(error)
    }
    function open() {
        if (frames_engine) {
            frameEditor.open()
            return
        }
        chooser.ask(qsTr("选择%1的配置文件").arg(engine_name), files[engine_name] || "", "", false, false,
                        function(path) {
            var error = loader.configure_file(path)
            if (error !== "")
                refused(error)
            else
                files = Frames.with_member(files, engine_name, path)
        })
    }
    function apply_frame() {
        if (!frames_engine) {
            alert.open_alert(qsTr("帧格式只用于BinaryFrames数据引擎，请先在连接页选择它"))
            return
        }
        var error = loader.configure(frameEditor.description_text)
        if (error !== "")
            refused(error)
        else
            frameEditor.applied = frameEditor.description
    }

    FrameEditor {
        id: frameEditor
        file_dialog: config.chooser
        state_file: config.states
        alert: config.alert
        onApply_requested: config.apply_frame()
    }
    Connections {
        target: config.loader
        function onConfig_reloaded(path, error) {
            if (error !== "")
                datahub_global.put_link_note(qsTr("配置文件%1已改动，但数据引擎没有接受：%2").arg(path).arg(error))
        }
    }
}
