import QtQuick

// A mixed breed: the closest breeds with their likelihoods, on a card.
Item {
    id: row
    required property var cell
    Theme { id: theme }
    implicitHeight: column.implicitHeight + 44

    CardBackground { anchors.fill: parent }
    Rectangle {  // a pink accent on the card's edge
        x: 0
        y: 22
        width: 5
        height: parent.height - 44
        radius: 2.5
        color: theme.pink
    }

    Column {
        id: column
        x: 20
        y: 22
        width: row.width - 40
        spacing: 8
        SectionTitle { text: "Closest matches" }
        WoofsyLabel {
            width: parent.width
            view: row.cell.outlet("topBreedsLabel")
            font.family: theme.fontFamily
            font.pixelSize: 17
            color: theme.ink
            wrapMode: Text.Wrap
            lineHeight: 1.3
        }
    }
}
