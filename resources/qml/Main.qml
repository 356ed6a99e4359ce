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
            id: screens
            anchors.fill: parent
            enabled: App.modals.length === 0
            controller: App.root
        }

        Repeater {
            id: modals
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

    // The control that last had the keys in each layer: the screens, then
    // each presented screen over them.
    property var focusedInLayer: []
    readonly property int layers: App.modals.length

    function layerOf(item: Item): int {
        for (let it = item; it; it = it.parent) {
            if (it === screens) return 0
            for (let k = 0; k < modals.count; ++k) {
                if (modals.itemAt(k) === it) return k + 1
            }
        }
        return -1
    }
    // A closed sheet hands the keys back to the control that had them under it
    // (the button that opened it, say), once the layer under it is enabled again.
    function refocus() {
        const control = focusedInLayer[layers]
        if (control && control.visible && control.enabled && layerOf(activeFocusItem) !== layers)
            control.forceActiveFocus(Qt.OtherFocusReason)
    }
    onLayersChanged: {
        focusedInLayer.length = Math.min(focusedInLayer.length, layers + 1)
        Qt.callLater(refocus)
    }

    // A focused control that goes away leaves the keys with the window.
    onActiveFocusItemChanged: {
        if (activeFocusItem === null || activeFocusItem === contentItem) {
            keys.forceActiveFocus()
            return
        }
        const layer = layerOf(activeFocusItem)
        if (layer >= 0) focusedInLayer[layer] = activeFocusItem
    }
}
