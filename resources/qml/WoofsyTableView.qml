pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window

// A TableView view: its sections and rows, scrolling, each row drawn by the
// layout of its class (<CellClass>.qml, given the row as `cell`), as tall as
// its content unless the table fixes the row height. Grouped tables draw
// each section as a rounded card with separators; with `cardRows` every row
// draws its own card and rows stand apart. `header` scrolls above the rows,
// `footer` below them.
Flickable {
    id: table
    property var view
    // Declared by the screen, so they see its ids; the table takes them in.
    property Item header: null
    property Item footer: null
    property bool cardRows: false
    property real sideMargin: Theme.space16

    readonly property bool grouped: view && view.style !== "plain"
    readonly property real rowHeight: view && view.rowHeight !== undefined ? view.rowHeight : -1
    // A grouped table leaves room above its first section; the content inset
    // moves everything by its own amount (a negative one pulls it up).
    readonly property real insetTop: view && view.contentInsetTop !== undefined ? view.contentInsetTop : 0
    readonly property real insetBottom: view && view.contentInsetBottom !== undefined ? view.contentInsetBottom : 0
    readonly property real groupedHeaderSpace: grouped ? 40 : 0

    visible: view ? !view.hidden : true
    clip: true
    contentWidth: width

    // Scrolls the control Tab moved to into view.
    readonly property Item focusedItem: Window.activeFocusItem
    onFocusedItemChanged: {
        var inside = false
        for (var item = focusedItem; item && !inside; item = item.parent) inside = item === content
        if (!inside) return
        var area = focusedItem.mapToItem(content, 0, 0, focusedItem.width, focusedItem.height)
        if (area.y < contentY)
            contentY = Math.max(0, area.y - 12)
        else if (area.y + area.height > contentY + height)
            contentY = Math.max(0, Math.min(contentHeight - height, area.y + area.height - height + 12))
    }
    function adopt(item, slot) {
        if (!item) return
        item.parent = slot
        item.width = Qt.binding(function() { return slot.width })
    }
    onHeaderChanged: adopt(header, headerSlot)
    onFooterChanged: adopt(footer, footerSlot)
    Component.onCompleted: { adopt(header, headerSlot); adopt(footer, footerSlot) }

    contentHeight: content.height
    boundsBehavior: Flickable.StopAtBounds

    Column {
        id: content
        width: table.width

        Item {
            id: headerSlot
            width: parent.width
            height: table.header ? table.header.height : 0
        }
        Item { width: 1; height: Math.max(0, table.groupedHeaderSpace + table.insetTop) }

        Repeater {
            model: table.view && table.view.sections ? table.view.sections : []
            delegate: Column {
                id: section
                required property var modelData
                required property int index
                width: content.width
                spacing: table.cardRows ? Theme.space14 : 0
                // What parts this section from the next. Cards keep the gap
                // they have between each other (a row of its own above the
                // list, "Mixed / don't know", sits as the others do); a
                // grouped table's sections stand further apart.
                bottomPadding: table.grouped ? (table.cardRows ? Theme.space14 + 22 : 22)
                                             : table.cardRows && rows.height > 0 ? Theme.space14 : 0

                Text {
                    visible: section.modelData.header !== ""
                    x: table.sideMargin + Theme.space12
                    width: parent.width - 2 * x
                    height: visible ? implicitHeight + 10 : 0
                    verticalAlignment: Text.AlignBottom
                    text: section.modelData.header.toUpperCase()
                    textFormat: Text.PlainText
                    Accessible.role: Accessible.Heading
                    Accessible.name: section.modelData.header
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.caption
                    font.letterSpacing: 0.6
                    color: Theme.secondaryText
                    elide: Text.ElideRight
                }

                Rectangle {
                    id: group
                    x: table.grouped ? table.sideMargin : 0
                    width: parent.width - 2 * x
                    height: rows.height
                    radius: table.grouped && !table.cardRows ? Theme.groupRadius : 0
                    color: table.cardRows ? "transparent" : Theme.card
                    clip: false

                    Column {
                        id: rows
                        width: parent.width
                        spacing: table.cardRows ? Theme.space14 : 0
                        Repeater {
                            model: section.modelData.rows
                            delegate: Item {
                                id: row
                                required property var modelData
                                required property int index
                                width: rows.width
                                height: table.rowHeight > 0 ? table.rowHeight : loader.implicitHeight

                                Loader {
                                    id: loader
                                    width: parent.width
                                    height: table.rowHeight > 0 ? table.rowHeight : implicitHeight
                                    Component.onCompleted: setSource(row.modelData.layout, { cell: row.modelData })
                                }
                                Rectangle {
                                    visible: !table.cardRows && row.index > 0
                                    x: 16
                                    width: parent.width - x
                                    height: 1
                                    color: Theme.separator
                                }
                            }
                        }
                    }
                }

                Text {
                    visible: section.modelData.footer !== ""
                    x: table.sideMargin + Theme.space12
                    width: parent.width - 2 * x
                    height: visible ? implicitHeight + 8 : 0
                    verticalAlignment: Text.AlignBottom
                    wrapMode: Text.Wrap
                    text: section.modelData.footer
                    textFormat: Text.PlainText
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.caption
                    color: Theme.secondaryText
                }
            }
        }
        Item {
            id: footerSlot
            width: parent.width
            height: table.footer ? table.footer.height : 0
        }
        Item { width: 1; height: Math.max(0, table.insetBottom) + 24 }
    }
}
