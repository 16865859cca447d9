#include "ClassicFaces.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>

QFont WithClassicFace(QFont font) {
    static QHash<QStringList, QString> found;
    const QStringList asked = font.families();
    auto face = found.constFind(asked);
    if (face == found.cend()) {
        const QStringList installed = QFontDatabase::families();
        QString name;
        for (const QString& family : asked) {
            if (installed.contains(family, Qt::CaseInsensitive)) {
                name = family;
                break;
            }
        }
        // The search, once: its stand-in is loaded in this very font, which the widget then
        // finds ready.
        if (name.isEmpty()) name = QFontInfo(font).family();
        face = found.insert(asked, name);
    }
    font.setFamilies({*face});
    return font;
}
