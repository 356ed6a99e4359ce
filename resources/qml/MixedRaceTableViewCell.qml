import QtQuick

// A mixed breed: the closest breeds with their likelihoods, on a card, and
// a chip per breed that opens its page.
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
        Item { width: 1; height: 2 }
        Flow {
            width: parent.width
            spacing: 8
            Repeater {
                model: 5
                delegate: Rectangle {
                    id: chip
                    required property int index
                    readonly property var view: row.cell.outlet("breedButton" + index)
                    readonly property string title: view.title !== undefined ? view.title : ""
                    visible: !view.hidden
                    height: 32
                    width: chipText.implicitWidth + 26
                    radius: 16
                    color: chipMouse.pressed ? "#2E4B2A8C" : "#1A4B2A8C"
                    Text {
                        id: chipText
                        anchors.centerIn: parent
                        text: chip.title + "  ›"
                        textFormat: Text.PlainText
                        font.family: theme.fontFamily
                        font.pixelSize: 14
                        font.bold: true
                        color: theme.purple
                    }
                    Accessible.role: Accessible.Button
                    Accessible.name: chip.title
                    Accessible.description: "Opens the breed's page"
                    Accessible.onPressAction: chip.view.tap()
                    activeFocusOnTab: true
                    Keys.onSpacePressed: chip.view.tap()
                    Keys.onReturnPressed: chip.view.tap()
                    Keys.onEnterPressed: chip.view.tap()
                    FocusRing {}
                    MouseArea {
                        id: chipMouse
                        anchors.fill: parent
                        onClicked: chip.view.tap()
                    }
                }
            }
        }
    }
}
