import QtQuick
import Woofsy

// A notice over the bottom of a screen (a NoticeView outlet): a dark pill
// with its words and, when the notice has one, its action's button. It fades
// in and out; a screen reader hears it when it appears.
Rectangle {
    id: notice
    required property var view
    readonly property string actionTitle: view.actionTitle !== undefined ? view.actionTitle : ""
    anchors.horizontalCenter: parent.horizontalCenter
    anchors.bottom: parent.bottom
    anchors.bottomMargin: Theme.space28
    width: Math.min(parent.width - 2 * Theme.space16, row.implicitWidth + 2 * Theme.space20)
    height: 48
    radius: height / 2
    color: Theme.ink70
    opacity: view.hidden ? 0 : 1
    visible: opacity > 0
    Behavior on opacity { NumberAnimation { duration: 200 } }
    onVisibleChanged: if (visible) App.announce(words)

    Row {
        id: row
        anchors.centerIn: parent
        spacing: Theme.space16
        Text {
            id: words
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, notice.parent.width - 2 * Theme.space16 - 2 * Theme.space20
                            - (undo.visible ? undo.width + row.spacing : 0))
            elide: Text.ElideRight
            text: notice.view.text !== undefined ? notice.view.text : ""
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: Theme.callout
            font.bold: true
            color: "white"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Text {
            id: undo
            anchors.verticalCenter: parent.verticalCenter
            visible: notice.actionTitle !== ""
            text: notice.actionTitle
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: Theme.callout
            font.bold: true
            color: Theme.pink
            Accessible.role: Accessible.Button
            Accessible.name: text
            Accessible.onPressAction: notice.view.tap()
            activeFocusOnTab: visible
            Keys.onSpacePressed: notice.view.tap()
            Keys.onReturnPressed: notice.view.tap()
            Keys.onEnterPressed: notice.view.tap()
            FocusRing {}
            MouseArea {
                anchors.fill: parent
                anchors.margins: -Theme.space12
                onClicked: notice.view.tap()
            }
        }
    }
}
