pragma ComponentBehavior: Bound
import QtQuick
import Woofsy

// An alert: title, message and its buttons stacked, the preferred look of a
// phone alert.
Rectangle {
    id: card
    property ControllerProxy controller
    width: 290
    height: column.height
    radius: Theme.panelRadius
    color: Theme.sheet
    Accessible.role: Accessible.AlertMessage
    Accessible.name: card.controller ? card.controller.title : ""
    Accessible.description: card.controller ? card.controller.message : ""

    Column {
        id: column
        width: parent.width

        Item { width: 1; height: 20 }
        Text {
            width: parent.width - 32
            anchors.horizontalCenter: parent.horizontalCenter
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: card.controller ? card.controller.title : ""
            textFormat: Text.PlainText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.headline
            font.bold: true
            color: Theme.ink
        }
        Item { width: 1; height: 6 }
        Text {
            width: parent.width - 32
            anchors.horizontalCenter: parent.horizontalCenter
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: card.controller ? card.controller.message : ""
            textFormat: Text.PlainText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.footnote
            color: Theme.ink
        }
        Item { width: 1; height: 18 }
        Repeater {
            model: card.controller ? card.controller.actions : []
            delegate: Item {
                id: choice
                required property var modelData
                required property int index
                width: column.width
                height: 46
                Accessible.role: Accessible.Button
                Accessible.name: modelData.title
                Accessible.onPressAction: card.controller.chooseAlertAction(index)
                activeFocusOnTab: true
                Keys.onSpacePressed: card.controller.chooseAlertAction(index)
                Keys.onReturnPressed: card.controller.chooseAlertAction(index)
                Keys.onEnterPressed: card.controller.chooseAlertAction(index)
                FocusRing {}
                Rectangle { width: parent.width; height: 1; color: Theme.separator }
                Text {
                    anchors.centerIn: parent
                    text: choice.modelData.title
                    textFormat: Text.PlainText
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.headline
                    font.bold: choice.modelData.style === 1
                    color: choice.modelData.style === 2 ? Theme.destructive : Theme.purple
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: card.controller.chooseAlertAction(choice.index)
                }
            }
        }
    }
}
