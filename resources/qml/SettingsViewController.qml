import QtQuick
import Woofsy

// Settings: grouped rows on a soft background, then a note on privacy with
// the link to the full policy.
Rectangle {
    id: screen
    required property ControllerProxy controller
    color: Theme.groupedBackground

    readonly property var seeMore: controller.outlet("seeMoreButton")

    WoofsyTableView {
        anchors.fill: parent
        view: screen.controller.outlet("tableView")
        footer: Column {
            width: parent ? parent.width : 0
            spacing: Theme.space6

            Text {
                x: 28
                width: parent.width - 2 * x
                wrapMode: Text.Wrap
                text: qsTr("Woofsy recognises breeds on this device. Your photos are never uploaded.")
                textFormat: Text.PlainText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                font.family: Theme.fontFamily
                font.pixelSize: Theme.footnote
                color: Theme.secondaryText
            }
            Text {
                id: link
                x: 28
                visible: !screen.seeMore.hidden
                text: screen.seeMore.title !== undefined ? screen.seeMore.title : ""
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: Theme.subheadline
                font.bold: true
                font.underline: linkMouse.containsMouse
                color: Theme.purple
                opacity: linkMouse.pressed ? 0.6 : 1
                Accessible.role: Accessible.Link
                Accessible.name: text
                Accessible.onPressAction: screen.seeMore.tap()
                activeFocusOnTab: true
                Keys.onSpacePressed: screen.seeMore.tap()
                Keys.onReturnPressed: screen.seeMore.tap()
                Keys.onEnterPressed: screen.seeMore.tap()
                FocusRing {}
                MouseArea {
                    id: linkMouse
                    anchors.fill: parent
                    anchors.margins: -Theme.space8
                    hoverEnabled: true
                    onClicked: screen.seeMore.tap()
                }
            }
        }
    }
}
