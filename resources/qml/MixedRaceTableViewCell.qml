pragma ComponentBehavior: Bound
import QtQuick

// A mixed breed: the closest breeds with their likelihoods as bars, on a
// card, and a chip per breed that opens its page. A screen reader reads the
// list as one line of text instead of the bars.
Item {
    id: row
    // Untyped: a var keeps the CellProxy alive while a reloading table tears
    // this layout down (the QML engine deletes a row no longer shown once no
    // layout holds it); a typed property would not hold it.
    required property var cell
    implicitHeight: column.implicitHeight + 44

    CardBackground { anchors.fill: parent }
    Rectangle {  // a pink accent on the card's edge
        x: 0
        y: 22
        width: 5
        height: parent.height - 44
        radius: width / 2
        color: Theme.pink
    }

    Column {
        id: column
        x: 20
        y: 22
        width: row.width - 40
        spacing: Theme.space8
        SectionTitle { text: qsTr("Closest matches") }
        Column {
            id: bars
            readonly property var list: row.cell.outlet("topBreedsLabel")
            width: parent.width
            topPadding: Theme.space4
            spacing: Theme.space12
            Accessible.role: Accessible.StaticText
            Accessible.name: list.text !== undefined ? list.text : ""
            Repeater {
                model: 5
                delegate: Column {
                    id: bar
                    required property int index
                    readonly property var view: row.cell.outlet("breedBar" + index)
                    readonly property real progress: view.progress !== undefined ? view.progress : 0
                    // The longest bar, in the accent colour.
                    readonly property bool leading: index === 0
                    visible: !view.hidden
                    width: bars.width
                    spacing: Theme.space5
                    Item {
                        width: parent.width
                        height: barName.implicitHeight
                        Text {
                            id: barName
                            readonly property var view: row.cell.outlet("breedBarNameLabel" + bar.index)
                            anchors.left: parent.left
                            anchors.right: barPercent.left
                            anchors.rightMargin: Theme.space12
                            text: view.text !== undefined ? view.text : ""
                            textFormat: Text.PlainText
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.callout
                            font.bold: bar.leading
                            color: Theme.ink
                            elide: Text.ElideRight
                            Accessible.ignored: true
                        }
                        Text {
                            id: barPercent
                            readonly property var view: row.cell.outlet("breedBarPercentLabel" + bar.index)
                            anchors.right: parent.right
                            text: view.text !== undefined ? view.text : ""
                            textFormat: Text.PlainText
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.callout
                            font.bold: true
                            color: bar.leading ? Theme.pink : Theme.purple
                            Accessible.ignored: true
                        }
                    }
                    Rectangle {  // the whole, with the breed's share filled in
                        width: parent.width
                        height: 10
                        radius: height / 2
                        color: Theme.barTrack
                        Rectangle {
                            width: Math.round(parent.width * bar.progress)
                            height: parent.height
                            radius: Math.min(parent.radius, width / 2)
                            color: bar.leading ? Theme.pink : Theme.purple
                        }
                    }
                }
            }
        }
        Item { width: 1; height: 2 }
        Flow {
            width: parent.width
            spacing: Theme.space8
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
                    radius: height / 2
                    color: chipMouse.pressed ? Theme.purple18 : Theme.purple10
                    Text {
                        id: chipText
                        anchors.centerIn: parent
                        text: chip.title + "  ›"
                        textFormat: Text.PlainText
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.subheadline
                        font.bold: true
                        color: Theme.purple
                    }
                    Accessible.role: Accessible.Button
                    Accessible.name: chip.title
                    Accessible.description: qsTr("Opens the breed's page")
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
