import QtQuick
import Woofsy

// The scan history: a search box, then the kept scans as cards, newest
// first, with "Clear History" at the end; a friendly picture when there is
// nothing to show.
Rectangle {
    id: screen
    required property ControllerProxy controller
    color: Theme.cream

    readonly property var search: controller.outlet("searchField")
    readonly property var clearButton: controller.outlet("clearButton")
    readonly property var empty: controller.outlet("emptyView")

    SearchField {
        id: searchBox
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: Theme.space16
        height: visible ? implicitHeight : 0
        view: screen.search
    }

    WoofsyTableView {
        anchors.top: searchBox.bottom
        anchors.topMargin: searchBox.visible ? 10 : 0
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        view: screen.controller.outlet("tableView")
        cardRows: true
        footer: Item {
            width: parent ? parent.width : 0
            height: clearLink.visible ? 64 : 0
            Text {
                id: clearLink
                anchors.centerIn: parent
                visible: !screen.clearButton.hidden
                text: screen.clearButton.title !== undefined ? screen.clearButton.title : ""
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: Theme.body
                font.bold: true
                color: Theme.danger
                opacity: clearMouse.pressed ? 0.6 : 1
                Accessible.role: Accessible.Button
                Accessible.name: text
                Accessible.onPressAction: screen.clearButton.tap()
                activeFocusOnTab: true
                Keys.onSpacePressed: screen.clearButton.tap()
                Keys.onReturnPressed: screen.clearButton.tap()
                Keys.onEnterPressed: screen.clearButton.tap()
                FocusRing {}
                MouseArea {
                    id: clearMouse
                    anchors.fill: parent
                    anchors.margins: -Theme.space12
                    onClicked: screen.clearButton.tap()
                }
            }
        }
    }

    Column {
        visible: !screen.empty.hidden
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -30
        width: parent.width - 64
        spacing: Theme.space14
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 132
            height: 132
            radius: width / 2
            gradient: Gradient {
                GradientStop { position: 0; color: Theme.purple15 }
                GradientStop { position: 1; color: Theme.pink15 }
            }
            Icon {
                anchors.centerIn: parent
                width: 84
                height: 84
                name: "dog"
                color: Theme.purple
                lineWidth: 5
            }
        }
        WoofsyLabel {
            width: parent.width
            view: screen.controller.outlet("emptyTitleLabel")
            horizontalAlignment: Text.AlignHCenter
            font.family: Theme.fontFamily
            font.pixelSize: Theme.title2
            font.bold: true
            color: Theme.ink
            wrapMode: Text.Wrap
        }
        WoofsyLabel {
            width: parent.width
            view: screen.controller.outlet("emptyMessageLabel")
            horizontalAlignment: Text.AlignHCenter
            font.family: Theme.fontFamily
            font.pixelSize: Theme.callout
            color: Theme.secondaryText
            wrapMode: Text.Wrap
            lineHeight: 1.2
        }
    }

    Notice { view: screen.controller.outlet("noticeView") }
}
