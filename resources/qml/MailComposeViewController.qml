import QtQuick
import Woofsy

// The e-mail sheet: Cancel, the title and Send across the top, the
// recipients and the subject as fixed lines, then the message.
Rectangle {
    id: screen
    required property ControllerProxy controller
    color: Theme.card
    radius: Theme.sheetRadius

    readonly property var sendButton: controller.outlet("sendButton")
    readonly property var cancelButton: controller.outlet("cancelButton")
    readonly property var messageView: controller.outlet("messageView")

    component BarButton: Text {
        id: barButton
        property var view
        readonly property bool enabledNow: view.enabled === true
        text: view.title !== undefined ? view.title : ""
        textFormat: Text.PlainText
        font.family: Theme.fontFamily
        font.pixelSize: Theme.headline
        color: Theme.purple
        opacity: enabledNow ? (mouse.pressed ? 0.6 : 1) : 0.4
        Accessible.role: Accessible.Button
        Accessible.name: text
        Accessible.onPressAction: if (barButton.enabledNow) barButton.view.tap()
        activeFocusOnTab: true
        Keys.onSpacePressed: if (barButton.enabledNow) barButton.view.tap()
        Keys.onReturnPressed: if (barButton.enabledNow) barButton.view.tap()
        Keys.onEnterPressed: if (barButton.enabledNow) barButton.view.tap()
        FocusRing {}
        MouseArea {
            id: mouse
            anchors.fill: parent
            anchors.margins: -Theme.space10
            enabled: barButton.enabledNow
            onClicked: barButton.view.tap()
        }
    }

    component Field: Item {
        property string name
        property var view
        width: parent.width
        height: 46
        Accessible.role: Accessible.StaticText
        Accessible.name: name + " " + (view && view.text !== undefined ? view.text : "")
        Text {
            id: fieldName
            x: 18
            anchors.verticalCenter: parent.verticalCenter
            text: parent.name
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: Theme.callout
            color: Theme.secondaryText
        }
        WoofsyLabel {
            anchors.left: fieldName.right
            anchors.leftMargin: Theme.space8
            anchors.right: parent.right
            anchors.rightMargin: Theme.space18
            anchors.verticalCenter: parent.verticalCenter
            view: parent.view
            font.family: Theme.fontFamily
            font.pixelSize: Theme.callout
            color: Theme.ink
        }
        Rectangle {
            x: 18
            anchors.bottom: parent.bottom
            width: parent.width - x
            height: 1
            color: Theme.separator
        }
    }

    Column {
        id: top
        width: parent.width

        Item {
            width: parent.width
            height: 56
            BarButton {
                x: 18
                anchors.verticalCenter: parent.verticalCenter
                view: screen.cancelButton
            }
            Text {
                anchors.centerIn: parent
                text: qsTr("New Message")
                textFormat: Text.PlainText
                Accessible.role: Accessible.Heading
                Accessible.name: text
                font.family: Theme.fontFamily
                font.pixelSize: Theme.headline
                font.bold: true
                color: Theme.ink
            }
            BarButton {
                anchors.right: parent.right
                anchors.rightMargin: Theme.space18
                anchors.verticalCenter: parent.verticalCenter
                view: screen.sendButton
                font.bold: true
            }
        }
        Rectangle { width: parent.width; height: 1; color: Theme.separator }
        Field { name: qsTr("To:"); view: screen.controller.outlet("recipientsLabel") }
        Field { name: qsTr("Subject:"); view: screen.controller.outlet("subjectLabel") }
    }

    Flickable {
        id: scroller
        anchors.top: top.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: Theme.space18
        contentWidth: width
        contentHeight: Math.max(height, message.implicitHeight)
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        TextEdit {
            id: message
            width: scroller.width
            height: Math.max(scroller.height, implicitHeight)
            wrapMode: TextEdit.Wrap
            textFormat: TextEdit.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: Theme.body
            color: Theme.ink
            selectByMouse: true
            focus: true
            Accessible.role: Accessible.EditableText
            Accessible.name: qsTr("Message")
            text: screen.messageView.text !== undefined ? screen.messageView.text : ""
            onTextChanged: if (text !== screen.messageView.text) screen.messageView.enterText(text)

            Text {
                visible: message.text === ""
                text: screen.messageView.placeholder !== undefined ? screen.messageView.placeholder : ""
                textFormat: Text.PlainText
                font: message.font
                color: Theme.faintText
            }
        }
    }
}
