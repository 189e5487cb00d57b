import QtQuick 2.15

// Under the engine choice when the chosen engine decodes nothing from what
// arrives but another installed one would: says which, and switches to it.
Item {
    id: hint
    objectName: "engineHint"
    property string text: ""
    signal switch_requested()
    visible: text !== ""
    implicitHeight: visible ? Math.max(label.implicitHeight, button.implicitHeight) + 4 : 0

    MyText {
        id: label
        objectName: "engineHintText"
        anchors { left: parent.left; right: button.left; rightMargin: 6; verticalCenter: parent.verticalCenter }
        text: hint.text
        wrapMode: Text.Wrap
        color: theme.iconColor2
    }
    IconButton {
        id: button
        objectName: "engineHintSwitch"
        anchors { right: parent.right; verticalCenter: parent.verticalCenter }
        text: qsTr("切换")
        tip: qsTr("改用这个数据引擎")
        color: theme.objColor
        onClicked: hint.switch_requested()
    }
}
