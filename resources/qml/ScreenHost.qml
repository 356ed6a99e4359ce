import QtQuick
import Woofsy

// Shows one screen: a navigation controller as a bar and a stack, any other
// screen through its own layout, <ClassName>.qml.
Item {
    id: host
    property ControllerProxy controller: null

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

    Loader {
        id: screen
        anchors.fill: parent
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
