/*
 * Asking a reader about the bundled icon makes the toolkit load its image-format plug-ins.
 */
#include "ImageFormats.h"

#include <QImageReader>

void LoadImageFormatPlugins() {
    QImageReader reader(QStringLiteral(":/pigmik.png"));
    reader.canRead();
}
