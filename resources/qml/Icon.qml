import QtQuick

// The app's line icons, drawn, so no icon font or image set is needed:
// "gear", "photos", "whistle", "share", "speaker", "chart", "apps", "mail".
Canvas {
    id: icon
    property string name
    property color color: "white"
    property real lineWidth: Math.max(1.5, width / 14)
    onNameChanged: requestPaint()
    onColorChanged: requestPaint()

    onPaint: {
        var c = getContext("2d")
        var w = width, h = height
        c.reset()
        c.strokeStyle = icon.color
        c.fillStyle = icon.color
        c.lineWidth = icon.lineWidth
        c.lineCap = "round"
        c.lineJoin = "round"
        if (name === "gear") {
            var cx = w / 2, cy = h / 2, outer = w * 0.44, inner = w * 0.33
            c.beginPath()
            for (var i = 0; i < 32; ++i) {
                var a = (i - 0.5) * Math.PI / 16
                var r = (Math.floor(i / 2) % 2 === 0) ? outer : inner
                var x = cx + r * Math.cos(a), y = cy + r * Math.sin(a)
                if (i === 0) c.moveTo(x, y); else c.lineTo(x, y)
            }
            c.closePath()
            c.stroke()
            c.beginPath()
            c.arc(cx, cy, w * 0.12, 0, 2 * Math.PI)
            c.stroke()
        } else if (name === "photos") {
            c.beginPath()
            c.rect(w * 0.1, h * 0.2, w * 0.8, h * 0.6)
            c.stroke()
            c.beginPath()
            c.moveTo(w * 0.18, h * 0.72)
            c.lineTo(w * 0.42, h * 0.45)
            c.lineTo(w * 0.58, h * 0.62)
            c.lineTo(w * 0.68, h * 0.52)
            c.lineTo(w * 0.84, h * 0.72)
            c.stroke()
            c.beginPath()
            c.arc(w * 0.68, h * 0.34, w * 0.06, 0, 2 * Math.PI)
            c.fill()
        } else if (name === "whistle") {
            c.beginPath()
            c.arc(w * 0.38, h * 0.62, w * 0.22, 0, 2 * Math.PI)
            c.stroke()
            c.beginPath()
            c.moveTo(w * 0.45, h * 0.41)
            c.lineTo(w * 0.88, h * 0.41)
            c.lineTo(w * 0.88, h * 0.55)
            c.lineTo(w * 0.6, h * 0.55)
            c.stroke()
            c.beginPath()
            c.moveTo(w * 0.2, h * 0.3); c.lineTo(w * 0.12, h * 0.16)
            c.moveTo(w * 0.32, h * 0.26); c.lineTo(w * 0.3, h * 0.1)
            c.stroke()
        } else if (name === "share") {
            c.beginPath()
            c.moveTo(w * 0.5, h * 0.1); c.lineTo(w * 0.5, h * 0.6)
            c.moveTo(w * 0.32, h * 0.27); c.lineTo(w * 0.5, h * 0.1); c.lineTo(w * 0.68, h * 0.27)
            c.moveTo(w * 0.35, h * 0.42); c.lineTo(w * 0.2, h * 0.42); c.lineTo(w * 0.2, h * 0.9)
            c.lineTo(w * 0.8, h * 0.9); c.lineTo(w * 0.8, h * 0.42); c.lineTo(w * 0.65, h * 0.42)
            c.stroke()
        } else if (name === "speaker") {
            c.beginPath()
            c.moveTo(w * 0.12, h * 0.38); c.lineTo(w * 0.3, h * 0.38); c.lineTo(w * 0.52, h * 0.18)
            c.lineTo(w * 0.52, h * 0.82); c.lineTo(w * 0.3, h * 0.62); c.lineTo(w * 0.12, h * 0.62)
            c.closePath()
            c.fill()
            c.beginPath()
            c.arc(w * 0.52, h * 0.5, w * 0.2, -Math.PI / 4, Math.PI / 4)
            c.stroke()
            c.beginPath()
            c.arc(w * 0.52, h * 0.5, w * 0.34, -Math.PI / 4, Math.PI / 4)
            c.stroke()
        } else if (name === "chart") {
            c.beginPath()
            c.moveTo(w * 0.12, h * 0.88); c.lineTo(w * 0.88, h * 0.88)
            c.moveTo(w * 0.26, h * 0.76); c.lineTo(w * 0.26, h * 0.54)
            c.moveTo(w * 0.5, h * 0.76); c.lineTo(w * 0.5, h * 0.3)
            c.moveTo(w * 0.74, h * 0.76); c.lineTo(w * 0.74, h * 0.14)
            c.stroke()
        } else if (name === "apps") {
            var s = w * 0.3, g = w * 0.12, o = (w - 2 * s - g) / 2
            for (var row = 0; row < 2; ++row) {
                for (var col = 0; col < 2; ++col) {
                    c.beginPath()
                    c.rect(o + col * (s + g), o + row * (s + g), s, s)
                    c.stroke()
                }
            }
        } else if (name === "mail") {
            c.beginPath()
            c.rect(w * 0.1, h * 0.22, w * 0.8, h * 0.56)
            c.stroke()
            c.beginPath()
            c.moveTo(w * 0.12, h * 0.26); c.lineTo(w * 0.5, h * 0.54); c.lineTo(w * 0.88, h * 0.26)
            c.stroke()
        }
    }
}
