import QtQuick
import Woofsy

// The result: the photo on top, the breed's name large beneath it (a tap
// speaks it) with a quiet "likely" when it is not sure and a bar of how sure,
// then the rows as cards. A tap on the photo opens it full screen. Where the
// room allows, the photo stays in a column of its own beside the name and
// the rows, which scroll.
Rectangle {
    id: screen
    required property ControllerProxy controller
    color: Theme.cream
    readonly property bool usesTheRoom: true

    AdaptiveLayout {
        id: adaptive
        width: screen.width
        height: screen.height
        mediaAspect: 0.82
        // the margins above and below the photo and the switch under it
        mediaChrome: 86
    }

    readonly property var nameLabel: controller.outlet("breedNameLabel")
    readonly property var likely: controller.outlet("likelyLabel")
    readonly property var sureBar: controller.outlet("confidenceBar")
    readonly property var sureLabel: controller.outlet("confidenceLabel")
    readonly property var notRight: controller.outlet("notRightButton")
    readonly property var correction: controller.outlet("correctionLabel")

    // Before the table, so Tab meets the photo first in either layout.
    Loader {
        width: adaptive.mediaWidth
        active: adaptive.twoColumns
        Component.onCompleted: setSource("ResultPhoto.qml", { controller: screen.controller })
    }

    WoofsyTableView {
        x: adaptive.mediaWidth
        width: adaptive.detailWidth
        height: parent.height
        view: screen.controller.outlet("tableView")
        cardRows: true
        header: Column {
            width: parent ? parent.width : 0
            Loader {
                width: parent.width
                active: !adaptive.twoColumns
                visible: active  // a column leaves out what it does not show
                Component.onCompleted: setSource("ResultPhoto.qml", { controller: screen.controller })
            }
            // The name, how sure, and what the user said of a kept scan.
            Column {
                width: parent.width
                spacing: 0

                Item { width: 1; height: adaptive.twoColumns ? 14 : 6 }
                Item {
                    x: 20
                    width: parent.width - 40
                    // "likely" follows the name's last line, or goes under the
                    // name when that line has no room left.
                    readonly property bool likelyInline:
                        nameLayout.lastLineEnd + Theme.space10 + likelyText.implicitWidth <= nameText.width
                    readonly property real likelyBelow:
                        likelyText.visible && !likelyInline ? likelyText.implicitHeight + Theme.space2 : 0
                    height: Math.max(nameText.implicitHeight + likelyBelow, 44)

                    WoofsyLabel {
                        id: nameText
                        anchors.left: parent.left
                        anchors.right: speaker.left
                        anchors.rightMargin: Theme.space12
                        y: (parent.height - implicitHeight - parent.likelyBelow) / 2
                        view: screen.nameLabel
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.display
                        font.bold: true
                        color: Theme.ink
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
                        x: parent.likelyInline ? nameLayout.lastLineEnd + Theme.space10 : 0
                        y: parent.likelyInline
                           ? nameText.y + nameText.height - nameMetrics.descent - likelyMetrics.ascent
                           : nameText.y + nameText.height + Theme.space2
                        view: screen.likely
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.subtitle
                        font.italic: true
                        color: Theme.secondaryText
                    }
                    FontMetrics { id: likelyMetrics; font: likelyText.font }
                    Rectangle {
                        id: speaker
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        width: 44
                        height: 44
                        radius: width / 2
                        color: Theme.purple12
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
                            color: Theme.purple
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
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.footnote
                        color: Theme.secondaryText
                    }
                    Rectangle {
                        id: sureTrack
                        readonly property real progress: screen.sureBar.progress !== undefined
                                                         ? screen.sureBar.progress : 0
                        anchors.left: sureCaption.right
                        anchors.leftMargin: Theme.space10
                        anchors.right: surePercent.left
                        anchors.rightMargin: Theme.space10
                        y: 10
                        height: 8
                        radius: height / 2
                        color: Theme.barTrack
                        Rectangle {
                            width: Math.round(parent.width * sureTrack.progress)
                            height: parent.height
                            radius: Math.min(parent.radius, width / 2)
                            color: Theme.purple
                        }
                    }
                    WoofsyLabel {
                        id: surePercent
                        anchors.right: parent.right
                        anchors.rightMargin: 56  // ends where the name does, clear of the speaker
                        anchors.verticalCenter: sureTrack.verticalCenter
                        view: screen.sureLabel
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.footnote
                        font.bold: true
                        color: Theme.purple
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
                        spacing: Theme.space10
                        Rectangle {
                            visible: !screen.correction.hidden
                            width: correctionText.implicitWidth + 24
                            height: 32
                            radius: height / 2
                            color: Theme.pink12
                            WoofsyLabel {
                                id: correctionText
                                anchors.centerIn: parent
                                view: screen.correction
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.subheadline
                                font.bold: true
                                color: Theme.pink
                            }
                        }
                        Text {
                            id: notRightLink
                            visible: !screen.notRight.hidden
                            height: 32
                            verticalAlignment: Text.AlignVCenter
                            text: screen.notRight.title !== undefined ? screen.notRight.title : ""
                            textFormat: Text.PlainText
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.callout
                            font.bold: true
                            font.underline: notRightMouse.containsMouse
                            color: Theme.purple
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
                                anchors.margins: -Theme.space8
                                hoverEnabled: true
                                onClicked: screen.notRight.tap()
                            }
                        }
                    }
                }
            }
        }
    }

    Notice { view: screen.controller.outlet("noticeView") }
}
