import QtQuick

// An ImageView view, dissolving into a new picture. A picture without an
// accessible name is decoration, left out for screen readers.
Item {
    id: imageView
    property var view
    property int fillMode: Image.PreserveAspectCrop
    property string accessibleName
    property string accessibleDescription
    // Height over width of the picture shown (0 before it has one).
    readonly property real pictureAspect: image.implicitWidth > 0 ? image.implicitHeight / image.implicitWidth : 0
    visible: view ? !view.hidden : true
    clip: true
    Accessible.role: Accessible.Graphic
    Accessible.name: accessibleName
    Accessible.description: accessibleDescription
    Accessible.ignored: accessibleName === ""

    Image {
        id: ghost
        anchors.fill: parent
        opacity: 0
        fillMode: imageView.fillMode
        asynchronous: false
    }
    Image {
        id: image
        anchors.fill: parent
        fillMode: imageView.fillMode
        source: imageView.view && imageView.view.image !== undefined ? imageView.view.image : ""
        asynchronous: false
    }
    CrossDissolve {
        view: imageView.view
        content: image
        ghost: ghost
        onCopyToGhost: ghost.source = image.source
    }
}
