pragma ComponentBehavior: Bound
import QtQuick
import Woofsy

// A file chooser sheet (the photo picker, "Save As"): Cancel, the title and
// Save across the top; then the file name when saving, the folder's
// location with Up, shortcuts and the filter, a line saying what went wrong,
// and the folder's entries on a card. While the desktop's own chooser is in
// charge, only a line about it. Everything shown is an outlet; every tap,
// Enter and Escape goes to the chooser, which decides.
Rectangle {
    id: screen
    required property ControllerProxy controller
    color: Theme.sheet
    radius: Theme.sheetRadius
    focus: true

    readonly property var cancelButton: controller.outlet("cancelButton")
    readonly property var confirmButton: controller.outlet("confirmButton")
    readonly property var browser: controller.outlet("browserView")
    readonly property var nameField: controller.outlet("nameField")
    readonly property var locationField: controller.outlet("locationField")
    readonly property var upButton: controller.outlet("upButton")
    readonly property var homeButton: controller.outlet("homeButton")
    readonly property var picturesButton: controller.outlet("picturesButton")
    readonly property var filterButton: controller.outlet("filterButton")
    readonly property var messageLabel: controller.outlet("messageLabel")
    readonly property var emptyLabel: controller.outlet("emptyLabel")
    readonly property var tableView: controller.outlet("tableView")
    readonly property var desktop: controller.outlet("desktopView")
    readonly property var desktopLabel: controller.outlet("desktopLabel")
    readonly property var desktopButton: controller.outlet("desktopButton")
    readonly property var rows: tableView.sections !== undefined && tableView.sections.length > 0
                                ? tableView.sections[0].rows : []

    function textOf(view) { return view && view.text !== undefined ? view.text : "" }
    function titleOf(view) { return view && view.title !== undefined ? view.title : "" }

    Keys.onEscapePressed: screen.controller.sendAction("cancel")
    Component.onCompleted: {
        if (!screen.nameField.hidden) nameInput.forceActiveFocus()
        else list.forceActiveFocus()
    }

    // A word-button of the top bar (Cancel, Save).
    component BarButton: Text {
        id: barButton
        property var view
        readonly property bool enabledNow: view.enabled !== false
        visible: !view.hidden
        text: screen.titleOf(view)
        textFormat: Text.PlainText
        font.family: Theme.fontFamily
        font.pixelSize: Theme.headline
        color: Theme.purple
        opacity: enabledNow ? (mouse.pressed ? 0.6 : 1) : 0.4
        Accessible.role: Accessible.Button
        Accessible.name: text
        Accessible.onPressAction: barButton.view.tap()
        activeFocusOnTab: true
        Keys.onSpacePressed: barButton.view.tap()
        Keys.onReturnPressed: barButton.view.tap()
        Keys.onEnterPressed: barButton.view.tap()
        FocusRing {}
        MouseArea {
            id: mouse
            anchors.fill: parent
            anchors.margins: -Theme.space10
            enabled: barButton.enabledNow
            onClicked: barButton.view.tap()
        }
    }

    // A rounded chip for a shortcut or the filter.
    component Chip: Rectangle {
        id: chip
        property var view
        property string suffix: ""
        visible: !view.hidden
        height: 34
        width: chipText.implicitWidth + 28
        radius: height / 2
        color: chipMouse.pressed ? Theme.pressedFill : Theme.card
        border.color: Theme.separator
        Text {
            id: chipText
            anchors.centerIn: parent
            text: screen.titleOf(chip.view) + chip.suffix
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: Theme.subheadline
            color: Theme.purple
        }
        Accessible.role: Accessible.Button
        Accessible.name: screen.titleOf(chip.view)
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

    Rectangle { y: 55; width: parent.width; height: 1; color: Theme.separator }

    // Wider windows keep the chooser at a readable width, centred.
    Item {
        id: page
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, 640)

        Item {
            id: bar
            width: parent.width
            height: 56
            BarButton {
                x: 18
                anchors.verticalCenter: parent.verticalCenter
                view: screen.cancelButton
            }
            Text {
                anchors.centerIn: parent
                width: parent.width - 200
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                text: screen.textOf(screen.controller.outlet("titleLabel"))
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: Theme.headline
                font.bold: true
                color: Theme.ink
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            BarButton {
                anchors.right: parent.right
                anchors.rightMargin: Theme.space18
                anchors.verticalCenter: parent.verticalCenter
                view: screen.confirmButton
                font.bold: true
            }
        }

        // The app's own chooser.
        Item {
            id: browserArea
            visible: !screen.browser.hidden
            anchors.top: bar.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: Theme.space16

            Column {
                id: controls
                width: parent.width
                spacing: Theme.space12

                Rectangle {  // the file name, when saving
                    visible: !screen.nameField.hidden
                    width: parent.width
                    height: 50
                    radius: Theme.fieldRadius
                    color: Theme.card
                    border.color: nameInput.activeFocus ? Theme.purple : Theme.separator
                    Text {
                        id: nameCaption
                        x: 14
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Name")
                        textFormat: Text.PlainText
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.callout
                        color: Theme.secondaryText
                    }
                    TextInput {
                        id: nameInput
                        anchors.left: nameCaption.right
                        anchors.leftMargin: Theme.space12
                        anchors.right: parent.right
                        anchors.rightMargin: Theme.space14
                        anchors.verticalCenter: parent.verticalCenter
                        clip: true
                        text: screen.textOf(screen.nameField)
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.body
                        color: Theme.ink
                        selectByMouse: true
                        selectionColor: Theme.purple40
                        onTextChanged: if (text !== screen.nameField.text) screen.nameField.enterText(text)
                        onAccepted: screen.controller.sendAction("confirm")
                        Keys.onEscapePressed: screen.controller.sendAction("cancel")
                        Accessible.role: Accessible.EditableText
                        Accessible.name: qsTr("File name")
                        Component.onCompleted: {
                            // The name is offered ready to type over, its extension kept.
                            var dot = text.lastIndexOf(".")
                            select(0, dot > 0 ? dot : text.length)
                        }
                    }
                }

                Row {  // where we are
                    width: parent.width
                    height: 44
                    spacing: Theme.space8
                    Rectangle {
                        id: up
                        width: 44
                        height: 44
                        radius: width / 2
                        color: upMouse.pressed ? Theme.pressedFill : Theme.card
                        border.color: Theme.separator
                        opacity: screen.upButton.enabled === false ? 0.4 : 1
                        Text {
                            anchors.centerIn: parent
                            anchors.verticalCenterOffset: -2
                            text: "\u2039"
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.backChevron
                            color: Theme.purple
                        }
                        Accessible.role: Accessible.Button
                        Accessible.name: screen.titleOf(screen.upButton)
                        Accessible.onPressAction: screen.upButton.tap()
                        activeFocusOnTab: true
                        Keys.onSpacePressed: screen.upButton.tap()
                        Keys.onReturnPressed: screen.upButton.tap()
                        Keys.onEnterPressed: screen.upButton.tap()
                        FocusRing {}
                        MouseArea {
                            id: upMouse
                            anchors.fill: parent
                            onClicked: screen.upButton.tap()
                        }
                    }
                    Rectangle {
                        width: parent.width - up.width - parent.spacing
                        height: 44
                        radius: Theme.fieldRadius
                        color: Theme.card
                        border.color: locationInput.activeFocus ? Theme.purple : Theme.separator
                        TextInput {
                            id: locationInput
                            anchors.fill: parent
                            anchors.leftMargin: Theme.space12
                            anchors.rightMargin: Theme.space12
                            verticalAlignment: TextInput.AlignVCenter
                            clip: true
                            text: screen.textOf(screen.locationField)
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.subheadline
                            color: Theme.ink
                            selectByMouse: true
                            selectionColor: Theme.purple40
                            // The end of a long path is the part that tells folders apart.
                            onTextChanged: if (!activeFocus) cursorPosition = length
                            onAccepted: screen.locationField.enterText(text)
                            Keys.onEscapePressed: screen.controller.sendAction("cancel")
                            Accessible.role: Accessible.EditableText
                            Accessible.name: qsTr("Location")
                        }
                    }
                }

                Item {  // shortcuts and the filter
                    width: parent.width
                    height: 34
                    Row {
                        spacing: Theme.space8
                        Chip { view: screen.homeButton }
                        Chip { view: screen.picturesButton }
                    }
                    Chip {
                        anchors.right: parent.right
                        view: screen.filterButton
                        suffix: "  \u25BE"
                    }
                }

                Text {
                    id: message
                    width: parent.width
                    visible: text !== ""
                    text: screen.textOf(screen.messageLabel)
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.subheadline
                    font.bold: true
                    color: Theme.errorText
                    Accessible.role: Accessible.AlertMessage
                    Accessible.name: text
                    // Said again: it nods, so the same words are seen to be new.
                    transform: Translate { id: nod }
                    SequentialAnimation {
                        id: nodding
                        NumberAnimation { target: nod; property: "x"; to: -6; duration: 50 }
                        NumberAnimation { target: nod; property: "x"; to: 6; duration: 80 }
                        NumberAnimation { target: nod; property: "x"; to: -3; duration: 60 }
                        NumberAnimation { target: nod; property: "x"; to: 0; duration: 50 }
                    }
                    Connections {
                        target: screen.messageLabel
                        function onTransitionStarted() {
                            nodding.restart()
                            App.announce(message)
                        }
                    }
                }
            }

            Rectangle {  // the folder's entries
                anchors.top: controls.bottom
                anchors.topMargin: Theme.space12
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                radius: Theme.groupRadius
                color: Theme.card
                clip: true

                ListView {
                    id: list
                    anchors.fill: parent
                    anchors.topMargin: Theme.space4
                    anchors.bottomMargin: Theme.space4
                    clip: true
                    model: screen.rows
                    boundsBehavior: Flickable.StopAtBounds
                    keyNavigationEnabled: true
                    highlightMoveDuration: 0
                    // No row stands out until the arrow keys move to one.
                    currentIndex: -1
                    onModelChanged: currentIndex = -1
                    Accessible.role: Accessible.List
                    Accessible.name: qsTr("Files")
                    Keys.onReturnPressed: if (currentIndex >= 0) screen.rows[currentIndex].select()
                    Keys.onEnterPressed: if (currentIndex >= 0) screen.rows[currentIndex].select()
                    delegate: FileChooserCell {
                        id: file
                        required property var modelData
                        required property int index
                        cell: modelData
                        width: ListView.view.width
                        current: ListView.isCurrentItem && list.activeFocus
                        Rectangle {
                            visible: file.index > 0
                            x: 56
                            width: parent.width - x
                            height: 1
                            color: Theme.separator
                        }
                    }
                }

                Text {
                    anchors.centerIn: parent
                    width: parent.width - 48
                    visible: text !== ""
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: screen.textOf(screen.emptyLabel)
                    textFormat: Text.PlainText
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.callout
                    color: Theme.secondaryText
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }

        // While the desktop's chooser is in charge.
        Column {
            visible: !screen.desktop.hidden
            anchors.centerIn: parent
            width: parent.width - 64
            spacing: Theme.space20

            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: screen.textOf(screen.desktopLabel)
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: Theme.body
                color: Theme.ink
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Rectangle {
                id: again
                visible: !screen.desktopButton.hidden
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(parent.width, againText.implicitWidth + 48)
                height: 50
                radius: height / 2
                color: Theme.purple
                opacity: againMouse.pressed ? 0.8 : 1
                Text {
                    id: againText
                    anchors.centerIn: parent
                    text: screen.titleOf(screen.desktopButton)
                    textFormat: Text.PlainText
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.body
                    font.bold: true
                    color: "white"
                }
                Accessible.role: Accessible.Button
                Accessible.name: againText.text
                Accessible.onPressAction: screen.desktopButton.tap()
                activeFocusOnTab: true
                Keys.onSpacePressed: screen.desktopButton.tap()
                Keys.onReturnPressed: screen.desktopButton.tap()
                Keys.onEnterPressed: screen.desktopButton.tap()
                FocusRing {}
                MouseArea {
                    id: againMouse
                    anchors.fill: parent
                    onClicked: screen.desktopButton.tap()
                }
            }
        }
    }
}
