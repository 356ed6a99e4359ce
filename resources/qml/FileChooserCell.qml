import QtQuick

// One row of a file chooser: the entry's symbol, its name and size, and a
// chevron for folders. A tap (or Enter while it is the current row) sends
// the row's selection to the chooser, which decides what it means.
Rectangle {
    id: row
    // Untyped: a var keeps the CellProxy alive while a reloading table tears
    // this layout down (the QML engine deletes a row no longer shown once no
    // layout holds it); a typed property would not hold it.
    required property var cell
    property bool current: false

    readonly property var view: cell.view
    readonly property var nameLabel: cell.outlet("nameLabel")
    readonly property var detailLabel: cell.outlet("detailLabel")
    readonly property string symbol: view.symbol !== undefined ? view.symbol : "file"
    readonly property string name: nameLabel.text !== undefined ? nameLabel.text : ""
    readonly property string detail: detailLabel.text !== undefined ? detailLabel.text : ""
    // A file already picked and refused: marked, with the reason under it.
    readonly property bool refused: view.refused === true

    implicitHeight: 56
    color: mouse.pressed ? Theme.purple10 : current ? Theme.purple6 : "transparent"

    Accessible.role: Accessible.ListItem
    Accessible.name: row.name
    Accessible.description: row.detail
    Accessible.onPressAction: row.cell.select()

    Canvas {
        id: symbolView
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        width: 30
        height: 30
        property string kind: row.symbol
        onKindChanged: requestPaint()
        onPaint: {
            var c = getContext("2d"), w = width, h = height
            c.reset()
            c.lineJoin = "round"
            c.lineCap = "round"
            if (kind === "folder") {
                c.fillStyle = Theme.folderBack
                c.beginPath()
                c.moveTo(w * 0.06, h * 0.22); c.lineTo(w * 0.40, h * 0.22); c.lineTo(w * 0.48, h * 0.32)
                c.lineTo(w * 0.94, h * 0.32); c.lineTo(w * 0.94, h * 0.84); c.lineTo(w * 0.06, h * 0.84)
                c.closePath()
                c.fill()
                c.fillStyle = Theme.folderFront
                c.fillRect(w * 0.06, h * 0.40, w * 0.88, h * 0.44)
            } else if (kind === "photo") {
                c.fillStyle = Theme.pictureIcon
                c.strokeStyle = Theme.pink
                c.lineWidth = 1.6
                c.beginPath()
                c.rect(w * 0.08, h * 0.16, w * 0.84, h * 0.68)
                c.fill()
                c.stroke()
                c.fillStyle = Theme.pink
                c.beginPath()
                c.moveTo(w * 0.14, h * 0.78); c.lineTo(w * 0.40, h * 0.46); c.lineTo(w * 0.58, h * 0.66)
                c.lineTo(w * 0.70, h * 0.54); c.lineTo(w * 0.86, h * 0.78)
                c.closePath()
                c.fill()
                c.beginPath()
                c.arc(w * 0.70, h * 0.32, w * 0.07, 0, 2 * Math.PI)
                c.fill()
            } else {
                c.strokeStyle = Theme.secondaryText
                c.lineWidth = 1.6
                c.beginPath()
                c.moveTo(w * 0.22, h * 0.08); c.lineTo(w * 0.60, h * 0.08); c.lineTo(w * 0.80, h * 0.28)
                c.lineTo(w * 0.80, h * 0.92); c.lineTo(w * 0.22, h * 0.92); c.closePath()
                c.moveTo(w * 0.60, h * 0.08); c.lineTo(w * 0.60, h * 0.28); c.lineTo(w * 0.80, h * 0.28)
                c.stroke()
            }
        }
    }

    Rectangle {  // the refused file's mark
        visible: row.refused
        anchors.right: symbolView.right
        anchors.bottom: symbolView.bottom
        anchors.margins: -Theme.space3
        width: 16
        height: 16
        radius: height / 2
        color: Theme.errorText
        Text {
            anchors.centerIn: parent
            text: "!"
            font.family: Theme.fontFamily
            font.pixelSize: Theme.caption
            font.bold: true
            color: "white"
        }
    }

    Column {
        anchors.left: symbolView.right
        anchors.leftMargin: Theme.space12
        anchors.right: chevron.left
        anchors.rightMargin: Theme.space8
        anchors.verticalCenter: parent.verticalCenter
        spacing: Theme.space2
        Text {
            width: parent.width
            text: row.name
            textFormat: Text.PlainText
            elide: Text.ElideMiddle
            font.family: Theme.fontFamily
            font.pixelSize: Theme.body
            color: row.refused ? Theme.errorText : Theme.ink
        }
        Text {
            width: parent.width
            visible: row.detail !== ""
            text: row.detail
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.family: Theme.fontFamily
            font.pixelSize: Theme.caption
            font.bold: row.refused
            color: row.refused ? Theme.errorText : Theme.secondaryText
        }
    }

    Text {
        id: chevron
        anchors.right: parent.right
        anchors.rightMargin: Theme.space16
        anchors.verticalCenter: parent.verticalCenter
        text: row.view.accessoryType === "disclosureIndicator" ? "\u203A" : ""
        font.family: Theme.fontFamily
        font.pixelSize: Theme.chevronLarge
        color: Theme.faintText
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        onClicked: row.cell.select()
    }
}
