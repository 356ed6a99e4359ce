pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window
import Woofsy

// The app's window: the root screen and whatever is presented over it. Keys
// go to the focused control first; what it leaves goes to the screens at the
// front, which decide what a key means. Only the front screen takes part in
// Tab's round, as only it can be tapped.
Window {
    id: window
    width: 390
    height: 844
    minimumWidth: 320
    minimumHeight: 560
    visible: true
    title: "Woofsy"
    color: "black"

    FocusScope {
        id: keys
        anchors.fill: parent
        focus: true
        Keys.onPressed: (event) => {
            event.accepted = App.keyPressed(event.key, event.modifiers, window.activeFocusItem)
        }

        ScreenHost {
            anchors.fill: parent
            enabled: App.modals.length === 0
            controller: App.root
        }

        Repeater {
            model: App.modals
            delegate: ModalHost {
                required property ControllerProxy modelData
                required property int index
                anchors.fill: parent
                enabled: index === App.modals.length - 1
                controller: modelData
            }
        }
    }

    // A focused control that goes away leaves the keys with the window.
    onActiveFocusItemChanged: if (activeFocusItem === null || activeFocusItem === contentItem) keys.forceActiveFocus()
}
