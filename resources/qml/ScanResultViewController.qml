import QtQuick

// The result: the photo on top, the breed's name large beneath it (a tap
// speaks it), then the rows as cards. A tap on the photo opens it full screen.
Rectangle {
    id: screen
    required property var controller
    Theme { id: theme }
    color: theme.cream

    readonly property var photo: controller.outlet("imageView")
    readonly property var nameLabel: controller.outlet("breedNameLabel")
    readonly property var notRight: controller.outlet("notRightButton")
    readonly property var correction: controller.outlet("correctionLabel")
    readonly property var heatMap: controller.outlet("heatMapView")
    readonly property var heatMapSwitch: controller.outlet("heatMapSwitch")

    WoofsyTableView {
        anchors.fill: parent
        view: screen.controller.outlet("tableView")
        cardRows: true
        header: Column {
            width: parent ? parent.width : 0
            spacing: 0

            Item { width: 1; height: 14 }
            Item {
                id: photoFrame
                x: 16
                width: parent.width - 32
                height: Math.round(width * 0.82)

                Rectangle {  // soft shadow
                    anchors.fill: parent
                    anchors.topMargin: 4
                    anchors.bottomMargin: -4
                    radius: 22
                    color: "#1A1C1530"
                }
                WoofsyImage {
                    anchors.fill: parent
                    view: screen.photo
                    fillMode: Image.PreserveAspectCrop
                }
                WoofsyImage {  // "why this breed": photo-sized, so it lies where the photo does
                    anchors.fill: parent
                    view: screen.heatMap
                    fillMode: Image.PreserveAspectCrop
                }
                // Rounds the photo's corners: a frame in the background colour.
                Rectangle {
                    anchors.fill: parent
                    anchors.margins: -12
                    radius: 34
                    color: "transparent"
                    border.width: 12
                    border.color: theme.cream
                }
                // The legend, on the photo while the heat map shows.
                Rectangle {
                    anchors.left: parent.left
                    anchors.bottom: parent.bottom
                    anchors.margins: 12
                    width: legend.implicitWidth + 20
                    height: 34
                    radius: 17
                    color: "#B31C1530"
                    visible: !screen.heatMap.hidden
                    Row {
                        id: legend
                        anchors.centerIn: parent
                        spacing: 8
                        Accessible.role: Accessible.StaticText
                        Accessible.name: lessText.view.text + " to " + moreText.view.text + ", blue to red"
                        WoofsyLabel {
                            id: lessText
                            anchors.verticalCenter: parent.verticalCenter
                            view: screen.controller.outlet("heatMapLessLabel")
                            font.family: theme.fontFamily
                            font.pixelSize: 13
                            color: "white"
                        }
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 96
                            height: 10
                            radius: 5
                            gradient: Gradient {  // the overlay's ramp
                                orientation: Gradient.Horizontal
                                GradientStop { position: 0.0; color: "#0000FF" }
                                GradientStop { position: 0.25; color: "#00FFFF" }
                                GradientStop { position: 0.5; color: "#00FF00" }
                                GradientStop { position: 0.75; color: "#FFFF00" }
                                GradientStop { position: 1.0; color: "#FF0000" }
                            }
                        }
                        WoofsyLabel {
                            id: moreText
                            anchors.verticalCenter: parent.verticalCenter
                            view: screen.controller.outlet("heatMapMoreLabel")
                            font.family: theme.fontFamily
                            font.pixelSize: 13
                            color: "white"
                        }
                    }
                }
                Rectangle {  // a hint that the photo opens
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.margins: 12
                    width: 34
                    height: 34
                    radius: 17
                    color: "#8C1C1530"
                    Icon {
                        anchors.fill: parent
                        anchors.margins: 10
                        name: "expand"
                        lineWidth: 2
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: screen.photo.tap()
                }
                Accessible.role: Accessible.Button
                Accessible.name: "Photo"
                Accessible.description: "Opens the photo full screen"
                Accessible.onPressAction: screen.photo.tap()
            }

            // "Why this breed": the switch laying the heat map over the photo.
            Item {
                x: 20
                width: parent.width - 40
                visible: !screen.heatMapSwitch.hidden
                height: visible ? 48 : 0
                Row {
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 10
                    WoofsySwitch {
                        anchors.verticalCenter: parent.verticalCenter
                        view: screen.heatMapSwitch
                        accessibleName: heatMapTitle.view.text !== undefined ? heatMapTitle.view.text : ""
                    }
                    WoofsyLabel {
                        id: heatMapTitle
                        anchors.verticalCenter: parent.verticalCenter
                        view: screen.controller.outlet("heatMapTitleLabel")
                        font.family: theme.fontFamily
                        font.pixelSize: 15
                        font.bold: true
                        color: theme.ink
                    }
                }
            }
            Item { width: 1; height: 6 }
            Item {
                x: 20
                width: parent.width - 40
                height: Math.max(nameText.implicitHeight, 44)

                WoofsyLabel {
                    id: nameText
                    anchors.left: parent.left
                    anchors.right: speaker.left
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    view: screen.nameLabel
                    font.family: theme.fontFamily
                    font.pixelSize: 32
                    font.bold: true
                    color: theme.ink
                    wrapMode: Text.Wrap
                }
                Rectangle {
                    id: speaker
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 44
                    height: 44
                    radius: 22
                    color: "#1F4B2A8C"
                    Accessible.role: Accessible.Button
                    Accessible.name: "Say the name"
                    Accessible.onPressAction: screen.nameLabel.tap()
                    Icon {
                        anchors.centerIn: parent
                        width: 24
                        height: 24
                        name: "speaker"
                        color: theme.purple
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: screen.nameLabel.tap()
                }
            }

            // A kept scan: what the user said it is, and the way to say so.
            Item {
                x: 20
                width: parent.width - 40
                visible: !screen.notRight.hidden || !screen.correction.hidden
                height: visible ? historyRow.implicitHeight + 10 : 0
                Flow {
                    id: historyRow
                    y: 8
                    width: parent.width
                    spacing: 10
                    Rectangle {
                        visible: !screen.correction.hidden
                        width: correctionText.implicitWidth + 24
                        height: 32
                        radius: 16
                        color: "#1FE0457B"
                        WoofsyLabel {
                            id: correctionText
                            anchors.centerIn: parent
                            view: screen.correction
                            font.family: theme.fontFamily
                            font.pixelSize: 14
                            font.bold: true
                            color: theme.pink
                        }
                    }
                    Text {
                        id: notRightLink
                        visible: !screen.notRight.hidden
                        height: 32
                        verticalAlignment: Text.AlignVCenter
                        text: screen.notRight.title !== undefined ? screen.notRight.title : ""
                        textFormat: Text.PlainText
                        font.family: theme.fontFamily
                        font.pixelSize: 15
                        font.bold: true
                        font.underline: notRightMouse.containsMouse
                        color: theme.purple
                        opacity: notRightMouse.pressed ? 0.6 : 1
                        Accessible.role: Accessible.Button
                        Accessible.name: text
                        Accessible.onPressAction: screen.notRight.tap()
                        MouseArea {
                            id: notRightMouse
                            anchors.fill: parent
                            anchors.margins: -8
                            hoverEnabled: true
                            onClicked: screen.notRight.tap()
                        }
                    }
                }
            }
        }
    }
}
