import QtQuick

// An ActivityIndicator view: a turning arc while animating and shown.
Item {
    id: spinner
    property var view
    property color color: "white"
    readonly property bool running: view ? (!view.hidden && view.animating === true) : false
    visible: view ? !view.hidden : true
    implicitWidth: 30
    implicitHeight: 30

    Canvas {
        id: arc
        anchors.fill: parent
        onPaint: {
            var c = getContext("2d"), w = width, h = height
            c.reset()
            c.lineWidth = Math.max(2.5, w / 9)
            c.lineCap = "round"
            c.strokeStyle = Qt.rgba(spinner.color.r, spinner.color.g, spinner.color.b, 0.25)
            c.beginPath()
            c.arc(w / 2, h / 2, w / 2 - c.lineWidth, 0, 2 * Math.PI)
            c.stroke()
            c.strokeStyle = spinner.color
            c.beginPath()
            c.arc(w / 2, h / 2, w / 2 - c.lineWidth, -Math.PI / 2, Math.PI / 2.5)
            c.stroke()
        }
        RotationAnimation on rotation {
            running: spinner.running
            from: 0
            to: 360
            duration: 900
            loops: Animation.Infinite
        }
    }
}
