#pragma once

#include <QPixmap>

// The program's pictures, painted at run time so that the repository carries no binary images.

// ImageListNetwork: 0 router, 1 wired computer, 2 wireless computer, 3 router and Internet
// reachable, 4 router reachable without Internet, 5 router not found. Out of range gives image 5.
inline constexpr int kNetworkImageCount = 6;
QPixmap NetworkImage(int index);

// The two faces of an image button: a help button ("?") or the overview's refresh button.
enum class ImageButtonFace { Help, Refresh };
QPixmap ImageButtonPicture(ImageButtonFace face, bool selected);

// The full window's background (Image1) and the About page's product picture (Image3).
QPixmap MainBackground(QSize size);
QPixmap ProductPicture(QSize size);
