pragma ComponentBehavior: Bound
import QtQuick
import Woofsy

// The result's photo (a tap opens it full screen) and its "why this breed"
// switch, which lays the heat map over it. A photo of several dogs shows
// each dog's numbered box over it, drawn where the photo is, and a row of
// tabs under it, one per dog; a tap on a box or a tab shows that dog. The
// result shows it above its name, or in a column of its own where the room
// allows.
Column {
    id: block
    required property ControllerProxy controller
    readonly property var photo: controller.outlet("imageView")
    readonly property var heatMap: controller.outlet("heatMapView")
    readonly property var heatMapSwitch: controller.outlet("heatMapSwitch")
    readonly property var dogBoxes: controller.outlet("dogBoxesView")
    readonly property var dogTabs: controller.outlet("dogTabsView")
    // As many markers as the screen has outlets for (DogPicker::kMostDogs).
    readonly property int markerCount: 4
    readonly property int shownTabs: {
        let shown = 0
        for (let i = 0; i < markerCount; ++i) {
            if (!controller.outlet("dogTab" + i).hidden) ++shown
        }
        return shown
    }

    width: parent ? parent.width : 0
    spacing: 0

    Item { width: 1; height: 14 }
    Item {
        id: photoFrame
        objectName: "resultPhotoFrame"  // tests find the photo and its boxes by name
        x: 16
        width: parent.width - 32
        // While the boxes show, the photo is shown whole (as far as a frame
        // from half to 0.82 of its width allows), so that no box is cut off.
        readonly property real aspect: block.dogBoxes.hidden || picture.pictureAspect <= 0
                                       ? 0.82 : Math.min(Math.max(picture.pictureAspect, 0.5), 0.82)
        height: Math.round(width * aspect)

        Rectangle {  // soft shadow
            anchors.fill: parent
            anchors.topMargin: 4
            anchors.bottomMargin: -4
            radius: Theme.pictureRadius
            color: Theme.ink10
        }
        WoofsyImage {
            id: picture
            anchors.fill: parent
            view: block.photo
            fillMode: Image.PreserveAspectCrop
        }
        WoofsyImage {  // "why this breed": photo-sized, so it lies where the photo does
            anchors.fill: parent
            view: block.heatMap
            fillMode: Image.PreserveAspectCrop
        }
        // Rounds the photo's corners: a frame in the background colour.
        Rectangle {
            anchors.fill: parent
            anchors.margins: -border.width
            radius: Theme.pictureRadius + border.width
            color: "transparent"
            border.width: 12
            border.color: Theme.cream
        }
        // The legend, on the photo while the heat map shows.
        Rectangle {
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            anchors.margins: Theme.space12
            width: legend.implicitWidth + 20
            height: 34
            radius: height / 2
            color: Theme.ink70
            visible: !block.heatMap.hidden
            Row {
                id: legend
                anchors.centerIn: parent
                spacing: Theme.space8
                Accessible.role: Accessible.StaticText
                Accessible.name: qsTr("%1 to %2, blue to red").arg(lessText.view.text).arg(moreText.view.text)
                WoofsyLabel {
                    id: lessText
                    anchors.verticalCenter: parent.verticalCenter
                    view: block.controller.outlet("heatMapLessLabel")
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.footnote
                    color: "white"
                }
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 96
                    height: 10
                    radius: height / 2
                    gradient: Gradient {  // the overlay's ramp
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0.0; color: Theme.heatBlue }
                        GradientStop { position: 0.25; color: Theme.heatCyan }
                        GradientStop { position: 0.5; color: Theme.heatGreen }
                        GradientStop { position: 0.75; color: Theme.heatYellow }
                        GradientStop { position: 1.0; color: Theme.heatRed }
                    }
                }
                WoofsyLabel {
                    id: moreText
                    anchors.verticalCenter: parent.verticalCenter
                    view: block.controller.outlet("heatMapMoreLabel")
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.footnote
                    color: "white"
                }
            }
        }
        Rectangle {  // a hint that the photo opens
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: Theme.space12
            width: 34
            height: 34
            radius: width / 2
            color: Theme.ink55
            Icon {
                anchors.fill: parent
                anchors.margins: Theme.space10
                name: "expand"
                lineWidth: 2
            }
        }
        MouseArea {
            anchors.fill: parent
            onClicked: block.photo.tap()
        }
        // The dogs' boxes, over the photo as it is drawn: filling the frame,
        // what overflows cut off evenly on both sides. Above the photo's tap,
        // so a tap on a box shows its dog; the tabs below say the same to
        // keys and screen readers.
        Item {
            id: boxLayer
            anchors.fill: parent
            clip: true
            visible: !block.dogBoxes.hidden
            readonly property real drawnWidth: picture.pictureAspect > 0
                                               ? Math.max(width, height / picture.pictureAspect) : width
            readonly property real drawnHeight: picture.pictureAspect > 0
                                                ? Math.max(height, width * picture.pictureAspect) : height
            Repeater {
                model: block.markerCount
                delegate: Rectangle {
                    id: dogBox
                    required property int index
                    objectName: "dogBox" + index
                    readonly property var view: block.controller.outlet("dogBox" + index)
                    readonly property bool chosen: dogBox.view.selected === true
                    function share(name: string): real {
                        return dogBox.view[name] !== undefined ? dogBox.view[name] : 0
                    }
                    visible: !dogBox.view.hidden
                    x: (boxLayer.width - boxLayer.drawnWidth) / 2 + share("boxLeft") * boxLayer.drawnWidth
                    y: (boxLayer.height - boxLayer.drawnHeight) / 2 + share("boxTop") * boxLayer.drawnHeight
                    width: share("boxWidth") * boxLayer.drawnWidth
                    height: share("boxHeight") * boxLayer.drawnHeight
                    z: chosen ? 1 : 0
                    radius: Theme.thumbnailRadius
                    color: chosen ? Theme.pink12 : "transparent"
                    border.width: chosen ? 4 : 2
                    border.color: chosen ? Theme.pink : Theme.white90
                    Accessible.ignored: true
                    Rectangle {  // the dog's number, inside the box's corner
                        x: Theme.space6
                        y: Theme.space6
                        width: 28
                        height: 28
                        radius: width / 2
                        color: dogBox.chosen ? Theme.pink : Theme.ink70
                        border.width: 2
                        border.color: "white"
                        Text {
                            anchors.centerIn: parent
                            text: dogBox.view.title !== undefined ? dogBox.view.title : ""
                            textFormat: Text.PlainText
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.footnote
                            font.bold: true
                            color: "white"
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: dogBox.view.tap()
                    }
                }
            }
        }
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("Photo")
        Accessible.description: qsTr("Opens the photo full screen")
        Accessible.onPressAction: block.photo.tap()
        activeFocusOnTab: true
        Keys.onSpacePressed: block.photo.tap()
        Keys.onReturnPressed: block.photo.tap()
        Keys.onEnterPressed: block.photo.tap()
        FocusRing { cornerRadius: 26 }
    }

    // Several dogs: a tab for each, the dog shown marked.
    Item {
        x: 20
        width: parent.width - 40
        visible: !block.dogTabs.hidden
        height: visible ? 52 : 0
        Rectangle {
            id: tabTrack
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            height: 40
            radius: height / 2
            color: Theme.purple12
            Row {
                anchors.fill: parent
                anchors.margins: Theme.space4
                Repeater {
                    model: block.markerCount
                    delegate: Rectangle {
                        id: tab
                        required property int index
                        readonly property var view: block.controller.outlet("dogTab" + index)
                        readonly property bool chosen: tab.view.selected === true
                        visible: !tab.view.hidden
                        width: (tabTrack.width - 2 * Theme.space4) / Math.max(1, block.shownTabs)
                        height: parent.height
                        radius: height / 2
                        color: chosen ? Theme.purple : "transparent"
                        Text {
                            anchors.centerIn: parent
                            text: tab.view.title !== undefined ? tab.view.title : ""
                            textFormat: Text.PlainText
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.subheadline
                            font.bold: true
                            color: tab.chosen ? "white" : Theme.purple
                        }
                        Accessible.role: Accessible.Button
                        Accessible.name: tab.view.accessibleName !== undefined ? tab.view.accessibleName : ""
                        Accessible.description: qsTr("Shows this dog")
                        Accessible.checkable: true
                        Accessible.checked: tab.chosen
                        Accessible.onPressAction: tab.view.tap()
                        activeFocusOnTab: true
                        Keys.onSpacePressed: tab.view.tap()
                        Keys.onReturnPressed: tab.view.tap()
                        Keys.onEnterPressed: tab.view.tap()
                        FocusRing {}
                        MouseArea {
                            anchors.fill: parent
                            onClicked: tab.view.tap()
                        }
                    }
                }
            }
        }
    }

    // "Why this breed": the switch laying the heat map over the photo.
    Item {
        x: 20
        width: parent.width - 40
        visible: !block.heatMapSwitch.hidden
        height: visible ? 48 : 0
        Row {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            spacing: Theme.space10
            WoofsySwitch {
                anchors.verticalCenter: parent.verticalCenter
                view: block.heatMapSwitch
                accessibleName: heatMapTitle.view.text !== undefined ? heatMapTitle.view.text : ""
            }
            WoofsyLabel {
                id: heatMapTitle
                anchors.verticalCenter: parent.verticalCenter
                view: block.controller.outlet("heatMapTitleLabel")
                font.family: Theme.fontFamily
                font.pixelSize: Theme.callout
                font.bold: true
                color: Theme.ink
            }
        }
    }
}
