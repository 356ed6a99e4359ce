import QtQuick
import QtQuick.Shapes

// The app's line icons as vector paths, drawn in the same frame as the rest
// of the screen (a canvas would paint a frame later, so buttons would flash
// up empty): "gear", "photos", "whistle", "share", "speaker", "chart",
// "apps", "mail", "expand", "close", "history", "breeds", "trash", "search",
// "dog". Paths are in a 100 x 100 box.
Item {
    id: icon
    property string name
    property color color: "white"
    property real lineWidth: Math.max(1.5, width / 14)

    readonly property var paths: ({
        "gear": { stroke: "M 93.79 45.69 L 93.79 54.31 L 81.58 59.58 L 79.1 65.56 L 84.01 77.91 L 77.91 84.01 L 65.56 79.1 L 59.58 81.58 L 54.31 93.79 L 45.69 93.79 L 40.42 81.58 L 34.44 79.1 L 22.09 84.01 L 15.99 77.91 L 20.9 65.56 L 18.42 59.58 L 6.21 54.31 L 6.21 45.69 L 18.42 40.42 L 20.9 34.44 L 15.99 22.09 L 22.09 15.99 L 34.44 20.9 L 40.42 18.42 L 45.69 6.21 L 54.31 6.21 L 59.58 18.42 L 65.56 20.9 L 77.91 15.99 L 84.01 22.09 L 79.1 34.44 L 81.58 40.42 Z M 62 50 A 12 12 0 1 0 38 50 A 12 12 0 1 0 62 50 Z", fill: "" },
        "photos": { stroke: "M 10 20 L 90 20 L 90 80 L 10 80 Z M 18 72 L 42 45 L 58 62 L 68 52 L 84 72", fill: "M 74 34 A 6 6 0 1 0 62 34 A 6 6 0 1 0 74 34 Z" },
        "whistle": { stroke: "M 60 62 A 22 22 0 1 0 16 62 A 22 22 0 1 0 60 62 Z M 45 41 L 88 41 L 88 55 L 60 55 M 20 30 L 12 16 M 32 26 L 30 10", fill: "" },
        "share": { stroke: "M 50 10 L 50 60 M 32 27 L 50 10 L 68 27 M 35 42 L 20 42 L 20 90 L 80 90 L 80 42 L 65 42", fill: "" },
        "speaker": { stroke: "M 66.14 35.86 A 20 20 0 0 1 66.14 64.14 M 76.04 25.96 A 34 34 0 0 1 76.04 74.04", fill: "M 12 38 L 30 38 L 52 18 L 52 82 L 30 62 L 12 62 Z" },
        "chart": { stroke: "M 12 88 L 88 88 M 26 76 L 26 54 M 50 76 L 50 30 M 74 76 L 74 14", fill: "" },
        "apps": { stroke: "M 14 14 L 44 14 L 44 44 L 14 44 Z M 56 14 L 86 14 L 86 44 L 56 44 Z M 14 56 L 44 56 L 44 86 L 14 86 Z M 56 56 L 86 56 L 86 86 L 56 86 Z", fill: "" },
        "mail": { stroke: "M 10 22 L 90 22 L 90 78 L 10 78 Z M 12 26 L 50 54 L 88 26", fill: "" },
        "expand": { stroke: "M 55 0 L 100 0 L 100 45 M 100 0 L 58 42 M 45 100 L 0 100 L 0 55 M 0 100 L 42 58", fill: "" },
        "close": { stroke: "M 0 0 L 100 100 M 100 0 L 0 100", fill: "" },
        "history": { stroke: "M 16 50 A 34 34 0 1 0 25.96 25.96 M 26 11 L 26 26 L 11 26 M 50 30 L 50 50 L 64 59", fill: "" },
        "breeds": { stroke: "", fill: "M 36 42 A 9 9 0 1 0 18 42 A 9 9 0 1 0 36 42 Z M 50 24 A 9 9 0 1 0 32 24 A 9 9 0 1 0 50 24 Z M 68 24 A 9 9 0 1 0 50 24 A 9 9 0 1 0 68 24 Z M 82 42 A 9 9 0 1 0 64 42 A 9 9 0 1 0 82 42 Z M 70 68 A 20 16 0 1 0 30 68 A 20 16 0 1 0 70 68 Z" },
        "trash": { stroke: "M 16 26 L 84 26 M 40 26 L 40 14 L 60 14 L 60 26 M 25 26 L 30 88 L 70 88 L 75 26 M 42 40 L 42 74 M 58 40 L 58 74", fill: "" },
        "search": { stroke: "M 66 42 A 25 25 0 1 0 16 42 A 25 25 0 1 0 66 42 Z M 60 60 L 86 86", fill: "" },
        "dog": { stroke: "M 30 36 C 30 18 70 18 70 36 L 73 62 C 73 84 27 84 27 62 Z M 30 36 L 12 30 L 16 60 L 28 54 M 70 36 L 88 30 L 84 60 L 72 54 M 42 70 Q 50 76 58 70", fill: "M 44.5 46 A 4.5 4.5 0 1 0 35.5 46 A 4.5 4.5 0 1 0 44.5 46 Z M 64.5 46 A 4.5 4.5 0 1 0 55.5 46 A 4.5 4.5 0 1 0 64.5 46 Z M 56 60 A 6 4.5 0 1 0 44 60 A 6 4.5 0 1 0 56 60 Z" }
    })
    readonly property var path: paths[name] !== undefined ? paths[name] : { stroke: "", fill: "" }

    Shape {
        width: 100
        height: 100
        scale: icon.width / 100
        transformOrigin: Item.TopLeft
        antialiasing: true
        ShapePath {
            strokeColor: icon.color
            strokeWidth: icon.width > 0 ? icon.lineWidth * 100 / icon.width : 0
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            PathSvg { path: icon.path.stroke }
        }
        ShapePath {
            strokeColor: "transparent"
            fillColor: icon.path.fill !== "" ? icon.color : "transparent"
            PathSvg { path: icon.path.fill }
        }
    }
}
