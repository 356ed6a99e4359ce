pragma ComponentBehavior: Bound
import QtQuick

// One trait of two breeds: the caption, both values in two columns and, when
// they differ, a tinted card, the larger side bold with a "▲", and the note.
Item {
    id: row
    // Untyped: a var keeps the CellProxy alive while a reloading table tears
    // this layout down (the QML engine deletes a row no longer shown once no
    // layout holds it); a typed property would not hold it.
    required property var cell
    readonly property string difference: cell.view.difference !== undefined ? cell.view.difference : "none"
    readonly property bool differs: difference === "different" || difference === "leftMore" || difference === "rightMore"
    readonly property var caption: cell.outlet("captionLabel")
    readonly property var note: cell.outlet("noteLabel")
    implicitHeight: column.implicitHeight + 32

    Item {
        x: 16
        width: parent.width - 32
        height: parent.height
        CardBackground { anchors.fill: parent; radius: Theme.listCardRadius }
        Rectangle {
            anchors.fill: parent
            radius: Theme.listCardRadius
            visible: row.differs
            color: Theme.pink8
            border.width: 2
            border.color: Theme.pink40
        }
        Column {
            id: column
            x: 16
            y: 16
            width: parent.width - 32
            spacing: Theme.space8
            Text {
                text: row.caption.text !== undefined ? row.caption.text.toUpperCase() : ""
                textFormat: Text.PlainText
                Accessible.role: Accessible.Heading
                Accessible.name: row.caption.text !== undefined ? row.caption.text : ""
                font.family: Theme.fontFamily
                font.pixelSize: Theme.caption
                font.bold: true
                font.letterSpacing: 0.6
                color: row.differs ? Theme.pink : Theme.purple
            }
            Row {
                width: parent.width
                spacing: Theme.space16
                Repeater {
                    model: [{ outlet: "leftLabel", more: "leftMore" }, { outlet: "rightLabel", more: "rightMore" }]
                    delegate: Row {
                        id: side
                        required property var modelData
                        readonly property bool larger: row.difference === modelData.more
                        width: (column.width - 16) / 2
                        spacing: Theme.space4
                        Text {
                            visible: parent.larger
                            text: "\u25B2"
                            font.pixelSize: Theme.caption
                            color: Theme.pink
                            Accessible.role: Accessible.StaticText
                            Accessible.name: qsTr("more")
                        }
                        WoofsyLabel {
                            width: parent.width - (parent.larger ? 16 : 0)
                            view: row.cell.outlet(side.modelData.outlet)
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.subheadline
                            font.bold: parent.larger
                            color: Theme.ink
                            wrapMode: Text.Wrap
                            lineHeight: 1.15
                        }
                    }
                }
            }
            WoofsyLabel {
                width: parent.width
                view: row.note
                font.family: Theme.fontFamily
                font.pixelSize: Theme.footnote
                font.bold: row.differs
                color: row.differs ? Theme.pink : Theme.secondaryText
                wrapMode: Text.Wrap
            }
        }
    }
}
