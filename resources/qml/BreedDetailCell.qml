pragma ComponentBehavior: Bound
import QtQuick

// The breed's details on a card: the description and personality, then the
// key facts in a grid of captioned tiles.
Item {
    id: row
    // Untyped: a var keeps the CellProxy alive while a reloading table tears
    // this layout down (the QML engine deletes a row no longer shown once no
    // layout holds it); a typed property would not hold it.
    required property var cell
    implicitHeight: column.implicitHeight + 44

    CardBackground { anchors.fill: parent }

    Column {
        id: column
        x: 20
        y: 22
        width: row.width - 40
        spacing: Theme.space16

        Column {
            width: parent.width
            spacing: Theme.space6
            SectionTitle { text: qsTr("About") }
            WoofsyLabel {
                width: parent.width
                view: row.cell.outlet("descriptionLabel")
                font.family: Theme.fontFamily
                font.pixelSize: Theme.callout
                color: Theme.ink
                wrapMode: Text.Wrap
                lineHeight: 1.2
            }
        }
        Column {
            width: parent.width
            spacing: Theme.space6
            SectionTitle { text: qsTr("Personality") }
            WoofsyLabel {
                width: parent.width
                view: row.cell.outlet("personalityLabel")
                font.family: Theme.fontFamily
                font.pixelSize: Theme.callout
                color: Theme.ink
                wrapMode: Text.Wrap
                lineHeight: 1.2
            }
        }
        Flow {
            id: facts
            width: parent.width
            spacing: Theme.space10
            readonly property real tileWidth: Math.floor((width - spacing) / 2)
            Repeater {
                model: [
                    { caption: qsTr("Height"), outlet: "heightLabel" },
                    { caption: qsTr("Weight"), outlet: "weightLabel" },
                    { caption: qsTr("Life Span"), outlet: "lifeSpanLabel" },
                    { caption: qsTr("Litter Size"), outlet: "litterSizeLabel" },
                    { caption: qsTr("Origin"), outlet: "originLabel" }
                ]
                delegate: Rectangle {
                    id: fact
                    required property var modelData
                    required property int index
                    width: index === 4 ? facts.width : facts.tileWidth
                    height: Math.max(tile.implicitHeight + 20, 64)
                    radius: Theme.groupRadius
                    color: Theme.softFill
                    Column {
                        id: tile
                        x: 12
                        y: 10
                        width: parent.width - 24
                        spacing: Theme.space3
                        Text {
                            text: fact.modelData.caption.toUpperCase()
                            textFormat: Text.PlainText
                            Accessible.role: Accessible.StaticText
                            Accessible.name: fact.modelData.caption
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.caption2
                            font.bold: true
                            font.letterSpacing: 0.6
                            color: Theme.purple
                        }
                        WoofsyLabel {
                            width: parent.width
                            view: row.cell.outlet(fact.modelData.outlet)
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.callout
                            font.bold: true
                            color: Theme.ink
                            wrapMode: Text.Wrap
                        }
                    }
                }
            }
        }
    }
}
