import QtQuick
import QtQuick.Window

// The app's window: the root screen and whatever is presented over it.
Window {
    id: window
    width: 390
    height: 844
    minimumWidth: 320
    minimumHeight: 560
    visible: true
    title: "Woofsy"
    color: "black"

    ScreenHost {
        anchors.fill: parent
        controller: app.root
    }

    Repeater {
        model: app.modals
        delegate: ModalHost {
            required property var modelData
            anchors.fill: parent
            controller: modelData
        }
    }
}
