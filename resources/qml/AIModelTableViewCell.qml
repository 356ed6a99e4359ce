import QtQuick

// The profile offer: a purple-to-pink button with sparkles and a caption,
// a spinner in their place while the profile is written.
Item {
    id: row
    // Untyped: a var keeps the CellProxy alive while a reloading table tears
    // this layout down (the QML engine deletes a row no longer shown once no
    // layout holds it); a typed property would not hold it.
    required property var cell
    readonly property var background: cell.outlet("buttonBGView")
    readonly property var picture: cell.outlet("AIImageView")
    readonly property var caption: cell.outlet("insightsLabel")
    readonly property var spinner: cell.outlet("activityIndicator")
    readonly property var overlay: cell.outlet("overlayView")
    readonly property bool hasGradient: background.gradientStartColor !== undefined
                                        && background.gradientEndColor !== undefined
    implicitHeight: 72

    Rectangle {  // soft coloured shadow
        x: 4
        y: 6
        width: parent.width - 8
        height: parent.height - 4
        radius: Theme.cardRadius
        color: Theme.pink20
    }
    Rectangle {
        id: button
        width: parent.width
        height: parent.height - 6
        radius: Theme.cardRadius
        clip: row.background.clipsToBounds === true
        // Until the row's gradient arrives, the theme's colours stand in.
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0.0; color: row.hasGradient ? row.background.gradientStartColor : Theme.purple }
            GradientStop { position: 1.0; color: row.hasGradient ? row.background.gradientEndColor : Theme.pink }
        }
        opacity: mouse.pressed ? 0.85 : 1

        Row {
            anchors.centerIn: parent
            spacing: Theme.space12
            Sparkles {
                width: 26
                height: 26
                anchors.verticalCenter: parent.verticalCenter
                visible: !row.picture.hidden
            }
            WoofsyLabel {
                anchors.verticalCenter: parent.verticalCenter
                view: row.caption
                font.family: Theme.fontFamily
                font.pixelSize: Theme.subtitle
                font.bold: true
                color: "white"
            }
        }
        Row {
            anchors.centerIn: parent
            spacing: Theme.space12
            visible: !row.spinner.hidden
            WoofsySpinner {
                width: 28
                height: 28
                anchors.verticalCenter: parent.verticalCenter
                view: row.spinner
                color: "white"
            }
        }
    }
    MouseArea {
        id: mouse
        anchors.fill: button
        visible: !row.overlay.hidden
        onClicked: row.overlay.tap()
        Accessible.role: Accessible.Button
        Accessible.name: row.caption.text !== undefined ? row.caption.text : ""
        Accessible.onPressAction: row.overlay.tap()
        activeFocusOnTab: true
        Keys.onSpacePressed: row.overlay.tap()
        Keys.onReturnPressed: row.overlay.tap()
        Keys.onEnterPressed: row.overlay.tap()
        FocusRing {}
    }
}
