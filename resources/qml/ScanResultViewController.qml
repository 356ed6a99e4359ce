import QtQuick

// The result: the photo on top, the breed's name large beneath it (a tap
// speaks it) with a quiet "likely" when it is not sure and a bar of how sure,
// then the rows as cards. A tap on the photo opens it full screen.
Rectangle {
    id: screen
    required property var controller
    Theme { id: theme }
    color: theme.cream

    readonly property var photo: controller.outlet("imageView")
    readonly property var nameLabel: controller.outlet("breedNameLabel")
    readonly property var likely: controller.outlet("likelyLabel")
    readonly property var sureBar: controller.outlet("confidenceBar")
    readonly property var sureLabel: controller.outlet("confidenceLabel")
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
                        Accessible.name: qsTr("%1 to %2, blue to red").arg(lessText.view.text).arg(moreText.view.text)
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
                Accessible.name: qsTr("Photo")
                Accessible.description: qsTr("Opens the photo full screen")
                Accessible.onPressAction: screen.photo.tap()
                activeFocusOnTab: true
                Keys.onSpacePressed: screen.photo.tap()
                Keys.onReturnPressed: screen.photo.tap()
                Keys.onEnterPressed: screen.photo.tap()
                FocusRing { cornerRadius: 26 }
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
                // "likely" follows the name's last line, or goes under the
                // name when that line has no room left.
                readonly property bool likelyInline:
                    nameLayout.lastLineEnd + 10 + likelyText.implicitWidth <= nameText.width
                readonly property real likelyBelow:
                    likelyText.visible && !likelyInline ? likelyText.implicitHeight + 2 : 0
                height: Math.max(nameText.implicitHeight + likelyBelow, 44)

                WoofsyLabel {
                    id: nameText
                    anchors.left: parent.left
                    anchors.right: speaker.left
                    anchors.rightMargin: 12
                    y: (parent.height - implicitHeight - parent.likelyBelow) / 2
                    view: screen.nameLabel
                    font.family: theme.fontFamily
                    font.pixelSize: 32
                    font.bold: true
                    color: theme.ink
                    wrapMode: Text.Wrap
                }
                Text {  // the name laid out unseen, as above, to learn where its last line ends
                    id: nameLayout
                    property real lastLineEnd: 0
                    width: nameText.width
                    opacity: 0
                    Accessible.ignored: true
                    text: screen.nameLabel.text !== undefined ? screen.nameLabel.text : ""
                    textFormat: Text.PlainText
                    font: nameText.font
                    wrapMode: Text.Wrap
                    onLineLaidOut: (line) => { if (line.isLast) lastLineEnd = line.implicitWidth }
                }
                FontMetrics { id: nameMetrics; font: nameText.font }
                WoofsyLabel {
                    id: likelyText
                    // On the baseline of the name's last line, or just under it.
                    x: parent.likelyInline ? nameLayout.lastLineEnd + 10 : 0
                    y: parent.likelyInline
                       ? nameText.y + nameText.height - nameMetrics.descent - likelyMetrics.ascent
                       : nameText.y + nameText.height + 2
                    view: screen.likely
                    font.family: theme.fontFamily
                    font.pixelSize: 18
                    font.italic: true
                    color: theme.secondaryText
                }
                FontMetrics { id: likelyMetrics; font: likelyText.font }
                Rectangle {
                    id: speaker
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 44
                    height: 44
                    radius: 22
                    color: "#1F4B2A8C"
                    Accessible.role: Accessible.Button
                    Accessible.name: qsTr("Say the name")
                    Accessible.description: qsTr("Says the breed's name aloud")
                    Accessible.onPressAction: screen.nameLabel.tap()
                    activeFocusOnTab: true
                    Keys.onSpacePressed: screen.nameLabel.tap()
                    Keys.onReturnPressed: screen.nameLabel.tap()
                    Keys.onEnterPressed: screen.nameLabel.tap()
                    FocusRing {}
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

            // How sure the models are of the name.
            Item {
                x: 20
                width: parent.width - 40
                visible: !screen.sureBar.hidden
                height: visible ? 28 : 0
                Text {
                    id: sureCaption
                    anchors.left: parent.left
                    anchors.verticalCenter: sureTrack.verticalCenter
                    text: qsTr("how sure")
                    textFormat: Text.PlainText
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    font.family: theme.fontFamily
                    font.pixelSize: 13
                    color: theme.secondaryText
                }
                Rectangle {
                    id: sureTrack
                    readonly property real progress: screen.sureBar.progress !== undefined
                                                     ? screen.sureBar.progress : 0
                    anchors.left: sureCaption.right
                    anchors.leftMargin: 10
                    anchors.right: surePercent.left
                    anchors.rightMargin: 10
                    y: 10
                    height: 8
                    radius: 4
                    color: theme.barTrack
                    Rectangle {
                        width: Math.round(parent.width * sureTrack.progress)
                        height: parent.height
                        radius: Math.min(parent.radius, width / 2)
                        color: theme.purple
                    }
                }
                WoofsyLabel {
                    id: surePercent
                    anchors.right: parent.right
                    anchors.rightMargin: 56
                    anchors.verticalCenter: sureTrack.verticalCenter
                    view: screen.sureLabel
                    font.family: theme.fontFamily
                    font.pixelSize: 13
                    font.bold: true
                    color: theme.purple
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
                        Accessible.description: qsTr("Tells the breed it really is")
                        Accessible.onPressAction: screen.notRight.tap()
                        activeFocusOnTab: true
                        Keys.onSpacePressed: screen.notRight.tap()
                        Keys.onReturnPressed: screen.notRight.tap()
                        Keys.onEnterPressed: screen.notRight.tap()
                        FocusRing {}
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
