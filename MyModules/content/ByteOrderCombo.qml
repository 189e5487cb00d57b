import QtQuick 2.15

// Little or big endian, as a frame description names them.
MyComboBox {
    property string order: "little"
    signal chosen(string order)
    tr_context: "FrameEditor"
    model: [QT_TRANSLATE_NOOP("FrameEditor", "小端"), QT_TRANSLATE_NOOP("FrameEditor", "大端")]
    currentIndex: order === "big" ? 1 : 0
    onActivated: chosen(index === 1 ? "big" : "little")
}
