import QtQuick

// A Switch view: a pill with a sliding knob. A tap asks the switch to flip;
// the knob follows the switch's state, sliding unless it was set without
// animation.
Rectangle {
    id: toggle
    property var view
    property string accessibleName

    readonly property bool on: view && view.on === true
    readonly property bool animate: view && view.animated === true

    visible: view ? !view.hidden : true
    implicitWidth: 51
    implicitHeight: 31
    radius: height / 2
    color: on ? Theme.purple : Theme.switchOff
    Accessible.role: Accessible.CheckBox
    Accessible.name: accessibleName
    Accessible.checkable: true
    Accessible.checked: toggle.on
    Accessible.onToggleAction: toggle.view.toggle(!toggle.on)
    Accessible.onPressAction: toggle.view.toggle(!toggle.on)
    activeFocusOnTab: true
    Keys.onSpacePressed: toggle.view.toggle(!toggle.on)
    Keys.onReturnPressed: toggle.view.toggle(!toggle.on)
    Keys.onEnterPressed: toggle.view.toggle(!toggle.on)
    FocusRing {}
    Behavior on color { enabled: toggle.animate; ColorAnimation { duration: 200 } }

    Rectangle {
        id: knob
        width: parent.height - 4
        height: width
        radius: width / 2
        y: 2
        x: toggle.on ? toggle.width - width - 2 : 2
        color: "white"
        border.width: 1
        border.color: Theme.ink10
        Behavior on x { enabled: toggle.animate; NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }
    }
    MouseArea {
        anchors.fill: parent
        anchors.margins: -Theme.space8
        onClicked: toggle.view.toggle(!toggle.on)
    }
}
