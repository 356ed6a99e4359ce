import QtQuick

// Three four-pointed stars: the mark of generated writing.
Canvas {
    id: sparkles
    property color color: "white"
    onColorChanged: requestPaint()
    onPaint: {
        var c = getContext("2d"), w = width, h = height
        c.reset()
        c.fillStyle = sparkles.color
        function star(cx, cy, r) {
            c.beginPath()
            c.moveTo(cx, cy - r)
            c.quadraticCurveTo(cx, cy, cx + r, cy)
            c.quadraticCurveTo(cx, cy, cx, cy + r)
            c.quadraticCurveTo(cx, cy, cx - r, cy)
            c.quadraticCurveTo(cx, cy, cx, cy - r)
            c.fill()
        }
        star(w * 0.42, h * 0.58, w * 0.38)
        star(w * 0.80, h * 0.22, w * 0.18)
        star(w * 0.82, h * 0.78, w * 0.12)
    }
}
