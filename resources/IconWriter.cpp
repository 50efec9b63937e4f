// Writes the program's icon, the router picture it paints itself, as a PNG file for the desktop
// entry. Run at build time on the offscreen platform. Usage: meshwright-icon <size> <file.png>
#include "resources/Artwork.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const int size = argc == 3 ? QString::fromLocal8Bit(argv[1]).toInt() : 0;
    if (size <= 0) {
        std::fprintf(stderr, "usage: meshwright-icon <size> <file.png>\n");
        return 2;
    }
    return ProductPicture(QSize(size, size)).save(QString::fromLocal8Bit(argv[2]), "PNG") ? 0 : 1;
}
