import QtQuick

// Gives a view's transitions their cross-dissolve: when the view announces a
// change, `ghost` takes the old look and fades out while `content` fades in
// with the new one, over the transition's duration.
Item {
    id: dissolve
    property var view
    property Item content
    property Item ghost
    // The moment to copy what `content` shows now into `ghost`.
    signal copyToGhost()

    Connections {
        target: dissolve.view
        function onTransitionStarted(duration) {
            if (!dissolve.content) return
            dissolve.copyToGhost()
            fadeOut.duration = fadeIn.duration = Math.max(1, duration * 1000)
            animation.restart()
        }
    }
    ParallelAnimation {
        id: animation
        NumberAnimation { id: fadeOut; target: dissolve.ghost; property: "opacity"; from: 1; to: 0 }
        NumberAnimation { id: fadeIn; target: dissolve.content; property: "opacity"; from: 0; to: 1 }
    }
}
