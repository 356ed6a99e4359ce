import QtQuick
import QtQuick.Dialogs

// The photo picker: the desktop's file dialog,
// showing only pictures. A choice goes to the picker, which decides whether
// the dialog may close; a cancel closes it through the picker's delegate.
Item {
    id: screen
    required property var controller

    FileDialog {
        id: dialog
        title: "Choose a photo of a dog"
        fileMode: FileDialog.OpenFile
        nameFilters: ["Photos (" + screen.controller.pickerNameFilters.join(" ") + ")"]
        onAccepted: {
            screen.controller.finishPicking(selectedFile)
            // The picker is still up when the file held no picture: ask again.
            if (screen.controller) reopen.restart()
        }
        onRejected: screen.controller.cancelPicking()
    }
    Timer {
        id: reopen
        interval: 400
        onTriggered: if (screen.visible && !dialog.visible) dialog.open()
    }
    Component.onCompleted: dialog.open()
}
