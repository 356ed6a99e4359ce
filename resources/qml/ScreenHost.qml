import QtQuick
import Woofsy

// Shows one screen: a navigation controller as a bar and a stack, any other
// screen through its own layout, <ClassName>.qml. A wide host keeps a screen
// of rows at a readable width, centred on its own background, unless the
// layout says it uses the room itself (usesTheRoom).
Item {
    id: host
    property ControllerProxy controller: null

    AdaptiveLayout { id: adaptive; width: host.width; height: host.height }

    // By address, not by type: the navigation host shows screens through
    // this host in turn.
    Loader {
        id: navigation
        anchors.fill: parent
        function reload() {
            if (host.controller && host.controller.isNavigation)
                setSource("NavigationHost.qml", { controller: host.controller })
            else
                source = ""
        }
    }

    Rectangle {
        anchors.fill: parent
        visible: screen.item !== null && screen.width < host.width
        color: screen.shown && screen.shown.color !== undefined ? screen.shown.color : "transparent"
    }

    Loader {
        id: screen
        // Untyped: which properties a layout has is known only once it is loaded.
        readonly property var shown: item
        readonly property bool usesTheRoom: shown !== null && shown.usesTheRoom === true
        width: usesTheRoom ? host.width : adaptive.columnWidth
        height: host.height
        x: Math.round((host.width - width) / 2)
        function reload() {
            if (host.controller && !host.controller.isNavigation && String(host.controller.layout) !== "")
                setSource(host.controller.layout, { controller: host.controller })
            else
                source = ""
        }
    }

    Component.onCompleted: { navigation.reload(); screen.reload() }
    onControllerChanged: { navigation.reload(); screen.reload() }
}
