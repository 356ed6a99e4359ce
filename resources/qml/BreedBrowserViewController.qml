pragma ComponentBehavior: Bound
import QtQuick
import Woofsy

// The breed browser: a search box, the size chips and the origin chip, how
// many breeds show, then the breeds as cards.
Rectangle {
    id: screen
    required property ControllerProxy controller
    color: Theme.cream

    Column {
        id: filters
        anchors.top: parent.top
        anchors.topMargin: Theme.space16
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: Theme.space10

        SearchField {
            x: 16
            width: parent.width - 32
            height: implicitHeight
            view: screen.controller.outlet("searchField")
        }
        Flickable {  // the size chips scroll sideways on a narrow window
            width: parent.width
            height: 34
            contentWidth: sizes.width + 32
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            Row {
                id: sizes
                x: 16
                spacing: Theme.space8
                Repeater {
                    model: ["sizeAllChip", "sizeToyChip", "sizeSmallChip", "sizeMediumChip", "sizeLargeChip",
                            "sizeGiantChip"]
                    delegate: FilterChipButton {
                        required property string modelData
                        compact: true
                        view: screen.controller.outlet(modelData)
                    }
                }
            }
        }
        Item {
            x: 16
            width: parent.width - 32
            height: 34
            FilterChipButton {
                view: screen.controller.outlet("originButton")
                suffix: "  \u25BE"
            }
            WoofsyLabel {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                view: screen.controller.outlet("countLabel")
                font.family: Theme.fontFamily
                font.pixelSize: Theme.footnote
                color: Theme.secondaryText
            }
        }
    }

    WoofsyTableView {
        anchors.top: filters.bottom
        anchors.topMargin: Theme.space12
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        view: screen.controller.outlet("tableView")
        cardRows: true
    }

    WoofsyLabel {
        anchors.top: filters.bottom
        anchors.topMargin: 80  // down in the room the rows would fill
        x: 32
        width: parent.width - 64
        view: screen.controller.outlet("emptyLabel")
        horizontalAlignment: Text.AlignHCenter
        font.family: Theme.fontFamily
        font.pixelSize: Theme.body
        color: Theme.secondaryText
        wrapMode: Text.Wrap
    }
}
