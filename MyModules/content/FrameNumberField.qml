import QtQuick 2.15
import "frametools.js" as Frames

// A real number typed as text ("0.5", "1e-3", "1/16384"); anything else
// puts the value back.
MyTextInput {
    id: field
    property real value: 0
    signal value_edited(real value)
    text: String(value)
    // Long values show their first digits when not being edited.
    onActiveFocusChanged: if (!activeFocus) cursorPosition = 0
    onTextChanged: if (!activeFocus) cursorPosition = 0
    onEditingFinished: {
        var v = Frames.number(text)
        if (isNaN(v))
            text = Qt.binding(function() { return String(field.value) })
        else if (v !== value)
            value_edited(v)
    }
}
