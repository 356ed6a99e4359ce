import QtQuick

// The breed's details on a card: the description and personality, then the
// key facts in a grid of captioned tiles.
Item {
    id: row
    required property var cell
    Theme { id: theme }
    implicitHeight: column.implicitHeight + 44

    CardBackground { anchors.fill: parent }

    Column {
        id: column
        x: 20
        y: 22
        width: row.width - 40
        spacing: 16

        Column {
            width: parent.width
            spacing: 6
            SectionTitle { text: qsTr("About") }
            WoofsyLabel {
                width: parent.width
                view: row.cell.outlet("descriptionLabel")
                font.family: theme.fontFamily
                font.pixelSize: 15
                color: theme.ink
                wrapMode: Text.Wrap
                lineHeight: 1.2
            }
        }
        Column {
            width: parent.width
            spacing: 6
            SectionTitle { text: qsTr("Personality") }
            WoofsyLabel {
                width: parent.width
                view: row.cell.outlet("personalityLabel")
                font.family: theme.fontFamily
                font.pixelSize: 15
                color: theme.ink
                wrapMode: Text.Wrap
                lineHeight: 1.2
            }
        }
        Flow {
            id: facts
            width: parent.width
            spacing: 10
            readonly property real tileWidth: Math.floor((width - spacing) / 2)
            Repeater {
                model: [
                    { caption: "Height", outlet: "heightLabel" },
                    { caption: "Weight", outlet: "weightLabel" },
                    { caption: "Life Span", outlet: "lifeSpanLabel" },
                    { caption: "Litter Size", outlet: "litterSizeLabel" },
                    { caption: "Origin", outlet: "originLabel" }
                ]
                delegate: Rectangle {
                    required property var modelData
                    required property int index
                    width: index === 4 ? facts.width : facts.tileWidth
                    height: Math.max(tile.implicitHeight + 20, 64)
                    radius: 14
                    color: "#F3EFFA"
                    Column {
                        id: tile
                        x: 12
                        y: 10
                        width: parent.width - 24
                        spacing: 3
                        Text {
                            text: modelData.caption.toUpperCase()
                            textFormat: Text.PlainText
                            Accessible.role: Accessible.StaticText
                            Accessible.name: modelData.caption
                            font.family: theme.fontFamily
                            font.pixelSize: 11
                            font.bold: true
                            font.letterSpacing: 0.6
                            color: theme.purple
                        }
                        WoofsyLabel {
                            width: parent.width
                            view: row.cell.outlet(modelData.outlet)
                            font.family: theme.fontFamily
                            font.pixelSize: 15
                            font.bold: true
                            color: theme.ink
                            wrapMode: Text.Wrap
                        }
                    }
                }
            }
        }
    }
}
