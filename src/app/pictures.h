// The program's own pictures, drawn in code so they stay sharp at every size: the ten
// status pictures, the caption pictures, the toolbar and Shortcuts-bar images and the
// application icon.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace vl {

constexpr int kStatusPictureCount = 10;
// Caption pictures of the "Data View" and "Help" pages.
enum class CaptionPicture { DataView, Help, Library };

// Status picture 0..9 (1 lit link, 7 dark phase or failed query, 8 not connected);
// an index outside 0..9 gives picture 8.
QPixmap statusPicture(int index, int size, qreal devicePixelRatio = 1.0);
QIcon statusIcon(int index);
QPixmap captionPicture(CaptionPicture which, int size, qreal devicePixelRatio = 1.0);
// The toolbar images of the commands that have one.
enum class CommandIcon {
    Connect,
    Disconnect,
    Open,
    Export,
    DataDownload,
    SetParameters,
    SetTime,
    Refresh,
    About,
    Print
};
QIcon commandIcon(CommandIcon which);
// Shortcuts-bar image of page 0, 1 or 2.
QIcon pageIcon(int page);
QIcon applicationIcon();
// The application icon as a PNG of the given size (for installing).
QPixmap applicationPixmap(int size);

} // namespace vl
